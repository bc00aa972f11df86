/*
 * Turns a CNewFileSelector into an OPENFILENAMEW, shows the open or save dialog, and puts the
 * chosen paths back into the selector as UTF-8. run prepares the strings first, since the
 * structure only points to them, and passes it to the replaceable call or, without one, to
 * Windows. The path buffer serves both ways: it carries the suggested name in and the result out.
 */
#include "platform/vstgui/win32/Win32FileDialog.h"
#include "platform/os/win32/WideText.h"
#include "platform/vstgui/CFrame.h"
#include "platform/vstgui/CNewFileSelector.h"
#include "platform/vstgui/IPlatformFrame.h"
#include "platform/vstgui/win32/WideDisplayText.h"
#include <algorithm>
#include <string>
#include <vector>

namespace VSTGUI
{

namespace
{
constexpr size_t kPathBuffer = 32768; // the longest path the API takes, and room for several names

// A static inside the function is built on first use, so setSystemCall may run during static
// initialisation too.
Win32FileDialog::SystemCall& systemCall()
{
    static Win32FileDialog::SystemCall call;
    return call;
}

// "Description (*.ext)\0*.ext\0" for each type, then all files, ending in a double zero.
std::wstring filterOf(const CNewFileSelector& selector)
{
    std::wstring filter;
    // A type described as Sound with the extension wav gives the pair "Sound (*.wav)" and "*.wav",
    // each closed by a zero.
    for (const auto& e : selector.getExtensions())
    {
        const std::wstring pattern = L"*." + tev::WideText::fromUtf8(e.getExtension());
        filter += tev::WideText::fromUtf8(e.getDescription()) + L" (" + pattern + L")";
        filter.push_back(L'\0');
        filter += pattern;
        filter.push_back(L'\0');
    }
    filter += L"All files (*.*)";
    filter.push_back(L'\0');
    filter += L"*.*";
    filter.push_back(L'\0');
    filter.push_back(L'\0');
    return filter;
}

// The chosen paths: one full path, or with several a folder followed by names, zero-separated.
std::vector<std::string> chosenPaths(const wchar_t* buffer)
{
    std::vector<std::wstring> parts;
    // Each step skips a name and its zero; an empty string marks the end, so an empty buffer gives
    // no parts.
    for (const wchar_t* p = buffer; *p; p += parts.back().size() + 1)
        parts.emplace_back(p);
    std::vector<std::string> paths;
    if (parts.size() == 1) paths.push_back(tev::WideText::toUtf8(parts[0].c_str()));
    // C:\Songs followed by a.mid and b.mid gives C:\Songs\a.mid and C:\Songs\b.mid; a single part
    // is already a full path.
    for (size_t i = 1; i < parts.size(); ++i)
        paths.push_back(tev::WideText::toUtf8((parts[0] + L"\\" + parts[i]).c_str()));
    return paths;
}
} // namespace

void Win32FileDialog::setSystemCall(SystemCall call)
{
    systemCall() = std::move(call);
}

bool Win32FileDialog::run(CNewFileSelector& selector)
{
    const bool save = selector.getStyle() == CNewFileSelector::kSelectSaveFile;
    const std::wstring filter = filterOf(selector);
    const std::wstring title = tev::WideText::fromUtf8(selector.getTitle());
    // The folder and the name come from the program's stored paths, which may be ANSI bytes.
    const std::wstring folder = WideDisplayText::fromBytes(selector.getInitialDirectory().c_str());
    std::wstring defaultExtension;
    if (const CFileExtension* e = selector.getDefaultExtension())
        defaultExtension = tev::WideText::fromUtf8(e->getExtension());
    std::vector<wchar_t> file(kPathBuffer, L'\0');
    if (save)
    {
        const std::wstring name = WideDisplayText::fromBytes(selector.getDefaultSaveName().c_str());
        // The buffer starts as zeros, and copying at most 32767 characters keeps a terminator
        // behind the name.
        name.copy(file.data(), std::min(name.size(), kPathBuffer - 1));
    }

    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    // Without a platform frame the dialog opens with no owner window.
    if (CFrame* frame = selector.getFrame(); frame && frame->getPlatformFrame())
        ofn.hwndOwner = static_cast<HWND>(frame->getPlatformFrame()->getPlatformRepresentation());
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
    ofn.lpstrDefExt = defaultExtension.empty() ? nullptr : defaultExtension.c_str();
    // The dialog leaves the process's current folder alone: loading and saving set it themselves.
    ofn.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (save)
        ofn.Flags |= OFN_OVERWRITEPROMPT;
    else
        ofn.Flags |= OFN_FILEMUSTEXIST;

    bool chosen = false;
    if (systemCall())
        chosen = systemCall()(ofn, save);
    else
        chosen = (save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn)) != 0;
    // Cancelling and a failed dialog look the same here, and neither adds a file.
    if (!chosen) return false;
    file.back() = L'\0';
    for (const std::string& path : chosenPaths(file.data()))
        selector.addSelectedFile(path);
    return selector.getNumSelectedFiles() > 0;
}

} // namespace VSTGUI
