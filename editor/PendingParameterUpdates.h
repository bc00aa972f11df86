// Values that reached an open editor on a thread other than its window's: parameters and editor tags
// (ids 0 to 61) and program-bar notices (1000 to 1020), in the core's slot mailbox. Posting is
// wait-free, so the audio thread may post; the window thread takes them on its next idle or timer
// tick. A value posted again before it was taken replaces the older one: the newest always arrives.
#pragma once

#include "core/ParameterQueue.h"
#include "params/ParameterTable.h"

class PendingParameterUpdates
{
  public:
    static constexpr int kParameterSlots = ParameterTable::kNumQueueSlots;
    static constexpr int kFirstNotice = 1000;
    static constexpr int kNoticeSlots = 21;

    // Records value for id; false for an id without a slot. Any thread.
    bool post(int id, double value) noexcept
    {
        const int slot = slotOf(id);
        if (slot < 0) return false;
        mailbox.write(slot, value);
        return true;
    }

    // Hands every pending (id, value) to apply, parameters in id order, then the notices. Window thread.
    template <typename Apply> void take(Apply&& apply)
    {
        mailbox.drain([&apply](int slot, double value) { apply(idOf(slot), value); });
    }

    // Drops everything pending (an editor that opens reads every value afresh). Window thread.
    void clear() noexcept { mailbox.clear(); }

  private:
    static int slotOf(int id) noexcept
    {
        if (id >= 0 && id < kParameterSlots) return id;
        if (id >= kFirstNotice && id < kFirstNotice + kNoticeSlots)
            return kParameterSlots + id - kFirstNotice;
        return -1;
    }
    static int idOf(int slot) noexcept
    {
        return slot < kParameterSlots ? slot : kFirstNotice + slot - kParameterSlots;
    }

    SlotMailbox<double, kParameterSlots + kNoticeSlots> mailbox;
};
