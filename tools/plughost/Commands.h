// The subcommands of plughost and what they share. Each command takes the arguments after its name
// and answers the process exit status: 0 done, 1 failed, 2 bad usage.
#pragma once

#include "platform/vst2/host/HostedEffect.h"

#include <memory>
#include <string>
#include <vector>

namespace plughost
{

constexpr int exitOk = 0;
constexpr int exitFailed = 1;
constexpr int exitUsage = 2;

// Prints "plughost: message" on the standard error stream.
void complain(const std::string& message);

// Loads a plug-in file and sends effOpen; null after printing the reason.
std::unique_ptr<tev::HostedEffect> openPlugin(const std::string& path);

int runInfo(const std::vector<std::string>& args);
int runRender(const std::vector<std::string>& args);
int runEditor(const std::vector<std::string>& args);
int runChunk(const std::vector<std::string>& args);

} // namespace plughost
