/*
 * Sorts arguments into positional words and named options, then answers queries about them and
 * converts their text to checked numbers. A command first calls parse, which fills the words and a
 * list of values per option; the lookups read from these. Parse errors and malformed assignments
 * share one message, which showUsage prints ahead of the caller's own reason.
 */
#include "tools/plughost/CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iostream>

namespace plughost
{

CommandLine::CommandLine(std::vector<std::string> valueOptions, std::vector<std::string> flagOptions)
    : valueNames(std::move(valueOptions)), flagNames(std::move(flagOptions))
{
}

bool CommandLine::parse(const std::vector<std::string>& args)
{
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& arg = args[i];
        // Only "--" followed by at least one character starts an option, so "-6dB", "-" and a bare
        // "--" are kept as words.
        if (arg.size() < 3 || arg.compare(0, 2, "--") != 0)
        {
            words.push_back(arg);
            continue;
        }
        std::string name = arg.substr(2);
        std::string inlineValue;
        const bool hasInline = name.find('=') != std::string::npos;
        if (hasInline)
        {
            inlineValue = name.substr(name.find('=') + 1);
            name = name.substr(0, name.find('='));
        }
        // A flag written with "=" does not match here; unless the name also takes a value,
        // "--help=1" ends as an unknown option.
        if (std::find(flagNames.begin(), flagNames.end(), name) != flagNames.end() && !hasInline)
        {
            // The empty entry only marks the flag as present, which is what has() tests.
            values[name].push_back("");
        }
        else if (std::find(valueNames.begin(), valueNames.end(), name) != valueNames.end())
        {
            if (!hasInline && i + 1 >= args.size())
            {
                problem = "option --" + name + " needs a value";
                return false;
            }
            // The next argument is taken whatever it looks like, so "--param --help" stores
            // "--help" as the value. The increment keeps the loop from reading it again.
            values[name].push_back(hasInline ? inlineValue : args[++i]);
        }
        else
        {
            problem = "unknown option " + arg;
            return false;
        }
    }
    return true;
}

std::string CommandLine::value(const std::string& name, const std::string& fallback) const
{
    const auto found = values.find(name);
    // back() needs a non-empty list, which holds because parse creates an entry only while adding
    // a value to it.
    return found == values.end() ? fallback : found->second.back();
}

std::vector<std::string> CommandLine::all(const std::string& name) const
{
    const auto found = values.find(name);
    return found == values.end() ? std::vector<std::string>{} : found->second;
}

bool CommandLine::toDouble(const std::string& text, double& number)
{
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    number = std::strtod(text.c_str(), &end);
    // errno is cleared first because strtod sets it only on a range error. The end test refuses
    // trailing text such as "0.5x", and isfinite refuses "inf" and "nan", which strtod accepts.
    return errno == 0 && end == text.c_str() + text.size() && std::isfinite(number);
}

bool CommandLine::toInt(const std::string& text, long& number)
{
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    number = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && end == text.c_str() + text.size();
}

bool CommandLine::toAmplitude(const std::string& text, double& amplitude)
{
    // The length test keeps a bare "dB" from counting as a level with an empty number. "-6dB"
    // gives 10^(-6/20), about 0.501; "0dB" gives exactly 1, and "3dB" about 1.41, which is
    // refused.
    const bool decibels = text.size() > 2 && (text.compare(text.size() - 2, 2, "dB") == 0 ||
                                              text.compare(text.size() - 2, 2, "db") == 0);
    double number = 0.0;
    if (!toDouble(decibels ? text.substr(0, text.size() - 2) : text, number)) return false;
    amplitude = decibels ? std::pow(10.0, number / 20.0) : number;
    return amplitude > 0.0 && amplitude <= 1.0;
}

// IDs are not checked against a plug-in here, so even "-1=0.5" passes and the caller must test the
// range. Pairs read before a malformed one stay in out.
bool CommandLine::parameterAssignments(std::vector<std::pair<long, double>>& out) const
{
    for (const std::string& param : all("param"))
    {
        const size_t equals = param.find('=');
        long id = 0;
        double value = 0.0;
        if (equals == std::string::npos || !toInt(param.substr(0, equals), id) ||
            !toDouble(param.substr(equals + 1), value) || value < 0.0 || value > 1.0)
        {
            problem = "--param wants ID=VALUE with a VALUE from 0 to 1, not \"" + param + "\"";
            return false;
        }
        out.emplace_back(id, value);
    }
    return true;
}

bool CommandLine::showUsage(const std::string& usage, void (*complain)(const std::string&),
                            const std::string& reason) const
{
    const bool help = has("help");
    if (!problem.empty())
        complain(problem);
    else if (!help && !reason.empty())
        complain(reason);
    (help ? std::cout : std::cerr) << usage;
    return help;
}

} // namespace plughost
