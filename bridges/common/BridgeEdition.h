// The constants that tell the bridge builds apart: which host callback column they answer with, their
// names, the core library they load and the identity they give the core. Every edition is the same
// sources built with another of these.
#pragma once

#include "platform/vst2/Vst2Abi.h"

namespace tev
{

// The two bridges answer a few of the core's requests differently.
enum class BridgeKind
{
    aax,
    rtas
};

struct BridgeEdition
{
    BridgeKind kind;
    const char* pluginName;     // "TEV Oro", "TEV Orose"
    const char* coreFileName;   // the core library the bridge loads
    VstInt32 productId;         // answered to audioMasterCurrentId
    const char* vendorString;   // audioMasterGetVendorString
    const char* productString;  // audioMasterGetProductString
};

#if defined(_WIN32)
#define TEV_CORE_LIBRARY_SUFFIX ".dll"
#else
#define TEV_CORE_LIBRARY_SUFFIX ".so"
#endif

inline constexpr BridgeEdition aaxReducedEdition{BridgeKind::aax, "TEV Orose", "TEV Orose" TEV_CORE_LIBRARY_SUFFIX,
                                                 vstFourCC('T', 'O', 'r', 'S'), "Tevarion", "TEV_AAX"};
inline constexpr BridgeEdition aaxFullEdition{BridgeKind::aax, "TEV Oro", "TEV Oro" TEV_CORE_LIBRARY_SUFFIX,
                                              vstFourCC('T', 'O', 'R', 'O'), "Tevarion", "TEV_AAX"};
inline constexpr BridgeEdition rtasFullEdition{BridgeKind::rtas, "TEV Oro", "TEV Oro" TEV_CORE_LIBRARY_SUFFIX,
                                               vstFourCC('T', 'v', 'R', '1'), "Tevarion", "Vst2Rtas"};
inline constexpr BridgeEdition rtasReducedEdition{BridgeKind::rtas, "TEV Orose",
                                                  "TEV Orose" TEV_CORE_LIBRARY_SUFFIX,
                                                  vstFourCC('T', 'O', 'r', 'S'), "Tevarion", "Vst2Rtas"};

} // namespace tev
