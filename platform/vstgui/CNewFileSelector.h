// A modal open or save dialog: the desktop's own (Windows: the common dialogs; on Linux
// LinuxFileChooser: zenity, else kdialog);
// tests install their own runner and never open a real one.
#pragma once

#include "platform/vstgui/CBaseObject.h"
#include "platform/vstgui/CFileExtension.h"
#include <functional>
#include <string>
#include <vector>

namespace VSTGUI
{

class CFrame;

class CNewFileSelector : public CBaseObject
{
  public:
    enum Style
    {
        kSelectFile,
        kSelectSaveFile,
        kSelectDirectory,
    };
    // Shows the dialog and fills the selection through addSelectedFile; true when the user confirmed.
    using Runner = std::function<bool(CNewFileSelector& selector)>;

    // A selector for frame (may be null); the caller owns one reference.
    static CNewFileSelector* create(CFrame* frame = nullptr, Style style = kSelectFile);
    // Replaces the platform dialog (tests); an empty function restores it.
    static void setRunner(Runner runner);

    // Runs the dialog; true when it ended with a choice.
    bool runModal();

    void setTitle(const char* title) { dialogTitle = title ? title : ""; }
    void setInitialDirectory(const char* path) { initialDirectory = path ? path : ""; }
    void setDefaultSaveName(const char* name) { defaultSaveName = name ? name : ""; }
    void setDefaultExtension(const CFileExtension& ext);
    void addFileExtension(const CFileExtension& ext) { extensions.push_back(ext); }
    void setAllowMultiFileSelection(bool state) { allowMultiple = state; }

    int32 getNumSelectedFiles() const { return static_cast<int32>(selected.size()); }
    const char* getSelectedFile(int32 index) const;
    // Adds a chosen path (runners).
    void addSelectedFile(const std::string& path) { selected.push_back(path); }

    Style getStyle() const { return style; }
    const std::string& getTitle() const { return dialogTitle; }
    const std::string& getInitialDirectory() const { return initialDirectory; }
    const std::string& getDefaultSaveName() const { return defaultSaveName; }
    const std::vector<CFileExtension>& getExtensions() const { return extensions; }
    const CFileExtension* getDefaultExtension() const
    {
        return defaultExtension.empty() ? nullptr : &defaultExtension.front();
    }
    CFrame* getFrame() const { return frame; }

  private:
    CNewFileSelector(CFrame* frame, Style style);
    // The dialog of the desktop.
    bool runPlatform();

    CFrame* frame;
    Style style;
    std::string dialogTitle;
    std::string initialDirectory;
    std::string defaultSaveName;
    std::vector<CFileExtension> extensions;
    std::vector<CFileExtension> defaultExtension;
    bool allowMultiple = false;
    std::vector<std::string> selected;
};

} // namespace VSTGUI
