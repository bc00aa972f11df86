// Text from outside as Windows draws and edits it: UTF-16.
#pragma once

#include <string>

namespace VSTGUI
{

class WideDisplayText
{
  public:
    // The UTF-16 form of text: decoded as UTF-8 when it is UTF-8 (names from this system on any
    // platform), otherwise in the ANSI code page, as Windows programs wrote names; a byte that the
    // code page leaves undefined becomes U+FFFD.
    static std::wstring fromBytes(const char* text);
};

} // namespace VSTGUI
