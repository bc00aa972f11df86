// The constants of one RTAS bridge build: the shared bridge edition (names, core file, product ID),
// the host callback of that edition, the five effect-type IDs and the maker. Each build links one
// definition of rtasEdition().
#pragma once

#include "bridges/common/BridgeEdition.h"
#include "platform/rtas/RtasTypes.h"

struct RtasEdition
{
    const tev::BridgeEdition& bridge;
    audioMasterCallback hostCallback;
    // Real-time mono, mono to stereo, stereo; AudioSuite mono, stereo.
    OSType typeIDs[5];
    const char* manufacturerName;
    OSType manufacturerID;
};

const RtasEdition& rtasEdition();
