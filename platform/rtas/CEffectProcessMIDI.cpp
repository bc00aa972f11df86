/*
 * Adds an open or closed MIDI connection and a chunk with the node's identifier to the effect
 * process, and passes delivered events to the node set by SetMIDINode. With no node set, the chunk
 * is written with 0, a chunk read back changes nothing, and deliveries answer false. Other chunk
 * ids go on to CEffectProcess.
 */
#include "platform/rtas/CEffectProcessMIDI.h"

#include <cstring>

CEffectProcessMIDI::CEffectProcessMIDI()
{
    DefineChunk(kMidiChunkID, "MIDI Connection Data", 4);
}

ComponentResult CEffectProcessMIDI::OpenMIDIConnection()
{
    midiOpen = true;
    return noErr;
}

ComponentResult CEffectProcessMIDI::CloseMIDIConnection()
{
    // Closing needs an open connection, whereas opening one that is already open succeeds.
    if (!midiOpen) return rtasErrUnsupported;
    midiOpen = false;
    return noErr;
}

ComponentResult CEffectProcessMIDI::GetChunk(OSType id, SFicPlugInChunk* chunk)
{
    if (id != kMidiChunkID) return CEffectProcess::GetChunk(id, chunk);
    if (chunk == nullptr) return rtasErrUnsupported;
    chunk->fSize = kChunkHeaderSize + 4;
    const int32_t node = midiNodeOfChunk != nullptr ? midiNodeOfChunk->GetNodeID() : 0;
    // Copied in the machine's own byte order, unlike the big-endian control values; SetChunk reads
    // it the same way.
    std::memcpy(chunk->fData, &node, 4);
    return noErr;
}

ComponentResult CEffectProcessMIDI::SetChunk(OSType id, SFicPlugInChunk* chunk)
{
    if (id != kMidiChunkID) return CEffectProcess::SetChunk(id, chunk);
    if (chunk == nullptr || chunk->fSize < kChunkHeaderSize + 4) return rtasErrUnsupported;
    int32_t node = 0;
    std::memcpy(&node, chunk->fData, 4);
    if (midiNodeOfChunk != nullptr) midiNodeOfChunk->SetNodeID(node);
    return noErr;
}

bool CEffectProcessMIDI::deliverMidi(const RtasMidiEvent* events, int32_t count)
{
    if (midiNodeOfChunk == nullptr) return false;
    midiNodeOfChunk->deliver(events, count);
    return true;
}
