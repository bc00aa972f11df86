/*
 * Picks the sentence in two stages: the status alone settles every outcome except a denied access,
 * and only then does the error code choose the text. The answers are string literals, so they stay
 * valid after the result object is gone and the caller frees nothing.
 */
#include "core/PresetFileResult.h"

const char* PresetFileResult::reason(bool bank, bool saving) const
{
    switch (status)
    {
    case Status::done:
        return "";
    case Status::noPath:
        return "The path does not name a file.";
    case Status::notThisKind:
        return bank ? "It is not a TEV bank file." : "It is not a TEV preset file.";
    case Status::refused:
        return "It holds values out of range, so nothing was loaded.";
    // The one status that leaves this switch without an answer; under any other status the error
    // field has no effect.
    case Status::cannotAccess:
        break;
    }
    using tev::FileError;
    switch (error)
    {
    case FileError::nameTooLong:
        return "The name or the folder path is longer than the file system allows.";
    case FileError::invalidName:
        return "The name holds characters the file system does not allow.";
    case FileError::noPermission:
        return saving ? "You have no permission to write in this folder or to replace the file."
                      : "You have no permission to read this file.";
    case FileError::readOnly:
        return "The disk is read-only.";
    case FileError::diskFull:
        return "There is not enough space left on the disk.";
    case FileError::folderMissing:
        return "The folder does not exist (any more).";
    case FileError::fileMissing:
        return "The file does not exist (any more).";
    case FileError::notAFile:
        return saving ? "A folder or device of that name is in the way." : "It is a folder or device, not a file.";
    // Neither names a cause, so both end in the general sentence, which depends only on saving.
    case FileError::none:
    case FileError::other:
        break;
    }
    return saving ? "The system could not write the file." : "The system could not read the file.";
}
