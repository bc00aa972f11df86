// The constants of this build's edition: the full edition "TEV Oro", or with TEV_AAX_REDUCED_EDITION
// the reduced edition "TEV Orose". The sources are the same.
#pragma once

#include "bridges/common/BridgeEdition.h"
#include "platform/aax/AAX.h"

namespace tev
{

// One channel configuration the bridge describes: channel counts and the plug-in IDs of its native and
// AudioSuite forms.
struct AaxConfiguration
{
    int32_t inputs;
    int32_t outputs;
    AAX_CTypeID nativeId;
    AAX_CTypeID audioSuiteId;
};

struct AaxDescriptionConstants
{
    const char* effectId;
    uint32_t packageVersion;
    AAX_CTypeID manufacturerId;
    AAX_CTypeID productId;
    AaxConfiguration configurations[3];
};

#if defined(TEV_AAX_REDUCED_EDITION)
inline constexpr const BridgeEdition& bridgeEdition = aaxReducedEdition;
inline constexpr AaxDescriptionConstants aaxDescription{
    "\"com.tevarion.aax.tevorose\"",
    0x10500,
    AAX_FourCC('T', 'E', 'V', 'a'),
    AAX_FourCC('T', 'O', 'r', 'S'),
    {{1, 1, AAX_FourCC('O', 's', 'm', 'm'), AAX_FourCC('O', 's', 'a', 's')},
     {1, 2, AAX_FourCC('O', 's', 'm', 's'), AAX_FourCC('O', 's', 'a', 's')},
     {2, 2, AAX_FourCC('O', 's', 's', 's'), AAX_FourCC('O', 's', 'a', 'm')}}};
#else
inline constexpr const BridgeEdition& bridgeEdition = aaxFullEdition;
inline constexpr AaxDescriptionConstants aaxDescription{
    "PLUGIN_AAX_BUNDLE",
    0x10000,
    AAX_FourCC('T', 'E', 'V', 'a'),
    AAX_FourCC('T', 'O', 'R', 'O'),
    {{1, 1, AAX_FourCC('O', 'r', 'm', 'm'), AAX_FourCC('O', 'r', 'a', 's')},
     {1, 2, AAX_FourCC('O', 'r', 'm', 's'), AAX_FourCC('O', 'r', 'a', 's')},
     {2, 2, AAX_FourCC('O', 'r', 's', 's'), AAX_FourCC('O', 'r', 'a', 'm')}}};
#endif

} // namespace tev
