// The library's effect process with a MIDI connection: opening and closing it, and its 'midi' chunk
// "MIDI Connection Data" with the identifier of the process's MIDI node.
#pragma once

#include "platform/rtas/CEffectMIDIRTASBufferedNode.h"
#include "platform/rtas/CEffectProcess.h"

class CEffectProcessMIDI : public virtual CEffectProcess
{
  public:
    CEffectProcessMIDI();

    // 0 on success.
    ComponentResult OpenMIDIConnection();
    ComponentResult CloseMIDIConnection();
    bool IsMIDIConnectionOpen() const { return midiOpen; }
    // The node whose identifier the 'midi' chunk carries (not owned; null for none).
    void SetMIDINode(CEffectMIDIRTASBufferedNode* node) { midiNodeOfChunk = node; }

    ComponentResult GetChunk(OSType id, SFicPlugInChunk* chunk) override;
    ComponentResult SetChunk(OSType id, SFicPlugInChunk* chunk) override;
    bool deliverMidi(const RtasMidiEvent* events, int32_t count) override;

  private:
    bool midiOpen = false;
    CEffectMIDIRTASBufferedNode* midiNodeOfChunk = nullptr;
};

constexpr OSType kMidiChunkID = rtasFourCC('m', 'i', 'd', 'i');
