// The library's reader of the host transport: tempo, running state and position, each read through
// the host's services and each able to fail.
#pragma once

#include "platform/rtas/RtasTypes.h"

class CEffectMIDITransport
{
  public:
    bool GetCurrentTempo(double* beatsPerMinute) const;
    bool IsTransportPlaying(bool* running) const;
    // Position in ticks of 1/960000 quarter note.
    bool GetCurrentTickPosition(int64_t* ticks) const;
};
