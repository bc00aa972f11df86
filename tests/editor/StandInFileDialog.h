// A stand-in for the desktop's save and open dialogs, behind the file selector's runner and the
// message seam: it answers as a user would. The user types a name (with or without an extension, in
// any case) into the folder the dialog shows, answers the dialog's own overwrite question and the
// program's, or cancels. Two desktops: zenity checks the name as typed; the Windows dialog first adds
// the default extension to a name that has none.
#pragma once

#include "platform/os/MessageDialog.h"
#include "platform/vstgui/CNewFileSelector.h"

#include <filesystem>
#include <string>
#include <vector>

class StandInFileDialog
{
  public:
    enum class Desktop
    {
        zenity,
        windows
    };

    StandInFileDialog(Desktop desktop, std::string folder) : desktop(desktop), folder(std::move(folder))
    {
        VSTGUI::CNewFileSelector::setRunner([this](VSTGUI::CNewFileSelector& s) { return run(s); });
        tev::MessageDialog::setAnswerer(
            [this](void*, const std::string& text, const std::string&)
            {
                questions.push_back(text);
                return replaceWhenTheProgramAsks;
            });
    }
    ~StandInFileDialog()
    {
        VSTGUI::CNewFileSelector::setRunner({});
        tev::MessageDialog::setAnswerer({});
    }

    // What the user does: one name typed per time the dialog is shown; when they run out, Cancel.
    std::vector<std::string> typed;
    bool replaceWhenTheDialogAsks = false;
    bool replaceWhenTheProgramAsks = false;

    // What the user was shown.
    int dialogsShown = 0;
    int dialogQuestions = 0;
    std::vector<std::string> questions; // the program's own
    std::vector<std::string> suggestedNames;

  private:
    bool run(VSTGUI::CNewFileSelector& s)
    {
        ++dialogsShown;
        suggestedNames.push_back(s.getDefaultSaveName());
        // A real dialog stays open after a No to its question: the user types again or cancels.
        while (next < typed.size())
        {
            std::string path = folder + "/" + typed[next++];
            const std::string name = std::filesystem::path(path).filename().string();
            if (desktop == Desktop::windows && s.getDefaultExtension() &&
                name.find('.') == std::string::npos)
                path += "." + s.getDefaultExtension()->getExtension();
            if (s.getStyle() == VSTGUI::CNewFileSelector::kSelectSaveFile && std::filesystem::exists(path))
            {
                ++dialogQuestions;
                if (!replaceWhenTheDialogAsks) continue;
            }
            s.addSelectedFile(path);
            return true;
        }
        return false;
    }

    Desktop desktop;
    std::string folder;
    std::size_t next = 0;
};
