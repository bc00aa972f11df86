// Reading a file that the user or a stored path names, without ever blocking in the open.
#pragma once

#include "platform/os/FileError.h"

#include <cstddef>
#include <string>

namespace tev
{

// A regular file opened for reading. The open never blocks: a FIFO, a device or a folder in place of
// the file is refused, so a dialog's choice or a stored path cannot hold the caller's thread.
class InputFile
{
  public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Opens path (UTF-8) for reading; false, with nothing open, when it is missing, unreadable or not
    // a regular file, with the reason in why when given.
    bool open(const std::string& path, FileError* why = nullptr);
    // Reads up to size bytes into buffer; answers the count read, less than size only at the end of
    // the file or on an error.
    std::size_t read(void* buffer, std::size_t size);
    void close();
    bool isOpen() const;

  private:
#ifdef _WIN32
    void* handle = nullptr; // HANDLE
#else
    int fd = -1;
#endif
};

} // namespace tev
