// The answering habits of real hosts that the bridges' tests run through, and the edits they make:
// shared by the AAX and the RTAS bridge's tests.
#pragma once

#include "platform/hosting/AnsweringHabit.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace hosthabits
{

struct HabitCase
{
    const char* name;
    const char* kind;
    const char* rounding;
};

inline const std::vector<HabitCase>& habitCases()
{
    static const std::vector<HabitCase> cases = {
        {"every", "every", "none"},
        {"latest", "latest", "none"},
        {"everyThird", "nth:3", "none"},
        {"roundedToMillionths", "every", "1e-6"},
        {"roundedToThousandths", "every", "0.001"},
        {"roundedToHundredths", "every", "0.01"},
        {"roundedToDeclaredSteps", "every", "steps"},
        {"onlyChanges", "changes", "none"},
        {"never", "never", "none"},
        {"twice", "twice", "none"},
    };
    return cases;
}

inline tev::AnsweringHabit habitOf(const HabitCase& c)
{
    tev::AnsweringHabit habit;
    EXPECT_TRUE(tev::AnsweringHabit::parseKind(c.kind, habit)) << c.kind;
    EXPECT_TRUE(tev::AnsweringHabit::parseRounding(c.rounding, habit)) << c.rounding;
    return habit;
}

// A habit, and the channel link on or off.
using HabitAndLink = std::tuple<size_t, bool>;

inline std::string habitAndLinkName(const testing::TestParamInfo<HabitAndLink>& info)
{
    return std::string(habitCases()[std::get<0>(info.param)].name) + (std::get<1>(info.param) ? "LinkOn" : "LinkOff");
}

// A drag of 21 values from 0.30 to 0.50.
inline std::vector<float> drag()
{
    std::vector<float> values;
    for (int k = 30; k <= 50; ++k) values.push_back(static_cast<float>(k) / 100.0f);
    return values;
}

// Rounds of answers, each from a host thread of its own, until none is owed; how many. deliver(round)
// delivers one round and answers how many it delivered.
template <typename Deliver> int settle(Deliver deliver, int limit = 50)
{
    int rounds = 0;
    size_t delivered = 1;
    while (delivered > 0 && rounds < limit)
    {
        std::thread host([&] { delivered = deliver(static_cast<uint32_t>(rounds)); });
        host.join();
        ++rounds;
    }
    return rounds;
}

} // namespace hosthabits
