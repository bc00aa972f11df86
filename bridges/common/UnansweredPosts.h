// The values a bridge posted to its host for its parameters that the host has not answered yet. Hosts
// answer each value a plug-in posts by setting it back, later, on a thread of their own and often
// after the plug-in has posted more: such an answer acknowledges the post and is no new edit, whatever
// order the answers come in. Record each post before the host can see it; ask about each host set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>

namespace tev
{

class UnansweredPosts
{
  public:
    enum class Answer
    {
        none,   // not an answer to a post: an edit of the host's own
        stale,  // answers a post that a later one of the same parameter has passed
        latest, // answers the parameter's latest post
    };

    void record(int32_t parameter, double value);
    // Whether value answers a post of the parameter still unanswered; an answer is taken off.
    Answer take(int32_t parameter, double value);
    void clear();

    // Unanswered posts kept per parameter; beyond it the oldest is forgotten (a host that never
    // answers would otherwise grow the record for ever).
    static constexpr size_t keptPerParameter = 1024;

  private:
    struct Post
    {
        double value;
        uint64_t number;
    };
    struct Record
    {
        std::deque<Post> unanswered;
        uint64_t latest = 0;
    };

    std::mutex lock;
    std::map<int32_t, Record> records;
    uint64_t posts = 0;
};

} // namespace tev
