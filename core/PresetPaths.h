// The two path functions of the preset files and their dialogs.
#pragma once

#include <cstddef>

// Splits file paths into folder and name and forces file extensions, within fixed 8-bit buffers of
// kBufferSize bytes (at most 256 characters and the terminator). Folders keep their trailing
// separator (a backslash on Windows, a slash elsewhere). Never writes past a buffer.
class PresetPaths
{
  public:
    static constexpr std::size_t kBufferSize = 257;

    // Puts the part of path after its last separator into nameBuffer and the part up to and
    // including it into folderBuffer (both kBufferSize bytes). Without a separator, or when a part
    // would not fit, both buffers stay as they were and the answer is false.
    static bool splitFilePath(const char* path, char* nameBuffer, char* folderBuffer);

    // Edits path (a buffer of capacity bytes) in place: with an extension of at most 14 characters,
    // removes every trailing "." + extension and appends one; without one (null or empty), cuts path
    // at its first '.'. False, path unchanged, when the result would not fit.
    static bool forceFileExtension(char* path, const char* extension, std::size_t capacity = kBufferSize);
};
