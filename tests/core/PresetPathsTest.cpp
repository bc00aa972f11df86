// The path functions of the preset files: folder and name, and forced extensions.
#include "core/PresetPaths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

// What splitFilePath answered, together with what its two output buffers held afterwards.
struct Split
{
    bool ok;
    std::string name;
    std::string folder;
};

// Both buffers start with a known text. A refused path must leave that text standing, which tells
// "untouched" apart from "emptied".
Split split(const std::string& path)
{
    char name[PresetPaths::kBufferSize] = "old name";
    char folder[PresetPaths::kBufferSize] = "old folder";
    const bool ok = PresetPaths::splitFilePath(path.c_str(), name, folder);
    return {ok, name, folder};
}

} // namespace

TEST(PresetPaths, SplitKeepsTheSeparatorWithTheFolder)
{
    // The limit for each part is 256 characters. The long folder reaches it with its separators
    // counted: 1 + 254 + 1.
    const std::string longName(256, 'n');
    const std::string longFolder = "/" + std::string(254, 'f') + "/";
    // Characters, not bytes, count: three bytes each in CJK, four in emoji.
    auto repeat = [](const std::string& character, int n)
    {
        std::string text;
        for (int i = 0; i < n; ++i)
            text += character;
        return text;
    };
    // 256 characters of four bytes each come to 1024 bytes, so a limit counted in bytes, or
    // buffers sized for ASCII, would fail these cases.
    const std::string cjkName = repeat("\xE9\x9F\xB3", 256), emojiName = repeat("\xF0\x9F\x8E\xB8", 256);
    const std::string cjkFolder = "/" + repeat("\xE9\x9F\xB3", 254) + "/";
    const struct
    {
        std::string path;
        bool ok;
        std::string name;
        std::string folder;
    } cases[] = {
        {"/home/u/Presets/Kick.tev", true, "Kick.tev", "/home/u/Presets/"},
        {"/Kick.tev", true, "Kick.tev", "/"},
        {"/home/u/", true, "", "/home/u/"},
        {"Kick.tev", false, "old name", "old folder"}, // no separator: both buffers untouched
        {"/a/" + longName, true, longName, "/a/"},     // 256 characters fit
        {"/a/" + longName + "x", false, "old name", "old folder"},
        {longFolder + "Kick.tev", true, "Kick.tev", longFolder},
        {"/x" + longFolder + "Kick.tev", false, "old name", "old folder"},
        {"/a/" + cjkName, true, cjkName, "/a/"},
        {"/a/" + emojiName, true, emojiName, "/a/"},
        {"/a/" + cjkName + "x", false, "old name", "old folder"},
        {cjkFolder + "Kick.tev", true, "Kick.tev", cjkFolder},
        {"/x" + cjkFolder + "Kick.tev", false, "old name", "old folder"},
    };
    // In the refused cases only one part is too long, for example a 257-character name under
    // "/a/", yet neither buffer may change: the split is all or nothing.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        const Split s = split(c.path);
        EXPECT_EQ(s.ok, c.ok);
        EXPECT_EQ(s.name, c.name);
        EXPECT_EQ(s.folder, c.folder);
    }
}

// The path and the name buffer are the same memory here. Writing "My.teb" to its start destroys
// "/home/u", so the folder has to be taken from the path before the name goes in, or from a copy.
TEST(PresetPaths, SplitMayReadFromOneOfItsOwnBuffers)
{
    char name[PresetPaths::kBufferSize] = "/home/u/Banks/My.teb";
    char folder[PresetPaths::kBufferSize] = "";
    ASSERT_TRUE(PresetPaths::splitFilePath(name, name, folder));
    EXPECT_STREQ(name, "My.teb");
    EXPECT_STREQ(folder, "/home/u/Banks/");
}

// With an extension, repeated endings that match without regard to case shrink to one, the last as
// typed: "Kick.tev.TEV" gives "Kick.TEV". A different ending is kept and the wanted one added. A
// null or empty extension cuts at the first dot.
TEST(PresetPaths, ForceFileExtension)
{
    const struct
    {
        const char* path;
        const char* extension;
        const char* expected;
    } cases[] = {
        {"Kick", "tev", "Kick.tev"},
        {"Kick.tev", "tev", "Kick.tev"},
        {"Kick.tev.tev", "tev", "Kick.tev"},
        {"Kick.TEV", "tev", "Kick.TEV"}, // typed by the user: kept as typed
        {"Kick.TeV.tev", "tev", "Kick.tev"},
        {"Kick.tev.TEV", "tev", "Kick.TEV"},
        {"", "tev", ".tev"},
        {".tev", "tev", ".tev"},
        {"Bank.teb", "tev", "Bank.teb.tev"},
        {"My.bank.teb", nullptr, "My"},
        {"My.bank.teb", "", "My"},
        {"NoDot", nullptr, "NoDot"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        // The function edits the path in place and may lengthen it, so each case is copied into a
        // full-sized buffer.
        char path[PresetPaths::kBufferSize];
        std::strcpy(path, c.path);
        EXPECT_TRUE(PresetPaths::forceFileExtension(path, c.extension));
        EXPECT_STREQ(path, c.expected);
    }
}

TEST(PresetPaths, ForceFileExtensionNeverWritesPastTheBuffer)
{
    // kBufferSize - 4 characters and ".tev" make kBufferSize + 1 bytes with the terminator: one too
    // many for the buffer.
    char path[PresetPaths::kBufferSize + 4];
    // The array is four bytes longer than the size the function works with, and filled with a mark
    // so that a write past that size can be seen.
    std::memset(path, '#', sizeof path);
    const std::string full(PresetPaths::kBufferSize - 4, 'k');
    std::strcpy(path, full.c_str());
    EXPECT_FALSE(PresetPaths::forceFileExtension(path, "tev"));
    // A refusal leaves the path as it was, with no part of the extension added.
    EXPECT_EQ(std::string(path), full);
    // This is where the terminator of the lengthened path would have landed: kBufferSize - 4
    // characters and 4 more.
    EXPECT_EQ(path[PresetPaths::kBufferSize], '#');

    // One character fewer is the longest path that fits: kBufferSize - 5 + 4 characters and the
    // terminator fill the buffer exactly.
    std::strcpy(path, std::string(PresetPaths::kBufferSize - 5, 'k').c_str());
    EXPECT_TRUE(PresetPaths::forceFileExtension(path, "tev"));
    EXPECT_EQ(std::strlen(path), PresetPaths::kBufferSize - 1);
}
