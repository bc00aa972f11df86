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

// An edition's constants: its effect types are 'O' + letter + 'mm', 'ms', 'ss', 'am', 'as' ('r' for
// the full edition, 's' for the reduced one); every edition has the same maker.
inline RtasEdition makeRtasEdition(const tev::BridgeEdition& bridge, audioMasterCallback hostCallback,
                                   char letter)
{
    return RtasEdition{bridge,
                       hostCallback,
                       {rtasFourCC('O', letter, 'm', 'm'), rtasFourCC('O', letter, 'm', 's'),
                        rtasFourCC('O', letter, 's', 's'), rtasFourCC('O', letter, 'a', 'm'),
                        rtasFourCC('O', letter, 'a', 's')},
                       "Tevarion\nTEV",
                       rtasFourCC('T', 'E', 'V', 'a')};
}

const RtasEdition& rtasEdition();
