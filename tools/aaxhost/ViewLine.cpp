// The view command's line, the same on every platform.
#include "tools/aaxhost/Commands.h"

namespace aaxhost
{

namespace
{

// Turns the view command's arguments into a ViewLine, or into an exit code when the command should
// stop. readViewLine does the option checks and sends each --click through parseClick, which
// splits at the first comma and wants two whole numbers from 0 up, so "120,45" gives x 120 and y
// 45.
bool parseClick(const std::string& text, int& x, int& y)
{
    const size_t comma = text.find(',');
    long px = 0;
    long py = 0;
    if (comma == std::string::npos || !plughost::CommandLine::toInt(text.substr(0, comma), px) ||
        !plughost::CommandLine::toInt(text.substr(comma + 1), py) || px < 0 || py < 0)
        return false;
    x = static_cast<int>(px);
    y = static_cast<int>(py);
    return true;
}

} // namespace

// Returns -1 to go on; otherwise the value is the exit code. Use view only after -1, since an
// error can leave it partly filled.
int readViewLine(const std::vector<std::string>& args, const char* usage, ViewLine& view)
{
    plughost::CommandLine line({"seconds", "screenshot", "click"}, {"help"});
    if (!line.parse(args) || line.has("help") || line.positional().size() != 1)
        return line.showUsage(usage, complain) ? exitOk : exitUsage;
    if (!plughost::CommandLine::toDouble(line.value("seconds", "2"), view.seconds) || view.seconds < 0.0 ||
        view.seconds > 3600.0)
    {
        complain("--seconds wants a length from 0 to 3600");
        return exitUsage;
    }
    // Clicks keep their order on the command line.
    for (const std::string& text : line.all("click"))
    {
        int x = 0;
        int y = 0;
        if (!parseClick(text, x, y))
        {
            complain("--click wants X,Y in the window, not \"" + text + "\"");
            return exitUsage;
        }
        view.clicks.emplace_back(x, y);
    }
    view.bridge = line.positional()[0];
    view.screenshot = line.has("screenshot") ? line.value("screenshot") : std::string();
    return -1;
}

} // namespace aaxhost
