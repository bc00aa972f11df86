#include "platform/os/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tev
{

namespace
{

bool writeAll(int fd, const char* bytes, std::size_t size)
{
    while (size > 0)
    {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0)
        {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// A name no other writer uses at the same time, of fixed length whatever the target's name (which
// may already use all NAME_MAX bytes): ".tev" and eight hex digits mixed from the process, a counter
// and the clock. O_EXCL settles the rare collision.
std::string temporaryName(const std::string& folder)
{
    static std::atomic<unsigned> counter{0};
    const auto ticks = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    unsigned long long mixed = (static_cast<unsigned long long>(::getpid()) << 32) ^ ticks ^
                               (static_cast<unsigned long long>(counter++) * 0x9E3779B97F4A7C15ULL);
    mixed ^= mixed >> 29;
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(mixed * 0xBF58476D1CE4E5B9ULL >> 32));
    return folder + ".tev" + digits + ".tmp";
}

bool fail(FileError* why, int number)
{
    if (why) *why = fileErrorFromErrno(number);
    return false;
}

} // namespace

bool AtomicFile::write(const std::string& path, const void* data, std::size_t size, FileError* why)
{
    if (why) *why = FileError::none;
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty()) return fail(why, EISDIR);
    // The target's own name is checked first: the temporary one may fit where it does not.
    struct stat existing;
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) return fail(why, errno);
    if (exists && S_ISDIR(existing.st_mode)) return fail(why, EISDIR);

    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt)
    {
        temporary = temporaryName(folder);
        // 0666 less the umask, as a plain create would give; an existing file's mode is kept below.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return fail(why, errno);
    }
    if (fd < 0) return fail(why, EEXIST);

    int error = 0;
    auto step = [&error](bool done)
    {
        if (!done && error == 0) error = errno ? errno : EIO;
        return done;
    };
    bool ok = !exists || !S_ISREG(existing.st_mode) || step(::fchmod(fd, existing.st_mode & 07777) == 0);
    ok = ok && step(writeAll(fd, static_cast<const char*>(data), size)) && step(::fsync(fd) == 0);
    ok = step(::close(fd) == 0) && ok;
    ok = ok && step(::rename(temporary.c_str(), path.c_str()) == 0);
    if (!ok)
    {
        ::unlink(temporary.c_str());
        return fail(why, error);
    }
    // Make the rename itself durable; a failure here no longer endangers either version.
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0)
    {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool AtomicFile::wouldReplace(const std::string& path)
{
    struct stat existing;
    return ::lstat(path.c_str(), &existing) == 0;
}

} // namespace tev
