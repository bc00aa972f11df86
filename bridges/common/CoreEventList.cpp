/*
 * Builds a fixed VST2 event list and fills it in place. The constructor ties pointer i to record i
 * once, so add writes the next record and raises the count.
 */
#include "bridges/common/CoreEventList.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace tev
{

CoreEventList::CoreEventList(int32_t capacity) : maxEvents(std::max<int32_t>(capacity, 1))
{
    // VstEvents declares two pointers; the rest of the list lies behind it.
    const size_t listBytes = sizeof(VstEvents) + static_cast<size_t>(std::max(maxEvents - 2, 0)) * sizeof(VstEvent*);
    // The header has two pointers, so capacity 5 adds room for three, and capacity 1 for none.
    listMemory.reset(new uint8_t[listBytes]());
    list = new (listMemory.get()) VstEvents{};
    records.reset(new VstMidiEvent[static_cast<size_t>(maxEvents)]());
    for (int32_t i = 0; i < maxEvents; ++i)
        list->events[i] = reinterpret_cast<VstEvent*>(&records[static_cast<size_t>(i)]);
}

bool CoreEventList::add(const uint8_t* bytes, int32_t size, int32_t deltaFrames) noexcept
{
    if (full() || size < 0 || size > 4 || (bytes == nullptr && size > 0)) return false;
    VstMidiEvent& record = records[static_cast<size_t>(list->numEvents)];
    // Clearing resets the count alone, so bytes of an earlier message must be wiped before a
    // shorter one.
    std::memset(&record, 0, sizeof record);
    record.type = kVstMidiType;
    record.byteSize = sizeof record;
    record.deltaFrames = deltaFrames;
    if (size > 0) std::memcpy(record.midiData, bytes, static_cast<size_t>(size));
    ++list->numEvents;
    return true;
}

} // namespace tev
