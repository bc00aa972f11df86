#include "platform/os/DynamicLibrary.h"

#include "platform/os/win32/WideText.h"

#include <windows.h>

namespace tev
{

bool DynamicLibrary::open(const std::string& path)
{
    close();
    // No "missing DLL" dialog box: a library that cannot load is an error for the caller to report.
    const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    handle = LoadLibraryW(WideText::fromUtf8(path).c_str());
    const DWORD code = handle == nullptr ? GetLastError() : 0;
    SetErrorMode(previousMode);
    if (handle == nullptr)
    {
        lastError = path + ": " + WideText::errorText(code);
        return false;
    }
    lastError.clear();
    return true;
}

void DynamicLibrary::close()
{
    if (handle != nullptr)
    {
        FreeLibrary(static_cast<HMODULE>(handle));
        handle = nullptr;
    }
}

void* DynamicLibrary::symbol(const char* name) const
{
    if (handle == nullptr || name == nullptr)
        return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}

} // namespace tev
