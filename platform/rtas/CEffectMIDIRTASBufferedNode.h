// The library's buffered MIDI input node of a real-time process: the events the host delivered for
// the next render, under the node's name and channel mask. Fixed capacity: delivery never allocates.
#pragma once

#include "platform/rtas/RtasTypes.h"

#include <string>

class CEffectMIDIRTASBufferedNode
{
  public:
    static constexpr int32_t capacity = 2048;

    explicit CEffectMIDIRTASBufferedNode(const char* name) : nodeName(name != nullptr ? name : "") {}

    const std::string& GetName() const { return nodeName; }
    void SetEnabledChannelMask(uint16_t mask) { channelMask = mask; }
    uint16_t GetEnabledChannelMask() const { return channelMask; }
    int32_t GetNodeID() const { return nodeID; }
    void SetNodeID(int32_t id) { nodeID = id; }

    // The host's delivery for the next render: replaces the list (events of disabled channels and
    // those beyond capacity are dropped).
    void deliver(const RtasMidiEvent* events, int32_t count);
    // The current list of received events.
    const RtasMidiEvent* GetEvents() const { return list; }
    int32_t GetNumEvents() const { return numEvents; }
    // Empties the list once its events were taken.
    void ClearEvents() { numEvents = 0; }

  private:
    std::string nodeName;
    uint16_t channelMask = 0;
    int32_t nodeID = 0;
    RtasMidiEvent list[capacity] = {};
    int32_t numEvents = 0;
};
