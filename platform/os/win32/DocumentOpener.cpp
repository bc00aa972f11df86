#include "platform/os/DocumentOpener.h"

#include "platform/os/win32/WideText.h"

#include <windows.h>

#include <shellapi.h>

namespace tev
{

DocumentOpener::Result DocumentOpener::openNative(void* owner, const std::string& path)
{
    if (path.empty())
        return Result::failed;
    // The path is the file argument alone: no parameters, no folder, nothing a shell would parse.
    const auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(
        static_cast<HWND>(owner), L"open", WideText::fromUtf8(path).c_str(), nullptr, nullptr, SW_SHOW));
    if (result > 32)
        return Result::opened;
    return result == SE_ERR_NOASSOC ? Result::noApplication : Result::failed;
}

} // namespace tev
