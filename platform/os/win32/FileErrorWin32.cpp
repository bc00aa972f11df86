/*
 * Sorts Windows error codes into the few FileError kinds that callers can tell apart.
 */
#include "platform/os/FileError.h"

#include <windows.h>

namespace tev
{

FileError fileErrorFromWindows(unsigned long code)
{
    switch (code)
    {
    case ERROR_SUCCESS:
        return FileError::none;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
        return FileError::nameTooLong;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
        return FileError::invalidName;
    // AtomicFile passes this code itself for an empty file name or a target that is a folder.
    case ERROR_DIRECTORY:
        return FileError::notAFile;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return FileError::noPermission;
    case ERROR_WRITE_PROTECT:
        return FileError::readOnly;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return FileError::diskFull;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
        return FileError::folderMissing;
    case ERROR_FILE_NOT_FOUND:
        return FileError::fileMissing;
    // Codes without a kind of their own end here, such as ERROR_FILE_EXISTS after AtomicFile runs
    // out of temporary names.
    default:
        return FileError::other;
    }
}

} // namespace tev
