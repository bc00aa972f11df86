// plughost render: runs a WAV file or a generated signal through a plug-in and reports the levels.
#include "tools/plughost/CommandLine.h"
#include "tools/plughost/Commands.h"
#include "tools/plughost/LevelMeter.h"
#include "tools/plughost/SignalGenerator.h"
#include "tools/plughost/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

namespace plughost
{

namespace
{

// The defaults named here are set again in Settings and readSettings, so a change to one has to be
// made in both places.
const char* const renderUsage =
    "usage: plughost render <plugin> [options]\n"
    "  --in FILE.wav          input file (mono or stereo); otherwise a generated signal:\n"
    "  --signal KIND          sine (default), sweep (20 Hz to 20 kHz), noise or impulse\n"
    "  --freq HZ              sine frequency (default 1000)\n"
    "  --seconds S            length of the generated signal (default 1)\n"
    "  --amplitude A          peak, linear (0.5, the default) or in dBFS (-6dB)\n"
    "  --channels N           1 or 2 generated channels (default 2)\n"
    "  --rate HZ              sample rate (default 44100, or the input file's)\n"
    "  --block N              block size in samples (default 512)\n"
    "  --program N            select program N (before the parameters are set)\n"
    "  --param ID=VALUE       set parameter ID to a normalised VALUE from 0 to 1 (repeatable)\n"
    "  --double               process in 64-bit floating point\n"
    "  --raw                  keep the plug-in's latency in the output instead of compensating it\n"
    "  --out FILE.wav         write the output as a 32-bit float WAV file\n";

// What readSettings hands to runRender. The input is complete here, whether read or generated, so
// the rendering code need not know where it came from.
struct Settings
{
    Audio input;
    std::string inputText;
    long block = 512;
    long program = -1; // none chosen
    bool doublePrecision = false;
    bool compensate = true;
    // Pairs of parameter ID and value in the order they are applied. The IDs are checked against
    // the plug-in only once it is loaded.
    std::vector<std::pair<long, double>> params;
    std::string outPath;
};

// Reads the options into settings; false after printing what is wrong.
bool readSettings(const CommandLine& line, Settings& s)
{
    // Used for generated signals and to check a given --rate against the input file; without
    // --rate, a file brings its own rate.
    double rate = 44100.0;
    if (line.has("rate") &&
        (!CommandLine::toDouble(line.value("rate"), rate) || rate < 8000.0 || rate > 768000.0))
    {
        complain("--rate wants a sample rate from 8000 to 768000 Hz, not \"" + line.value("rate") + "\"");
        return false;
    }
    // The default goes through the same parsing and range check as a given value. The upper limit
    // also keeps the later cast to VstInt32 within range.
    if (!CommandLine::toInt(line.value("block", "512"), s.block) || s.block < 1 || s.block > 65536)
    {
        complain("--block wants a block size from 1 to 65536, not \"" + line.value("block") + "\"");
        return false;
    }
    // Without the option the program stays at -1, which runRender takes as "leave the program
    // alone". The upper limit depends on the plug-in and is checked there.
    if (line.has("program") && (!CommandLine::toInt(line.value("program"), s.program) || s.program < 0))
    {
        complain("--program wants a program number from 0, not \"" + line.value("program") + "\"");
        return false;
    }
    if (!line.parameterAssignments(s.params))
    {
        complain(line.error());
        return false;
    }
    s.doublePrecision = line.has("double");
    s.compensate = !line.has("raw");
    s.outPath = line.value("out");

    // A file settles the input completely, so this branch returns before the generator options are
    // read. Those options are refused rather than ignored.
    if (line.has("in"))
    {
        for (const char* generatorOption : {"signal", "freq", "seconds", "amplitude", "channels"})
            if (line.has(generatorOption))
            {
                complain(std::string("--") + generatorOption +
                         " describes a generated signal; it cannot go with --in");
                return false;
            }
        std::string error;
        if (!WavFile::read(line.value("in"), s.input, error))
        {
            complain(error);
            return false;
        }
        if (s.input.channels.empty() || s.input.channels.size() > 2)
        {
            complain(line.value("in") + " has " + std::to_string(s.input.channels.size()) +
                     " channels; mono and stereo files are supported");
            return false;
        }
        // The comparison needs an explicit --rate: otherwise the default of 44100 would turn away
        // a file at 48000 Hz.
        if (line.has("rate") && rate != s.input.rate)
        {
            complain(line.value("in") + " is at " + std::to_string(static_cast<long>(s.input.rate)) +
                     " Hz; plughost does not resample (leave out --rate)");
            return false;
        }
        s.inputText = line.value("in");
        return true;
    }

    SignalGenerator::Kind kind = SignalGenerator::Kind::sine;
    double frequency = 1000.0;
    double seconds = 1.0;
    double amplitude = 0.5;
    long channels = 2;
    if (!SignalGenerator::parseKind(line.value("signal", "sine"), kind))
    {
        complain("--signal wants sine, sweep, noise or impulse, not \"" + line.value("signal") + "\"");
        return false;
    }
    // The sine must stay below half the sample rate, 22050 Hz at 44100, or it would alias. The
    // default of 1000 Hz needs no check, since the lowest rate accepted, 8000, allows anything
    // below 4000.
    if (line.has("freq") && (!CommandLine::toDouble(line.value("freq"), frequency) || frequency <= 0.0 ||
                             frequency >= rate / 2.0))
    {
        complain("--freq wants a frequency above 0 and below half the sample rate, not \"" +
                 line.value("freq") + "\"");
        return false;
    }
    if (line.has("seconds") &&
        (!CommandLine::toDouble(line.value("seconds"), seconds) || seconds <= 0.0 || seconds > 3600.0))
    {
        complain("--seconds wants a length above 0 and at most 3600, not \"" + line.value("seconds") + "\"");
        return false;
    }
    if (line.has("amplitude") && !CommandLine::toAmplitude(line.value("amplitude"), amplitude))
    {
        complain("--amplitude wants a peak above 0 and at most 1 (or at most 0dB), not \"" +
                 line.value("amplitude") + "\"");
        return false;
    }
    if (line.has("channels") &&
        (!CommandLine::toInt(line.value("channels"), channels) || channels < 1 || channels > 2))
    {
        complain("--channels wants 1 or 2, not \"" + line.value("channels") + "\"");
        return false;
    }
    // Rounds to the nearest sample: 0.5 s at 44100 Hz gives 22050 frames, while 0.00001 s gives
    // 0.441, rounds to 0 and is refused below.
    const auto frames = static_cast<size_t>(std::llround(seconds * rate));
    if (frames == 0)
    {
        complain("the signal is shorter than one sample");
        return false;
    }
    s.input.rate = rate;
    // The signal is generated once and copied, so both channels of a stereo signal are identical,
    // noise included.
    s.input.channels.assign(static_cast<size_t>(channels),
                            SignalGenerator::generate(kind, frequency, amplitude, rate, frames));
    // The text for the "input:" line. The frequency appears for a sine alone and loses its
    // fraction, so 440.5 reads "440 Hz"; an amplitude of 0.5 reads "-6.02". The amplitude check
    // above keeps the logarithm's argument above zero.
    char text[128];
    std::snprintf(text, sizeof text, "%s%s, peak %s dBFS", line.value("signal", "sine").c_str(),
                  kind == SignalGenerator::Kind::sine
                      ? (" " + std::to_string(static_cast<long>(frequency)) + " Hz").c_str()
                      : "",
                  LevelMeter::format(20.0 * std::log10(amplitude)).c_str());
    s.inputText = text;
    return true;
}

// Runs the whole input through the plug-in, block by block, in the chosen precision. The buffers
// are sized before the first block, so the loop itself allocates nothing.
template <typename Sample>
void processAll(tev::HostedEffect& host, const Audio& input, size_t totalFrames, size_t block, Audio& output)
{
    AEffect* e = host.effect();
    // At least two buffers a side, even for a plug-in that declares one or none, so the first two
    // pointers handed over are valid. With more channels declared, there is a buffer for each of
    // them.
    const size_t inCount = static_cast<size_t>(std::max<VstInt32>(e->numInputs, 2));
    const size_t outCount = static_cast<size_t>(std::max<VstInt32>(e->numOutputs, 2));
    std::vector<std::vector<Sample>> in(inCount, std::vector<Sample>(block));
    std::vector<std::vector<Sample>> out(outCount, std::vector<Sample>(block));
    std::vector<Sample*> inPointers(inCount);
    std::vector<Sample*> outPointers(outCount);
    for (size_t c = 0; c < inCount; ++c)
        inPointers[c] = in[c].data();
    for (size_t c = 0; c < outCount; ++c)
        outPointers[c] = out[c].data();
    const size_t sourceFrames = input.frames();
    const size_t sourceChannels = input.channels.size();

    for (size_t start = 0; start < totalFrames; start += block)
    {
        // The last block may be short: 44100 frames in blocks of 512 make 86 full blocks and one
        // of 68. The plug-in is told n, so older samples beyond it in the buffers do not matter.
        const size_t n = std::min(block, totalFrames - start);
        // A mono source feeds every input; frames past its end are silence.
        for (size_t c = 0; c < inCount; ++c)
        {
            // The source channels repeat across the inputs: a stereo source on four inputs gives
            // 0, 1, 0, 1. There must be at least one source channel, which readSettings ensures.
            const std::vector<float>& source = input.channels[c % sourceChannels];
            for (size_t i = 0; i < n; ++i)
                in[c][i] = start + i < sourceFrames ? static_cast<Sample>(source[start + i]) : Sample(0);
        }
        // Cleared before the call so that an output the plug-in leaves unwritten reads as silence
        // instead of the previous block.
        for (size_t c = 0; c < outCount; ++c)
            std::fill(out[c].begin(), out[c].begin() + static_cast<long>(n), Sample(0));
        // Decided at compile time, because the pointer arrays fit just one of the two calls for a
        // given Sample type; an ordinary if would have to compile both.
        if constexpr (sizeof(Sample) == sizeof(double))
            host.processDoubleReplacing(inPointers.data(), outPointers.data(), static_cast<VstInt32>(n));
        else
            host.processReplacing(inPointers.data(), outPointers.data(), static_cast<VstInt32>(n));
        // Keeps the first output.channels.size() outputs and drops the others. The caller must
        // have sized these channels to totalFrames and asked for no more of them than outCount.
        // Samples become 32-bit here even when processing was 64-bit.
        for (size_t c = 0; c < output.channels.size(); ++c)
            for (size_t i = 0; i < n; ++i)
                output.channels[c][start + i] = static_cast<float>(out[c][i]);
    }
}

} // namespace

// Checks the options before loading the plug-in, then the plug-in's abilities, then the program
// and parameter numbers, so nothing is set or processed until the request is known to fit. After
// that come setup, processing and the report.
int runRender(const std::vector<std::string>& args)
{
    CommandLine line({"in", "signal", "freq", "seconds", "amplitude", "channels", "rate", "block", "program",
                      "param", "out"},
                     {"double", "raw", "help"});
    if (!line.parse(args) || line.has("help") || line.positional().size() != 1)
        return line.showUsage(renderUsage, complain, "render wants exactly one plug-in file") ? exitOk
                                                                                              : exitUsage;
    Settings s;
    if (!readSettings(line, s)) return exitUsage;

    auto host = openPlugin(line.positional()[0]);
    if (host == nullptr) return exitFailed;
    AEffect* e = host->effect();
    if (e->numOutputs < 1)
    {
        complain("the plug-in has no audio outputs");
        return exitFailed;
    }
    // Both the flag and the function pointer are required, since a plug-in could declare the
    // ability without supplying the function.
    if (!(e->flags & effFlagsCanReplacing) || e->processReplacing == nullptr)
    {
        complain("the plug-in does not offer replacing processing");
        return exitFailed;
    }
    if (s.doublePrecision &&
        (!(e->flags & effFlagsCanDoubleReplacing) || e->processDoubleReplacing == nullptr))
    {
        complain("the plug-in does not process 64-bit audio (leave out --double)");
        return exitFailed;
    }
    // The -1 for "none chosen" passes this test, even with a plug-in that has no programs. After
    // it, the program number fits the cast to VstInt32 further down.
    if (s.program >= e->numPrograms)
    {
        complain("the plug-in has programs 0 to " + std::to_string(e->numPrograms - 1) + ", not " +
                 std::to_string(s.program));
        return exitUsage;
    }
    // Every ID is checked before the first one is set, so a wrong ID later in the list does not
    // leave the plug-in partly configured.
    for (const auto& param : s.params)
        if (param.first < 0 || param.first >= e->numParams)
        {
            complain("the plug-in has parameters 0 to " + std::to_string(e->numParams - 1) + ", not " +
                     std::to_string(param.first));
            return exitUsage;
        }

    const auto block = static_cast<size_t>(s.block);
    // Rate, block size, precision and arrangement are set before resume, because VST 2 plug-ins
    // expect such changes while suspended and may size their buffers from them when resumed.
    host->setSampleRate(s.input.rate);
    host->setBlockSize(static_cast<VstInt32>(block));
    if (s.doublePrecision) host->setProcessPrecision(true);
    // Ask for the input's channel count on both sides; a plug-in that refuses keeps its own outputs.
    const auto sourceChannels = static_cast<VstInt32>(s.input.channels.size());
    VstSpeakerArrangement inArrangement = tev::HostedEffect::makeArrangement(sourceChannels);
    VstSpeakerArrangement outArrangement = tev::HostedEffect::makeArrangement(sourceChannels);
    const bool matched = host->setSpeakerArrangement(inArrangement, outArrangement);
    // When the request is accepted, the output gets the input's channel count, limited to what the
    // plug-in has: stereo into four outputs keeps two. When it is refused, all four are kept. The
    // limit also keeps processAll within its buffers.
    const size_t outChannels =
        static_cast<size_t>(matched ? std::min(sourceChannels, e->numOutputs) : e->numOutputs);

    std::printf("plug-in: %s (%s)\n", host->getEffectName().c_str(), host->path().c_str());
    std::printf("input: %s, %zu channel%s, %zu frames (%.3f s) at %.0f Hz\n", s.inputText.c_str(),
                s.input.channels.size(), s.input.channels.size() == 1 ? "" : "s", s.input.frames(),
                static_cast<double>(s.input.frames()) / s.input.rate, s.input.rate);
    std::printf("processing: %s, blocks of %zu samples\n", s.doublePrecision ? "64-bit" : "32-bit", block);
    if (s.program >= 0)
    {
        // The program comes before the parameters because selecting one may replace parameter
        // values, which would undo the --param settings.
        host->setProgram(static_cast<VstInt32>(s.program));
        std::printf("program %ld: now at %d \"%s\"\n", s.program, host->getProgram(),
                    host->getProgramName().c_str());
    }
    for (const auto& param : s.params)
    {
        const auto id = static_cast<VstInt32>(param.first);
        host->setParameter(id, static_cast<float>(param.second));
        // The display text is read back from the plug-in after setting, so it shows what the
        // plug-in made of the value.
        std::printf("param %d \"%s\" = %g: \"%s\"\n", id, host->getParameterName(id).c_str(), param.second,
                    host->getParameterDisplay(id).c_str());
    }

    host->resume();
    host->startProcess();
    // Read after resume, since the delay may depend on the rate, block size and parameters set
    // above. A negative delay counts as none.
    const VstInt32 latency = std::max<VstInt32>(e->initialDelay, 0);
    const size_t skip = s.compensate ? static_cast<size_t>(latency) : 0;
    Audio output;
    output.rate = s.input.rate;
    // Compensation renders extra frames and cuts as many from the front. With 1000 input frames
    // and a latency of 64, 1064 frames are processed, the last 64 fed with silence, and erasing
    // the first 64 leaves 1000 aligned with the input. With --raw, skip is 0 and the delayed start
    // stays in.
    output.channels.assign(outChannels, std::vector<float>(s.input.frames() + skip));
    if (s.doublePrecision)
        processAll<double>(*host, s.input, s.input.frames() + skip, block, output);
    else
        processAll<float>(*host, s.input, s.input.frames() + skip, block, output);
    // Undoes startProcess and resume in reverse order.
    host->stopProcess();
    host->suspend();
    for (std::vector<float>& channel : output.channels)
        channel.erase(channel.begin(), channel.begin() + static_cast<long>(skip));

    // 441 samples at 44100 Hz read as 10.00 ms. The latency is reported with --raw as well, which
    // is why it is kept apart from skip.
    std::printf("latency: %d samples (%.2f ms), %s\n", latency, 1000.0 * latency / s.input.rate,
                s.compensate ? "compensated" : "left in the output");
    LevelMeter::print("input", s.input);
    const size_t nonFinite = LevelMeter::print("output", output);

    if (!s.outPath.empty())
    {
        std::string error;
        if (!WavFile::write(s.outPath, output, error))
        {
            complain(error);
            return exitFailed;
        }
        std::printf("wrote %s: %zu channel%s, 32-bit float, %zu frames\n", s.outPath.c_str(),
                    output.channels.size(), output.channels.size() == 1 ? "" : "s", output.frames());
    }
    // Tested after writing, so the file is there to look at even though the command ends with a
    // failure status.
    if (nonFinite > 0)
    {
        complain("the output holds " + std::to_string(nonFinite) + " samples that are not finite numbers");
        return exitFailed;
    }
    return exitOk;
}

} // namespace plughost
