// dsp_ab: compares builds of the engine (modules made from AbVariant.cpp) on this machine, whose
// speed swings by up to 2x over minutes, and checks that they render the same samples. The builds
// run in one process, in turns of a few milliseconds, in alternating order, so neighbouring turns
// see the same machine; each build's time is divided by the first build's in the same round, and
// the median of those ratios is taken. The same build against itself gives 1.00 within a few
// percent.
//
//   dsp_ab [options] first.so[@N] other.so[@N]...
//
// A case is one setting at one block length, rate, layout and sample type; the run takes every
// combination of the settings (--settings, --set, --sweep), --blocks-list, --rates, --layouts and
// --precision. For each case every build first renders the same input from a fresh processor and
// the output bytes are compared (a mismatch is printed and makes the exit status 1); then, unless
// --check-only, the builds are timed against each other on noise.
//
//   --settings K[,K..]  0 "Power" off, 1 the defaults, 2 the heaviest (shelves), 3 the heaviest with
//                       bells (bench/BenchSettings.h); default 2 (2,3 with --switch-off)
//   --set ID=VALUE      one more value after those settings (several: "6=1 28=0.4", or repeat)
//   --sweep N           N random settings instead (bench/RandomSettings.h), --seed S
//   --switch-off        for each setting, the same with work switched off (a channel's equaliser,
//                       a bypassed channel, the second equaliser on one side, mono...) against the
//                       full stereo setting of the same build
//   --block N / --blocks-list N,N..   host block lengths (default 512)
//   --rate HZ / --rates HZ,HZ..       sample rates (default 44100)
//   --layouts stereo,mono,mono-stereo  and  --precision float,double   (default stereo, float)
//   --rounds N  --blocks N  turns per case and samples per turn (N x 512); --amplitude A of the noise
//   --automation        one parameter value (any host parameter, drawn as the sweep draws) set
//                       before each block, in a list of 509 that repeats
//   --check-only        no timing; --check-samples N rendered and compared per case (default 16384);
//                       --jobs N shares the cases among N processes
//   --slowest K         settings listed with their values after a sweep (default 5)
//   --wall-clock        turns timed by the wall clock, not by the thread's processor time
//
// A build named as path@N takes host blocks of N whatever the case says, so one build given twice
// (a.so a.so@64) compares its speed at two block lengths. The settings and the inputs are this
// tree's, handed to every build: a build of another revision runs exactly what this one runs.

#include "bench/BenchSettings.h"
#include "bench/RandomSettings.h"

#include <dlfcn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using bench::SettingList;
using Version = int (*)();
using Create = void* (*)(double, const int*, const float*, int, int, int, int, const float*, const float*, int);
using Automate = void (*)(void*, const int*, const float*, int);
using RunBlocks = double (*)(void*, int, void*, void*);
using Destroy = void (*)(void*);

constexpr int kInterfaceVersion = 3;
constexpr int kNoiseSamples = 512 * 64;
constexpr int kWarmUpSamples = 64 * 512; // past the parameter ramps
bool wallClock = false;                   // turns timed by the wall clock, not the thread's processor time
const char* const kLayoutNames[] = {"stereo", "mono", "mono-stereo"};
enum Layout
{
    Stereo,
    Mono,
    MonoToStereo,
};

struct Build
{
    std::string path;
    int block = 0; // 0: the case's
    void* library = nullptr;
    Create create = nullptr;
    Automate automate = nullptr;
    RunBlocks run = nullptr;
    Destroy destroy = nullptr;
};

struct Setting
{
    std::string name;
    SettingList values;
};

struct Case
{
    const Setting* setting = nullptr;
    SettingList extra; // after the setting's values (a switch-off variant)
    std::string variant;
    double rate = 44100.0;
    int block = 512;
    Layout layout = Stereo;
    bool wide = false;
};

struct Options
{
    std::vector<Build> builds;
    std::vector<int> named; // empty: the heaviest (with --switch-off, both heaviest settings)
    SettingList extra;
    int sweep = 0;
    uint64_t seed = 1;
    bool switchOff = false;
    bool checkOnly = false;
    bool automation = false;
    std::vector<int> blocks{512};
    std::vector<double> rates{44100.0};
    std::vector<Layout> layouts{Stereo};
    std::vector<bool> precisions{false};
    int rounds = 0; // 0: by the mode
    int turnBlocks = 0;
    int checkSamples = 16384;
    int slowest = 5;
    int jobs = 1;
    float amplitude = 0.5f;
};

// The inputs every build is handed: hot noise for the timing, and for the check noise whose level
// steps through hot, mix level, overload and silence (the amplifier's knee, its bend and the
// flush of the memories after a signal).
struct Inputs
{
    std::vector<float> left, right, checkLeft, checkRight;
    bench::SettingList changes; // automation, one value before each block; empty for none
};

double quantile(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
}

template <typename T> bool parseList(const char* text, std::vector<T>& out, T (*parse)(const std::string&))
{
    out.clear();
    std::string item;
    for (const char* p = text;; ++p)
    {
        if (*p == ',' || *p == '\0')
        {
            if (item.empty()) return false;
            out.push_back(parse(item));
            item.clear();
            if (*p == '\0') return true;
        }
        else
            item += *p;
    }
}

int toInt(const std::string& s)
{
    return std::atoi(s.c_str());
}
double toDouble(const std::string& s)
{
    return std::atof(s.c_str());
}
Layout toLayout(const std::string& s)
{
    for (int l = Stereo; l <= MonoToStereo; ++l)
        if (s == kLayoutNames[l]) return static_cast<Layout>(l);
    return static_cast<Layout>(-1);
}
bool toWide(const std::string& s)
{
    if (s != "float" && s != "double") std::exit((std::fprintf(stderr, "dsp_ab: float or double\n"), 2));
    return s == "double";
}

int usage()
{
    std::fprintf(stderr,
                 "usage: dsp_ab [--settings K[,K..]] [--set ID=VALUE]... [--sweep N [--seed S]] [--switch-off] [--automation]\n"
                 "              [--block N | --blocks-list N,N..] [--rate HZ | --rates HZ,HZ..]\n"
                 "              [--layouts stereo,mono,mono-stereo] [--precision float,double]\n"
                 "              [--rounds N] [--blocks N] [--amplitude A] [--check-only [--jobs N]] [--check-samples N]\n"
                 "              [--slowest K] [--wall-clock] first.so[@block] other.so[@block]...\n");
    return 2;
}

bool parseOption(Options& o, const char* name, const char* value)
{
    if (!std::strcmp(name, "--settings")) return parseList<int>(value, o.named, toInt);
    if (!std::strcmp(name, "--set")) return bench::parseWords(value, o.extra);
    if (!std::strcmp(name, "--sweep")) return (o.sweep = std::atoi(value)) > 0;
    if (!std::strcmp(name, "--seed")) return (o.seed = std::strtoull(value, nullptr, 10)), true;
    if (!std::strcmp(name, "--block") || !std::strcmp(name, "--blocks-list"))
        return parseList<int>(value, o.blocks, toInt);
    if (!std::strcmp(name, "--rate") || !std::strcmp(name, "--rates"))
        return parseList<double>(value, o.rates, toDouble);
    if (!std::strcmp(name, "--layouts")) return parseList<Layout>(value, o.layouts, toLayout);
    if (!std::strcmp(name, "--precision")) return parseList<bool>(value, o.precisions, toWide);
    if (!std::strcmp(name, "--rounds")) return (o.rounds = std::atoi(value)) > 0;
    if (!std::strcmp(name, "--blocks")) return (o.turnBlocks = std::atoi(value)) > 0;
    if (!std::strcmp(name, "--check-samples")) return (o.checkSamples = std::atoi(value)) > 0;
    if (!std::strcmp(name, "--slowest")) return (o.slowest = std::atoi(value)) >= 0;
    if (!std::strcmp(name, "--jobs")) return (o.jobs = std::atoi(value)) > 0;
    if (!std::strcmp(name, "--amplitude")) return (o.amplitude = static_cast<float>(std::atof(value))), true;
    return false;
}

bool parseArguments(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i)
    {
        if (!std::strcmp(argv[i], "--check-only"))
            o.checkOnly = true;
        else if (!std::strcmp(argv[i], "--switch-off"))
            o.switchOff = true;
        else if (!std::strcmp(argv[i], "--automation"))
            o.automation = true;
        else if (!std::strcmp(argv[i], "--wall-clock"))
            wallClock = true;
        else if (argv[i][0] == '-')
        {
            if (i + 1 >= argc || !parseOption(o, argv[i], argv[i + 1])) return false;
            ++i;
        }
        else
        {
            Build b;
            b.path = argv[i];
            const size_t at = b.path.rfind('@');
            if (at != std::string::npos)
            {
                b.block = std::atoi(b.path.c_str() + at + 1);
                if (b.block < 1) return false;
                b.path.resize(at);
            }
            o.builds.push_back(b);
        }
    }
    if (o.named.empty()) o.named = o.switchOff ? std::vector<int>{bench::Heaviest, bench::HeaviestBells}
                                               : std::vector<int>{bench::Heaviest};
    for (int k : o.named)
        if (k < bench::PowerOff || k > bench::HeaviestBells) return false;
    for (int b : o.blocks)
        if (b < 1 || b > 65536) return false;
    for (double r : o.rates)
        if (!(r >= 8000.0 && r <= 768000.0)) return false;
    for (Layout l : o.layouts)
        if (l < Stereo || l > MonoToStereo) return false;
    return o.builds.size() >= 2;
}

bool load(Build& b)
{
    // Each build keeps its own copies of the engine's symbols (RTLD_LOCAL, hidden in the module).
    b.library = dlopen(b.path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!b.library)
    {
        std::fprintf(stderr, "dsp_ab: %s\n", dlerror());
        return false;
    }
    const auto version = reinterpret_cast<Version>(dlsym(b.library, "abVersion"));
    b.create = reinterpret_cast<Create>(dlsym(b.library, "abCreate"));
    b.automate = reinterpret_cast<Automate>(dlsym(b.library, "abAutomate"));
    b.run = reinterpret_cast<RunBlocks>(dlsym(b.library, "abRun"));
    b.destroy = reinterpret_cast<Destroy>(dlsym(b.library, "abDestroy"));
    if (!version || version() != kInterfaceVersion || !b.create || !b.automate || !b.run || !b.destroy)
    {
        std::fprintf(stderr, "dsp_ab: %s is not a build of this tree's AbVariant.cpp\n", b.path.c_str());
        return false;
    }
    return true;
}

const char* namedSetting(int k)
{
    static const char* const names[] = {"power-off", "defaults", "heaviest", "heaviest-bells"};
    return names[k];
}

std::vector<Setting> makeSettings(const Options& o)
{
    std::vector<Setting> settings;
    for (int i = 0; i < o.sweep; ++i)
    {
        Setting s{"#" + std::to_string(i), bench::randomSetting(o.seed, i)};
        s.values.insert(s.values.end(), o.extra.begin(), o.extra.end());
        settings.push_back(s);
    }
    if (o.sweep) return settings;
    for (int k : o.named)
    {
        Setting s{namedSetting(k), bench::settingsList(k)};
        s.values.insert(s.values.end(), o.extra.begin(), o.extra.end());
        if (!o.extra.empty()) s.name += " " + bench::words(o.extra);
        settings.push_back(s);
    }
    return settings;
}

std::string describe(const Case& c)
{
    char text[400];
    std::snprintf(text, sizeof text, "%s%s%s, block %d, %.0f Hz, %s, %s", c.setting->name.c_str(),
                  c.variant.empty() ? "" : " / ", c.variant.c_str(), c.block, c.rate, kLayoutNames[c.layout],
                  c.wide ? "double" : "float");
    return text;
}

// One build running one case.
struct Runner
{
    const Build* build = nullptr;
    Case c;
    int block = 512;
    void* handle = nullptr;
    std::vector<double> secondsPerSample;

    void* open(const std::vector<float>& left, const std::vector<float>& right)
    {
        SettingList values = c.setting->values;
        values.insert(values.end(), c.extra.begin(), c.extra.end());
        std::vector<int> ids;
        std::vector<float> v;
        for (const auto& s : values)
            ids.push_back(s.first), v.push_back(s.second);
        void* h = build->create(c.rate, ids.data(), v.data(), static_cast<int>(ids.size()), c.layout, c.wide, block,
                                left.data(), right.data(), static_cast<int>(left.size()));
        if (!h) std::exit((std::fprintf(stderr, "dsp_ab: %s refused a case\n", build->path.c_str()), 1));
        return h;
    }

    // Automation from the next block on.
    void automate(void* h, const bench::SettingList& changes) const
    {
        std::vector<int> ids;
        std::vector<float> v;
        for (const auto& s : changes)
            ids.push_back(s.first), v.push_back(s.second);
        build->automate(h, ids.data(), v.data(), static_cast<int>(ids.size()));
    }
};

// The first sample at which a and b differ (count samples of size bytes), or -1.
long firstDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, size_t size)
{
    const auto where = std::mismatch(a.begin(), a.end(), b.begin());
    return where.first == a.end() ? -1 : static_cast<long>((where.first - a.begin()) / static_cast<long>(size));
}

double sampleAt(const std::vector<unsigned char>& bytes, long index, bool wide)
{
    if (wide)
    {
        double x;
        std::memcpy(&x, bytes.data() + index * 8, 8);
        return x;
    }
    float x;
    std::memcpy(&x, bytes.data() + index * 4, 4);
    return x;
}

struct Render
{
    std::vector<unsigned char> left, right;
};

Render render(Runner& r, const Inputs& in, int samples)
{
    const int blocks = (samples + r.block - 1) / r.block;
    const size_t bytes = static_cast<size_t>(blocks) * static_cast<size_t>(r.block) * (r.c.wide ? 8 : 4);
    Render out{std::vector<unsigned char>(bytes), std::vector<unsigned char>(r.c.layout == Mono ? 0 : bytes)};
    void* handle = r.open(in.checkLeft, in.checkRight);
    r.automate(handle, in.changes);
    r.build->run(handle, blocks, out.left.data(), r.c.layout == Mono ? nullptr : out.right.data());
    r.build->destroy(handle);
    return out;
}

// Renders the check input with each runner and compares the bytes with the first runner's; true
// when they are all the same. Runners with other block lengths are compared only among themselves.
bool check(std::vector<Runner>& runners, const Inputs& in, int samples)
{
    bool same = true;
    std::vector<Render> renders;
    for (Runner& r : runners)
        renders.push_back(render(r, in, samples));
    for (size_t k = 1; k < runners.size(); ++k)
    {
        size_t ref = 0;
        while (runners[ref].block != runners[k].block)
            ++ref;
        if (ref == k) continue;
        const bool wide = runners[k].c.wide;
        for (int channel = 0; channel < 2; ++channel)
        {
            const auto& a = channel ? renders[ref].right : renders[ref].left;
            const auto& b = channel ? renders[k].right : renders[k].left;
            const long at = firstDifference(a, b, wide ? 8 : 4);
            if (at < 0) continue;
            same = false;
            std::printf("MISMATCH %s: %s differs from %s at %s sample %ld (%.17g against %.17g)\n  values: %s\n",
                        describe(runners[k].c).c_str(), runners[k].build->path.c_str(),
                        runners[ref].build->path.c_str(), channel ? "right" : "left", at, sampleAt(b, at, wide),
                        sampleAt(a, at, wide), bench::differences(runners[k].c.setting->values).c_str());
            std::fflush(stdout); // whole lines when processes share the output
            break;
        }
    }
    return same;
}

// Times the runners against each other in interleaved rounds of turns of turnSamples each.
constexpr int kTurnAttempts = 4;
long turns = 0;          // timed turns of this process
long preemptedTurns = 0; // of them, those that lost the core in every attempt

// The processor time of this thread: what a turn costs, without the time another process or the
// kernel's own threads held the core (or the wall clock's time with --wall-clock).
double threadSeconds()
{
    timespec t{};
    clock_gettime(wallClock ? CLOCK_MONOTONIC : CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

long involuntarySwitches()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nivcsw;
}

void timeRounds(std::vector<Runner>& runners, const Inputs& in, int rounds, int turnSamples)
{
    std::vector<int> turnBlocks;
    for (Runner& r : runners)
    {
        r.handle = r.open(in.left, in.right);
        r.build->run(r.handle, std::max(1, kWarmUpSamples / r.block), nullptr, nullptr);
        r.automate(r.handle, in.changes);
        r.secondsPerSample.clear();
        turnBlocks.push_back(std::max(1, (turnSamples + r.block / 2) / r.block));
    }
    double sink = 0.0;
    const size_t n = runners.size();
    // A turn during which the scheduler gave the core to another process is run again (the other's
    // data has left the caches); timed by the wall clock, a round with a turn that lost the core in
    // every attempt is left out (up to three times as many rounds), as it counts the other's time.
    int kept = 0;
    for (int round = 0; kept < rounds && round < 4 * rounds; ++round)
    {
        bool clean = true;
        for (size_t k = 0; k < n; ++k)
        {
            const size_t i = round % 2 ? n - 1 - k : k;
            Runner& r = runners[i];
            double seconds = 0.0;
            bool preempted = true;
            for (int attempt = 0; attempt < kTurnAttempts && preempted; ++attempt)
            {
                const long switches = involuntarySwitches();
                const double start = threadSeconds();
                sink += r.build->run(r.handle, turnBlocks[i], nullptr, nullptr);
                seconds = threadSeconds() - start;
                preempted = involuntarySwitches() != switches;
            }
            ++turns;
            preemptedTurns += preempted;
            clean = clean && !preempted;
            r.secondsPerSample.push_back(seconds / (static_cast<double>(turnBlocks[i]) * r.block));
        }
        const bool lastChance = 4 * rounds - round <= rounds - kept;
        if (clean || !wallClock || lastChance)
            ++kept;
        else
            for (Runner& r : runners)
                r.secondsPerSample.pop_back();
    }
    for (Runner& r : runners)
        r.build->destroy(r.handle);
    if (sink == 12345.678) std::printf(" "); // keeps the output read
}

// Per round, b's time over a's: a's speed relative to b's.
std::vector<double> speedRatios(const Runner& a, const Runner& b)
{
    std::vector<double> r(a.secondsPerSample.size());
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = b.secondsPerSample[i] / a.secondsPerSample[i];
    return r;
}

double realTimeFactor(const Runner& r)
{
    return 1.0 / (quantile(r.secondsPerSample, 0.5) * r.c.rate);
}

// Slower beyond noise: a slower than b in at least three rounds of four.
bool slowerBeyondNoise(const Runner& a, const Runner& b)
{
    return quantile(speedRatios(a, b), 0.75) < 1.0;
}

std::vector<Runner> runnersFor(const Options& o, const Case& c)
{
    std::vector<Runner> runners;
    for (const Build& b : o.builds)
    {
        Runner r;
        r.build = &b;
        r.c = c;
        r.block = b.block ? b.block : c.block;
        runners.push_back(r);
    }
    return runners;
}

bool sameGroup(const Case& a, const Case& b)
{
    return a.rate == b.rate && a.block == b.block && a.layout == b.layout && a.wide == b.wide;
}

// What the timing of a case leaves for the summary.
struct Result
{
    Case c;
    std::vector<double> realTime;        // per build, median turn
    std::vector<double> ratio, low, high; // per build: the first build's speed over this one's, quartiles
    std::vector<bool> slower;            // per build: the first slower beyond noise, measured twice

    void collect(const std::vector<Runner>& runners)
    {
        realTime.clear(), ratio.clear(), low.clear(), high.clear();
        for (const Runner& r : runners)
        {
            const std::vector<double> ratios = speedRatios(runners[0], r);
            realTime.push_back(realTimeFactor(r));
            ratio.push_back(quantile(ratios, 0.5));
            low.push_back(quantile(ratios, 0.25));
            high.push_back(quantile(ratios, 0.75));
        }
    }
};

struct Run
{
    const Options& o;
    const Inputs& in;
    int rounds;
    int turnSamples;
    int mismatches = 0;
    int cases = 0;
    std::vector<Result> results;

    // Checks a case, then times it unless only checking.
    void measure(const Case& c, bool printRows);
    Result timeCase(const Case& c, int turns);
    void measureSlowestAgain();
    void switchOffTable(const Setting& s, const Case& base);
};

Result Run::timeCase(const Case& c, int turns)
{
    std::vector<Runner> runners = runnersFor(o, c);
    timeRounds(runners, in, turns, turnSamples);
    Result r{c, {}, {}, {}, {}, {}};
    r.collect(runners);
    for (size_t k = 0; k < runners.size(); ++k)
        r.slower.push_back(k > 0 && slowerBeyondNoise(runners[0], runners[k]));
    if (std::find(r.slower.begin(), r.slower.end(), true) != r.slower.end())
    {
        // Once more, three times as long, before it counts.
        timeRounds(runners, in, 3 * turns, turnSamples);
        r.collect(runners);
        for (size_t k = 1; k < runners.size(); ++k)
            if (r.slower[k]) r.slower[k] = slowerBeyondNoise(runners[0], runners[k]);
    }
    return r;
}

void printRow(const Result& r, const char* note)
{
    std::printf("%-44s", describe(r.c).c_str());
    for (double rt : r.realTime)
        std::printf(" %7.1fx", rt);
    for (size_t k = 1; k < r.ratio.size(); ++k)
        std::printf("  %5.3f (%5.3f-%5.3f)%s", r.ratio[k], r.low[k], r.high[k], r.slower[k] ? " !" : "");
    std::printf("%s\n", note);
    std::fflush(stdout);
}

void Run::measure(const Case& c, bool printRows)
{
    std::vector<Runner> runners = runnersFor(o, c);
    ++cases;
    if (!check(runners, in, o.checkSamples)) ++mismatches;
    if (o.checkOnly) return;
    results.push_back(timeCase(c, rounds));
    if (printRows) printRow(results.back(), "");
}

void Run::measureSlowestAgain()
{
    // A turn of this shared machine's noise can make a setting look slow: each build's slowest of
    // each group (block length, rate, layout, sample type), and its lowest 5%, are timed again over
    // three times the rounds, and that counts.
    std::vector<size_t> groupOf(results.size());
    std::vector<int> groupSize(results.size());
    for (size_t i = 0; i < results.size(); ++i)
    {
        size_t g = 0;
        while (!sameGroup(results[g].c, results[i].c))
            ++g;
        groupOf[i] = g;
        ++groupSize[g];
    }
    std::vector<bool> again(results.size());
    for (size_t k = 0; k < o.builds.size(); ++k)
    {
        std::vector<size_t> order(results.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(),
                  [&](size_t a, size_t b) { return results[a].realTime[k] < results[b].realTime[k]; });
        std::vector<int> taken(results.size());
        for (size_t i : order)
        {
            const size_t g = groupOf[i];
            if (taken[g] < std::max(2 * o.slowest, groupSize[g] / 20 + 1)) again[i] = true, ++taken[g];
        }
    }
    std::printf("\nthe slowest settings again, %d rounds:\n", 3 * rounds);
    for (size_t i = 0; i < results.size(); ++i)
        if (again[i])
        {
            results[i] = timeCase(results[i].c, 3 * rounds);
            printRow(results[i], "");
        }
}

// A variant of the settings with work switched off, against the same settings in full.
struct SwitchOff
{
    const char* name;
    SettingList change;
    Layout layout;
};

std::vector<SwitchOff> switchOffs(const SettingList& values)
{
    float rightHighShelf = 0.0f;
    for (const auto& v : values)
        if (v.first == ParameterTable::kHShelfR) rightHighShelf = v.second;
    return {
        {"full stereo", {}, Stereo},
        {"right first equaliser off (23=0)", {{23, 0.f}}, Stereo},
        {"left first equaliser off (22=0)", {{22, 0.f}}, Stereo},
        {"channel 2 bypassed (2=1)", {{2, 1.f}}, Stereo},
        {"channel 1 bypassed (1=1)", {{1, 1.f}}, Stereo},
        {"second equaliser left only (41=0)", {{41, 0.f}}, Stereo},
        {"second equaliser right only (40=0)", {{40, 0.f}}, Stereo},
        {"second equalisers off (6=0)", {{6, 0.f}}, Stereo},
        {"drive off (5=0)", {{5, 0.f}}, Stereo},
        {"right low band off (27=0)", {{27, 0.f}}, Stereo},
        {"right high band off (37=0)", {{37, 0.f}}, Stereo},
        {"right high shelf switched (35)", {{35, rightHighShelf > 0.5f ? 0.f : 1.f}}, Stereo},
        {"mid/side off (4=0)", {{4, 0.f}}, Stereo},
        {"Power off (0=0)", {{0, 0.f}}, Stereo},
        {"mono layout", {}, Mono},
        {"mono-to-stereo layout", {}, MonoToStereo},
    };
}

void Run::switchOffTable(const Setting& s, const Case& base)
{
    std::vector<Runner> all;
    const std::vector<SwitchOff> variants = switchOffs(s.values);
    for (const SwitchOff& v : variants)
    {
        Case c = base;
        c.extra = v.change;
        c.variant = v.name;
        c.layout = v.layout;
        std::vector<Runner> runners = runnersFor(o, c);
        ++cases;
        if (!check(runners, in, o.checkSamples)) ++mismatches;
        all.insert(all.end(), runners.begin(), runners.end());
    }
    if (o.checkOnly) return;
    timeRounds(all, in, rounds, turnSamples);
    const size_t n = o.builds.size();
    std::printf("\n%s, block %d, %.0f Hz, %s: speed against \"full stereo\" of the same build (below 1: slower; "
                "! slower in 3 rounds of 4); first build against the others\n",
                s.name.c_str(), base.block, base.rate, base.wide ? "double" : "float");
    std::printf("%-38s", "");
    for (size_t k = 0; k < n; ++k)
        std::printf(" %8s %5s      ", ("build " + std::to_string(k + 1)).c_str(), "/full");
    std::printf(" first/others\n");
    for (size_t v = 0; v < variants.size(); ++v)
    {
        std::printf("%-38s", variants[v].name);
        for (size_t k = 0; k < n; ++k)
        {
            const Runner& r = all[v * n + k];
            const Runner& full = all[k];
            const bool slower = v > 0 && quantile(speedRatios(r, full), 0.75) < 1.0;
            std::printf(" %7.1fx %5.3f%s     ", realTimeFactor(r), quantile(speedRatios(r, full), 0.5),
                        slower ? "!" : " ");
        }
        for (size_t k = 1; k < n; ++k)
            std::printf(" %5.3f", quantile(speedRatios(all[v * n], all[v * n + k]), 0.5));
        std::printf("\n");
    }
    std::fflush(stdout);
}

std::vector<Case> cases(const Options& o, const std::vector<Setting>& settings)
{
    std::vector<Case> list;
    for (const Setting& s : settings)
        for (bool wide : o.precisions)
            for (Layout layout : o.layouts)
                for (double rate : o.rates)
                    for (int block : o.blocks)
                    {
                        Case c;
                        c.setting = &s;
                        c.rate = rate;
                        c.block = block;
                        c.layout = layout;
                        c.wide = wide;
                        list.push_back(c);
                    }
    return list;
}


void printSettingLines(const std::vector<const Result*>& list, size_t build)
{
    for (const Result* r : list)
        std::printf("  %-6s %7.1fx ratio %5.3f   %s\n", r->c.setting->name.c_str(), r->realTime[build],
                    r->ratio.size() > 1 ? r->ratio[1] : 1.0, bench::differences(r->c.setting->values).c_str());
}

// Over the settings of one block length, rate, layout and sample type: medians, 5th percentiles,
// the slowest settings and those where the first build is slower than another beyond noise.
// Whether both channels run the same work: the bypass and module switches, the shelf switches and
// which bands are on (a frequency off or not) agree.
bool switchesAlike(const SettingList& values)
{
    float v[ParameterTable::kNumHostParameters] = {};
    for (int id = 0; id < ParameterTable::kNumHostParameters; ++id)
        v[id] = static_cast<float>(ParameterTable::defaultValue(id));
    for (const auto& s : values)
        if (ParameterTable::isHostParameter(s.first)) v[s.first] = s.second;
    if ((v[ParameterTable::kBpsCh1] > 0.5f) != (v[ParameterTable::kBpsCh2] > 0.5f)) return false;
    for (int id = ParameterTable::kProcL; id < ParameterTable::kNumHostParameters; id += 2)
    {
        const bool isSwitch = ParameterTable::kParameters[id].kind == ParameterTable::ParameterClass::Switch;
        const bool isBand = ParameterTable::kParameters[id].kind == ParameterTable::ParameterClass::Frequency;
        if (isSwitch && (v[id] > 0.5f) != (v[id + 1] > 0.5f)) return false;
        if (isBand && (v[id] == 0.0f) != (v[id + 1] == 0.0f)) return false;
    }
    return true;
}

// The medians over the settings whose channels' switches agree, and over the others.
void printByAgreement(const Options& o, const std::vector<const Result*>& group)
{
    for (int alike = 1; alike >= 0; --alike)
    {
        std::vector<std::vector<double>> rt(o.builds.size()), ratio(o.builds.size());
        for (const Result* r : group)
            if (switchesAlike(r->c.setting->values) == (alike == 1))
                for (size_t k = 0; k < o.builds.size(); ++k)
                    rt[k].push_back(r->realTime[k]), ratio[k].push_back(r->ratio[k]);
        std::printf("  channels' switches %s: %zu settings", alike ? "alike" : "differing", rt[0].size());
        for (size_t k = 0; k < o.builds.size() && !rt[0].empty(); ++k)
        {
            std::printf(", build %zu median %.1fx", k + 1, quantile(rt[k], 0.5));
            if (k > 0) std::printf(" (first/this %.3f)", quantile(ratio[k], 0.5));
        }
        std::printf("\n");
    }
}

void summariseGroup(const Options& o, const std::vector<const Result*>& group)
{
    const Case& c = group.front()->c;
    std::printf("\n%zu settings, block %d, %.0f Hz, %s, %s:\n", group.size(), c.block, c.rate, kLayoutNames[c.layout],
                c.wide ? "double" : "float");
    for (size_t k = 0; k < o.builds.size(); ++k)
    {
        std::vector<double> rt, ratio;
        for (const Result* r : group)
            rt.push_back(r->realTime[k]), ratio.push_back(r->ratio[k]);
        std::printf("  build %zu real time: median %.1fx, 5th percentile %.1fx, slowest %.1fx", k + 1,
                    quantile(rt, 0.5), quantile(rt, 0.05), quantile(rt, 0.0));
        if (k > 0)
            std::printf("; first/this speed: median %.3f, 5th percentile %.3f, lowest %.3f", quantile(ratio, 0.5),
                        quantile(ratio, 0.05), quantile(ratio, 0.0));
        std::printf("\n");
    }
    printByAgreement(o, group);
    std::vector<const Result*> sorted = group;
    std::sort(sorted.begin(), sorted.end(),
              [](const Result* a, const Result* b) { return a->realTime[0] < b->realTime[0]; });
    sorted.resize(std::min(sorted.size(), static_cast<size_t>(o.slowest)));
    std::printf("  slowest of the first build (reproduce: --settings 1 --set \"ID=VALUE ...\"):\n");
    printSettingLines(sorted, 0);
    std::vector<const Result*> slower;
    for (const Result* r : group)
        if (std::find(r->slower.begin(), r->slower.end(), true) != r->slower.end()) slower.push_back(r);
    std::printf("  first build slower than another beyond noise: %zu\n", slower.size());
    printSettingLines(slower, 0);
}

// Ratio of the first build's speed to the second's per block length (columns) and rate (rows) for
// one setting, or over the sweep's settings (only null): their median and the lowest.
void printGrid(const Options& o, const std::vector<Result>& results, const Setting* only, Layout layout, bool wide)
{
    for (int lowest = 0; lowest < (only ? 1 : 2); ++lowest)
    {
        std::printf("\n%s of first/second speed, %s, %s, %s:\n\n| block |",
                    only ? "ratio" : (lowest ? "lowest ratio" : "median ratio"),
                    only ? only->name.c_str() : "the sweep's settings", kLayoutNames[layout], wide ? "double" : "float");
        for (int b : o.blocks)
            std::printf(" %d |", b);
        std::printf("\n|---|");
        for (size_t i = 0; i < o.blocks.size(); ++i)
            std::printf("---|");
        for (double rate : o.rates)
        {
            std::printf("\n| %g kHz |", rate / 1000.0);
            for (int b : o.blocks)
            {
                std::vector<double> v;
                for (const Result& r : results)
                    if ((!only || r.c.setting == only) && r.c.block == b && r.c.rate == rate &&
                        r.c.layout == layout && r.c.wide == wide)
                        v.push_back(r.ratio[1]);
                std::printf(" %.2f |", quantile(v, lowest ? 0.0 : 0.5));
            }
        }
        std::printf("\n");
    }
}

void summarise(const Options& o, const std::vector<Setting>& settings, const std::vector<Result>& results)
{
    if (results.empty() || o.builds.size() < 2) return;
    if (o.sweep > 0)
    {
        std::vector<bool> done(results.size());
        for (size_t i = 0; i < results.size(); ++i)
        {
            if (done[i]) continue;
            std::vector<const Result*> group;
            for (size_t j = i; j < results.size(); ++j)
                if (!done[j] && sameGroup(results[i].c, results[j].c)) group.push_back(&results[j]), done[j] = true;
            summariseGroup(o, group);
        }
    }
    if (o.blocks.size() < 2 && o.rates.size() < 2) return;
    for (bool wide : o.precisions)
        for (Layout layout : o.layouts)
        {
            if (o.sweep > 0) printGrid(o, results, nullptr, layout, wide);
            else
                for (const Setting& s : settings)
                    printGrid(o, results, &s, layout, wide);
        }
}

// The check of the cases shared among jobs processes (case i goes to process i % jobs); adds the
// cases compared and those that differ to run.
void checkInProcesses(Run& run, const std::vector<Case>& all, int jobs)
{
    std::vector<pid_t> children;
    std::vector<int> pipes;
    for (int j = 0; j < jobs; ++j)
    {
        int ends[2];
        if (pipe(ends) != 0) std::exit((std::perror("dsp_ab: pipe"), 1));
        std::fflush(stdout);
        const pid_t child = fork();
        if (child < 0) std::exit((std::perror("dsp_ab: fork"), 1));
        if (child == 0)
        {
            close(ends[0]);
            for (size_t i = static_cast<size_t>(j); i < all.size(); i += static_cast<size_t>(jobs))
                run.measure(all[i], false);
            std::fflush(stdout);
            const int counts[2] = {run.cases, run.mismatches};
            const bool written = write(ends[1], counts, sizeof counts) == static_cast<ssize_t>(sizeof counts);
            _exit(written ? 0 : 1);
        }
        close(ends[1]);
        children.push_back(child);
        pipes.push_back(ends[0]);
    }
    for (int j = 0; j < jobs; ++j)
    {
        int counts[2] = {0, 0};
        int status = 0;
        const bool read = ::read(pipes[static_cast<size_t>(j)], counts, sizeof counts) == static_cast<ssize_t>(sizeof counts);
        close(pipes[static_cast<size_t>(j)]);
        waitpid(children[static_cast<size_t>(j)], &status, 0);
        if (!read || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        {
            std::fprintf(stderr, "dsp_ab: check process %d failed\n", j);
            ++run.mismatches;
        }
        run.cases += counts[0];
        run.mismatches += counts[1];
    }
}

Inputs makeInputs(float amplitude)
{
    Inputs in{bench::noise(kNoiseSamples, amplitude, 1), bench::noise(kNoiseSamples, amplitude, 2),
              bench::noise(kNoiseSamples, 1.0f, 3), bench::noise(kNoiseSamples, 1.0f, 4), {}};
    const float levels[] = {0.5f, 0.025f, 1.5f, 0.0f};
    for (int i = 0; i < kNoiseSamples; ++i)
    {
        const float level = levels[(i / 2048) % 4];
        in.checkLeft[i] *= level;
        in.checkRight[i] *= level;
    }
    return in;
}
void printHeading(const Options& o, size_t settings, int rounds, int turnSamples)
{
    std::printf("%zu settings", settings);
    if (o.sweep) std::printf(" (seed %llu)", static_cast<unsigned long long>(o.seed));
    std::printf(", blocks");
    for (int b : o.blocks)
        std::printf(" %d", b);
    std::printf(", rates");
    for (double r : o.rates)
        std::printf(" %.0f", r);
    std::printf("; %s%s; %d rounds of %d samples, amplitude %g; builds:\n", o.checkOnly ? "check only" : "timed",
                o.automation ? ", automation before every block" : "", rounds, turnSamples,
                static_cast<double>(o.amplitude));
    for (size_t k = 0; k < o.builds.size(); ++k)
        std::printf("  %zu: %s%s\n", k + 1, o.builds[k].path.c_str(),
                    o.builds[k].block ? ("@" + std::to_string(o.builds[k].block)).c_str() : "");
    if (!o.checkOnly && !o.switchOff)
        std::printf("%-44s real time per build, then the first's speed over each other's with its quartiles\n"
                    "%-44s (! the first slower in three rounds of four, twice)\n",
                    "case", "");
}
} // namespace

int main(int argc, char** argv)
{
    Options o;
    if (!parseArguments(argc, argv, o)) return usage();
    for (Build& b : o.builds)
        if (!load(b)) return 1;
    if (o.switchOff) o.layouts = {Stereo}; // the variants set their own layouts
    // Many cases take shorter measurements than one.
    const bool many = o.sweep > 0 || o.switchOff || o.blocks.size() > 1 || o.rates.size() > 1;
    const int rounds = o.rounds ? o.rounds : (many ? 30 : 150);
    const int turnSamples = 512 * (o.turnBlocks ? o.turnBlocks : (many ? 20 : 40));
    Inputs in = makeInputs(o.amplitude);
    if (o.automation) in.changes = bench::randomChanges(o.seed, 509);
    const std::vector<Setting> settings = makeSettings(o);

    printHeading(o, settings.size(), rounds, turnSamples);

    Run run{o, in, rounds, turnSamples, 0, 0, {}};
    const std::vector<Case> all = cases(o, settings);
    if (o.switchOff)
        for (const Case& c : all)
            run.switchOffTable(*c.setting, c);
    else if (o.checkOnly && o.jobs > 1)
        checkInProcesses(run, all, o.jobs);
    else
    {
        for (const Case& c : all)
            run.measure(c, !o.checkOnly);
        if (o.sweep > 0 && !o.checkOnly) run.measureSlowestAgain();
    }
    summarise(o, settings, run.results);
    if (preemptedTurns * 20 > turns)
        std::printf("\n%ld of %ld turns lost the core to another process in %d attempts each: this core is "
                    "shared, the figures are less certain (a free core: taskset -c N)\n",
                    preemptedTurns, turns, kTurnAttempts);
    std::printf("\ncompared bit for bit: %d cases, %d with differing output\n", run.cases, run.mismatches);
    for (Build& b : o.builds)
        dlclose(b.library);
    return run.mismatches ? 1 : 0;
}
