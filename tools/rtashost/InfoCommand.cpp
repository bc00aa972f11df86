// rtashost info: the group, its effect types and every control of a process with its texts.
#include "platform/rtas/CPluginControl.h"
#include "tools/rtashost/Session.h"

#include <cstdio>
#include <iostream>

namespace rtashost
{

namespace
{
// Prints what a bridge declares about itself, from its group and effect types down to each
// control. One session is opened as stereo at 44100 Hz, and the later lines describe the process
// it created. The helpers turn names and stem formats into text that fits on one line.
std::string oneLine(const char* text)
{
    std::string s;
    // A two-line name such as "Gain\ndB" comes out as "Gain | dB".
    for (const char* c = text; *c != '\0'; ++c)
        s += *c == '\n' ? std::string(" | ") : std::string(1, *c);
    return s;
}

// Any format other than mono is shown as stereo.
const char* stem(int32_t format)
{
    return format == kStemFormatMono ? "mono" : "stereo";
}
} // namespace

int runInfo(const std::vector<std::string>& args)
{
    // The size is tested first, so args[0] is not touched when there are no arguments. Requested
    // help goes to standard output with success, a wrong count to standard error.
    if (args.size() != 1 || args[0] == "--help")
    {
        (args.size() == 1 ? std::cout : std::cerr) << "usage: rtashost info <bridge>\n";
        return args.size() == 1 ? exitOk : exitUsage;
    }
    Session session;
    if (!session.open(args[0], TypeChoice::stereo, 44100, 1024)) return exitFailed;
    IRtasPlugIn& plugIn = session.plugIn();
    // The strings behind the c_str() calls are temporaries that live until printf returns, so
    // their pointers must not be kept beyond it.
    std::printf("group: \"%s\", manufacturer \"%s\" '%s'\n", plugIn.groupName(),
                oneLine(plugIn.manufacturerName()).c_str(), fourCC(plugIn.manufacturerID()).c_str());
    for (int32_t i = 0; i < plugIn.numGroupProperties(); ++i)
        std::printf("group property %d\n", plugIn.groupProperty(i));
    for (int32_t t = 0; t < plugIn.numEffectTypes(); ++t)
    {
        // Cleared for each type so that nothing carries over from the one before.
        RtasEffectTypeInfo info{};
        plugIn.effectType(t, &info);
        // The line stays open here; the loop below appends the properties and then ends it. Types
        // are asked for from 0 but shown from 1.
        std::printf("type %d: '%s' product '%s' %s \"%s\" %s -> %s, option %d, properties", t + 1,
                    fourCC(info.typeID).c_str(), fourCC(info.productID).c_str(),
                    info.kind == kEffectKindAudioSuite ? "AudioSuite" : "real-time", info.name,
                    stem(info.stemInput), stem(info.stemOutput), info.optionValue);
        for (int32_t p = 0; p < info.numProperties; ++p)
            std::printf(" %d", info.properties[p]);
        std::printf("\n");
    }
    IRtasProcess& process = session.process();
    int32_t latency = 0;
    process.delaySamples(&latency);
    std::printf("latency: %d samples\n", latency);
    // Name and ID are looked up by index, the size by ID.
    for (int32_t n = 0; n < process.numChunks(); ++n)
        std::printf("chunk '%s' \"%s\": %d bytes with the header\n", fourCC(process.chunkID(n)).c_str(),
                    process.chunkName(n), process.chunkSize(process.chunkID(n)));
    std::printf("controls: %d (master bypass %d)\n", process.numControls(), process.masterBypassIndex());
    // Controls count from 1 up to and including numControls, unlike the lists above, which start
    // at 0.
    for (int32_t c = 1; c <= process.numControls(); ++c)
    {
        const IRtasControl* control = process.control(c);
        std::printf("%3d %s: %s, %d steps,%s automatable; texts", c, oneLine(control->names()).c_str(),
                    control->kind(), control->numSteps(), control->isAutomatable() ? "" : " not");
        // Five points across the range show how the text changes; each is first converted from
        // 0..1 to the control's own scale.
        for (double v : {0.0, 0.25, 0.5, 0.75, 1.0})
        {
            char text[64] = {};
            control->valueString(text, 31, CPluginControl::controlFromRange(v, 0.0, 1.0));
            std::printf(" %g=\"%s\"", v, text);
        }
        std::printf("\n");
    }
    return exitOk;
}

} // namespace rtashost
