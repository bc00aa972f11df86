/*
 * Reads and sets the process's current directory as UTF-8 and tells whether a path is independent
 * of it. The directory belongs to the whole process, so set affects every thread.
 */
#include "platform/os/CurrentDirectory.h"

#include "platform/os/win32/WideText.h"

#include <windows.h>

namespace tev
{

namespace
{
bool isSeparator(char c)
{
    return c == '\\' || c == '/';
}
} // namespace

std::string CurrentDirectory::get()
{
    // The size query counts the terminating null, the second call does not: "C:\a" gives 5, then
    // 4. A result of needed or more means the directory changed to a longer one in between.
    const DWORD needed = GetCurrentDirectoryW(0, nullptr);
    if (needed == 0)
        return std::string();
    std::wstring buffer(needed, L'\0');
    const DWORD length = GetCurrentDirectoryW(needed, &buffer[0]);
    if (length == 0 || length >= needed)
        return std::string();
    return WideText::toUtf8(buffer.c_str(), static_cast<int>(length));
}

bool CurrentDirectory::set(const std::string& folder)
{
    return !folder.empty() && SetCurrentDirectoryW(WideText::fromUtf8(folder).c_str()) != 0;
}

bool CurrentDirectory::isAbsolute(const std::string& path)
{
    // "C:\..." names one file whatever the current directory; "\..." and "C:..." depend on it.
    const bool drive = path.size() >= 3 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
                       path[1] == ':' && isSeparator(path[2]);
    const bool unc = path.size() >= 3 && isSeparator(path[0]) && isSeparator(path[1]) && !isSeparator(path[2]);
    return drive || unc;
}

} // namespace tev
