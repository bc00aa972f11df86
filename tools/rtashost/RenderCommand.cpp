// rtashost render and audiosuite: run a WAV file or a generated signal through a bridge's real-time
// process in host blocks that differ from its quantum, or through an AudioSuite process in whole
// passes with the pre-roll and the position mapping.
#include "platform/rtas/CPluginControl.h"
#include "platform/rtas/host/RtasHostLanes.h"
#include "tools/plughost/CommandLine.h"
#include "tools/plughost/SignalGenerator.h"
#include "tools/plughost/WavFile.h"
#include "tools/rtashost/Session.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <thread>

namespace rtashost
{

using plughost::Audio;
using plughost::CommandLine;

namespace
{

// Feeds audio block by block through a bridge's process and collects the result, in real time for
// render and as a single pass for audiosuite. Both read the input first, because its rate is
// needed to open the session, then set parameters and bypass, ask for the latency and loop over
// the blocks. They differ in how they move on: render expects each block back in full, while
// audiosuite follows the counts the process reports. The input, output and bypass helpers serve
// both.
const char* const renderUsage =
    "usage: rtashost render <bridge> [options]\n"
    "  --type T               mono, mono-stereo or stereo (default stereo)\n"
    "  --in FILE.wav          input file; otherwise a generated signal:\n"
    "  --signal KIND          sine (default), sweep (20 Hz to 20 kHz), noise or impulse\n"
    "  --freq HZ              sine frequency (default 1000)\n"
    "  --seconds S            length of the generated signal (default 1)\n"
    "  --amplitude A          peak, linear (0.5, the default) or in dBFS (-6dB)\n"
    "  --rate HZ              sample rate (default 44100, or the input file's)\n"
    "  --block N              host block in samples (default 1000)\n"
    "  --quantum N            the host's largest real-time block, as DAE answers it (default 256)\n"
    "  --param ID=VALUE       set core parameter ID to VALUE from 0 to 1 (repeatable)\n"
    "  --bypass               master bypass on from the start\n"
    "  --bypass-at SAMPLE     master bypass on from the host block that starts at or after SAMPLE\n"
    "  --raw                  keep the latency in the output instead of compensating it\n"
    "  --answer-habit HABIT   answer the control changes the plug-in posts before the render, from\n"
    "                         another thread: every, latest, nth:N, changes, twice or never\n"
    "  --answer-rounding R    how the host keeps a posted value: none (default) or a grid such as\n"
    "                         1e-6, 0.001 or 0.01\n"
    "  --out FILE.wav         write the output\n";

const char* const audioSuiteUsage =
    "usage: rtashost audiosuite <bridge> --in FILE.wav --out FILE.wav [options]\n"
    "  --block N              block size of the pass (default 1024)\n"
    "  --param ID=VALUE       set core parameter ID to VALUE from 0 to 1 (repeatable)\n"
    "  --bypass               master bypass on\n";

// The input: a WAV file, or the signal plughost and aaxhost generate from the same options and limits.
bool readInput(const CommandLine& line, Audio& input, size_t channels)
{
    // The default rate holds for a generated signal when --rate is absent. The channels argument
    // matters only for a generated signal too, as a file keeps its own count. Each failure is
    // reported here, so callers just return.
    double rate = 44100.0;
    // The range is tested only after the text has parsed, as the conditions are evaluated from
    // left to right.
    if (line.has("rate") &&
        (!CommandLine::toDouble(line.value("rate"), rate) || rate < 8000.0 || rate > 768000.0))
    {
        complain("--rate wants a sample rate from 8000 to 768000 Hz, not \"" + line.value("rate") + "\"");
        return false;
    }
    std::string error;
    if (line.has("in"))
    {
        // Refused rather than ignored, so that nobody takes the file's output for the signal they
        // described.
        for (const char* generatorOption : {"signal", "freq", "seconds", "amplitude"})
            if (line.has(generatorOption))
            {
                complain(std::string("--") + generatorOption +
                         " describes a generated signal; it cannot go with --in");
                return false;
            }
        if (!plughost::WavFile::read(line.value("in"), input, error))
        {
            complain(error);
            return false;
        }
        // --rate may be given with a file only if it agrees with it: 44100 passes for a 44100 Hz
        // file, 48000 does not.
        if (input.channels.empty() || input.channels.size() > 2 || (line.has("rate") && rate != input.rate))
        {
            complain(line.value("in") +
                     ": mono or stereo files at their own rate (rtashost does not resample)");
            return false;
        }
        return true;
    }
    plughost::SignalGenerator::Kind kind = plughost::SignalGenerator::Kind::sine;
    double frequency = 1000.0;
    double seconds = 1.0;
    double amplitude = 0.5;
    // Missing options fall back to the same defaults as the variables above. The frequency must
    // stay below half the rate, so 22050 Hz is refused at 44100 while 22000 passes.
    if (!plughost::SignalGenerator::parseKind(line.value("signal", "sine"), kind) ||
        !CommandLine::toDouble(line.value("freq", "1000"), frequency) || frequency <= 0.0 ||
        frequency >= rate / 2 || !CommandLine::toDouble(line.value("seconds", "1"), seconds) ||
        seconds <= 0.0 || seconds > 3600.0 ||
        !CommandLine::toAmplitude(line.value("amplitude", "0.5"), amplitude))
    {
        complain("the generated signal's options are out of range (see --help)");
        return false;
    }
    // Rounded to the nearest sample: 0.00001 seconds at 44100 Hz is 0.441 samples, which becomes 0
    // and is refused below.
    const auto frames = static_cast<size_t>(std::llround(seconds * rate));
    if (frames == 0)
    {
        complain("the signal is shorter than one sample");
        return false;
    }
    input.rate = rate;
    // Each channel gets a copy of the same signal.
    input.channels.assign(channels,
                          plughost::SignalGenerator::generate(kind, frequency, amplitude, rate, frames));
    return true;
}

bool writeOutput(const CommandLine& line, const Audio& output)
{
    // Without --out there is nothing to write, and that counts as success.
    if (!line.has("out")) return true;
    std::string error;
    if (!plughost::WavFile::write(line.value("out"), output, error))
    {
        complain(error);
        return false;
    }
    std::printf("wrote %s: %zu channel%s, %zu frames\n", line.value("out").c_str(), output.channels.size(),
                output.channels.size() == 1 ? "" : "s", output.frames());
    return true;
}

// Rounds of answers from a host thread until the plug-in posts nothing new.
bool answerPosts(IRtasProcess& process, const tev::AnsweringHabit& habit)
{
    // The lanes are set up completely before the thread starts, so deliver finds the habit in
    // place.
    RtasHostLanes lanes(process);
    lanes.setHabit(habit);
    lanes.answer(true);
    constexpr int maxRounds = 1000;
    size_t answered = 0;
    int rounds = 0;
    std::thread host([&] {
        // The counters move in the loop's step, which the final empty round skips by breaking out.
        // Deliveries of 5, 2 and 0 therefore give 7 values in 2 rounds.
        for (size_t delivered = 0; rounds < maxRounds; ++rounds, answered += delivered)
            if ((delivered = lanes.deliver()) == 0) break;
    });
    // The thread works on locals of this function by reference, so it must be joined before they
    // are read or go out of scope. The caller does nothing else with the process meanwhile.
    host.join();
    // Reached only if each of the rounds delivered something; a plug-in that answers every answer
    // with a new value would otherwise keep the loop going forever.
    if (rounds == maxRounds)
    {
        complain("the plug-in still posted values after " + std::to_string(maxRounds) + " rounds of answers");
        return false;
    }
    std::printf("host answered %zu values in %d rounds (%s)\n", answered, rounds, habit.describe().c_str());
    return true;
}

// On and off are the two ends of the range 0 to 1, converted to the control's scale.
void setBypass(IRtasProcess& process, bool on)
{
    process.hostSetControlValue(process.masterBypassIndex(),
                                CPluginControl::controlFromRange(on ? 1.0 : 0.0, 0, 1));
}

} // namespace

int runRender(const std::vector<std::string>& args)
{
    CommandLine line({"type", "in", "signal", "freq", "seconds", "amplitude", "rate", "block", "quantum",
                      "param", "bypass-at", "out", "answer-habit", "answer-rounding"},
                     {"bypass", "raw", "help"});
    if (!line.parse(args) || line.has("help") || line.positional().size() != 1)
        return line.showUsage(renderUsage, complain) ? exitOk : exitUsage;
    TypeChoice type = TypeChoice::stereo;
    long block = 1000;
    long quantum = 256;
    // A negative value means no switch during the render.
    long bypassAt = -1;
    if (!parseRealTimeType(line.value("type", "stereo"), type) ||
        !CommandLine::toInt(line.value("block", "1000"), block) || block < 1 || block > 65536 ||
        !CommandLine::toInt(line.value("quantum", "256"), quantum) ||
        (line.has("bypass-at") && !CommandLine::toInt(line.value("bypass-at"), bypassAt)))
    {
        complain("the options are not valid");
        std::cerr << renderUsage;
        return exitUsage;
    }
    // mono-stereo is the case where the two counts differ: one channel in, two out.
    const size_t inChannels = type == TypeChoice::stereo ? 2 : 1;
    const size_t outChannels = type == TypeChoice::mono ? 1 : 2;
    Audio input;
    if (!readInput(line, input, inChannels)) return exitUsage;

    Session session;
    if (!session.open(line.positional()[0], type, static_cast<int32_t>(input.rate),
                      static_cast<int32_t>(quantum)))
        return exitFailed;
    IRtasProcess& process = session.process();
    if (!session.setParameters(line)) return exitUsage;
    // Either option alone turns the answering on; the other then takes its default, every or none.
    if (line.has("answer-habit") || line.has("answer-rounding"))
    {
        tev::AnsweringHabit habit;
        // A habit that parses but has declaredSteps set is refused as well.
        if (!tev::AnsweringHabit::parseKind(line.value("answer-habit", "every"), habit) ||
            !tev::AnsweringHabit::parseRounding(line.value("answer-rounding", "none"), habit) || habit.declaredSteps)
        {
            complain("--answer-habit or --answer-rounding is not one the host knows (see --help)");
            return exitUsage;
        }
        if (!answerPosts(process, habit)) return exitFailed;
    }
    // Set after the answers, so the answering rounds are over before the bypass value is sent.
    if (line.has("bypass")) setBypass(process, true);
    int32_t latency = 0;
    // Asked for after parameters and bypass are set, so the value belongs to the state that is
    // rendered.
    process.delaySamples(&latency);
    const size_t skip = line.has("raw") ? 0 : static_cast<size_t>(latency);
    const size_t frames = input.frames();
    // The extra frames push the delayed end of the signal out of the process. 44100 frames with a
    // latency of 256 render 44356, and cutting the first 256 afterwards leaves 44100. With --raw
    // nothing is added or cut.
    const size_t total = frames + skip;

    // Two buffers of the full block size exist even for mono; the unused one is simply not handed
    // over.
    std::vector<std::vector<float>> in(2, std::vector<float>(static_cast<size_t>(block)));
    std::vector<std::vector<float>> out(2, std::vector<float>(static_cast<size_t>(block)));
    Audio output;
    output.rate = input.rate;
    output.channels.assign(outChannels, std::vector<float>(total));
    bool bypassSwitched = false;
    for (size_t start = 0; start < total; start += static_cast<size_t>(block))
    {
        // The last block may be shorter: 2500 frames in blocks of 1000 end with one of 500.
        const size_t n = std::min(static_cast<size_t>(block), total - start);
        // The switch happens at a block boundary and once: sample 1500 with blocks of 1000 takes
        // effect at 2000.
        if (bypassAt >= 0 && !bypassSwitched && start >= static_cast<size_t>(bypassAt))
        {
            setBypass(process, true);
            bypassSwitched = true;
        }
        for (size_t c = 0; c < inChannels; ++c)
        {
            // The index is capped at the last channel the input has, so a mono file feeds both
            // inputs of a stereo process. For a process with one input, only the first channel of
            // a stereo file is used.
            const std::vector<float>& source = input.channels[std::min(c, input.channels.size() - 1)];
            // Past the end of the input, silence fills the block.
            for (size_t i = 0; i < n; ++i)
                in[c][i] = start + i < frames ? source[start + i] : 0.0f;
        }
        // Pointers and counts are set again before each render, as n can change with the last
        // block. A channel the type does not have gets a null pointer.
        process.setInputSignal(0, in[0].data(), static_cast<int32_t>(n));
        process.setInputSignal(1, inChannels == 2 ? in[1].data() : nullptr, static_cast<int32_t>(n));
        process.setOutputSignal(0, out[0].data());
        process.setOutputSignal(1, outChannels == 2 ? out[1].data() : nullptr);
        process.deliverMidi(nullptr, 0);
        // The output is stored at the position of the input, so a short block would leave a gap;
        // the run stops instead.
        if (process.render() != static_cast<int32_t>(n))
        {
            complain("the process did not render the whole block");
            return exitFailed;
        }
        for (size_t c = 0; c < outChannels; ++c)
            std::copy(out[c].begin(), out[c].begin() + static_cast<long>(n),
                      output.channels[c].begin() + static_cast<long>(start));
    }
    // Removes the delay from the front, which lines the output up with the input at its original
    // length.
    for (auto& channel : output.channels)
        channel.erase(channel.begin(), channel.begin() + static_cast<long>(skip));
    std::printf("bridge: %s, type %s, host blocks of %ld, quantum %ld\n", session.plugIn().groupName(),
                line.value("type", "stereo").c_str(), block, quantum);
    std::printf("latency: %d samples, %s\n", latency, skip > 0 ? "compensated" : "left in the output");
    return writeOutput(line, output) ? exitOk : exitFailed;
}

int runAudioSuite(const std::vector<std::string>& args)
{
    CommandLine line({"in", "out", "block", "param"}, {"bypass", "help"});
    // Unlike render, this command has no generated signal, so a missing --in leads to the usage
    // text.
    if (!line.parse(args) || line.has("help") || line.positional().size() != 1 || !line.has("in"))
        return line.showUsage(audioSuiteUsage, complain) ? exitOk : exitUsage;
    long block = 1024;
    if (!CommandLine::toInt(line.value("block", "1024"), block) || block < 1 || block > 65536)
    {
        complain("--block wants 1 to 65536");
        return exitUsage;
    }
    Audio input;
    // The 2 has no effect here, since it applies to generated signals and --in is required.
    if (!readInput(line, input, 2)) return exitUsage;
    const size_t channels = input.channels.size();
    Session session;
    // The type follows the file: one channel opens the mono process, two the stereo one.
    const TypeChoice type = channels == 1 ? TypeChoice::audioSuiteMono : TypeChoice::audioSuiteStereo;
    if (!session.open(line.positional()[0], type, static_cast<int32_t>(input.rate), 1024)) return exitFailed;
    IRtasProcess& process = session.process();
    if (!session.setParameters(line)) return exitUsage;
    if (line.has("bypass")) setBypass(process, true);
    int32_t latency = 0;
    process.delaySamples(&latency);

    // One pass over the whole file: the first block is the pre-roll, the input runs on past the end
    // of the file with silence until every output sample is produced.
    const size_t frames = input.frames();
    Audio output;
    output.rate = input.rate;
    output.channels.assign(channels, std::vector<float>());
    std::vector<std::vector<float>> in(2, std::vector<float>(static_cast<size_t>(block)));
    std::vector<std::vector<float>> out(2, std::vector<float>(static_cast<size_t>(block)));
    // Opens the pass before its first render; the loop below stays within this one pass.
    process.startPass();
    size_t position = 0;
    size_t renders = 0;
    // Counts the output, not the input, because a render can produce fewer samples than it was
    // offered.
    while (output.channels[0].size() < frames)
    {
        // The library sizes the first block of a pass to the pre-roll.
        const size_t n = renders == 0 && latency > 0 && !line.has("bypass") ? std::min<size_t>(latency, block)
                                                                            : static_cast<size_t>(block);
        // Reads from position, which moves by what was consumed, so samples left over from one
        // render are offered again in the next. The block is the size just chosen: a latency of
        // 256 with blocks of 1024 gives a first block of 256, and with --bypass the first block is
        // a full 1024.
        for (size_t c = 0; c < channels; ++c)
            for (size_t i = 0; i < n; ++i)
                in[c][i] = position + i < frames ? input.channels[c][position + i] : 0.0f;
        process.setInputSignal(0, in[0].data(), static_cast<int32_t>(n));
        process.setInputSignal(1, channels == 2 ? in[1].data() : nullptr, static_cast<int32_t>(n));
        process.setOutputSignal(0, out[0].data());
        process.setOutputSignal(1, channels == 2 ? out[1].data() : nullptr);
        const int32_t produced = process.render();
        // After the render inputCount tells how many samples were left unused. If 1024 were
        // offered and 256 remain, 768 were consumed and position moves by 768.
        const auto consumed = static_cast<int32_t>(n) - process.inputCount(0);
        position += static_cast<size_t>(consumed);
        // Appended by the count the process returned, so output length and input position advance
        // independently. All channels grow by the same amount, which lets the loop test channel 0
        // alone.
        for (size_t c = 0; c < channels; ++c)
            output.channels[c].insert(output.channels[c].end(), out[c].begin(), out[c].begin() + produced);
        // The counter goes up with every render, but the mapping is printed for the first one
        // only, where the pre-roll shows.
        if (++renders == 1)
        {
            int64_t mapped = 0;
            process.mapPosition(1, 0, &mapped);
            std::printf("first render: consumed %d, produced %d; output position 0 <- input position %lld\n",
                        consumed, produced, static_cast<long long>(mapped));
        }
    }
    // The last render can run past the end: five renders of 1024 samples make 5120, which a file
    // of 5000 frames cuts back to 5000.
    for (auto& channel : output.channels)
        channel.resize(frames);
    std::printf("audiosuite pass: %zu frames in %zu renders, latency %d\n", frames, renders, latency);
    return writeOutput(line, output) ? exitOk : exitFailed;
}

} // namespace rtashost
