#pragma once

#include "params/ParameterTable.h"

#include <atomic>
#include <cmath>

// The values waiting for the processor: one slot per index 0..61 (the 58 host parameters, the free
// 58, the latency 59 and the editor tags 60 and 61), -1.0 meaning nothing pending, and a dirty flag.
//
// Any thread may write; the audio thread drains at the start of each block. Lock-free and
// allocation-free: a write is one store and one release; a drain is one exchange when nothing is
// pending, else at most 62 more. A value written before the drain takes its slot is delivered in
// that drain, a later one in the next; of several writes to one slot between drains only the last
// is delivered; within a drain values come in ascending index order.
class ParameterQueue
{
  public:
    static constexpr int kNumSlots = ParameterTable::kNumQueueSlots;
    static constexpr float kEmpty = -1.0f;

    // An empty queue.
    ParameterQueue() noexcept { clear(); }

    // Empties every slot and clears the flag; not to be run while another thread writes or drains.
    void clear() noexcept
    {
        for (auto& slot : slots)
            slot.store(kEmpty, std::memory_order_relaxed);
        dirty.store(false, std::memory_order_release);
    }

    // Queues value for index 0..61, replacing what is pending there; other indices are ignored.
    void write(int index, float value) noexcept
    {
        if (index < 0 || index >= kNumSlots) return;
        slots[index].store(value, std::memory_order_relaxed);
        dirty.store(true, std::memory_order_release);
    }

    // Hands every pending value to deliver(index, value) in index order and empties its slot;
    // -1.0 and values that are not numbers are never delivered.
    template <class Deliver> void drain(Deliver&& deliver) noexcept
    {
        if (!dirty.exchange(false, std::memory_order_acquire)) return;
        for (int index = 0; index < kNumSlots; ++index)
        {
            const float value = slots[index].exchange(kEmpty, std::memory_order_relaxed);
            if (value != kEmpty && !std::isnan(value)) deliver(index, value);
        }
    }

    // Whether a write is waiting for the next drain.
    bool isDirty() const noexcept { return dirty.load(std::memory_order_acquire); }

  private:
    std::atomic<float> slots[kNumSlots];
    std::atomic<bool> dirty{false};
};

static_assert(std::atomic<float>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "the parameter queue must not lock");
