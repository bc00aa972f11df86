// The preset system on Windows: stored defaults through the real registry (the throwaway Wine
// prefix's) and bank files by Windows paths.
#include "tests/core/CoreTestSupport.h"

#include "platform/os/CurrentDirectory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>
#include <windows.h>

using namespace Steinberg;

namespace
{

const wchar_t* const kKey = L"SOFTWARE\\Tevarion-soft\\TEVOro";

// These tests empty the user's key: they run only under Wine, whose prefix scripts/test throws away.
bool underWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

class RegistryPresetSystem : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        if (!underWine())
            GTEST_SKIP() << "empties HKCU\\SOFTWARE\\Tevarion-soft\\TEVOro: Wine only";
        RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
    }
    void TearDown() override
    {
        for (RecordingController* c : controllers)
            c->release();
        if (underWine())
            RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
        tev::CurrentDirectory::set(startDirectory);
    }

    // A new instance, started as a host starts one (the start-up load reads the registry).
    RecordingController* start()
    {
        auto* c = new RecordingController;
        controllers.push_back(c);
        EXPECT_EQ(c->initialize(nullptr), kResultOk);
        return c;
    }

    // The stored value's type and size; REG_NONE when it is missing.
    std::pair<DWORD, DWORD> stored(const wchar_t* name)
    {
        DWORD type = REG_NONE, size = 0;
        if (RegGetValueW(HKEY_CURRENT_USER, kKey, name, RRF_RT_ANY, &type, nullptr, &size) != ERROR_SUCCESS)
            return {REG_NONE, 0};
        return {type, size};
    }

    std::vector<RecordingController*> controllers;
    const std::string startDirectory = tev::CurrentDirectory::get();
};

} // namespace

TEST_F(RegistryPresetSystem, DefaultPresetStoredByOneInstanceStartsTheNext)
{
    RecordingController* first = start();
    EXPECT_STREQ(first->getCurrentDirectory(), ""); // nothing stored: no paths
    first->selectProgram(3);
    first->setProgramName("Stored Vox");
    first->setParamNormalized(7, 0.625);
    first->storeDefaultPreset();
    EXPECT_EQ(stored(L"DefaultPreset"), std::make_pair(DWORD(REG_BINARY), DWORD(2065)));

    RecordingController* second = start();
    const ProgramRecord expected = first->program(3);
    const ProgramRecord loaded = second->program(0);
    EXPECT_STREQ(loaded.name, "Stored Vox");
    EXPECT_EQ(std::memcmp(&loaded, &expected, sizeof loaded), 0);
}

TEST_F(RegistryPresetSystem, DefaultBankDeletesOnceAndDeletingNothingIsSilent)
{
    RecordingController* first = start();
    first->deleteDefaultBank(); // nothing stored yet: no key, no value
    first->deleteDefaultPreset();
    first->selectProgram(5);
    first->setProgramName("Bank Five");
    first->storeDefaultBank();
    EXPECT_EQ(stored(L"DefaultBank").first, DWORD(REG_BINARY));
    EXPECT_STREQ(start()->program(5).name, "Bank Five");

    first->deleteDefaultBank();
    first->deleteDefaultBank();
    EXPECT_EQ(stored(L"DefaultBank").first, DWORD(REG_NONE));
    EXPECT_STRNE(start()->program(5).name, "Bank Five");
}

TEST_F(RegistryPresetSystem, BankFileByWindowsPathSetsFolderNameAndCurrentDirectory)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tev-banks-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::create_directories(folder);
    const std::string dir = folder.string() + "\\";
    ASSERT_TRUE(tev::CurrentDirectory::isAbsolute(dir)) << dir;

    RecordingController* first = start();
    first->selectProgram(2);
    first->setProgramName("On Disk");
    first->saveBank((dir + "My.teb").c_str());
    tev::CurrentDirectory::set(startDirectory);

    RecordingController* second = start();
    second->loadBank((dir + "My.teb").c_str(), false);
    EXPECT_STREQ(second->program(2).name, "On Disk");
    EXPECT_EQ(second->getCurrentProgram(), 0);
    EXPECT_STREQ(second->getBankFileName(), "My.teb");
    EXPECT_STREQ(second->getCurrentDirectory(), dir.c_str());
    EXPECT_TRUE(std::filesystem::equivalent(tev::CurrentDirectory::get(), folder));

    // The last paths reach the next instance through the registry (CurrDir, CurrBank as REG_SZ).
    second->terminate();
    EXPECT_EQ(stored(L"CurrDir").first, DWORD(REG_SZ));
    RecordingController* third = start();
    EXPECT_STREQ(third->getCurrentDirectory(), dir.c_str());
    EXPECT_STREQ(third->getBankFileName(), "My.teb");

    tev::CurrentDirectory::set(startDirectory);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

TEST_F(RegistryPresetSystem, LongNamesInAnyScriptSaveLoadAndReachTheNextInstanceAtOnce)
{
    // 45 CJK characters per folder: 121 UTF-16 units in all, but more than 256 bytes of UTF-8.
    std::string cjk;
    for (int i = 0; i < 45; ++i)
        cjk += "\xE9\x9F\xB3";
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("tev-long-" + std::to_string(GetCurrentProcessId()));
    const std::filesystem::path folder = base / std::filesystem::u8path(cjk) / std::filesystem::u8path(cjk);
    std::filesystem::create_directories(folder);
    const std::string dir = folder.u8string() + "\\";

    RecordingController* first = start();
    first->selectProgram(3);
    first->setProgramName("Far away");
    const struct
    {
        std::string name;
        bool bank;
    } cases[] = {
        {"x.teb", true},
        {std::string(236, 'n') + ".teb", true}, // 240 units: the temporary name must not add to it
        {"\xF0\x9F\x8E\xB8 Vox.tev", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = dir + c.name;
        const PresetFileResult saved = c.bank ? first->saveBank(path.c_str()) : first->savePreset(path.c_str());
        EXPECT_TRUE(saved.ok()) << saved.reason(c.bank, true);
        // Stored at once, without the controller's terminate, which a host's close never reaches.
        EXPECT_EQ(stored(c.bank ? L"CurrBank" : L"CurrPreset").first, DWORD(REG_SZ));
        RecordingController* next = start();
        EXPECT_STREQ(next->getCurrentDirectory(), dir.c_str());
        EXPECT_STREQ(c.bank ? next->getBankFileName() : next->getPresetFileName(), c.name.c_str());
        const PresetFileResult loaded =
            c.bank ? next->loadBank(path.c_str(), false) : next->loadPreset(path.c_str(), false);
        EXPECT_TRUE(loaded.ok()) << loaded.reason(c.bank, false);
        EXPECT_STREQ(next->program(c.bank ? 3 : 0).name, "Far away");
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 3);

    // A folder that is gone is said so, and nothing is written.
    const PresetFileResult gone = first->saveBank((dir + "gone\\x.teb").c_str());
    EXPECT_EQ(gone.status, PresetFileResult::Status::cannotAccess);
    EXPECT_EQ(gone.error, tev::FileError::folderMissing);

    tev::CurrentDirectory::set(startDirectory);
    std::error_code ignored;
    std::filesystem::remove_all(base, ignored);
}
