#include "platform/os/AtomicFile.h"

#include "platform/os/win32/WideText.h"

#include <atomic>
#include <algorithm>
#include <windows.h>

namespace tev
{

namespace
{

// A name no other writer uses at the same time: process id, a counter and the tick count.
std::wstring temporaryName(const std::string& folder, const std::string& name)
{
    static std::atomic<unsigned> counter{0};
    return WideText::fromUtf8(folder + "." + name + "." + std::to_string(GetCurrentProcessId()) + "." +
                              std::to_string(counter++) + "." + std::to_string(GetTickCount()) + ".tmp");
}

bool writeAll(HANDLE file, const char* bytes, std::size_t size)
{
    while (size > 0)
    {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes, chunk, &written, nullptr) || written == 0)
            return false;
        bytes += written;
        size -= written;
    }
    return true;
}

} // namespace

bool AtomicFile::write(const std::string& path, const void* data, std::size_t size)
{
    const std::size_t separator = path.find_last_of("\\/");
    const std::string folder = separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
    const std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
    if (name.empty())
        return false;

    std::wstring temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 16 && file == INVALID_HANDLE_VALUE; ++attempt)
    {
        temporary = temporaryName(folder, name);
        file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            return false;
    }
    if (file == INVALID_HANDLE_VALUE)
        return false;

    bool ok = writeAll(file, static_cast<const char*>(data), size) && FlushFileBuffers(file);
    ok = CloseHandle(file) && ok;
    // Replaces the target in one step; a folder in its place makes the move fail.
    ok = ok && MoveFileExW(temporary.c_str(), WideText::fromUtf8(path).c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok)
        DeleteFileW(temporary.c_str());
    return ok;
}

} // namespace tev
