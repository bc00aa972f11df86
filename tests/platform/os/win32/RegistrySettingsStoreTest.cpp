// The settings store against the real registry (under Wine, the throwaway prefix's).
#include "platform/os/SettingsStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <windows.h>

using tev::SettingsStore;

namespace
{

// A subkey of HKEY_CURRENT_USER of this test alone, removed with its values at the end.
class TestKey
{
  public:
    // The process id keeps runs at the same time apart. Tests in one process use the same name one
    // after another, each starting without the key because the destructor before it deleted it.
    TestKey() : subkey("SOFTWARE\\Tevarion-soft\\TEVOroTest" + std::to_string(GetCurrentProcessId())) {}
    ~TestKey() { RegDeleteTreeW(HKEY_CURRENT_USER, wide().c_str()); }
    TestKey(const TestKey&) = delete;
    TestKey& operator=(const TestKey&) = delete;

    // Widens char by char, which holds for ASCII only, as this key name is.
    std::wstring wide() const { return std::wstring(subkey.begin(), subkey.end()); }

    // The value as the registry holds it: its type and raw bytes; type REG_NONE when missing.
    std::pair<DWORD, std::vector<char>> raw(const wchar_t* name) const
    {
        DWORD type = REG_NONE;
        DWORD size = 0;
        std::vector<char> bytes;
        // The first call has no buffer and only asks for type and size. RRF_NOEXPAND leaves
        // variable names in a REG_EXPAND_SZ value as stored.
        if (RegGetValueW(HKEY_CURRENT_USER, wide().c_str(), name, RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr,
                         &size) != ERROR_SUCCESS)
            return {REG_NONE, bytes};
        bytes.resize(size);
        RegGetValueW(HKEY_CURRENT_USER, wide().c_str(), name, RRF_RT_ANY | RRF_NOEXPAND, &type, bytes.data(),
                     &size);
        // The second call sets size to the bytes it delivered, which may be fewer than the first
        // one announced.
        bytes.resize(size);
        return {type, bytes};
    }

    void setRaw(const wchar_t* name, DWORD type, const void* data, DWORD size) const
    {
        HKEY key = nullptr;
        // ASSERT_EQ needs a function that returns void; a failure ends setRaw(), not the test that
        // called it.
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, wide().c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size);
        RegCloseKey(key);
    }

    std::string subkey;
};

} // namespace

TEST(RegistrySettingsStore, UserStoreIsTheProductKey)
{
    // Only the location is compared here; the tests that store values work in TestKey's own
    // subkey.
    EXPECT_EQ(SettingsStore::forUser().location(), "SOFTWARE\\Tevarion-soft\\TEVOro");
}

TEST(RegistrySettingsStore, ValuesHaveTheRegistryTypesAndANewStoreReadsThem)
{
    TestKey key;
    const std::vector<char> image = {'o', 'r', 'O', 'T', '\0', '\x38', '\xff'};
    {
        // The writer is gone before the checks, so they see what the registry holds and not what
        // an object remembers.
        SettingsStore writer(key.subkey);
        ASSERT_TRUE(writer.storeBinary("DefaultBank", image.data(), image.size()));
        ASSERT_TRUE(writer.storeText("CurrDir", "C:\\B\xc3\xa4nke\\"));
    }

    // Binary values as REG_BINARY bytes; text as REG_SZ in UTF-16 with its terminating null.
    EXPECT_EQ(key.raw(L"DefaultBank"), std::make_pair(DWORD(REG_BINARY), image));
    const std::wstring dir = L"C:\\B\u00e4nke\\";
    const auto text = key.raw(L"CurrDir");
    EXPECT_EQ(text.first, DWORD(REG_SZ));
    // The ä is two bytes in UTF-8 but one unit in UTF-16: 9 units and the null, at 2 bytes each,
    // make 20 bytes.
    ASSERT_EQ(text.second.size(), (dir.size() + 1) * sizeof(wchar_t));
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(text.second.data())), dir);

    const SettingsStore reader(key.subkey);
    std::vector<char> bytes;
    EXPECT_TRUE(reader.loadBinary("DefaultBank", bytes, 100));
    EXPECT_EQ(bytes, image);
    std::string loaded;
    EXPECT_TRUE(reader.loadText("CurrDir", loaded, 256));
    EXPECT_EQ(loaded, "C:\\B\xc3\xa4nke\\");
}

TEST(RegistrySettingsStore, RemoveDeletesOnceAndIsSilentWithoutValueOrKey)
{
    TestKey key;
    SettingsStore store(key.subkey);
    // Has to come before the first store, since TestKey only forms the name and creates nothing.
    EXPECT_FALSE(store.remove("DefaultBank")); // no key yet
    ASSERT_TRUE(store.storeBinary("DefaultBank", "x", 1));
    ASSERT_TRUE(store.storeBinary("DefaultPreset", "y", 1));
    EXPECT_TRUE(store.remove("DefaultBank"));
    EXPECT_FALSE(store.remove("DefaultBank"));
    EXPECT_EQ(key.raw(L"DefaultBank").first, DWORD(REG_NONE));
    std::vector<char> bytes{'z'};
    EXPECT_FALSE(store.loadBinary("DefaultBank", bytes, 10));
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(key.raw(L"DefaultPreset").second, std::vector<char>{'y'});
}

TEST(RegistrySettingsStore, LimitsAndForeignValues)
{
    TestKey key;
    SettingsStore store(key.subkey);
    ASSERT_TRUE(store.storeBinary("MemoA", "0123456789", 10));
    std::vector<char> bytes{'x'};
    EXPECT_FALSE(store.loadBinary("MemoA", bytes, 9));
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(store.loadBinary("MemoA", bytes, 10));
    EXPECT_EQ(bytes.size(), 10u);

    // Text is read as UTF-16 up to its first null whatever type an installer gave it.
    const wchar_t manual[] = L"C:\\Docs\\TEV Oro.pdf\0junk";
    // sizeof covers all 25 units, 50 bytes, with junk and the final null, so the embedded null
    // lies well inside the value.
    key.setRaw(L"ManualPath", REG_EXPAND_SZ, manual, sizeof(manual));
    std::string text = "old";
    EXPECT_TRUE(store.loadText("ManualPath", text, 1024));
    EXPECT_EQ(text, "C:\\Docs\\TEV Oro.pdf");
    // The 19 characters before the null already exceed 10, so the load fails and clears text.
    EXPECT_FALSE(store.loadText("ManualPath", text, 10));
    EXPECT_EQ(text, "");
    // A text without any terminator, of an odd length, still ends at the value's end.
    key.setRaw(L"CurrBank", REG_BINARY, L"My.teb", 13);
    EXPECT_TRUE(store.loadText("CurrBank", text, 256));
    EXPECT_EQ(text, "My.teb");
}

// Each refused name in the list has to fail in store, load and remove alike; a null name is tried
// on store alone.
TEST(RegistrySettingsStore, RefusesNamesOutsideOurWords)
{
    TestKey key;
    SettingsStore store(key.subkey);
    for (const char* name : {"", "..\\escape", "a\\b", "x y"})
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(store.storeBinary(name, "v", 1));
        std::vector<char> bytes;
        EXPECT_FALSE(store.loadBinary(name, bytes, 10));
        EXPECT_FALSE(store.remove(name));
    }
    EXPECT_FALSE(store.storeBinary(nullptr, "v", 1));
}
