// The constants of an edition: the full edition "TEV Oro" or the reduced edition "TEV Orose". The
// sources are the same.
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

// The edition's constants, defined once per edition (bridges/aax/edition/): the bridge's code is
// compiled once and linked into each edition's library with its own definitions.
extern const BridgeEdition& bridgeEdition;
extern const AaxDescriptionConstants aaxDescription;
// hostCallback<> of the edition, handed to the core's entry point.
extern const audioMasterCallback bridgeHostCallback;

} // namespace tev
