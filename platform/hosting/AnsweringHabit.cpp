/*
 * Reads habit options from text and applies the habit to the values posted for each parameter.
 * posted() rounds a value through kept(), stores it as the host's copy and, while answering is on,
 * queues the answers owed; takeAnswers() later removes them from the front of that queue. One
 * mutex guards the habit, steps, copies, counts and queue, so posting and delivery may run on
 * different threads.
 */
#include "platform/hosting/AnsweringHabit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace tev
{

bool AnsweringHabit::parseKind(const std::string& text, AnsweringHabit& habit)
{
    static const std::pair<const char*, Kind> named[] = {
        {"every", Kind::every}, {"latest", Kind::latest},   {"never", Kind::never},
        {"changes", Kind::changes}, {"twice", Kind::twice},
    };
    for (const auto& [name, kind] : named)
        if (text == name)
        {
            habit.kind = kind;
            return true;
        }
    if (text.rfind("nth:", 0) != 0) return false;
    const std::string number = text.substr(4);
    char* end = nullptr;
    const long n = std::strtol(number.c_str(), &end, 10);
    // The check on end refuses trailing text such as "nth:3x". The upper limit also catches the
    // LONG_MAX that strtol returns on overflow, before the value is narrowed to int.
    if (number.empty() || *end != '\0' || n < 1 || n > 1000000) return false;
    habit.kind = Kind::nth;
    habit.nth = static_cast<int>(n);
    return true;
}

bool AnsweringHabit::parseRounding(const std::string& text, AnsweringHabit& habit)
{
    if (text == "none" || text == "steps")
    {
        habit.grid = 0.0;
        habit.declaredSteps = text == "steps";
        return true;
    }
    char* end = nullptr;
    const double grid = std::strtod(text.c_str(), &end);
    // Written as a negated range so that NaN, which strtod accepts as "nan" and which fails both
    // comparisons, is refused too.
    if (text.empty() || *end != '\0' || !(grid >= 1e-9 && grid <= 0.5)) return false;
    habit.grid = grid;
    habit.declaredSteps = false;
    return true;
}

std::string AnsweringHabit::describe() const
{
    // Indexed by the value of kind, so the names must stay in the order of Kind's enumerators.
    static const char* const names[] = {"every", "latest", "nth", "never", "changes", "twice"};
    std::string text = names[static_cast<int>(kind)];
    if (kind == Kind::nth) text += ":" + std::to_string(nth);
    if (declaredSteps) text += ", rounded to the declared steps";
    if (grid > 0.0)
    {
        char step[32];
        std::snprintf(step, sizeof step, "%g", grid);
        text += std::string(", rounded to ") + step;
    }
    return text;
}

HostLanes::HostLanes(AnsweringHabit habit) : current(habit) {}

void HostLanes::setHabit(const AnsweringHabit& habit)
{
    const std::lock_guard<std::mutex> guard(lock);
    current = habit;
    // Counting for nth starts afresh under the new habit, while the copies and the answers already
    // owed stay.
    postCount.clear();
}

AnsweringHabit HostLanes::habit() const
{
    const std::lock_guard<std::mutex> guard(lock);
    return current;
}

void HostLanes::declareSteps(const std::string& id, int32_t count)
{
    const std::lock_guard<std::mutex> guard(lock);
    steps[id] = count;
}

double HostLanes::kept(const AnsweringHabit& habit, int32_t steps, double value)
{
    // N steps lie at multiples of 1/(N-1): with 5 steps, 0.6 becomes round(2.4)/4 = 0.5. Fewer
    // than 2 steps would divide by zero or less, so those fall through to the grid.
    if (habit.declaredSteps && steps >= 2)
        return std::round(value * (steps - 1)) / (steps - 1);
    // The clamp matters when the grid does not divide 1: with grid 0.35, a value of 1.0 rounds to
    // 3 * 0.35 = 1.05 and is brought back to 1.
    if (habit.grid > 0.0) return std::min(1.0, std::max(0.0, std::round(value / habit.grid) * habit.grid));
    return value;
}

void HostLanes::posted(const std::string& id, double value, bool answering)
{
    const std::lock_guard<std::mutex> guard(lock);
    const auto declared = steps.find(id);
    const double keep = kept(current, declared != steps.end() ? declared->second : 0, value);
    const auto held = copy.find(id);
    // Must be read before the copy is overwritten. It compares rounded values, so with grid 0.01 a
    // post of 0.502 after 0.501 is no change: both are kept as 0.5.
    const bool changed = held == copy.end() || held->second != keep;
    copy[id] = keep;
    // Counted even while answering is off: with nth at 3, two unanswered posts make the next one
    // due as soon as answering is on.
    const uint64_t number = ++postCount[id];
    if (!answering) return;
    switch (current.kind)
    {
    case AnsweringHabit::Kind::every:
        owed.emplace_back(id, keep);
        break;
    case AnsweringHabit::Kind::latest:
        // The parameter's older answer goes and the new one joins the back: posts A 0.1, B 0.2, A
        // 0.3 leave B 0.2, then A 0.3.
        owed.erase(std::remove_if(owed.begin(), owed.end(), [&](const auto& answer) { return answer.first == id; }),
                   owed.end());
        owed.emplace_back(id, keep);
        break;
    case AnsweringHabit::Kind::nth:
        // Needs nth to be at least 1, which parseKind ensures for parsed text.
        if (number % static_cast<uint64_t>(current.nth) == 0) owed.emplace_back(id, keep);
        break;
    case AnsweringHabit::Kind::never:
        break;
    case AnsweringHabit::Kind::changes:
        if (changed) owed.emplace_back(id, keep);
        break;
    case AnsweringHabit::Kind::twice:
        owed.emplace_back(id, keep);
        owed.emplace_back(id, keep);
        break;
    }
}

void HostLanes::edited(const std::string& id, double value)
{
    const std::lock_guard<std::mutex> guard(lock);
    // Neither rounded nor queued as an answer; answers already owed for id stay in the queue.
    copy[id] = value;
}

std::vector<std::pair<std::string, double>> HostLanes::takeAnswers(AnswerOrder order, size_t most, uint32_t seed)
{
    std::vector<std::pair<std::string, double>> due;
    {
        const std::lock_guard<std::mutex> guard(lock);
        const auto count = static_cast<std::ptrdiff_t>(std::min(most, owed.size()));
        due.assign(owed.begin(), owed.begin() + count);
        owed.erase(owed.begin(), owed.begin() + count);
    }
    if (order == AnswerOrder::posted) return due;
    // Parameters take turns in another order; each parameter's own answers keep theirs, as a lane
    // plays in time order.
    std::vector<std::pair<std::string, double>> turns = due;
    if (order == AnswerOrder::reversed) std::reverse(turns.begin(), turns.end());
    if (order == AnswerOrder::shuffled) std::shuffle(turns.begin(), turns.end(), std::minstd_rand(seed));
    // Reordering moved whole answers, so each turn keeps its parameter but is given that
    // parameter's next value in posting order. For A1, A2, B1 reversed, the turns B, A, A become
    // B1, A1, A2. The search stays within due because turns holds the same ids equally often.
    std::map<std::string, size_t> next;
    for (auto& turn : turns)
    {
        size_t& from = next[turn.first];
        while (due[from].first != turn.first) ++from;
        turn.second = due[from++].second;
    }
    return turns;
}

void HostLanes::dropAnswers()
{
    const std::lock_guard<std::mutex> guard(lock);
    owed.clear();
}

size_t HostLanes::owedAnswers() const
{
    const std::lock_guard<std::mutex> guard(lock);
    return owed.size();
}

bool HostLanes::copyOf(const std::string& id, double& value) const
{
    const std::lock_guard<std::mutex> guard(lock);
    const auto held = copy.find(id);
    // value is left untouched when there is no copy.
    if (held == copy.end()) return false;
    value = held->second;
    return true;
}

std::map<std::string, double> HostLanes::copies() const
{
    const std::lock_guard<std::mutex> guard(lock);
    return copy;
}

} // namespace tev
