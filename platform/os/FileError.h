// Why a file could not be read or written, in the terms the user is told.
#pragma once

namespace tev
{

enum class FileError
{
    none,
    nameTooLong,   // a name or the whole path is longer than the file system takes
    invalidName,   // the name holds characters the file system refuses
    noPermission,  // the user may not read the file or write in the folder
    readOnly,      // the disk or the file system is read-only
    diskFull,      // no space (or quota) left
    folderMissing, // the folder, or a folder on the way, does not exist
    fileMissing,   // the file does not exist
    notAFile,      // a folder, device or pipe is in the file's place
    other
};

// The reason for the error number of the C library (errno); other for numbers not listed.
FileError fileErrorFromErrno(int number);

#ifdef _WIN32
// The reason for a Win32 error code (GetLastError); other for codes not listed.
FileError fileErrorFromWindows(unsigned long code);
#endif

} // namespace tev
