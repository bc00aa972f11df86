#include "platform/os/SettingsStore.h"

#include "platform/os/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tev
{

namespace
{

// Value names are words of ours; anything else could reach outside the folder.
bool validName(const char* name)
{
    if (!name || !*name) return false;
    for (const char* c = name; *c; ++c)
    {
        const bool word = (*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9');
        if (!word) return false;
    }
    return true;
}

std::string homeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return home;
    if (const passwd* entry = ::getpwuid(::getuid()))
        if (entry->pw_dir && *entry->pw_dir == '/') return entry->pw_dir;
    return std::string();
}

// Creates folder and its parents (0700 for the ones made here).
bool makeFolders(const std::string& folder)
{
    for (std::size_t at = 1; at <= folder.size(); ++at)
    {
        if (at != folder.size() && folder[at] != '/') continue;
        const std::string part = folder.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat info;
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

SettingsStore SettingsStore::forUser()
{
    std::string base;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config == '/')
        base = config;
    else
    {
        const std::string home = homeFolder();
        base = home.empty() ? std::string() : home + "/.config";
    }
    // Without any home the store stays unusable rather than writing into the current directory.
    return SettingsStore(base.empty() ? std::string() : base + "/Tevarion-soft/TEVOro");
}

SettingsStore::SettingsStore(std::string location) : folder(std::move(location)) {}

bool SettingsStore::storeBinary(const char* name, const void* data, std::size_t size)
{
    if (!validName(name) || folder.empty() || !makeFolders(folder)) return false;
    return AtomicFile::write(folder + "/" + name, data, size);
}

bool SettingsStore::storeText(const char* name, const std::string& text)
{
    return storeBinary(name, text.data(), text.size());
}

bool SettingsStore::loadBinary(const char* name, std::vector<char>& out, std::size_t maxBytes) const
{
    out.clear();
    if (!validName(name) || folder.empty()) return false;
    // Without blocking: a FIFO or a device in place of a value would otherwise hold the caller (a host
    // inside the entry point) for ever. Anything but a regular file is refused below.
    const int fd = ::open((folder + "/" + name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    struct stat info;
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
              static_cast<unsigned long long>(info.st_size) <= maxBytes;
    if (ok)
    {
        // Read to the end, never beyond maxBytes: the size told by fstat is only a hint.
        out.resize(static_cast<std::size_t>(info.st_size));
        std::size_t held = 0;
        for (;;)
        {
            if (held == out.size())
            {
                if (out.size() >= maxBytes)
                {
                    char extra;
                    const ssize_t more = ::read(fd, &extra, 1);
                    ok = more == 0;
                    break;
                }
                out.resize(std::min(maxBytes, out.size() + 4096));
            }
            const ssize_t got = ::read(fd, out.data() + held, out.size() - held);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0)
            {
                ok = false;
                break;
            }
            if (got == 0) break;
            held += static_cast<std::size_t>(got);
        }
        out.resize(held);
    }
    ::close(fd);
    if (!ok) out.clear();
    return ok;
}

bool SettingsStore::loadText(const char* name, std::string& out, std::size_t maxBytes) const
{
    out.clear();
    std::vector<char> bytes;
    if (!loadBinary(name, bytes, maxBytes)) return false;
    std::size_t length = 0;
    while (length < bytes.size() && bytes[length] != '\0')
        ++length;
    out.assign(bytes.data(), length);
    return true;
}

bool SettingsStore::remove(const char* name)
{
    if (!validName(name) || folder.empty()) return false;
    return ::unlink((folder + "/" + name).c_str()) == 0;
}

} // namespace tev
