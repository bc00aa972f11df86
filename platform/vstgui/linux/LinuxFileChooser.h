// The desktop's file chooser on Linux behind CNewFileSelector: zenity, else kdialog, each started with
// an argument vector (never through a shell) with the dialog's title, file types and initial folder.
// With neither installed the user is told so through the message box. UI thread only; modal.
#pragma once

#include <string>
#include <vector>

namespace VSTGUI
{

class CNewFileSelector;

class LinuxFileChooser
{
  public:
    // The message shown when no chooser is installed.
    static const char* const kNoChooserMessage;

    // Arguments (after the program's name) for selector's dialog in zenity and in kdialog.
    static std::vector<std::string> zenityArguments(const CNewFileSelector& selector);
    static std::vector<std::string> kdialogArguments(const CNewFileSelector& selector);

    // Runs the first chooser installed and adds the chosen path to selector; true when the user chose.
    static bool run(CNewFileSelector& selector);
};

} // namespace VSTGUI
