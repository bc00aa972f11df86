/*
 * Writes a whole file so that the target path holds either its former content or all of the new
 * bytes. write checks the target, creates a temporary file in the same folder, fills, flushes and
 * closes it, then moves it over the target; any failure after creation deletes the temporary and
 * leaves the target alone. Windows error codes pass through fail, which turns them into the
 * caller's FileError.
 */
#include "platform/os/AtomicFile.h"

#include "platform/os/win32/WideText.h"

#include <atomic>
#include <algorithm>
#include <cwchar>
#include <windows.h>

namespace tev
{

namespace
{

// A name no other writer uses at the same time, of fixed length whatever the target's name: ".tev"
// and eight hex digits mixed from the process, a counter and the tick count. CREATE_NEW settles the
// rare collision.
std::wstring temporaryName(const std::string& folder)
{
    static std::atomic<unsigned> counter{0};
    unsigned long long mixed = (static_cast<unsigned long long>(GetCurrentProcessId()) << 32) ^
                               GetTickCount64() ^ (static_cast<unsigned long long>(counter++) * 0x9E3779B97F4A7C15ULL);
    mixed ^= mixed >> 29;
    wchar_t digits[9];
    // The product is shifted after the multiplication, so its upper 32 bits become the digits;
    // nine characters hold eight digits and the terminating null.
    swprintf(digits, 9, L"%08x", static_cast<unsigned>(mixed * 0xBF58476D1CE4E5B9ULL >> 32));
    return WideText::fromUtf8(folder) + L".tev" + digits + L".tmp";
}

bool fail(FileError* why, DWORD error)
{
    if (why) *why = fileErrorFromWindows(error);
    return false;
}

bool writeAll(HANDLE file, const char* bytes, std::size_t size)
{
    while (size > 0)
    {
        // WriteFile takes a 32-bit count, so larger data goes out in pieces: 2.5 GiB is written as
        // 1, 1 and 0.5 GiB.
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

bool AtomicFile::write(const std::string& path, const void* data, std::size_t size, FileError* why)
{
    if (why) *why = FileError::none;
    const std::size_t separator = path.find_last_of("\\/");
    // The folder keeps its separator: "a/b.txt" splits into "a/" and "b.txt", while a bare name
    // gives an empty folder and so a temporary in the current directory. Sharing the folder keeps
    // the final move a rename within one volume.
    const std::string folder = separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
    const std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
    if (name.empty()) return fail(why, ERROR_DIRECTORY);
    const std::wstring target = WideText::fromUtf8(path);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return fail(why, ERROR_DIRECTORY);
    // A target that does not exist yet is fine. A missing folder also passes here and is reported
    // when CreateFileW fails below.
    if (attributes == INVALID_FILE_ATTRIBUTES && GetLastError() != ERROR_FILE_NOT_FOUND &&
        GetLastError() != ERROR_PATH_NOT_FOUND)
        return fail(why, GetLastError());

    std::wstring temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 16 && file == INVALID_HANDLE_VALUE; ++attempt)
    {
        temporary = temporaryName(folder);
        file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        // Only a name collision is worth another name; any other error would just repeat.
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            return fail(why, GetLastError());
    }
    if (file == INVALID_HANDLE_VALUE)
        return fail(why, ERROR_FILE_EXISTS);

    DWORD error = ERROR_SUCCESS;
    auto step = [&error](bool done)
    {
        // Keeps the first failure only, so a later one cannot hide the cause. A write that stops
        // without an error code counts as ERROR_WRITE_FAULT.
        if (!done && error == ERROR_SUCCESS) error = GetLastError() ? GetLastError() : ERROR_WRITE_FAULT;
        return done;
    };
    bool ok = step(writeAll(file, static_cast<const char*>(data), size)) && step(FlushFileBuffers(file) != 0);
    // The close stands left of && so that it runs even after a failed write. It must also come
    // before the move, since the file was opened without sharing.
    ok = step(CloseHandle(file) != 0) && ok;
    // Replaces the target in one step; a folder in its place makes the move fail.
    ok = ok && step(MoveFileExW(temporary.c_str(), target.c_str(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0);
    if (!ok)
    {
        DeleteFileW(temporary.c_str());
        return fail(why, error);
    }
    return true;
}

bool AtomicFile::wouldReplace(const std::string& path)
{
    return GetFileAttributesW(WideText::fromUtf8(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace tev
