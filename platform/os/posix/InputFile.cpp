/*
 * Reads regular files through a descriptor that is negative while closed. open closes any earlier
 * file first, and the destructor closes the last one.
 */
#include "platform/os/InputFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tev
{

InputFile::~InputFile()
{
    close();
}

bool InputFile::open(const std::string& path, FileError* why)
{
    close();
    if (why) *why = FileError::none;
    // O_NONBLOCK: opening a FIFO without a writer would otherwise wait for one for ever.
    const int opened = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (opened < 0)
    {
        if (why) *why = errno == ENOENT ? FileError::fileMissing : fileErrorFromErrno(errno);
        return false;
    }
    struct stat info;
    // Checked on the open descriptor rather than the path, so the file tested is the one that will
    // be read. fd is set only afterwards, so a refused file leaves the object closed.
    if (::fstat(opened, &info) != 0 || !S_ISREG(info.st_mode))
    {
        ::close(opened);
        if (why) *why = FileError::notAFile;
        return false;
    }
    fd = opened;
    return true;
}

std::size_t InputFile::read(void* buffer, std::size_t size)
{
    if (fd < 0) return 0;
    std::size_t held = 0;
    // One read may deliver less than asked, so it repeats; a short count means end of file or an
    // error.
    while (held < size)
    {
        const ssize_t got = ::read(fd, static_cast<char*>(buffer) + held, size - held);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        held += static_cast<std::size_t>(got);
    }
    return held;
}

void InputFile::close()
{
    if (fd >= 0) ::close(fd);
    fd = -1;
}

bool InputFile::isOpen() const
{
    return fd >= 0;
}

} // namespace tev
