// The host's side of a process's control changes, as an RTAS host keeps them: each change the
// plug-in posts goes into the host's copy of the control (its automation lane at the play head) and
// is answered, by setting the control back, as the answering habit has it. Controls are keyed by
// their index as text; values in the lanes are the control values mapped to 0..1.
//
// Threads: the process's changes are collected and answered from whichever host thread calls.
#pragma once

#include "platform/hosting/AnsweringHabit.h"
#include "platform/rtas/RtasHostInterface.h"

#include <atomic>
#include <cstdint>

class RtasHostLanes
{
  public:
    explicit RtasHostLanes(IRtasProcess& process) : process(process) {}

    // Declares each control's steps (two-state controls round to their two values).
    void setHabit(const tev::AnsweringHabit& habit);
    void answer(bool on) { answering = on; }
    // Takes the changes the plug-in posted since the last call into the lanes; how many.
    int32_t collect();
    // Collects, then sets back at most most of the answers owed, in the order asked for; how many.
    size_t deliver(tev::AnswerOrder order = tev::AnswerOrder::posted, size_t most = SIZE_MAX, uint32_t seed = 1);
    // The host's own edit of control index (automation playback, its control).
    void hostEdit(int32_t index, int32_t value);
    // The host's copy of control index; false while it has none.
    bool copyOf(int32_t index, int32_t& value) const;
    const tev::HostLanes& lanes() const { return hostLanes; }

  private:
    IRtasProcess& process;
    std::atomic<bool> answering{false};
    tev::HostLanes hostLanes;
};
