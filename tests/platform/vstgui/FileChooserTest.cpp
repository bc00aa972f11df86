// The Linux file chooser behind CNewFileSelector, with stand-in zenity and kdialog scripts on PATH
// that record their arguments and answer as the real tools do: never a real dialog or message box.
#include "platform/os/MessageDialog.h"
#include "platform/vstgui/CNewFileSelector.h"
#include "platform/vstgui/linux/LinuxFileChooser.h"
#include "tests/platform/os/TemporaryFolder.h"
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

using namespace VSTGUI;

namespace
{
// A folder holding stand-ins for the choosers, alone on PATH for the fixture's lifetime.
class ChooserStandIns
{
  public:
    // PATH names just this folder, so choosers installed on the machine are not found. The scripts
    // still run because they name /bin/sh by its full path and use the shell's builtin printf.
    ChooserStandIns() : path("PATH", folder.path().c_str())
    {
        tev::MessageDialog::setRecorder([this](void*, const std::string& text, const std::string& caption)
                                        { messages.push_back(caption + ": " + text); });
    }
    // The recorder captures this, so it is removed before the messages it appends to are
    // destroyed.
    ~ChooserStandIns() { tev::MessageDialog::setRecorder({}); }

    // A stand-in that writes each argument on a line of <name>.args, prints answer and exits with status.
    void install(const std::string& name, const std::string& answer, int status)
    {
        const std::string script = folder / name;
        // The temporary stream closes at the end of the statement, so the script is complete
        // before it is made executable and run. The answer sits in single quotes and so must not
        // contain one. Each run overwrites the .args file, which leaves the arguments of the
        // latest run.
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                              << folder.path() << "/" << name << ".args'\nprintf '%s\\n' '" << answer
                              << "'\nexit " << status << "\n";
        ::chmod(script.c_str(), 0755);
    }
    // Gives an empty list when the tool has not run, because there is then no .args file to open.
    // The tests use this to show that a chooser was left alone.
    std::vector<std::string> argumentsOf(const std::string& name) const
    {
        std::ifstream in(folder / (name + ".args"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // Must be declared before path, whose initialiser takes the folder's name. Destruction runs
    // the other way round, so path goes while the folder still exists.
    TemporaryFolder folder;
    ScopedEnvironment path;
    std::vector<std::string> messages;
};

// Returns a selector that the caller must forget(). Its title is full of shell syntax and its
// folder has a space, so an argument that was split or expanded on the way would not match the
// expected one.
CNewFileSelector* saveBankSelector()
{
    CNewFileSelector* s = CNewFileSelector::create(nullptr, CNewFileSelector::kSelectSaveFile);
    s->setTitle("Save bank; $(touch pwned) 'quoted'");
    s->setDefaultExtension(CFileExtension("TEV Bank", "teb"));
    s->setInitialDirectory("/home/user/My Banks");
    s->setDefaultSaveName("Live set.teb");
    return s;
}
} // namespace

TEST(LinuxFileChooser, ZenityGetsTheDialogAsSeparateArgumentsAndItsAnswerIsTheChoice)
{
    ChooserStandIns tools;
    tools.install("zenity", "/home/user/My Banks/Live set.teb", 0);
    // Both tools are installed, and this one answers with a different path, so a wrong order of
    // preference shows in the chosen file as well as in the recorded arguments.
    tools.install("kdialog", "/wrong", 0);
    CNewFileSelector* selector = saveBankSelector();
    ASSERT_TRUE(selector->runModal());
    ASSERT_EQ(selector->getNumSelectedFiles(), 1);
    EXPECT_STREQ(selector->getSelectedFile(0), "/home/user/My Banks/Live set.teb");
    // The initial directory and the default name arrive joined as one --filename, and the
    // extension is listed in lower and upper case.
    EXPECT_EQ(tools.argumentsOf("zenity"),
              (std::vector<std::string>{"--file-selection", "--save", "--confirm-overwrite",
                                        "--title=Save bank; $(touch pwned) 'quoted'",
                                        "--filename=/home/user/My Banks/Live set.teb",
                                        "--file-filter=TEV Bank | *.teb *.TEB"}));
    EXPECT_TRUE(tools.argumentsOf("kdialog").empty()) << "zenity comes first";
    EXPECT_FALSE(std::ifstream(tools.folder / "pwned").good());
    EXPECT_FALSE(std::ifstream("pwned").good());
    selector->forget();
}

TEST(LinuxFileChooser, KdialogStandsInWhenZenityIsMissing)
{
    struct Case
    {
        const char* name;
        CNewFileSelector::Style style;
        const char* folder;
        // An open dialog gets the folder with a trailing slash, a save dialog the folder joined
        // with the default name. A folder that starts with a dash gets ./ in front, so that
        // kdialog does not take -rf for an option, and an empty folder becomes ./ itself.
        std::vector<std::string> arguments;
    } cases[] = {
        {"open",
         CNewFileSelector::kSelectFile,
         "/data/presets",
         {"--title", "Load preset", "--getopenfilename", "/data/presets/", "*.tev *.TEV|TEV Preset"}},
        {"save",
         CNewFileSelector::kSelectSaveFile,
         "/data/presets",
         {"--title", "Load preset", "--getsavefilename", "/data/presets/Kick.tev", "*.tev *.TEV|TEV Preset"}},
        {"a folder that reads as an option",
         CNewFileSelector::kSelectFile,
         "-rf",
         {"--title", "Load preset", "--getopenfilename", "./-rf/", "*.tev *.TEV|TEV Preset"}},
        {"no folder",
         CNewFileSelector::kSelectFile,
         "",
         {"--title", "Load preset", "--getopenfilename", "./", "*.tev *.TEV|TEV Preset"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new folder and recorder for each case, so the arguments and messages belong to this
        // run alone.
        ChooserStandIns tools;
        tools.install("kdialog", "/data/presets/Kick.tev", 0);
        CNewFileSelector* selector = CNewFileSelector::create(nullptr, c.style);
        selector->setTitle("Load preset");
        selector->addFileExtension(CFileExtension("TEV Preset", "tev"));
        selector->setInitialDirectory(c.folder);
        // Set for the open cases too, whose expected arguments show that the name is ignored
        // there.
        selector->setDefaultSaveName("Kick.tev");
        ASSERT_TRUE(selector->runModal());
        EXPECT_STREQ(selector->getSelectedFile(0), "/data/presets/Kick.tev");
        EXPECT_EQ(tools.argumentsOf("kdialog"), c.arguments);
        // Falling back to kdialog is not reported to the user.
        EXPECT_TRUE(tools.messages.empty());
        selector->forget();
    }
}

TEST(LinuxFileChooser, ACancelChoosesNothingAndNoChooserAtAllTellsTheUserWhatToInstall)
{
    {
        ChooserStandIns tools;
        // Status 1 with an empty answer must read as a cancel and not as a missing tool, although
        // no kdialog is installed to fall back on.
        tools.install("zenity", "", 1); // the user cancelled
        CNewFileSelector* selector = saveBankSelector();
        EXPECT_FALSE(selector->runModal());
        EXPECT_EQ(selector->getNumSelectedFiles(), 0);
        EXPECT_TRUE(tools.messages.empty()) << "a cancel is not an error";
        selector->forget();
    }
    // Nothing is installed, so the search along PATH finds neither tool.
    ChooserStandIns none;
    CNewFileSelector* selector = saveBankSelector();
    EXPECT_FALSE(selector->runModal());
    EXPECT_EQ(selector->getNumSelectedFiles(), 0);
    ASSERT_EQ(none.messages.size(), 1u);
    // A recorded message is the caption, a colon and the text, so either part may hold the words
    // looked for.
    EXPECT_NE(none.messages[0].find("Save bank"), std::string::npos) << none.messages[0];
    EXPECT_NE(none.messages[0].find("Install the package zenity"), std::string::npos) << none.messages[0];
    selector->forget();
}
