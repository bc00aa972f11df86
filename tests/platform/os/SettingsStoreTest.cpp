/*
 * Checks that SettingsStore keeps each value as a file of its own in one folder, and that
 * AtomicFile replaces a file as a whole. Values go in through the store and are read back both
 * through it and straight from the disk with fileBytes() and entries(), so a wrong byte or a
 * leftover temporary file shows. A refused load must also empty the caller's buffer, so several
 * buffers start with old content. TemporaryFolder and ScopedEnvironment clean up at the end of
 * their scopes.
 */
#include "platform/os/AtomicFile.h"
#include "platform/os/SettingsStore.h"
#include "tests/platform/os/BlockingGuard.h"
#include "tests/platform/os/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>

using tev::AtomicFile;
using tev::SettingsStore;

namespace
{

std::vector<char> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // {} is the end-of-stream iterator; a file that cannot be opened gives an empty vector.
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> entries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(SettingsStore, StoresLoadsAndRemovesValuesAsPlainFiles)
{
    TemporaryFolder temp;
    SettingsStore store(temp / "deep/Tevarion-soft/TEVOro");
    const std::vector<char> image = {'o', 'r', 'O', 'T', '\0', '\x38', '\xff'};
    ASSERT_TRUE(store.storeBinary("DefaultBank", image.data(), image.size()));
    ASSERT_TRUE(store.storeText("CurrDir", "/home/u/Bänke/"));

    // One file per value: the bytes as given, text as UTF-8 without terminator.
    EXPECT_EQ(fileBytes(temp / "deep/Tevarion-soft/TEVOro/DefaultBank"), image);
    const std::string utf8 = "/home/u/B\xc3\xa4nke/";
    EXPECT_EQ(fileBytes(temp / "deep/Tevarion-soft/TEVOro/CurrDir"),
              std::vector<char>(utf8.begin(), utf8.end()));

    std::vector<char> loaded;
    EXPECT_TRUE(store.loadBinary("DefaultBank", loaded, 100));
    EXPECT_EQ(loaded, image);
    std::string text;
    EXPECT_TRUE(store.loadText("CurrDir", text, 100));
    EXPECT_EQ(text, utf8);

    EXPECT_TRUE(store.remove("DefaultBank"));
    EXPECT_FALSE(store.remove("DefaultBank"));
    EXPECT_FALSE(store.loadBinary("DefaultBank", loaded, 100));
    EXPECT_TRUE(loaded.empty());
    EXPECT_EQ(entries(temp / "deep/Tevarion-soft/TEVOro"), std::vector<std::string>{"CurrDir"});
}

TEST(SettingsStore, RefusesValuesLongerThanAskedAndCutsTextAtZero)
{
    TemporaryFolder temp;
    SettingsStore store(temp.path());
    ASSERT_TRUE(store.storeBinary("MemoA", "0123456789", 10));
    std::vector<char> bytes{'x'};
    // The limit is inclusive: ten stored bytes are refused at 9 and accepted at 10.
    EXPECT_FALSE(store.loadBinary("MemoA", bytes, 9));
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(store.loadBinary("MemoA", bytes, 10));
    EXPECT_EQ(bytes.size(), 10u);

    ASSERT_TRUE(store.storeBinary("CurrBank", "My.teb\0junk", 11));
    std::string text = "old";
    EXPECT_TRUE(store.loadText("CurrBank", text, 256));
    EXPECT_EQ(text, "My.teb");
    // The limit counts the stored bytes, not the text that remains: 6 + 1 + 4 = 11 exceeds 10,
    // though My.teb is only 6 long.
    EXPECT_FALSE(store.loadText("CurrBank", text, 10));
    EXPECT_EQ(text, "");
}

// Only regular files are values: a FIFO, a device or a folder in a value's place reads as missing at
// once (a FIFO without a writer would otherwise block the reader for ever), and storing replaces it.
TEST(SettingsStore, AnythingButARegularFileIsRefusedWithoutBlocking)
{
    TemporaryFolder temp;
    SettingsStore store(temp.path());
    ASSERT_EQ(::mkfifo((temp / "Fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink(temp / "Fifo", temp / "LinkToFifo");
    std::filesystem::create_symlink("/dev/zero", temp / "Device");
    std::filesystem::create_directory(temp / "Folder");
    for (const char* name : {"Fifo", "LinkToFifo", "Device", "Folder"})
    {
        SCOPED_TRACE(name);
        // All start with the wrong answer, so a load that returned without setting them would fail
        // the checks below.
        bool binary = true, text = true;
        std::vector<char> bytes{'x'};
        std::string value = "old";
        // LinkToFifo leads to the same FIFO, so naming Fifo is enough to release a stuck reader of
        // either.
        EXPECT_TRUE(returnsWithin(std::chrono::seconds(30), {temp / "Fifo"},
                                  [&]
                                  {
                                      binary = store.loadBinary(name, bytes, 1024);
                                      text = store.loadText(name, value, 1024);
                                  }));
        EXPECT_FALSE(binary);
        EXPECT_FALSE(text);
        EXPECT_TRUE(bytes.empty());
        EXPECT_EQ(value, "");
    }
    // Storing must put a regular file in the FIFO's place; the load then finds the text instead of
    // waiting for a writer.
    ASSERT_TRUE(store.storeText("Fifo", "plain"));
    std::string value;
    EXPECT_TRUE(store.loadText("Fifo", value, 1024));
    EXPECT_EQ(value, "plain");
}

TEST(SettingsStore, RefusesNamesThatCouldLeaveItsFolder)
{
    TemporaryFolder temp;
    // The store sits one level down, so ../escape would land at temp/escape, where the check after
    // the loop looks.
    SettingsStore store(temp / "store");
    for (const char* name : {"", "../escape", "a/b", ".hidden", "x y"})
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(store.storeBinary(name, "v", 1));
        std::vector<char> bytes;
        EXPECT_FALSE(store.loadBinary(name, bytes, 10));
        EXPECT_FALSE(store.remove(name));
    }
    EXPECT_FALSE(std::filesystem::exists(temp / "escape"));
    EXPECT_FALSE(store.storeBinary(nullptr, "v", 1));
}

TEST(SettingsStore, UserStoreFollowsXdgConfigHomeThenHome)
{
    {
        // An absolute XDG_CONFIG_HOME wins. The inner block ends its scope before the fallback
        // cases start.
        ScopedEnvironment config("XDG_CONFIG_HOME", "/tmp/cfg");
        EXPECT_EQ(SettingsStore::forUser().location(), "/tmp/cfg/Tevarion-soft/TEVOro");
    }
    ScopedEnvironment home("HOME", "/home/someone");
    // Unset, empty and relative values fall back to .config under HOME. The cast gives the list
    // one element type, since a bare nullptr would not match the string literals.
    for (const char* config : {static_cast<const char*>(nullptr), "", "relative/cfg"})
    {
        ScopedEnvironment unset("XDG_CONFIG_HOME", config);
        EXPECT_EQ(SettingsStore::forUser().location(), "/home/someone/.config/Tevarion-soft/TEVOro");
    }
}

TEST(SettingsStore, TwoWritersAtOnceLeaveOneWholeValue)
{
    TemporaryFolder temp;
    // Different letters and lengths make a mixture or a cut-off value differ from both.
    const std::vector<char> first(48617, 'A');
    const std::vector<char> second(2065, 'B');
    std::atomic<bool> stop{false};
    std::atomic<int> failures{0};
    std::atomic<int> torn{0};

    auto writer = [&](const std::vector<char>& value)
    {
        SettingsStore store(temp.path());
        for (int i = 0; i < 200; ++i)
            if (!store.storeBinary("DefaultBank", value.data(), value.size())) ++failures;
    };
    std::thread reader(
        [&]
        {
            SettingsStore store(temp.path());
            std::vector<char> seen;
            // Loads before the first store return false and do not count. The limit of 1 << 20,
            // 1048576 bytes, exceeds both values, so size is no cause for a refusal.
            while (!stop)
                if (store.loadBinary("DefaultBank", seen, 1 << 20) && seen != first && seen != second) ++torn;
        });
    std::thread a(writer, std::cref(first));
    std::thread b(writer, std::cref(second));
    a.join();
    b.join();
    // Set after both writers are joined, so the reader keeps loading as long as either writes.
    stop = true;
    reader.join();

    EXPECT_EQ(failures, 0);
    EXPECT_EQ(torn, 0);
    const auto last = fileBytes(temp / "DefaultBank");
    EXPECT_TRUE(last == first || last == second);
    EXPECT_EQ(entries(temp.path()), std::vector<std::string>{"DefaultBank"}); // no temporary left over
}

TEST(AtomicFile, ReplacesWholeKeepsModeAndLeavesTheOldFileWhenItCannot)
{
    TemporaryFolder temp;
    const std::string path = temp / "Kick.tev";
    ASSERT_TRUE(AtomicFile::write(path, "old bytes", 9));
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(AtomicFile::write(path, "new", 3));
    // Three bytes over nine: an overwrite in place without truncation would leave the tail of the
    // old text.
    EXPECT_EQ(fileBytes(path), (std::vector<char>{'n', 'e', 'w'}));
    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // st_mode holds the file type too; the mask keeps the permission bits.
    EXPECT_EQ(info.st_mode & 0777, 0640u);

    // A folder in the target's place cannot be replaced: the write fails and nothing is left behind.
    std::filesystem::create_directory(temp / "Bank.teb");
    EXPECT_FALSE(AtomicFile::write(temp / "Bank.teb", "x", 1));
    EXPECT_TRUE(std::filesystem::is_directory(temp / "Bank.teb"));
    EXPECT_FALSE(AtomicFile::write(temp / "missing-folder/x.tev", "x", 1));
    // Both failed writes must have left no entry of their own, so only the two names made above
    // remain.
    EXPECT_EQ(entries(temp.path()), (std::vector<std::string>{"Bank.teb", "Kick.tev"}));
}
