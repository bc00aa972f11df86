#include "platform/os/ModulePath.h"

#include "platform/os/win32/WideText.h"

#include <windows.h>

namespace tev
{

bool modulePathOf(const void* address, std::string& path, int& errorCode)
{
    path.clear();
    errorCode = 0;
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(address), &module))
    {
        errorCode = static_cast<int>(GetLastError());
        return false;
    }
    // The wide name keeps any folder name whole (the ANSI one loses what the code page cannot hold);
    // it goes on as UTF-8, which the library loader turns back into the same wide path.
    wchar_t buffer[1024];
    const DWORD length = GetModuleFileNameW(module, buffer, 1024);
    if (length == 0 || length >= 1024)
    {
        errorCode = length == 0 ? static_cast<int>(GetLastError()) : ERROR_INSUFFICIENT_BUFFER;
        return false;
    }
    path = WideText::toUtf8(buffer, static_cast<int>(length));
    return true;
}

} // namespace tev
