/*
 * Lets the user pick a file or folder by running a desktop chooser as a child process and reading
 * the path it prints. The selector's style, title, start folder and file types are turned into an
 * argument list for zenity or kdialog, whose option syntaxes differ. The second program is tried
 * only when the first could not be started, and a message box appears when neither could.
 */
#include "platform/vstgui/linux/LinuxFileChooser.h"
#include "platform/os/MessageDialog.h"
#include "platform/os/posix/ChildProcess.h"
#include "platform/vstgui/CFrame.h"
#include "platform/vstgui/CNewFileSelector.h"
#include "platform/vstgui/IPlatformFrame.h"

#include <cctype>

namespace VSTGUI
{

const char* const LinuxFileChooser::kNoChooserMessage =
    "No file dialog could be opened: neither zenity nor kdialog is installed.\n"
    "Install the package zenity to load and save presets and banks.";

namespace
{
// A path handed to a chooser as a bare argument must not read as an option.
std::string notAnOption(const std::string& path)
{
    // A folder named -banks/ becomes ./-banks/, which is the same place.
    return !path.empty() && path.front() == '-' ? "./" + path : path;
}

// The patterns of a file type: the extension as given and in capitals, as the save dialogs keep an
// extension typed in either case.
std::string patternsOf(const CFileExtension& e)
{
    std::string upper = e.getExtension();
    // std::toupper is undefined for negative values, which a plain char may hold, hence the cast.
    for (char& ch : upper)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const std::string pattern = "*." + e.getExtension();
    // The extension wav gives "*.wav *.WAV", while WAV gives "*.WAV" alone, without a duplicate.
    return upper == e.getExtension() ? pattern : pattern + " *." + upper;
}

// The initial folder with a final slash, then the suggested name when saving.
std::string startPath(const CNewFileSelector& s)
{
    std::string start = s.getInitialDirectory();
    // Without the slash, folder and save name would run together into one name. An empty folder
    // stays empty, since a lone slash would mean the root.
    if (!start.empty() && start.back() != '/') start += '/';
    if (s.getStyle() == CNewFileSelector::kSelectSaveFile) start += s.getDefaultSaveName();
    return start;
}
} // namespace

std::vector<std::string> LinuxFileChooser::zenityArguments(const CNewFileSelector& s)
{
    std::vector<std::string> args = {"--file-selection"};
    if (s.getStyle() == CNewFileSelector::kSelectSaveFile)
    {
        args.push_back("--save");
        args.push_back("--confirm-overwrite");
    }
    else if (s.getStyle() == CNewFileSelector::kSelectDirectory)
        args.push_back("--directory");
    if (!s.getTitle().empty()) args.push_back("--title=" + s.getTitle());
    const std::string start = startPath(s);
    // The path is joined to its option by the equals sign, so a leading dash does no harm here and
    // notAnOption is not needed.
    if (!start.empty()) args.push_back("--filename=" + start);
    for (const auto& e : s.getExtensions())
        args.push_back("--file-filter=" + e.getDescription() + " | " + patternsOf(e));
    return args;
}

std::vector<std::string> LinuxFileChooser::kdialogArguments(const CNewFileSelector& s)
{
    std::vector<std::string> args;
    if (!s.getTitle().empty())
    {
        args.push_back("--title");
        args.push_back(s.getTitle());
    }
    std::string start = startPath(s);
    // kdialog takes the start path and the filter by position. The path must therefore be present,
    // or the filter would be read as the path.
    if (start.empty()) start = "./";
    switch (s.getStyle())
    {
    case CNewFileSelector::kSelectSaveFile:
        args.push_back("--getsavefilename");
        break;
    case CNewFileSelector::kSelectDirectory:
        args.push_back("--getexistingdirectory");
        break;
    default:
        args.push_back("--getopenfilename");
        break;
    }
    args.push_back(notAnOption(start));
    if (s.getStyle() != CNewFileSelector::kSelectDirectory && !s.getExtensions().empty())
    {
        // KDE's filter list: one "pattern|description" per line.
        std::string filter;
        for (const auto& e : s.getExtensions())
        {
            if (!filter.empty()) filter += '\n';
            filter += patternsOf(e) + "|" + e.getDescription();
        }
        args.push_back(filter);
    }
    return args;
}

bool LinuxFileChooser::run(CNewFileSelector& selector)
{
    std::string output;
    int status = tev::ChildProcess::kNotStarted;
    for (const char* program : {"zenity", "kdialog"})
    {
        const auto args =
            std::string(program) == "zenity" ? zenityArguments(selector) : kdialogArguments(selector);
        status = tev::ChildProcess::runForOutput(program, args, output);
        // Any other status means the program ran. Cancelling zenity thus ends the search and does
        // not bring up kdialog.
        if (status != tev::ChildProcess::kNotStarted) break;
    }
    if (status == tev::ChildProcess::kNotStarted)
    {
        void* owner = nullptr;
        // The message box gets the frame's native window as owner, or null when the selector has
        // no frame or the frame no platform side.
        if (CFrame* frame = selector.getFrame(); frame && frame->getPlatformFrame())
            owner = frame->getPlatformFrame()->getPlatformRepresentation();
        tev::MessageDialog::show(owner, kNoChooserMessage, selector.getTitle());
        return false;
    }
    if (status != 0) return false; // cancelled or failed
    // The choosers end the printed path with a newline, which is not part of the file name.
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    // A run that succeeded but printed no path counts as no choice, and the selector is left
    // unchanged.
    if (output.empty()) return false;
    selector.addSelectedFile(output);
    return true;
}

} // namespace VSTGUI
