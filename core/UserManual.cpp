#include "core/UserManual.h"

#include "platform/os/DocumentOpener.h"
#include "platform/os/MessageDialog.h"
#include "platform/os/SettingsStore.h"

#include <string>

namespace
{

// Characters of UTF-8 text: every byte that does not continue a sequence.
std::size_t characterCount(const std::string& text)
{
    std::size_t count = 0;
    for (unsigned char c : text)
        count += (c & 0xC0) != 0x80;
    return count;
}

} // namespace

void UserManual::open(void* owner)
{
    std::string path;
    // Four bytes per character at most in UTF-8; a longer path is refused rather than cut.
    if (!tev::SettingsStore::forUser().loadText("ManualPath", path, 4 * kMaxPathCharacters) ||
        characterCount(path) > static_cast<std::size_t>(kMaxPathCharacters))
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
