// Files, folders and the shell through the Win32 API (under Wine in CI).
#include "platform/os/AtomicFile.h"
#include "platform/os/CurrentDirectory.h"
#include "platform/os/DocumentOpener.h"
#include "platform/os/MessageDialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <windows.h>

using tev::AtomicFile;
using tev::CurrentDirectory;
using tev::DocumentOpener;
using tev::MessageDialog;

namespace
{

namespace fs = std::filesystem;

// A fresh folder under the temporary folder (a Windows path), removed at the end.
class TemporaryFolder
{
  public:
    // The process id separates runs at the same time and the counter separates folders in one run:
    // process 812 makes tev-test-812-0, then tev-test-812-1.
    TemporaryFolder()
        : folder(fs::temp_directory_path() /
                 ("tev-test-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(next++)))
    {
        fs::create_directories(folder);
    }
    ~TemporaryFolder()
    {
        // Takes the error of a failed delete, which would otherwise be thrown out of the
        // destructor.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    std::string operator/(const std::string& name) const { return (folder / name).string(); }
    std::string path() const { return folder.string(); }

    fs::path folder;
    static inline int next = 0;
};

std::string fileText(const std::string& path)
{
    // Binary mode keeps line ends untranslated; a file that cannot be opened gives an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> entries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // The iteration order is unspecified, so the names are sorted before a test compares them.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(Win32AtomicFile, ReplacesWholeAndLeavesNothingBehindWhenItCannot)
{
    TemporaryFolder temp;
    const std::string path = temp / "Kick.tev";
    ASSERT_TRUE(AtomicFile::write(path, "old bytes", 9));
    ASSERT_TRUE(AtomicFile::write(path, "new", 3));
    // The shorter text must stand alone, without the tail of the nine bytes before it.
    EXPECT_EQ(fileText(path), "new");

    fs::create_directory(temp.folder / "Bank.teb");
    EXPECT_FALSE(AtomicFile::write(temp / "Bank.teb", "x", 1));
    EXPECT_TRUE(fs::is_directory(temp.folder / "Bank.teb"));
    EXPECT_FALSE(AtomicFile::write(temp / "missing\\x.tev", "x", 1));
    // A temporary file left by either failed write would show up here as a further name.
    EXPECT_EQ(entries(temp.folder), (std::vector<std::string>{"Bank.teb", "Kick.tev"}));
}

TEST(Win32CurrentDirectory, SetsReadsAndTellsAbsolutePaths)
{
    TemporaryFolder temp;
    const std::string before = CurrentDirectory::get();
    ASSERT_FALSE(before.empty());
    ASSERT_TRUE(CurrentDirectory::set(temp.path()));
    // equivalent() compares the folders themselves, so a short 8.3 name or other letter case does
    // not matter.
    EXPECT_TRUE(fs::equivalent(CurrentDirectory::get(), temp.folder));
    // Relative names now resolve in the new folder, as the preset files rely on.
    ASSERT_TRUE(AtomicFile::write("Relative.tev", "r", 1));
    // Read through the full path, which shows where the relative write went.
    EXPECT_EQ(fileText(temp / "Relative.tev"), "r");
    EXPECT_FALSE(CurrentDirectory::set(temp / "missing"));
    EXPECT_FALSE(CurrentDirectory::set(""));
    // Needed before temp goes: Windows will not delete the current directory of a process, and the
    // destructor would ignore that failure.
    ASSERT_TRUE(CurrentDirectory::set(before));

    EXPECT_EQ(CurrentDirectory::kSeparator, '\\');
    // Absolute takes a drive with a separator after it, or a server share. C:Kick.tev depends on
    // the current folder of drive C and \Presets on the current drive, so both are relative.
    const struct
    {
        const char* path;
        bool absolute;
    } cases[] = {
        {"C:\\Presets\\Kick.tev", true}, {"d:/Presets/Kick.tev", true}, {"\\\\server\\share\\a.tev", true},
        {"Kick.tev", false},             {"C:Kick.tev", false},         {"\\Presets\\Kick.tev", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CurrentDirectory::isAbsolute(c.path), c.absolute) << c.path;
}

TEST(Win32DocumentOpener, ShellResultsMapToOpenedNoApplicationAndFailed)
{
    TemporaryFolder temp;
    // A type no application is registered for: the shell answers SE_ERR_NOASSOC.
    const std::string unknown = temp / "manual.tevnoassoc";
    // The file has to exist: a missing one is answered with failed, as below, and would say
    // nothing about the association.
    ASSERT_TRUE(AtomicFile::write(unknown, "x", 1));
    EXPECT_EQ(DocumentOpener::open(nullptr, unknown), DocumentOpener::Result::noApplication);
    EXPECT_EQ(DocumentOpener::open(nullptr, temp / "missing.pdf"), DocumentOpener::Result::failed);
    EXPECT_EQ(DocumentOpener::open(nullptr, ""), DocumentOpener::Result::failed);
}

TEST(Win32MessageDialog, RecorderTakesTheMessageInsteadOfAModalBox)
{
    // With the recorder set no MessageBoxW opens (one would block the run under Wine).
    std::vector<std::pair<std::string, std::string>> seen;
    MessageDialog::setRecorder([&](void*, const std::string& text, const std::string& caption)
                               { seen.emplace_back(text, caption); });
    MessageDialog::show(nullptr, "Make sure Acrobat Reader is installed", "Could not open manual file");
    // The lambda refers to seen, a local, so it must not stay set after this test.
    MessageDialog::setRecorder(nullptr);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::string>>{
                        {"Make sure Acrobat Reader is installed", "Could not open manual file"}}));
}
