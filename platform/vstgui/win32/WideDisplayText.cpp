/*
 * Decodes bytes as UTF-8 if they are valid, otherwise through the system's ANSI code page, and
 * falls back to TextBytes::forDisplay when that conversion fails.
 */
#include "platform/vstgui/win32/WideDisplayText.h"
#include "platform/os/win32/WideText.h"
#include "platform/vstgui/TextBytes.h"

#include <cstring>
#include <windows.h>

namespace VSTGUI
{

std::wstring WideDisplayText::fromBytes(const char* text)
{
    if (!text || !*text) return std::wstring();
    const int length = static_cast<int>(std::strlen(text));
    if (TextBytes::isUtf8(text, static_cast<std::size_t>(length))) return tev::WideText::fromUtf8(text);
    // This first call only measures; since length leaves out the terminator, needed does too, and
    // wide gets exactly that many characters.
    const int needed = MultiByteToWideChar(CP_ACP, 0, text, length, nullptr, 0);
    if (needed <= 0) return tev::WideText::fromUtf8(TextBytes::forDisplay(text));
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, length, &wide[0], needed);
    // Code pages pass their undefined bytes through as C1 control codes, which draw as nothing.
    for (wchar_t& c : wide)
        if (c >= 0x80 && c < 0xA0) c = 0xFFFD;
    return wide;
}

} // namespace VSTGUI
