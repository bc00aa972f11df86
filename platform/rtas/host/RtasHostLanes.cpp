/*
 * Moves control changes between a process and the host's lanes, translating control values to 0..1
 * and indices to text on the way in and back on the way out. collect() feeds the lanes, deliver()
 * collects and then sends due answers to the process, and hostEdit() is the shared path by which a
 * value reaches both.
 */
#include "platform/rtas/host/RtasHostLanes.h"

#include "platform/rtas/CPluginControl.h"

#include <algorithm>
#include <string>
#include <vector>

void RtasHostLanes::setHabit(const tev::AnsweringHabit& habit)
{
    // Controls are numbered from 1, so the last index is included.
    for (int32_t index = 1; index <= process.numControls(); ++index)
        if (const IRtasControl* control = process.control(index))
            hostLanes.declareSteps(std::to_string(index), control->numSteps());
    hostLanes.setHabit(habit);
}

int32_t RtasHostLanes::collect()
{
    // The process hands over every change at once and keeps none beyond the room given.
    constexpr int32_t room = 8192;
    std::vector<int32_t> indices(room);
    std::vector<int32_t> values(room);
    // The process answers how many changes there were, which may exceed the room; the minimum
    // keeps the loop inside the two vectors.
    const int32_t n = std::min(process.takePlugInChanges(indices.data(), values.data(), room), room);
    for (int32_t i = 0; i < n; ++i)
        hostLanes.posted(std::to_string(indices[static_cast<size_t>(i)]),
                         CPluginControl::rangeFromControl(values[static_cast<size_t>(i)], 0.0, 1.0), answering.load());
    return n;
}

size_t RtasHostLanes::deliver(tev::AnswerOrder order, size_t most, uint32_t seed)
{
    // Collecting first lets changes posted just before this call be among the answers.
    collect();
    const auto due = hostLanes.takeAnswers(order, most, seed);
    // An answer is the host setting the value: its copy holds what it set last.
    for (const auto& [id, value] : due)
        hostEdit(std::stoi(id), CPluginControl::controlFromRange(value, 0.0, 1.0));
    return due.size();
}

void RtasHostLanes::hostEdit(int32_t index, int32_t value)
{
    // The lane is updated before the process hears of the edit, so the host's copy is already
    // current if the process reacts.
    hostLanes.edited(std::to_string(index), CPluginControl::rangeFromControl(value, 0.0, 1.0));
    process.hostSetControlValue(index, value);
}

bool RtasHostLanes::copyOf(int32_t index, int32_t& value) const
{
    double kept = 0.0;
    if (!hostLanes.copyOf(std::to_string(index), kept)) return false;
    value = CPluginControl::controlFromRange(kept, 0.0, 1.0);
    return true;
}
