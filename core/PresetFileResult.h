// What became of a load or save of a preset or bank file, for the editor to tell the user.
#pragma once

#include "platform/os/FileError.h"

// The outcome of loadBank, saveBank, loadPreset and savePreset.
struct PresetFileResult
{
    enum class Status
    {
        done,
        noPath,       // no path, or one that names no file on its own
        cannotAccess, // the system refused the read or write: see error
        notThisKind,  // no image, or an image of the other kind (a preset given as a bank)
        refused       // an image whose values are out of range: the programs stayed as they were
    };
    Status status = Status::done;
    tev::FileError error = tev::FileError::none;

    bool ok() const { return status == Status::done; }

    // One sentence that says why, for the message the editor shows; empty when done. bank tells the
    // kind of file, saving whether it was being written.
    const char* reason(bool bank, bool saving) const;
};
