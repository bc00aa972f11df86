#include "platform/os/ModulePath.h"

#include <windows.h>

namespace tev
{

bool modulePathOf(const void* address, std::string& path, int& errorCode)
{
    path.clear();
    errorCode = 0;
    HMODULE module = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCSTR>(address), &module))
    {
        errorCode = static_cast<int>(GetLastError());
        return false;
    }
    char buffer[1024];
    const DWORD length = GetModuleFileNameA(module, buffer, sizeof buffer);
    if (length == 0 || length >= sizeof buffer)
    {
        errorCode = length == 0 ? static_cast<int>(GetLastError()) : ERROR_INSUFFICIENT_BUFFER;
        return false;
    }
    path.assign(buffer, length);
    return true;
}

} // namespace tev
