/*
 * Fetches the stored manual path, has the desktop open it and shows a message box for each kind of
 * failure.
 */
#include "core/UserManual.h"

#include "core/PresetPaths.h"

#include "platform/os/DocumentOpener.h"
#include "platform/os/MessageDialog.h"
#include "platform/os/SettingsStore.h"

#include <string>

void UserManual::open(void* owner)
{
    // The load is capped at 4096 bytes, which 4096 one-byte characters would still fit, so
    // characters are counted too. A refused path goes on as an empty string.
    std::string path;
    // Four bytes per character at most in UTF-8; a longer path is refused rather than cut.
    if (!tev::SettingsStore::forUser().loadText("ManualPath", path, 4 * kMaxPathCharacters) ||
        PresetPaths::characterCount(path.data(), path.size()) > static_cast<std::size_t>(kMaxPathCharacters))
        path.clear();

    switch (tev::DocumentOpener::open(owner, path))
    {
    case tev::DocumentOpener::Result::opened:
        break;
    case tev::DocumentOpener::Result::noApplication:
        tev::MessageDialog::show(owner, "Make sure Acrobat Reader is installed",
                                 "Could not open manual file");
        break;
    case tev::DocumentOpener::Result::failed:
        tev::MessageDialog::show(owner, "Could not open user manual", "");
        break;
    }
}
