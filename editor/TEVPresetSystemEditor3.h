// The base of the effect's editor: the program bar along the bottom of the window (built on the
// editor's frame, refreshed from the controller by the notices that come back to every open editor),
// the editor's size limits, the gesture relay of every control to the controller and the four file
// dialogs. UI thread only (notices from other threads reach refreshPresetBar on the window thread).
#pragma once

#include "platform/vstgui/CColor.h"
#include "platform/vstgui/CRect.h"
#include "platform/vstgui/IControlListener.h"
#include "platform/vstgui/VSTGUIEditor.h"
#include "pluginterfaces/vst/ivstplugview.h"
#include <string>

namespace VSTGUI
{
class CFrame;
class CView;
class COptionMenu;
} // namespace VSTGUI
class CTEVTextEdit;
class CTVRockerSwitch;
class CSaveLoadButton;
class CTVKickButton;
class TEVPresetSystemController3;
struct PresetFileResult;

namespace Steinberg
{
namespace Vst
{

class TEVPresetSystemEditor3 : public VSTGUIEditor, public IParameterFinder, public VSTGUI::IControlListener
{
  public:
    // Program-bar tags: the name field and the notices from 1000 to 1020.
    static constexpr int32 kFirstBarTag = 1000;
    static constexpr int32 kLastBarTag = 1020;
    // The bar's controls' tags, which are also the notices they send.
    enum BarTag : int32
    {
        kNameField = 1000,
        kRocker = 1001,
        kLoadBank = 1002,
        kSaveBank = 1003,
        kLoadPreset = 1004,
        kSavePreset = 1005,
        kProgramMenu = 1012,
        kDefaultBank = 1013,
        kDefaultPreset = 1014,
        kStoreMemoA = 1015,
        kStoreMemoB = 1016,
        kRecallMemoA = 1017,
        kRecallMemoB = 1018,
        kManual = 1020,
    };

    explicit TEVPresetSystemEditor3(void* controller);
    ~TEVPresetSystemEditor3() override;

    // The four file dialogs (run modally on the editor's frame).
    virtual void loadBankDialog(bool reversed);
    virtual void saveBankDialog();
    virtual void loadPresetDialog(bool reversed);
    virtual void savePresetDialog();

    // A grey frame of 375 x 448 in parent; the effect's editor replaces both.
    bool PLUGIN_API open(void* parent, const VSTGUI::PlatformType& type) override;
    void PLUGIN_API close() override;

    // Clamps a size the host proposes to the limits; always kResultTrue.
    tresult PLUGIN_API checkSizeConstraint(ViewRect* rect) SMTG_OVERRIDE;
    // No parameter is ever found under the mouse.
    tresult PLUGIN_API findParameter(int32 xPos, int32 yPos, ParamID& resultTag) SMTG_OVERRIDE;

    // Creates the bar's controls on an open frame.
    void buildPresetBar(VSTGUI::CFrame* frame);
    // Shows a notice (tags from 1000) or parameter change in the bar.
    void refreshPresetBar(int32 tag, double value);
    // Stores the size limits; false (nothing stored) when the maximum height is below the minimum.
    bool setEditorSizeConstraints(const VSTGUI::CPoint& minimum, const VSTGUI::CPoint& maximum);
    // The bar's control of a tag (1000 to 1020), or null while there is none.
    VSTGUI::CView* barControl(int32 tag) const;

    // The bar's handling of a control change (tags 1000 to 1020; other tags are the subclass's).
    void valueChanged(VSTGUI::CControl* control) override;
    // Gestures of every control go to the controller with the control's tag.
    void controlBeginEdit(VSTGUI::CControl* control) override;
    void controlEndEdit(VSTGUI::CControl* control) override;

    const VSTGUI::CPoint& getMinimumSize() const { return minimumSize; }
    const VSTGUI::CPoint& getMaximumSize() const { return maximumSize; }

    // FUnknown: also answers IParameterFinder.
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) SMTG_OVERRIDE;
    uint32 PLUGIN_API addRef() SMTG_OVERRIDE { return VSTGUIEditor::addRef(); }
    uint32 PLUGIN_API release() SMTG_OVERRIDE { return VSTGUIEditor::release(); }

  protected:
    VSTGUI::CColor textColour{36, 36, 32, 255};
    VSTGUI::CColor secondColour{163, 163, 145, 255};
    VSTGUI::CColor thirdColour{163, 163, 145, 255};
    VSTGUI::CPoint minimumSize{312, 487};
    VSTGUI::CPoint maximumSize{312, 487};

    // The bar's controls, owned by the frame once added.
    CTEVTextEdit* nameField = nullptr;
    VSTGUI::COptionMenu* programMenu = nullptr;
    CTVRockerSwitch* programRocker = nullptr;
    CSaveLoadButton* savePresetButton = nullptr;
    CSaveLoadButton* loadPresetButton = nullptr;
    CTVKickButton* storeMemoAButton = nullptr;
    CTVKickButton* recallMemoAButton = nullptr;
    CTVKickButton* storeMemoBButton = nullptr;
    CTVKickButton* recallMemoBButton = nullptr;
    CTVKickButton* defaultPresetButton = nullptr;
    CSaveLoadButton* saveBankButton = nullptr;
    CSaveLoadButton* loadBankButton = nullptr;
    CTVKickButton* defaultBankButton = nullptr;
    CTVKickButton* manualButton = nullptr;
    VSTGUI::CRect barRects[14];

    // Forgets the bar's control pointers (the frame releases the controls).
    void dropPresetBar();

  private:
    TEVPresetSystemController3* presetController() const;
    // A notice to every open editor (this one included) through the controller.
    void notifyBar(int32 tag, double value);
    // Shows program k with name in the menu and the field; renameAll retitles all menu entries.
    void showProgram(int32 k, const char* name, bool renameAll);
    // Runs an open or save dialog for one file type; the chosen path, or empty for none. A save
    // dialog first gives the stored file name the extension (or, with none stored, suggests the
    // current program's name) and suggests it; its path takes the extension too, and when that makes
    // it name another file that exists, the user is asked before it is replaced.
    std::string runFileDialog(bool save, const char* title, const char* description, const char* extension,
                              char* storedFileName);
    // Tells the user why a load or save of path did not work; nothing when it did.
    void reportFileResult(const PresetFileResult& result, const std::string& path, const char* title, bool bank,
                          bool saving);
    // The frame's native window, the owner of messages; null without a frame.
    void* nativeWindow() const;
};

} // namespace Vst
} // namespace Steinberg
