// aaxhost: loads an AAX bridge through our AAX host layer and drives it as an AAX host would.
#include "tools/aaxhost/Commands.h"
#include "tools/plughost/CommandDispatch.h"
#include "tools/plughost/CommandLine.h"

#include <iostream>

#if defined(_WIN32)
#include "tools/aaxhost/win32/MessageBoxes.h"
#endif

namespace aaxhost
{

// Holds the program's entry point and the helpers the commands share. main picks a command from
// its table and the command returns the exit code. The helpers report failures on standard error
// through complain and hand back null or false, so a caller only has to choose its exit code.
void complain(const std::string& message)
{
    std::cerr << "aaxhost: " << message << "\n";
}

bool parseConfiguration(const std::string& text, Configuration& configuration)
{
    if (text == "mono")
        configuration = configMono;
    else if (text == "mono-stereo")
        configuration = configMonoStereo;
    else if (text == "stereo")
        configuration = configStereo;
    else
        return false;
    return true;
}

std::unique_ptr<tev::AAXHostPlugIn> openBridge(const std::string& path)
{
    std::string error;
    auto plugIn = tev::AAXHostPlugIn::load(path, error);
    if (plugIn == nullptr) complain(error);
    return plugIn;
}

// Null means the reason has already been printed. The instance is created from the plug-in's
// effect, so callers keep the plug-in alive alongside it.
std::unique_ptr<tev::AAXHostInstance> insertInstance(const tev::AAXHostPlugIn& plugIn, Configuration configuration,
                                                     float sampleRate)
{
    std::string error;
    auto instance = tev::AAXHostInstance::create(plugIn.effect(), configuration, sampleRate, error);
    if (instance == nullptr) complain(error);
    return instance;
}

std::string parameterId(long index)
{
    return std::to_string(index);
}

// Needs a live instance, because the valid range comes from its parameter count. Settings are
// applied one by one: a bad index stops the loop, but those before it have already been set.
bool applyParameters(tev::AAXHostInstance& instance, const plughost::CommandLine& line)
{
    std::vector<std::pair<long, double>> settings;
    if (!line.parameterAssignments(settings))
    {
        complain(line.error());
        return false;
    }
    int32_t count = 0;
    instance.parameters().GetNumberOfParameters(&count);
    for (const auto& setting : settings)
    {
        // The master bypass is one of the host's parameters but no core parameter.
        if (setting.first < 0 || setting.first >= count - 1)
        {
            complain("the plug-in has core parameters 0 to " + std::to_string(count - 2) + ", not " +
                     std::to_string(setting.first));
            return false;
        }
        instance.parameters().SetParameterNormalizedValue(parameterId(setting.first).c_str(), setting.second);
    }
    return true;
}

// Takes the bytes from the highest to the lowest and puts '?' for each one outside printable
// ASCII: 0x41425900 becomes 'ABY?', quotes included.
std::string fourCC(uint32_t code)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        const char c = static_cast<char>((code >> shift) & 0xFF);
        text += (c >= 32 && c < 127) ? c : '?';
    }
    return "'" + text + "'";
}

} // namespace aaxhost

int main(int argc, char** argv)
{
    using namespace aaxhost;
#if defined(_WIN32)
    // Must come before the dispatch, since the commands load the bridge, which may show a box
    // while loading.
    answerMessageBoxes();
#endif
    const std::vector<plughost::ToolCommand> commands = {
        {"info", runInfo, "info <bridge>                 description, configurations, parameters, chunks"},
        {"render", runRender, "render <bridge> [options]     run a WAV file or a generated signal through it"},
        {"chunk", runChunk, "chunk save|load <bridge> <file>  save the plug-in's state chunk, or load it back"},
        {"view", runView, "view <bridge> [options]       open its view in a window, take a screenshot"},
    };
    return plughost::dispatchCommand("aaxhost", commands, argc, argv, exitOk, exitUsage);
}
