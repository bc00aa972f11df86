// What the rtashost commands share: loading a bridge as an RTAS host does, creating a process of one
// of its effect types, and the command-line conventions of plughost.
#pragma once

#include "platform/rtas/host/RtasHost.h"
#include "tools/plughost/CommandLine.h"

#include <memory>
#include <string>
#include <vector>

namespace rtashost
{

constexpr int exitOk = 0;
constexpr int exitFailed = 1;
constexpr int exitUsage = 2;

// Prints "rtashost: message" on the standard error stream.
void complain(const std::string& message);

// The effect-type kinds a command can ask for, in the group's type order.
enum class TypeChoice
{
    mono,
    monoStereo,
    stereo,
    audioSuiteMono,
    audioSuiteStereo
};
bool parseRealTimeType(const std::string& text, TypeChoice& choice);

// A loaded bridge and one process of it; the process is released before the plug-in.
class Session
{
  public:
    ~Session();
    // Loads the bridge and creates a set-up process of the type at rate; false after complaining.
    bool open(const std::string& bridgePath, TypeChoice type, int32_t rate, int32_t hostQuantum);

    IRtasPlugIn& plugIn() const { return *host.plugIn(); }
    IRtasProcess& process() const { return *instance; }
    RtasHost& rtasHost() { return host; }
    // The control of core parameter index (control index + 2).
    static int32_t controlOf(int32_t coreIndex) { return coreIndex + 2; }
    // Sets the core parameters of the line's "--param ID=VALUE" options; false after complaining.
    bool setParameters(const plughost::CommandLine& line);
    // The whole 'All ' chunk data (the state blob) and loading it back.
    std::vector<uint8_t> stateChunk();
    void loadStateChunk(const std::vector<uint8_t>& data);

  private:
    RtasHost host;
    IRtasProcess* instance = nullptr;
};

// Four-character code as text.
std::string fourCC(OSType code);

int runInfo(const std::vector<std::string>& args);
int runRender(const std::vector<std::string>& args);
int runAudioSuite(const std::vector<std::string>& args);
int runChunk(const std::vector<std::string>& args);
int runView(const std::vector<std::string>& args);

} // namespace rtashost
