// Text from outside (program names from banks, chunks and hosts, file names, build settings) is
// bytes: UTF-8 from this system, the Windows code page from banks made on Windows, or anything at
// all. These functions decide how such bytes are cut into fixed fields and how they are shown.
#pragma once

#include <cstddef>
#include <string>

namespace VSTGUI
{

class TextBytes
{
  public:
    // Whether the length bytes at text are well-formed UTF-8 (no overlong forms, no surrogates,
    // nothing above U+10FFFF).
    static bool isUtf8(const char* text, std::size_t length);

    // text as valid UTF-8 for the drawing layer: itself when it is UTF-8; otherwise every byte as the
    // Windows code page 1252 reads it, a byte that code page leaves undefined as U+FFFD.
    static std::string forDisplay(const char* text);

    // How many of the length bytes at text to keep within maxBytes: maxBytes, moved back to the start
    // of a UTF-8 character that the cut would split. Bytes that are no UTF-8 there are cut where
    // they fall, as before.
    static std::size_t cutLength(const char* text, std::size_t length, std::size_t maxBytes);

    // Copies text, zero-terminated or filling fieldSize bytes, into a field of fieldSize bytes: at
    // most fieldSize - 1 bytes, cut by cutLength, the rest of the field zero. Reads no more than
    // fieldSize bytes of text.
    static void copyToField(char* field, std::size_t fieldSize, const char* text);
};

} // namespace VSTGUI
