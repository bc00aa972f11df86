// Whole-file replacement that never leaves a half-written file behind.
#pragma once

#include "platform/os/FileError.h"

#include <cstddef>
#include <string>

namespace tev
{

// Writes files by replacing them whole: the bytes go to a temporary file in the same folder, which
// is flushed to disk and then renamed over the target. A failed or interrupted write leaves the old
// file (or no file) in place; readers at any moment see the old or the new bytes, never a mix.
class AtomicFile
{
  public:
    // Replaces (or creates) the file at path with size bytes of data; false when it could not, with
    // the reason in why when given. The temporary name is short and fixed in length, so any name the
    // folder takes can be written.
    static bool write(const std::string& path, const void* data, std::size_t size, FileError* why = nullptr);

    // Whether something (a file, a folder) already exists at path, which write would replace or fail on.
    static bool wouldReplace(const std::string& path);
};

} // namespace tev
