#include "bridges/common/UnansweredPosts.h"

namespace tev
{

void UnansweredPosts::record(int32_t parameter, double value)
{
    const std::lock_guard<std::mutex> guard(lock);
    Record& record = records[parameter];
    if (record.unanswered.size() >= keptPerParameter) record.unanswered.pop_front();
    record.latest = ++posts;
    record.unanswered.push_back({value, record.latest});
}

UnansweredPosts::Answer UnansweredPosts::take(int32_t parameter, double value)
{
    const std::lock_guard<std::mutex> guard(lock);
    const auto found = records.find(parameter);
    if (found == records.end()) return Answer::none;
    Record& record = found->second;
    for (auto post = record.unanswered.begin(); post != record.unanswered.end(); ++post)
    {
        if (post->value != value) continue;
        const bool latest = post->number == record.latest;
        record.unanswered.erase(post);
        return latest ? Answer::latest : Answer::stale;
    }
    return Answer::none;
}

void UnansweredPosts::clear()
{
    const std::lock_guard<std::mutex> guard(lock);
    records.clear();
}

} // namespace tev
