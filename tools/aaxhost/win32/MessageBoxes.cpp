#include "tools/aaxhost/win32/MessageBoxes.h"

#include <windows.h>
#include <cstdio>
#include <string>

namespace aaxhost
{

namespace
{

// The text control of a standard message box.
constexpr int messageTextId = 0xFFFF;

std::string utf8(const wchar_t* text)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return {};
    std::string result(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &result[0], n, nullptr, nullptr);
    result.resize(static_cast<size_t>(n - 1));
    return result;
}

// A message box of this thread is about to become active: its text goes to standard error, and the
// OK press is queued for its own message loop.
LRESULT CALLBACK watchActivation(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE)
    {
        const HWND window = reinterpret_cast<HWND>(wParam);
        wchar_t className[16] = {};
        if (GetClassNameW(window, className, 16) != 0 && std::wstring(className) == L"#32770")
        {
            wchar_t text[1024] = {};
            GetDlgItemTextW(window, messageTextId, text, 1024);
            std::fprintf(stderr, "aaxhost: message box: %s\n", utf8(text).c_str());
            std::fflush(stderr);
            PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

void answerMessageBoxes()
{
    // A hook on this thread, not a watching thread: a second thread in user32 while a library loads
    // could deadlock with the loader.
    SetWindowsHookExW(WH_CBT, watchActivation, nullptr, GetCurrentThreadId());
}

} // namespace aaxhost
