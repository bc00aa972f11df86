/*
 * Reads files from disk through one owned handle, which is null while nothing is open. open stores
 * the handle only after every check has passed, read advances through the file, and close or the
 * destructor releases it.
 */
#include "platform/os/InputFile.h"

#include "platform/os/win32/WideText.h"

#include <algorithm>
#include <windows.h>

namespace tev
{

InputFile::~InputFile()
{
    close();
}

bool InputFile::open(const std::string& path, FileError* why)
{
    // Closing first means that a failed open leaves no file open, not the former one.
    close();
    if (why) *why = FileError::none;
    // Readers and writers of others are not denied, as the files were opened before.
    HANDLE opened = CreateFileW(WideText::fromUtf8(path).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
    {
        // Saved at once, because the attribute query below may overwrite the last error. That
        // query is needed since opening a folder fails as access denied, which would otherwise be
        // reported as noPermission.
        const DWORD error = GetLastError();
        const DWORD attributes = GetFileAttributesW(WideText::fromUtf8(path).c_str());
        if (why)
            *why = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)
                       ? FileError::notAFile
                   : error == ERROR_PATH_NOT_FOUND ? FileError::fileMissing
                                                   : fileErrorFromWindows(error);
        return false;
    }
    // Only a file on a disk: a pipe or a device in its place is refused.
    if (GetFileType(opened) != FILE_TYPE_DISK)
    {
        CloseHandle(opened);
        if (why) *why = FileError::notAFile;
        return false;
    }
    handle = opened;
    return true;
}

std::size_t InputFile::read(void* buffer, std::size_t size)
{
    if (!handle) return 0;
    std::size_t held = 0;
    while (held < size)
    {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - held, 1u << 30));
        DWORD got = 0;
        // End of file and a read error both stop the loop; the caller sees either as a count below
        // size.
        if (!ReadFile(static_cast<HANDLE>(handle), static_cast<char*>(buffer) + held, chunk, &got, nullptr) ||
            got == 0)
            break;
        held += got;
    }
    return held;
}

void InputFile::close()
{
    if (handle) CloseHandle(static_cast<HANDLE>(handle));
    // Nulling the handle makes a repeated close harmless, including the destructor's after an
    // explicit one.
    handle = nullptr;
}

bool InputFile::isOpen() const
{
    return handle != nullptr;
}

} // namespace tev
