/*
 * Shows modal message boxes, one that only informs and one that asks yes or no.
 */
#include "platform/os/MessageDialog.h"

#include "platform/os/win32/WideText.h"

#include <windows.h>

namespace tev
{

void MessageDialog::showNative(void* owner, const std::string& text, const std::string& caption)
{
    MessageBoxW(static_cast<HWND>(owner), WideText::fromUtf8(text).c_str(), WideText::fromUtf8(caption).c_str(),
                MB_OK);
}

bool MessageDialog::askNative(void* owner, const std::string& text, const std::string& caption)
{
    // No is the default button, so a hasty Enter declines. A box that could not be shown also
    // returns false.
    return MessageBoxW(static_cast<HWND>(owner), WideText::fromUtf8(text).c_str(),
                       WideText::fromUtf8(caption).c_str(), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

} // namespace tev
