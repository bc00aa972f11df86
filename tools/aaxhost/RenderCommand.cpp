// aaxhost render: runs a WAV file or a generated signal through a bridge as an AAX host does: the
// instance inserted in a channel configuration, parameters set from the host's thread, render
// callbacks from an audio thread of their own, in host blocks that may change size during the run.
#include "tools/aaxhost/Commands.h"
#include "tools/plughost/CommandLine.h"
#include "tools/plughost/LevelMeter.h"
#include "tools/plughost/SignalGenerator.h"
#include "tools/plughost/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <thread>

namespace aaxhost
{

namespace
{

using plughost::Audio;
using plughost::CommandLine;

// Feeds a WAV file or a generated signal through an inserted instance and reports levels,
// optionally writing the result. Option errors are caught before the bridge is loaded, except
// those in --param, which need the plug-in's parameter count. After insertion the order matters:
// answering is switched on, parameters are set, rounds of answers run until none are left, bypass
// is set, and only then is the latency read and the audio rendered. The answers and the render
// callbacks each run on a thread of their own, joined before the main thread goes on, so the
// variables they share need no locks.
const char* const renderUsage =
    "usage: aaxhost render <bridge> [options]\n"
    "  --in FILE.wav          input file (mono or stereo); otherwise a generated signal:\n"
    "  --signal KIND          sine (default), sweep (20 Hz to 20 kHz), noise or impulse\n"
    "  --freq HZ              sine frequency (default 1000)\n"
    "  --seconds S            length of the generated signal (default 1)\n"
    "  --amplitude A          peak, linear (0.5, the default) or in dBFS (-6dB)\n"
    "  --channels N           1 or 2 generated channels (default 2)\n"
    "  --rate HZ              sample rate (default 44100, or the input file's)\n"
    "  --block N              host block size in samples (default 512)\n"
    "  --blocks N,M,...       host block sizes taken in turn, changing during the run\n"
    "  --config C             mono, mono-stereo or stereo (default: by the input's channels)\n"
    "  --param ID=VALUE       set core parameter ID to a normalised VALUE from 0 to 1 (repeatable)\n"
    "  --bypass               switch the master bypass on\n"
    "  --answer               answer the values the plug-in posts with updates, later and from\n"
    "                         another thread, as hosts do once their automation took them\n"
    "  --answer-order ORDER   the order in which parameters take turns in each round of answers:\n"
    "                         posted (default), reversed or shuffled (each parameter's own answers\n"
    "                         keep their order)\n"
    "  --answer-habit HABIT   which posts the host answers: every (default), latest (of each\n"
    "                         parameter: a coalesced drag), nth:N (every Nth of each parameter),\n"
    "                         changes (only posts that change the host's copy), twice, or never\n"
    "  --answer-rounding R    how the host keeps a posted value: none (default), steps (the\n"
    "                         parameter's declared steps) or a grid such as 1e-6, 0.001 or 0.01\n"
    "  --raw                  keep the latency the plug-in reports instead of compensating it\n"
    "  --out FILE.wav         write the output as a 32-bit float WAV file\n";

// Fills blocks from --blocks, or from the single --block when --blocks is absent; if both are
// given, --blocks wins. On success the list is not empty and each size lies between 1 and 65536,
// which renderAll relies on for its modulo, its buffer sizes and its progress through the input.
bool readBlocks(const CommandLine& line, std::vector<size_t>& blocks)
{
    std::string list = line.has("blocks") ? line.value("blocks") : line.value("block", "512");
    size_t start = 0;
    // With "64,128" the first pass takes characters 0 to 1 and moves start to 3; the second finds
    // no comma, so the end is clamped to 6, and start becomes 7 and ends the loop. The test is <=
    // so that a trailing comma still hands an empty piece to toInt instead of being dropped
    // unseen.
    while (start <= list.size())
    {
        const size_t comma = std::min(list.find(',', start), list.size());
        long size = 0;
        if (!CommandLine::toInt(list.substr(start, comma - start), size) || size < 1 || size > 65536) return false;
        blocks.push_back(static_cast<size_t>(size));
        start = comma + 1;
    }
    return !blocks.empty();
}

// Fills input with one or two channels and text with the name shown in the report. A false result
// makes runRender stop with exitUsage, for an unreadable file as well as for a bad option.
bool readInput(const CommandLine& line, Audio& input, std::string& text)
{
    double rate = 44100.0;
    // Checked before the source is chosen, because the rate serves both: a file must match it
    // exactly, and a generated signal is made at it.
    if (line.has("rate") &&
        (!CommandLine::toDouble(line.value("rate"), rate) || rate < 8000.0 || rate > 768000.0))
    {
        complain("--rate wants a sample rate from 8000 to 768000 Hz, not \"" + line.value("rate") + "\"");
        return false;
    }
    if (line.has("in"))
    {
        std::string error;
        if (!plughost::WavFile::read(line.value("in"), input, error))
        {
            complain(error);
            return false;
        }
        // With --in, a --rate can only confirm the file's own rate: 48000 with a 48000 Hz file
        // passes, 44100 with the same file is refused.
        if (input.channels.empty() || input.channels.size() > 2 || (line.has("rate") && rate != input.rate))
        {
            complain(line.value("in") + ": mono or stereo files at their own rate (aaxhost does not resample)");
            return false;
        }
        text = line.value("in");
        return true;
    }
    plughost::SignalGenerator::Kind kind = plughost::SignalGenerator::Kind::sine;
    double frequency = 1000.0;
    double seconds = 1.0;
    double amplitude = 0.5;
    long channels = 2;
    // The options are checked whatever the signal kind, so a --freq out of range is refused even
    // for noise. The frequency must stay below half the rate; the default of 1000 Hz fits even the
    // lowest rate, 8000 Hz, where the limit is 4000.
    if (!plughost::SignalGenerator::parseKind(line.value("signal", "sine"), kind) ||
        !CommandLine::toDouble(line.value("freq", "1000"), frequency) || frequency <= 0.0 || frequency >= rate / 2 ||
        !CommandLine::toDouble(line.value("seconds", "1"), seconds) || seconds <= 0.0 || seconds > 3600.0 ||
        !CommandLine::toAmplitude(line.value("amplitude", "0.5"), amplitude) ||
        !CommandLine::toInt(line.value("channels", "2"), channels) || channels < 1 || channels > 2)
    {
        complain("the generated signal's options are out of range (see --help)");
        return false;
    }
    // Rounded to the nearest whole frame: 0.5 seconds at 44100 Hz gives 22050 frames.
    const auto frames = static_cast<size_t>(std::llround(seconds * rate));
    input.rate = rate;
    // The signal is generated once and copied to each channel, so a generated stereo input has
    // identical sides.
    input.channels.assign(static_cast<size_t>(channels),
                          plughost::SignalGenerator::generate(kind, frequency, amplitude, rate, frames));
    text = line.value("signal", "sine");
    return frames > 0;
}

// Render callbacks from an audio thread: every buffer is sized before the thread starts. Like an AAX
// host, every callback gets a whole host block: the last one runs on past the input's end (silence) and
// only the frames wanted are kept.
void renderAll(tev::AAXHostInstance& instance, const Audio& input, size_t totalFrames,
               const std::vector<size_t>& blocks, Audio& output)
{
    const size_t inCount = static_cast<size_t>(instance.inputChannels());
    const size_t outCount = static_cast<size_t>(instance.outputChannels());
    // The buffers take the largest block size, so the smaller blocks in the list use just the
    // front of them and the pointers collected below stay valid for the whole run. blocks must not
    // be empty here.
    const size_t largest = *std::max_element(blocks.begin(), blocks.end());
    std::vector<std::vector<float>> in(inCount, std::vector<float>(largest));
    std::vector<std::vector<float>> out(outCount, std::vector<float>(largest));
    std::vector<float*> inPointers;
    std::vector<float*> outPointers;
    for (auto& channel : in) inPointers.push_back(channel.data());
    for (auto& channel : out) outPointers.push_back(channel.data());

    std::thread audio([&] {
        size_t turn = 0;
        for (size_t start = 0; start < totalFrames; ++turn)
        {
            // The sizes are taken in turn and wrap around: with 64 and 128 the callbacks get 64,
            // 128, 64, 128 and so on.
            const size_t n = blocks[turn % blocks.size()];
            // For 1000 frames in blocks of 512, the first callback keeps 512 and the second still
            // renders 512 but keeps 488. Without this limit the copy below would run past the end
            // of the output channels.
            const size_t kept = std::min(n, totalFrames - start);
            for (size_t c = 0; c < inCount; ++c)
            {
                // The channel index wraps around the input's channels: a mono input feeds both
                // sides of a stereo configuration, and a stereo input in a mono configuration
                // supplies just its first channel.
                const std::vector<float>& source = input.channels[c % input.channels.size()];
                for (size_t i = 0; i < n; ++i) in[c][i] = start + i < source.size() ? source[start + i] : 0.0f;
            }
            // Clears what the previous callback left, so that an output the plug-in does not write
            // counts as silence and not as a repeat of the last block.
            for (auto& channel : out) std::fill(channel.begin(), channel.begin() + static_cast<long>(n), 0.0f);
            instance.render(inPointers.data(), outPointers.data(), static_cast<int32_t>(n));
            // The output channels must already hold totalFrames frames, one channel for each
            // output of the instance; runRender sizes them so before the call.
            for (size_t c = 0; c < outCount; ++c)
                std::copy(out[c].begin(), out[c].begin() + static_cast<long>(kept),
                          output.channels[c].begin() + static_cast<long>(start));
            start += kept;
        }
    });
    audio.join();
}

} // namespace

int runRender(const std::vector<std::string>& args)
{
    CommandLine line({"in", "signal", "freq", "seconds", "amplitude", "channels", "rate", "block", "blocks", "config",
                      "param", "out", "program", "answer-order", "answer-habit", "answer-rounding"},
                     {"raw", "bypass", "double", "help", "answer"});
    if (!line.parse(args) || line.has("help") || line.positional().size() != 1)
        return line.showUsage(renderUsage, complain, "render wants exactly one bridge file") ? exitOk : exitUsage;
    // Both options are declared to the parser only so that they can be refused here with a message
    // that says why.
    if (line.has("double") || line.has("program"))
    {
        complain("an AAX host renders 32-bit audio and selects no programs: --double and --program are plughost's");
        return exitUsage;
    }
    std::vector<size_t> blocks;
    if (!readBlocks(line, blocks))
    {
        complain("--block and --blocks want block sizes from 1 to 65536");
        return exitUsage;
    }
    Audio input;
    std::string inputText;
    if (!readInput(line, input, inputText)) return exitUsage;
    // The input's channel count picks mono or stereo. The mono-stereo configuration is reached
    // only through --config.
    Configuration configuration = input.channels.size() == 1 ? configMono : configStereo;
    if (line.has("config") && !parseConfiguration(line.value("config"), configuration))
    {
        complain("--config wants mono, mono-stereo or stereo, not \"" + line.value("config") + "\"");
        return exitUsage;
    }

    using AnswerOrder = tev::AAXHostInstance::AnswerOrder;
    AnswerOrder answerOrder = AnswerOrder::posted;
    const std::string orderText = line.value("answer-order", "posted");
    if (orderText == "reversed")
        answerOrder = AnswerOrder::reversed;
    else if (orderText == "shuffled")
        answerOrder = AnswerOrder::shuffled;
    else if (orderText != "posted")
    {
        complain("--answer-order wants posted, reversed or shuffled, not \"" + orderText + "\"");
        return exitUsage;
    }

    tev::AnsweringHabit habit;
    if (!tev::AnsweringHabit::parseKind(line.value("answer-habit", "every"), habit) ||
        !tev::AnsweringHabit::parseRounding(line.value("answer-rounding", "none"), habit))
    {
        complain("--answer-habit or --answer-rounding is not one the host knows (see --help)");
        return exitUsage;
    }
    // Choosing a habit or a rounding turns answering on without --answer as well.
    const bool answering = line.has("answer") || line.has("answer-habit") || line.has("answer-rounding");

    auto plugIn = openBridge(line.positional()[0]);
    if (plugIn == nullptr) return exitFailed;
    auto instance = insertInstance(*plugIn, configuration, static_cast<float>(input.rate));
    if (instance == nullptr) return exitFailed;
    if (answering)
    {
        // The habit is set and answering is switched on before applyParameters, so that both are
        // in force when the --param values are set.
        instance->setAnsweringHabit(habit);
        instance->answerSetRequests(true);
    }
    if (!applyParameters(*instance, line)) return exitUsage;
    if (answering)
    {
        // Rounds of answers until the plug-in posts nothing new; an echo would go on for ever.
        constexpr int maxRounds = 1000;
        size_t answered = 0;
        int rounds = 0;
        // The answers are delivered from a thread that is neither the main thread nor the audio
        // thread. Joining it before the counters are read makes the plain captured variables
        // sufficient.
        std::thread host([&] {
            while (rounds < maxRounds)
            {
                // SIZE_MAX puts no practical limit on how many answers a round may deliver. The
                // last argument is 1 in the first round, 2 in the second and so on, so it differs
                // between rounds but is the same on each run.
                const size_t delivered =
                    instance->deliverAnswers(answerOrder, SIZE_MAX, static_cast<uint32_t>(rounds + 1));
                if (delivered == 0) break;
                answered += delivered;
                ++rounds;
            }
        });
        host.join();
        // The round that delivers nothing leaves the loop before it is counted. The counter
        // therefore reaches the maximum only when each of the 1000 rounds delivered something, and
        // that is treated as an echo without end.
        if (rounds == maxRounds)
        {
            complain("the plug-in still posted values after " + std::to_string(maxRounds) + " rounds of answers");
            return exitFailed;
        }
        std::printf("host answered %zu values in %d rounds (%s)\n", answered, rounds, habit.describe().c_str());
    }
    if (line.has("bypass")) instance->parameters().SetParameterNormalizedValue(cDefaultMasterBypassID, 1.0);

    // Read after the parameters and the bypass have been set, just before rendering. A negative
    // report counts as 0, because the value becomes an unsigned frame count.
    const auto latency = static_cast<size_t>(std::max(instance->signalLatency(), 0));
    const size_t skip = line.has("raw") ? 0 : latency;
    std::printf("bridge: %s (%s)\n", plugIn->effect().names.empty() ? "" : plugIn->effect().names[0].c_str(),
                line.positional()[0].c_str());
    std::printf("input: %s, %zu channel%s, %zu frames at %.0f Hz\n", inputText.c_str(), input.channels.size(),
                input.channels.size() == 1 ? "" : "s", input.frames(), input.rate);
    std::printf("configuration: %d in, %d out%s; host blocks of", instance->inputChannels(),
                instance->outputChannels(), line.has("bypass") ? ", bypassed" : "");
    for (size_t block : blocks) std::printf(" %zu", block);
    std::printf(" samples\n");

    Audio output;
    output.rate = input.rate;
    // The run is longer by the frames that are to be skipped. With 44100 input frames and a
    // latency of 256, 44356 frames are rendered and the first 256 erased, which leaves 44100
    // frames lined up with the input and keeps the tail. With --raw nothing is added or erased, so
    // the delay stays and the end of the delayed signal is cut off.
    output.channels.assign(static_cast<size_t>(instance->outputChannels()),
                           std::vector<float>(input.frames() + skip));
    renderAll(*instance, input, input.frames() + skip, blocks, output);
    for (std::vector<float>& channel : output.channels)
        channel.erase(channel.begin(), channel.begin() + static_cast<long>(skip));

    std::printf("latency: %zu samples, %s\n", latency, line.has("raw") ? "left in the output" : "compensated");
    plughost::LevelMeter::print("input", input);
    // Measured after the latency has been removed, so the levels describe the same frames that
    // --out writes.
    const size_t nonFinite = plughost::LevelMeter::print("output", output);
    if (line.has("out"))
    {
        std::string error;
        if (!plughost::WavFile::write(line.value("out"), output, error))
        {
            complain(error);
            return exitFailed;
        }
        std::printf("wrote %s\n", line.value("out").c_str());
    }
    // Tested after the file has been written, so that a failed run still leaves its output to look
    // at.
    if (nonFinite > 0)
    {
        complain("the output holds " + std::to_string(nonFinite) + " samples that are not finite numbers");
        return exitFailed;
    }
    return exitOk;
}

} // namespace aaxhost
