#include "platform/os/SettingsStore.h"

#include "platform/os/win32/WideText.h"

#include <cstring>
#include <limits>
#include <utility>
#include <windows.h>

namespace tev
{

namespace
{

// Value names are words of ours, the same rule as on Linux so that stores behave alike.
bool validName(const char* name)
{
    if (!name || !*name)
        return false;
    for (const char* c = name; *c; ++c)
    {
        const bool word = (*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9');
        if (!word)
            return false;
    }
    return true;
}

// An open registry key, closed on every path out.
class Key
{
  public:
    ~Key()
    {
        if (handle)
            RegCloseKey(handle);
    }
    bool create(const std::string& subkey)
    {
        return RegCreateKeyExW(HKEY_CURRENT_USER, WideText::fromUtf8(subkey).c_str(), 0, nullptr,
                               REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &handle, nullptr) == ERROR_SUCCESS;
    }
    bool open(const std::string& subkey, REGSAM access)
    {
        return RegOpenKeyExW(HKEY_CURRENT_USER, WideText::fromUtf8(subkey).c_str(), 0, access, &handle) ==
               ERROR_SUCCESS;
    }
    HKEY handle = nullptr;
};

bool storeValue(const std::string& subkey, const char* name, DWORD type, const void* data, std::size_t size)
{
    if (!validName(name) || subkey.empty() || size > std::numeric_limits<DWORD>::max())
        return false;
    Key key;
    if (!key.create(subkey))
        return false;
    return RegSetValueExW(key.handle, WideText::fromUtf8(name).c_str(), 0, type,
                          static_cast<const BYTE*>(data), static_cast<DWORD>(size)) == ERROR_SUCCESS;
}

// Reads a value's bytes whole, whatever its type; false when missing or longer than maxBytes.
bool loadValue(const std::string& subkey, const char* name, std::vector<char>& out, std::size_t maxBytes)
{
    out.clear();
    if (!validName(name) || subkey.empty())
        return false;
    Key key;
    if (!key.open(subkey, KEY_QUERY_VALUE))
        return false;
    const std::wstring wideName = WideText::fromUtf8(name);
    // Another instance may store between the size query and the read: ask again when it grew.
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        DWORD size = 0;
        if (RegQueryValueExW(key.handle, wideName.c_str(), nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS ||
            size > maxBytes)
            return false;
        out.resize(size);
        DWORD got = size;
        const LONG status = RegQueryValueExW(key.handle, wideName.c_str(), nullptr, nullptr,
                                             reinterpret_cast<BYTE*>(out.data()), &got);
        if (status == ERROR_SUCCESS)
        {
            out.resize(got);
            return true;
        }
        if (status != ERROR_MORE_DATA)
            break;
    }
    out.clear();
    return false;
}

} // namespace

SettingsStore SettingsStore::forUser()
{
    return SettingsStore("SOFTWARE\\Tevarion-soft\\TEVOro");
}

SettingsStore::SettingsStore(std::string location) : folder(std::move(location)) {}

bool SettingsStore::storeBinary(const char* name, const void* data, std::size_t size)
{
    return storeValue(folder, name, REG_BINARY, data, size);
}

bool SettingsStore::storeText(const char* name, const std::string& text)
{
    // REG_SZ: UTF-16 with its terminating null counted in the size.
    const std::wstring wide = WideText::fromUtf8(text);
    return storeValue(folder, name, REG_SZ, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
}

bool SettingsStore::loadBinary(const char* name, std::vector<char>& out, std::size_t maxBytes) const
{
    return loadValue(folder, name, out, maxBytes);
}

bool SettingsStore::loadText(const char* name, std::string& out, std::size_t maxBytes) const
{
    out.clear();
    // Each UTF-16 unit gives at least one UTF-8 byte: a longer value can never fit maxBytes.
    const std::size_t rawLimit =
        maxBytes < std::numeric_limits<std::size_t>::max() / 4 ? (maxBytes + 1) * sizeof(wchar_t) : maxBytes;
    std::vector<char> bytes;
    if (!loadValue(folder, name, bytes, rawLimit))
        return false;
    // Read as UTF-16 up to the first zero whatever the stored type; an odd last byte is dropped.
    std::wstring wide(bytes.size() / sizeof(wchar_t), L'\0');
    if (!wide.empty())
        std::memcpy(&wide[0], bytes.data(), wide.size() * sizeof(wchar_t));
    const std::size_t zero = wide.find(L'\0');
    if (zero != std::wstring::npos)
        wide.resize(zero);
    std::string text = WideText::toUtf8(wide.c_str(), static_cast<int>(wide.size()));
    if (text.size() > maxBytes)
        return false;
    out = std::move(text);
    return true;
}

bool SettingsStore::remove(const char* name)
{
    if (!validName(name) || folder.empty())
        return false;
    Key key;
    if (!key.open(folder, KEY_SET_VALUE))
        return false;
    return RegDeleteValueW(key.handle, WideText::fromUtf8(name).c_str()) == ERROR_SUCCESS;
}

} // namespace tev
