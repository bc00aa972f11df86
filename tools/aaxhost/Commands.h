// The subcommands of aaxhost and what they share. Each command takes the arguments after its name and
// answers the process exit status: 0 done, 1 failed, 2 bad usage.
#pragma once

#include "platform/aax/host/AAXHostInstance.h"
#include "platform/aax/host/AAXHostPlugIn.h"
#include "tools/plughost/CommandLine.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace aaxhost
{

constexpr int exitOk = 0;
constexpr int exitFailed = 1;
constexpr int exitUsage = 2;

// The bridge's three channel configurations, in the order it describes them.
enum Configuration : size_t
{
    configMono = 0,       // 1 in, 1 out
    configMonoStereo = 1, // 1 in, 2 out
    configStereo = 2,     // 2 in, 2 out
};

// Reads "mono", "mono-stereo" or "stereo"; false for anything else.
bool parseConfiguration(const std::string& text, Configuration& configuration);

// Prints "aaxhost: message" on the standard error stream.
void complain(const std::string& message);

// Loads a bridge and reads its description; null after printing the reason.
std::unique_ptr<tev::AAXHostPlugIn> openBridge(const std::string& path);

// Creates an instance as a host inserts the plug-in: the configuration's stem formats at the rate;
// null after printing the reason.
std::unique_ptr<tev::AAXHostInstance> insertInstance(const tev::AAXHostPlugIn& plugIn, Configuration configuration,
                                                     float sampleRate);

// The AAX identifier of core parameter index (its decimal digits).
std::string parameterId(long index);

// Applies the --param ID=VALUE settings from the host's thread; false after printing what is wrong.
bool applyParameters(tev::AAXHostInstance& instance, const plughost::CommandLine& line);

// Four characters of a code, as text: 'TORO'.
std::string fourCC(uint32_t code);

// The view command's line: the bridge, how long the view stays open, where to click a third of the way
// through, and the screenshot's path (empty: none).
struct ViewLine
{
    std::string bridge;
    double seconds = 2.0;
    std::vector<std::pair<int, int>> clicks;
    std::string screenshot;
};

// Reads the view command's arguments against its usage text: -1 with view filled in, or the exit
// status to answer (0 after --help, 2 after saying what is wrong).
int readViewLine(const std::vector<std::string>& args, const char* usage, ViewLine& view);

int runInfo(const std::vector<std::string>& args);
int runRender(const std::vector<std::string>& args);
int runChunk(const std::vector<std::string>& args);
int runView(const std::vector<std::string>& args);

} // namespace aaxhost
