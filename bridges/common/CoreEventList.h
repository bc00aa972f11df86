// The MIDI events a bridge hands its core before a block: a VstEvents list with room for a fixed number
// of 32-byte MIDI records, all allocated at construction, so that filling, sending and clearing it on
// the audio thread allocates nothing. Not thread-safe: a bridge that fills it on another thread than
// the one that sends it guards it itself.
#pragma once

#include "platform/vst2/Vst2Abi.h"

#include <cstdint>
#include <memory>

namespace tev
{

class CoreEventList
{
  public:
    // Room for capacity events (at least 1).
    explicit CoreEventList(int32_t capacity);

    // Appends one MIDI message of at most 4 bytes to be played deltaFrames into the next block; false,
    // with nothing added, when the list is full or the message is longer.
    bool add(const uint8_t* bytes, int32_t size, int32_t deltaFrames) noexcept;

    void clear() noexcept { list->numEvents = 0; }
    int32_t size() const noexcept { return list->numEvents; }
    bool full() const noexcept { return list->numEvents >= maxEvents; }

    // The list as the core takes it with effProcessEvents.
    VstEvents* events() noexcept { return list; }

  private:
    int32_t maxEvents;
    std::unique_ptr<uint8_t[]> listMemory; // the VstEvents header with maxEvents pointers behind it
    std::unique_ptr<VstMidiEvent[]> records;
    VstEvents* list = nullptr;
};

} // namespace tev
