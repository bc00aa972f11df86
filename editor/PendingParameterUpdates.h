// Values that reached an open editor on a thread other than its window's: parameters and editor tags
// (ids 0 to 61) and program-bar notices (1000 to 1020). Posting is wait-free (two atomic stores), so
// the audio thread may post; the window thread takes them on its next idle or timer tick. A value
// posted again before it was taken replaces the older one: the newest always arrives.
#pragma once

#include <atomic>

class PendingParameterUpdates
{
  public:
    static constexpr int kParameterSlots = 62;
    static constexpr int kFirstNotice = 1000;
    static constexpr int kNoticeSlots = 21;

    // Records value for id; false for an id without a slot. Any thread.
    bool post(int id, double value) noexcept
    {
        const int slot = slotOf(id);
        if (slot < 0) return false;
        slots[slot].value.store(value, std::memory_order_relaxed);
        slots[slot].pending.store(true, std::memory_order_release);
        any.store(true, std::memory_order_release);
        return true;
    }

    // Hands every pending (id, value) to apply, parameters in id order, then the notices. Window thread.
    template <typename Apply> void take(Apply&& apply)
    {
        if (!any.exchange(false, std::memory_order_acquire)) return;
        for (int slot = 0; slot < kSlots; ++slot)
        {
            if (!slots[slot].pending.exchange(false, std::memory_order_acquire)) continue;
            apply(idOf(slot), slots[slot].value.load(std::memory_order_relaxed));
        }
    }

    // Drops everything pending (an editor that opens reads every value afresh). Window thread.
    void clear() noexcept
    {
        any.store(false, std::memory_order_relaxed);
        for (Slot& s : slots)
            s.pending.store(false, std::memory_order_relaxed);
    }

  private:
    static constexpr int kSlots = kParameterSlots + kNoticeSlots;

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

    struct Slot
    {
        std::atomic<double> value{0.0};
        std::atomic<bool> pending{false};
    };
    Slot slots[kSlots];
    std::atomic<bool> any{false};
};
