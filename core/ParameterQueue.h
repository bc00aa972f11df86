#pragma once

#include "params/ParameterTable.h"

#include <atomic>
#include <cmath>
#include <limits>

// Values that cross threads by number: any thread writes a value into a slot, one thread drains the
// pending ones. Lock-free and allocation-free, so the audio thread may take either side: a write is
// one store and one release; a drain is one exchange when nothing is pending, else one more per slot.
// A value written before the drain takes its slot is delivered in that drain, a later one in the
// next; of several writes to one slot between drains only the last is delivered, once; within a
// drain values come in slot order. An empty slot holds Empty::value, which is never delivered. Sized
// by default for ids 0..61 (the 58 host parameters, the free 58, the latency 59 and the editor tags 60
// and 61).
struct EmptyIsNaN
{
    template <class Value> static constexpr Value value() { return std::numeric_limits<Value>::quiet_NaN(); }
    template <class Value> static bool holds(Value v) { return std::isnan(v); }
};
// The processor's queue: its values are never negative (host values are held to 0..1, the latency is
// in seconds), so -1 marks an empty slot.
struct EmptyIsMinusOne
{
    template <class Value> static constexpr Value value() { return Value(-1); }
    template <class Value> static bool holds(Value v) { return v == Value(-1); }
};

template <class Value, int Slots = ParameterTable::kNumQueueSlots, class Empty = EmptyIsNaN> class SlotMailbox
{
  public:
    static constexpr int kNumSlots = Slots;

    // An empty mailbox.
    SlotMailbox() noexcept { clear(); }

    // Empties every slot and clears the flag; not while another thread drains. A write at the same
    // time may be dropped, never left behind for a later drain.
    void clear() noexcept
    {
        dirty.store(false, std::memory_order_relaxed);
        for (auto& slot : slots)
            slot.store(kEmpty, std::memory_order_relaxed);
    }

    // Queues value for slot 0..Slots-1, replacing what is pending there; other slots are ignored.
    void write(int slot, Value value) noexcept
    {
        if (slot < 0 || slot >= kNumSlots) return;
        slots[slot].store(value, std::memory_order_relaxed);
        dirty.store(true, std::memory_order_release);
    }

    // Hands every pending value to deliver(slot, value) in slot order and empties its slot.
    template <class Deliver> void drain(Deliver&& deliver)
    {
        if (!dirty.exchange(false, std::memory_order_acquire)) return;
        for (int slot = 0; slot < kNumSlots; ++slot)
        {
            const Value value = slots[slot].exchange(kEmpty, std::memory_order_relaxed);
            if (!Empty::holds(value)) deliver(slot, value);
        }
    }

    // Whether a write is waiting for the next drain.
    bool isDirty() const noexcept { return dirty.load(std::memory_order_acquire); }

  private:
    static constexpr Value kEmpty = Empty::template value<Value>();
    static_assert(std::atomic<Value>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
                  "a mailbox the audio thread uses must not lock");

    std::atomic<Value> slots[kNumSlots];
    std::atomic<bool> dirty{false};
};

// The values waiting for the processor, drained by the audio thread at the start of each block.
using ParameterQueue = SlotMailbox<float, ParameterTable::kNumQueueSlots, EmptyIsMinusOne>;
