// dsp_ab: compares the speed of builds of the engine (modules made from AbVariant.cpp) on this
// machine, whose speed swings by up to 2x over minutes. The builds run in one process, in turns of
// a few milliseconds, in alternating order, so neighbouring turns see the same machine; each
// build's time is divided by the first build's in the same round, and the median of those ratios
// is printed with its quartiles. The same build against itself gives 1.00 within a few percent.
//
//   dsp_ab [--rounds N] [--blocks N] [--block N] [--rate HZ] [--settings 0|1|2|3] [--set ID=VALUE]...
//          [--amplitude A] first.so[@N] other.so[@N]...
//
// The settings and the noise are this tree's (bench/BenchSettings.h), handed to every build: a build
// of another revision runs exactly what this one runs. Every turn processes the same audio (--blocks
// times 512 samples) in host blocks of --block samples; a build named as path@N takes blocks of N
// instead, so one build given twice (a.so a.so@64) compares its speed at two block sizes.
//
// --settings: 0 "Power" off, 1 the defaults, 2 the heaviest (shelves), 3 the heaviest with bells;
// each --set gives one more parameter value after them.

#include "bench/BenchSettings.h"

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using Create = void* (*)(double, const int*, const float*, int, const float*, const float*, int, int);
using Run = double (*)(void*, int);
using Destroy = void (*)(void*);

struct Build
{
    std::string path;
    int block = 0;
    void* library = nullptr;
    Run run = nullptr;
    Destroy destroy = nullptr;
    void* handle = nullptr;
    std::vector<double> seconds;
};

double quantile(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(q * (v.size() - 1) + 0.5)];
}

int usage()
{
    std::fprintf(stderr, "usage: dsp_ab [--rounds N] [--blocks N] [--block N] [--rate HZ] "
                         "[--settings 0|1|2|3] [--set ID=VALUE]... [--amplitude A] first.so[@block] other.so[@block]...\n");
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    int rounds = 150, blocks = 40, settings = 2, block = 512;
    std::vector<std::pair<int, float>> extra;
    double rate = 44100.0;
    float amplitude = 0.5f;
    std::vector<Build> builds;
    for (int i = 1; i < argc; ++i)
    {
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--rounds") && hasValue)
            rounds = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--blocks") && hasValue)
            blocks = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--set") && hasValue)
        {
            // A parameter value after the settings: --set ID=VALUE.
            const char* text = argv[++i];
            const char* eq = std::strchr(text, '=');
            if (!eq) return usage();
            extra.emplace_back(std::atoi(text), static_cast<float>(std::atof(eq + 1)));
        }
        else if (!std::strcmp(argv[i], "--block") && hasValue)
            block = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--rate") && hasValue)
            rate = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--settings") && hasValue)
            settings = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--amplitude") && hasValue)
            amplitude = static_cast<float>(std::atof(argv[++i]));
        else if (argv[i][0] == '-')
            return usage();
        else
        {
            builds.emplace_back();
            builds.back().path = argv[i];
        }
    }
    if (builds.size() < 2 || rounds < 1 || blocks < 1 || rate <= 0.0 || settings < 0 || settings > 3)
        return usage();
    constexpr int kNoiseSamples = 512 * 64;
    for (Build& b : builds)
    {
        const size_t at = b.path.rfind('@');
        b.block = block;
        if (at != std::string::npos)
        {
            b.block = std::atoi(b.path.c_str() + at + 1);
            b.path.resize(at);
        }
        // Whole blocks in a turn and in the noise.
        if (b.block < 1 || b.block > 512 || 512 % b.block != 0) return usage();
    }

    std::vector<std::pair<int, float>> list = bench::settingsList(settings);
    list.insert(list.end(), extra.begin(), extra.end());
    std::vector<int> ids;
    std::vector<float> values;
    for (const auto& s : list)
    {
        ids.push_back(s.first);
        values.push_back(s.second);
    }
    const std::vector<float> left = bench::noise(kNoiseSamples, amplitude, 1);
    const std::vector<float> right = bench::noise(kNoiseSamples, amplitude, 2);

    for (Build& b : builds)
    {
        // Each build keeps its own copies of the engine's symbols (RTLD_LOCAL, hidden in the module).
        b.library = dlopen(b.path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!b.library)
        {
            std::fprintf(stderr, "dsp_ab: %s\n", dlerror());
            return 1;
        }
        const auto create = reinterpret_cast<Create>(dlsym(b.library, "abCreate"));
        b.run = reinterpret_cast<Run>(dlsym(b.library, "abRun"));
        b.destroy = reinterpret_cast<Destroy>(dlsym(b.library, "abDestroy"));
        if (!create || !b.run || !b.destroy)
        {
            std::fprintf(stderr, "dsp_ab: %s is not a build of AbVariant.cpp\n", b.path.c_str());
            return 1;
        }
        b.handle = create(rate, ids.data(), values.data(), static_cast<int>(ids.size()), left.data(),
                          right.data(), kNoiseSamples, b.block);
        b.run(b.handle, 64 * 512); // past the parameter ramps
    }

    double check = 0.0;
    const size_t n = builds.size();
    for (int round = 0; round < rounds; ++round)
        for (size_t k = 0; k < n; ++k)
        {
            Build& b = builds[round % 2 ? n - 1 - k : k];
            const auto start = std::chrono::steady_clock::now();
            check += b.run(b.handle, blocks * 512);
            b.seconds.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }

    const double audio = blocks * 512 / rate;
    std::printf("%d rounds of %d x 512 samples at %.0f Hz, settings %d (%zu values), amplitude %g (check %g)\n",
                rounds, blocks, rate, settings, list.size(), amplitude, check);
    for (Build& b : builds)
    {
        std::vector<double> ratios(b.seconds.size());
        for (size_t r = 0; r < ratios.size(); ++r)
            ratios[r] = b.seconds[r] / builds[0].seconds[r];
        const std::string name = b.path + "@" + std::to_string(b.block);
        std::printf("%-44s time / first: %.3f (quartiles %.3f, %.3f)   real time: best %.1fx, median %.1fx\n",
                    name.c_str(), quantile(ratios, 0.5), quantile(ratios, 0.25), quantile(ratios, 0.75),
                    audio / quantile(b.seconds, 0.0), audio / quantile(b.seconds, 0.5));
    }
    for (Build& b : builds)
    {
        b.destroy(b.handle);
        dlclose(b.library);
    }
    return 0;
}
