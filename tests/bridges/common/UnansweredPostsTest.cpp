/*
 * Checks the bookkeeping that matches a host's answers to posted parameter values: an answer uses
 * up one post and is latest, stale when a newer post exists, or none when nothing matches.
 */
#include "bridges/common/UnansweredPosts.h"

#include <gtest/gtest.h>

using tev::UnansweredPosts;
using Answer = UnansweredPosts::Answer;

TEST(UnansweredPosts, EachPostIsAnsweredOnceInAnyOrder)
{
    UnansweredPosts posts;
    posts.record(8, 0.3);
    posts.record(9, 0.3);
    posts.record(8, 0.7);
    posts.record(8, 0.3); // the same value again: two answers are due, the older taken first
    const std::tuple<int32_t, double, Answer> answers[] = {
        {8, 0.7, Answer::stale},  {8, 0.3, Answer::stale}, {8, 0.3, Answer::latest}, {8, 0.3, Answer::none},
        {9, 0.3, Answer::latest}, {9, 0.3, Answer::none},  {7, 0.3, Answer::none},   {8, 0.5, Answer::none},
    };
    for (const auto& a : answers)
        EXPECT_EQ(posts.take(std::get<0>(a), std::get<1>(a)), std::get<2>(a))
            << std::get<0>(a) << " " << std::get<1>(a);
}

TEST(UnansweredPosts, AHostThatNeverAnswersKeepsOnlyTheNewestPosts)
{
    UnansweredPosts posts;
    // Ten posts more than are kept: values 0 to 9 drop out, so 9 is unknown while 10 is the oldest
    // still held and counts as stale.
    const int32_t total = static_cast<int32_t>(UnansweredPosts::keptPerParameter) + 10;
    for (int32_t k = 0; k < total; ++k)
        posts.record(0, k);
    EXPECT_EQ(posts.take(0, 9), Answer::none); // forgotten: an edit of the host's own
    EXPECT_EQ(posts.take(0, 10), Answer::stale);
    EXPECT_EQ(posts.take(0, total - 1), Answer::latest);
    posts.clear();
    EXPECT_EQ(posts.take(0, 11), Answer::none);
}
