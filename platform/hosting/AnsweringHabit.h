// How a host answers the values a plug-in posts for its parameters, and the copy of each parameter
// it keeps (its automation lane at the play head). Real hosts do not answer one for one: they
// coalesce a drag, answer only some posts, round what they keep, drop a post that does not change
// their copy, never answer, or answer twice. Our hosts (aaxhost, rtashost) take a habit as an
// option so that tests and users can state which one they mean.
//
// Threads: any. The plug-in posts from its own threads; the answers are taken from the host's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace tev
{

struct AnsweringHabit
{
    enum class Kind
    {
        every,   // every post, in the order posted
        latest,  // only the latest post of each parameter not yet answered (a coalesced drag)
        nth,     // every nth post of each parameter
        never,   // keeps the value, answers nothing
        changes, // only a post that changes the host's copy
        twice    // every post, twice
    };
    Kind kind = Kind::every;
    int nth = 3;
    double grid = 0.0;          // above 0: the host keeps values rounded to multiples of it
    bool declaredSteps = false; // the host keeps values rounded to the parameter's declared steps

    // "every", "latest", "nth:N" (N from 1), "never", "changes" or "twice"; false for anything else.
    static bool parseKind(const std::string& text, AnsweringHabit& habit);
    // "none", "steps", or a grid step from 1e-9 to 0.5 ("1e-6", "0.001", "0.01"); false otherwise.
    static bool parseRounding(const std::string& text, AnsweringHabit& habit);
    std::string describe() const;
};

// The order of one round of answers: the parameters take turns as posted, last posted first, or
// shuffled; a parameter's own answers always come in the order of its posts.
enum class AnswerOrder
{
    posted,
    reversed,
    shuffled
};

class HostLanes
{
  public:
    explicit HostLanes(AnsweringHabit habit = {});

    void setHabit(const AnsweringHabit& habit);
    AnsweringHabit habit() const;
    // The parameter's declared step count (2 for a switch; 0 or 1: continuous).
    void declareSteps(const std::string& id, int32_t steps);

    // The plug-in posted value for id: the host's copy takes it as the host keeps values, and an
    // answer (the kept value) is owed as the habit has it, when answering is on.
    void posted(const std::string& id, double value, bool answering);
    // The host's own edit (automation playback, its control): the copy takes the value as it is.
    void edited(const std::string& id, double value);
    // Takes up to most owed answers, oldest first, in the order asked for.
    std::vector<std::pair<std::string, double>> takeAnswers(AnswerOrder order = AnswerOrder::posted,
                                                            size_t most = SIZE_MAX, uint32_t seed = 1);
    void dropAnswers();
    size_t owedAnswers() const;
    // The host's copy of id; false while it has none.
    bool copyOf(const std::string& id, double& value) const;
    std::map<std::string, double> copies() const;

    // value as the habit keeps it for a parameter of steps declared steps.
    static double kept(const AnsweringHabit& habit, int32_t steps, double value);

  private:
    mutable std::mutex lock;
    AnsweringHabit current;
    std::map<std::string, int32_t> steps;
    std::map<std::string, double> copy;
    std::map<std::string, uint64_t> postCount;
    std::vector<std::pair<std::string, double>> owed;
};

} // namespace tev
