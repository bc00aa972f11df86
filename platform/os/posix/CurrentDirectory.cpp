/*
 * Reads and changes the process-wide working directory, and tells absolute paths by their leading
 * slash.
 */
#include "platform/os/CurrentDirectory.h"

#include <cerrno>
#include <unistd.h>
#include <vector>

namespace tev
{

std::string CurrentDirectory::get()
{
    // Doubles on ERANGE from 256 bytes up to 1 MiB; other errors, or a longer path, give an empty
    // string.
    std::vector<char> buffer(256);
    while (buffer.size() <= (1u << 20))
    {
        if (::getcwd(buffer.data(), buffer.size())) return buffer.data();
        if (errno != ERANGE) break;
        buffer.resize(buffer.size() * 2);
    }
    return std::string();
}

bool CurrentDirectory::set(const std::string& folder)
{
    return !folder.empty() && ::chdir(folder.c_str()) == 0;
}

bool CurrentDirectory::isAbsolute(const std::string& path)
{
    return !path.empty() && path[0] == '/';
}

} // namespace tev
