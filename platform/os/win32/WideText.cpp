/*
 * Converts text between UTF-8 and UTF-16 and turns system error codes into readable text. Both
 * conversions call the Windows function twice, first to learn the size and then to fill a string
 * of exactly that size; an empty result stands for empty input or failure.
 */
#include "platform/os/win32/WideText.h"

#include <cwchar>
#include <windows.h>

namespace tev
{

std::wstring WideText::fromUtf8(const std::string& utf8)
{
    if (utf8.empty())
        return std::wstring();
    const int size = static_cast<int>(utf8.size());
    // With an explicit size no terminator is counted, and zeros inside the text are converted like
    // other characters.
    const int needed = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    if (needed <= 0)
        return std::wstring();
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, &wide[0], needed);
    return wide;
}

std::string WideText::toUtf8(const wchar_t* wide, int length)
{
    if (wide == nullptr)
        return std::string();
    if (length < 0)
        length = static_cast<int>(std::wcslen(wide));
    // Windows treats a length of zero as an error, so empty text returns early.
    if (length == 0)
        return std::string();
    const int needed = WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0)
        return std::string();
    std::string utf8(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, length, &utf8[0], needed, nullptr, nullptr);
    return utf8;
}

std::string WideText::errorText(unsigned long code)
{
    // FormatMessageW allocates this buffer itself and the caller frees it with LocalFree, after
    // the text has been copied into result.
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string result = length > 0 ? toUtf8(text, static_cast<int>(length)) : std::string();
    if (text != nullptr)
        LocalFree(text);
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r' || result.back() == ' '))
        result.pop_back();
    // A code the system has no text for still gives something to show: 12345 would become "error
    // 12345".
    return result.empty() ? "error " + std::to_string(code) : result;
}

} // namespace tev
