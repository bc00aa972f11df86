// Conversions between our UTF-8 text and the UTF-16 text of the Win32 API.
#pragma once

#include <string>

namespace tev
{

// UTF-8 <-> UTF-16 for Win32 calls. Invalid input sequences become U+FFFD; nothing throws but
// std::bad_alloc. Not for the audio thread (allocates).
class WideText
{
  public:
    // The UTF-16 form of utf8.
    static std::wstring fromUtf8(const std::string& utf8);

    // The UTF-8 form of the first length characters of wide (up to its first zero when length < 0).
    static std::string toUtf8(const wchar_t* wide, int length = -1);

    // The system's text for a Win32 error code (GetLastError), without the trailing line break.
    static std::string errorText(unsigned long code);
};

} // namespace tev
