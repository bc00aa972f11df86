// The slot mailbox behind the parameter queue and the editor's pending updates, on one thread.
#include "core/ParameterQueue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace
{
template <class Mailbox> std::vector<std::pair<int, double>> drained(Mailbox& mailbox)
{
    std::vector<std::pair<int, double>> values;
    mailbox.drain([&](int slot, double value) { values.emplace_back(slot, value); });
    return values;
}
} // namespace

TEST(SlotMailbox, DeliversTheLastValueOfEachSlotOnceInSlotOrder)
{
    ParameterQueue queue;
    EXPECT_EQ(ParameterQueue::kNumSlots, ParameterTable::kNumQueueSlots);
    EXPECT_FALSE(queue.isDirty());
    queue.write(61, 0.25f);
    queue.write(3, 0.5f);
    queue.write(3, 0.75f);
    queue.write(0, 0.0f);
    queue.write(7, -1.0f);     // the empty mark: never delivered
    queue.write(-1, 0.5f);     // no slot
    queue.write(62, 0.5f);     // no slot
    EXPECT_TRUE(queue.isDirty());
    EXPECT_EQ(drained(queue), (std::vector<std::pair<int, double>>{{0, 0.0}, {3, 0.75}, {61, 0.25}}));
    EXPECT_FALSE(queue.isDirty());
    EXPECT_TRUE(drained(queue).empty());

    SlotMailbox<double, 4> doubles;
    doubles.write(2, 0.1);
    doubles.write(1, 1e-300);
    doubles.clear();
    EXPECT_TRUE(drained(doubles).empty()) << "cleared";
    doubles.write(1, 1e-300);
    doubles.write(0, -1.0);
    doubles.write(3, NAN); // no number: never delivered
    EXPECT_EQ(drained(doubles), (std::vector<std::pair<int, double>>{{0, -1.0}, {1, 1e-300}})) << "doubles kept whole";
}
