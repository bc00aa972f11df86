/*
 * Sorts C library error numbers into the few reasons a user is told, with several numbers sharing
 * one reason.
 */
#include "platform/os/FileError.h"

#include <cerrno>

namespace tev
{

FileError fileErrorFromErrno(int number)
{
    switch (number)
    {
    case 0:
        return FileError::none;
    case ENAMETOOLONG:
        return FileError::nameTooLong;
    case EACCES:
    case EPERM:
        return FileError::noPermission;
    case EROFS:
        return FileError::readOnly;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG:
        return FileError::diskFull;
    // ENOENT does not say whether the file or a folder is absent; it counts as the folder here,
    // and fileMissing is never returned.
    case ENOENT:
    case ENOTDIR:
        return FileError::folderMissing;
    case EISDIR:
        return FileError::notAFile;
    case EINVAL:
#ifdef EILSEQ
    case EILSEQ:
#endif
        return FileError::invalidName;
    default:
        return FileError::other;
    }
}

} // namespace tev
