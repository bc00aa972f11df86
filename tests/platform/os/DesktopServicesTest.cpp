/*
 * Checks three desktop services on a POSIX system: opening a document, showing a message and
 * changing the current directory. FakeOpener installs a shell script as the opener program, and
 * the tests compare the arguments and exit status of that script with what DocumentOpener::open()
 * was given and returned. Opener, launcher, recorder, environment and current directory belong to
 * the whole process, so the tests put back what they change.
 */
#include "platform/os/CurrentDirectory.h"
#include "platform/os/DocumentOpener.h"
#include "platform/os/MessageDialog.h"
#include "tests/platform/os/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using tev::CurrentDirectory;
using tev::DocumentOpener;
using tev::MessageDialog;

namespace
{

// A stand-in for xdg-open: writes each argument it receives, NUL-terminated, to a file, and exits
// with the status in TEV_FAKE_EXIT.
class FakeOpener
{
  public:
    // temp is declared first, so it is built before program and argsFile take their paths from it,
    // though the list does not name it.
    FakeOpener() : program(temp / "fake-xdg-open"), argsFile(temp / "args")
    {
        std::ofstream script(program);
        // The shell's printf repeats its format for each argument and turns \0 into a NUL, and >
        // empties the file first, so it holds the last run alone. An unset or empty TEV_FAKE_EXIT
        // gives status 0.
        script << "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"" << argsFile << "\"\nexit ${TEV_FAKE_EXIT:-0}\n";
        // Closed before use: the text must have left the stream's buffer, and Linux refuses to run
        // a file still open for writing.
        script.close();
        ::chmod(program.c_str(), 0755);
        DocumentOpener::setOpenerProgram(program);
    }
    ~FakeOpener() { DocumentOpener::setOpenerProgram("xdg-open"); }

    std::vector<std::string> arguments() const
    {
        std::ifstream in(argsFile, std::ios::binary);
        std::vector<std::string> args;
        std::string arg;
        // Splitting at NUL keeps a line break inside its argument. After the last NUL nothing is
        // left to read, so no empty entry follows.
        while (std::getline(in, arg, '\0'))
            args.push_back(arg);
        return args;
    }

    TemporaryFolder temp;
    std::string program;
    std::string argsFile;
};

} // namespace

TEST(DocumentOpener, PassesThePathAsOneArgumentWhateverItHolds)
{
    FakeOpener opener;
    const std::string marker = opener.temp / "pwned";
    const std::vector<std::string> paths = {
        "/usr/share/doc/TEV Oro/manual.pdf",
        "/tmp/x.pdf; touch " + marker,
        "$(touch " + marker + ")",
        "`touch " + marker + "` 'quoted' \"double\" \\ * ?",
        "/tmp/line\nbreak.pdf",
    };
    for (const std::string& path : paths)
    {
        SCOPED_TRACE(path);
        // The script has to have finished by the time open() returns, as its output is read on the
        // next line.
        EXPECT_EQ(DocumentOpener::open(nullptr, path), DocumentOpener::Result::opened);
        EXPECT_EQ(opener.arguments(), std::vector<std::string>{path});
    }
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(DocumentOpener, APathThatLooksLikeAnOptionReachesTheOpenerAsAPath)
{
    FakeOpener opener;
    const struct
    {
        std::string path;
        // What the opener must receive: a leading dash gets ./ in front, which names the same
        // file, while a dash further on changes nothing.
        std::string argument;
    } cases[] = {
        {"--manual", "./--manual"},
        {"-h", "./-h"},
        {"-", "./-"},
        {"/opt/-manual.pdf", "/opt/-manual.pdf"},
        {"manual-1.pdf", "manual-1.pdf"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        DocumentOpener::open(nullptr, c.path);
        EXPECT_EQ(opener.arguments(), std::vector<std::string>{c.argument});
    }
}

TEST(DocumentOpener, TellsNoApplicationFromOtherFailures)
{
    FakeOpener opener;
    const struct
    {
        const char* exitStatus;
        DocumentOpener::Result expected;
    } cases[] = {
        {"0", DocumentOpener::Result::opened},
        {"3", DocumentOpener::Result::noApplication},
        {"2", DocumentOpener::Result::failed},
        {"4", DocumentOpener::Result::failed},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.exitStatus);
        ScopedEnvironment status("TEV_FAKE_EXIT", c.exitStatus);
        EXPECT_EQ(DocumentOpener::open(nullptr, "/m.pdf"), c.expected);
    }
    // An empty path is never handed over; a missing opener program is a failure, not a crash.
    std::filesystem::remove(opener.argsFile);
    // Earlier rounds wrote argsFile; with it deleted, its absence after this call shows that the
    // script did not run.
    EXPECT_EQ(DocumentOpener::open(nullptr, ""), DocumentOpener::Result::failed);
    EXPECT_FALSE(std::filesystem::exists(opener.argsFile));
    DocumentOpener::setOpenerProgram(opener.temp / "no-such-program");
    EXPECT_EQ(DocumentOpener::open(nullptr, "/m.pdf"), DocumentOpener::Result::failed);
}

TEST(DocumentOpener, LauncherSeamReplacesTheSystem)
{
    // Stays installed to show that the launcher comes first: with it set, argsFile is not written.
    FakeOpener opener;
    std::vector<std::string> seen;
    int owner = 0;
    DocumentOpener::setLauncher(
        [&](void* window, const std::string& path)
        {
            EXPECT_EQ(window, &owner);
            seen.push_back(path);
            return DocumentOpener::Result::noApplication;
        });
    EXPECT_EQ(DocumentOpener::open(&owner, "/m.pdf"), DocumentOpener::Result::noApplication);
    // The lambda refers to locals of this test, so it must be gone before they are.
    DocumentOpener::setLauncher(nullptr);
    EXPECT_EQ(seen, std::vector<std::string>{"/m.pdf"});
    EXPECT_FALSE(std::filesystem::exists(opener.argsFile));
}

TEST(MessageDialog, RecorderSeesMessagesAndWithoutDisplayTheyGoToStandardError)
{
    std::vector<std::pair<std::string, std::string>> seen;
    MessageDialog::setRecorder([&](void*, const std::string& text, const std::string& caption)
                               { seen.emplace_back(text, caption); });
    MessageDialog::show(nullptr, "Could not open user manual", "");
    MessageDialog::setRecorder(nullptr);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::string>>{{"Could not open user manual", ""}}));

    // A null value unsets the variable; with neither display named, the message is written as
    // caption, colon, text, the reverse of the argument order.
    ScopedEnvironment display("DISPLAY", nullptr);
    ScopedEnvironment wayland("WAYLAND_DISPLAY", nullptr);
    testing::internal::CaptureStderr();
    MessageDialog::show(nullptr, "Make sure Acrobat Reader is installed", "Could not open manual file");
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "Could not open manual file: Make sure Acrobat Reader is installed"),
              std::string::npos);
}

TEST(CurrentDirectory, SetsAndReadsTheProcessDirectory)
{
    TemporaryFolder temp;
    const std::string before = CurrentDirectory::get();
    ASSERT_FALSE(before.empty());
    ASSERT_TRUE(CurrentDirectory::set(temp.path()));
    // canonical() on both sides, since the temporary path may run through a symbolic link that the
    // system resolves.
    EXPECT_EQ(std::filesystem::canonical(CurrentDirectory::get()), std::filesystem::canonical(temp.path()));
    EXPECT_FALSE(CurrentDirectory::set(temp / "missing"));
    EXPECT_FALSE(CurrentDirectory::set(""));
    // Back before temp's destructor removes the folder the process would otherwise stand in.
    ASSERT_TRUE(CurrentDirectory::set(before));
    EXPECT_TRUE(CurrentDirectory::isAbsolute("/a/b.tev"));
    EXPECT_FALSE(CurrentDirectory::isAbsolute("b.tev"));
    EXPECT_FALSE(CurrentDirectory::isAbsolute(""));
}
