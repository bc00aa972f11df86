/*
 * Filters the host's MIDI events by channel into the node's fixed list, replacing the previous
 * delivery.
 */
#include "platform/rtas/CEffectMIDIRTASBufferedNode.h"

void CEffectMIDIRTASBufferedNode::deliver(const RtasMidiEvent* events, int32_t count)
{
    numEvents = 0;
    for (int32_t i = 0; events != nullptr && i < count && numEvents < capacity; ++i)
    {
        // The low four bits of the first byte give the channel, 0 to 15: 0x93 tests mask bit 3.
        const int channel = events[i].bytes[0] & 0x0f;
        if (channelMask & (1u << channel)) list[numEvents++] = events[i];
    }
}
