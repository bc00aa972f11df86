// The arguments of one plughost command: positional words and "--name value" or "--flag" options.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace plughost
{

// Parses arguments against the options a command knows; options may repeat.
class CommandLine
{
  public:
    // valueOptions take the next argument as their value; flagOptions take none (names without "--").
    CommandLine(std::vector<std::string> valueOptions, std::vector<std::string> flagOptions);

    // Splits args; false with error() set on an unknown option or a missing value.
    bool parse(const std::vector<std::string>& args);

    const std::vector<std::string>& positional() const { return words; }
    bool has(const std::string& name) const { return values.count(name) != 0; }
    // The last value given for name, or fallback.
    std::string value(const std::string& name, const std::string& fallback = "") const;
    // Every value given for name, in order.
    std::vector<std::string> all(const std::string& name) const;
    const std::string& error() const { return problem; }
    // For a command asked for --help or unable to run as given: the parse error, else reason (not for
    // --help), through complain, and the usage on standard output for --help, else on standard error.
    // True when --help was asked, so the caller answers its success code, else its usage code.
    bool showUsage(const std::string& usage, void (*complain)(const std::string&),
                   const std::string& reason = {}) const;

    // Reads a whole decimal number; false when text is not one.
    static bool toDouble(const std::string& text, double& number);
    static bool toInt(const std::string& text, long& number);
    // Reads a peak, linear ("0.5") or in dBFS ("-6dB"); false unless it is above 0 and at most 1.
    static bool toAmplitude(const std::string& text, double& amplitude);
    // Reads every "--param ID=VALUE" (VALUE from 0 to 1) in order; false, with error() set, at the
    // first malformed one (the hosts that share this file each complain in their own name).
    bool parameterAssignments(std::vector<std::pair<long, double>>& out) const;

  private:
    std::vector<std::string> valueNames;
    std::vector<std::string> flagNames;
    std::vector<std::string> words;
    std::map<std::string, std::vector<std::string>> values;
    mutable std::string problem;
};

} // namespace plughost
