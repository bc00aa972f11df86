// The two path functions of the preset files and their dialogs.
#pragma once

#include <cstddef>

// Splits file paths into folder and name and forces file extensions, within fixed 8-bit buffers of
// kBufferSize bytes: at most kMaxCharacters characters of UTF-8 (counted as characters, not bytes) and
// the terminator. Folders keep their trailing separator (a backslash on Windows, a slash elsewhere).
// Never writes past a buffer.
class PresetPaths
{
  public:
    static constexpr std::size_t kMaxCharacters = 256;
    static constexpr std::size_t kBufferSize = 4 * kMaxCharacters + 1;

    // Puts the part of path after its last separator into nameBuffer and the part up to and
    // including it into folderBuffer (both kBufferSize bytes). Without a separator, or when a part
    // holds more than kMaxCharacters characters, both buffers stay as they were and the answer is false.
    static bool splitFilePath(const char* path, char* nameBuffer, char* folderBuffer);

    // Edits path (a buffer of capacity bytes) in place: with an extension of at most 14 characters,
    // removes every trailing "." + extension, in any case, and appends one, in the case of the last
    // one removed (so a typed "Kick.TEV" stays as it is); without one (null or empty), cuts path at
    // its first '.'. False, path unchanged, when the result would not fit.
    static bool forceFileExtension(char* path, const char* extension, std::size_t capacity = kBufferSize);

    // Characters of UTF-8 text: every byte that does not continue a sequence.
    static std::size_t characterCount(const char* text, std::size_t bytes);
};
