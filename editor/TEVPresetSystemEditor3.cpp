/*
 * Runs the window side of the editor: it opens and closes the frame, clamps proposed sizes and
 * relays control gestures to the controller. The constructor sets minimum and maximum to one size,
 * which setEditorSizeConstraints can change and checkSizeConstraint then applies. The frame made
 * by open is torn down by close, which releases its views, so pointers to the bar's controls must
 * not be used after that.
 */
#include "editor/TEVPresetSystemEditor3.h"
#include "editor/IdleUpdate_TEV_Handler.h"
#include "platform/vstgui/CControl.h"
#include "platform/vstgui/CFrame.h"

namespace Steinberg
{
namespace Vst
{

namespace
{
constexpr int kBaseIdleMs = 300;
constexpr double kBaseWidth = 312;
constexpr double kBaseHeight = 487;
} // namespace

TEVPresetSystemEditor3::TEVPresetSystemEditor3(void* controller) : VSTGUIEditor(controller)
{
    setIdleRate(kBaseIdleMs);
    IdleUpdate_TEV_Handler::ensureInstance();
    ViewRect r(0, 0, static_cast<int32>(kBaseWidth), static_cast<int32>(kBaseHeight));
    setRect(r);
    minimumSize = VSTGUI::CPoint(kBaseWidth, kBaseHeight);
    maximumSize = VSTGUI::CPoint(r.getWidth(), r.getHeight());
}

TEVPresetSystemEditor3::~TEVPresetSystemEditor3() = default;

bool PLUGIN_API TEVPresetSystemEditor3::open(void* parent, const VSTGUI::PlatformType& type)
{
    frame = new VSTGUI::CFrame(VSTGUI::CRect(0, 0, 375, 448), this);
    frame->setBackgroundColor(VSTGUI::CColor(127, 127, 127, 255));
    frame->open(parent, type);
    return true;
}

void PLUGIN_API TEVPresetSystemEditor3::close()
{
    if (!frame) return;
    VSTGUI::CFrame* f = frame;
    // The member is cleared before the views go, so code that runs during their removal finds no
    // frame, and a second close returns at once.
    frame = nullptr;
    f->removeAll(true);
    // With one reference left, CFrame::close shuts the window down and gives that reference up;
    // otherwise someone else still holds the frame and only this editor's share is dropped.
    if (f->getNbReference() == 1)
        f->close();
    else
        f->forget();
}

tresult PLUGIN_API TEVPresetSystemEditor3::checkSizeConstraint(ViewRect* rect)
{
    if (!rect) return kResultTrue;
    const double w = rect->right - rect->left;
    const double h = rect->bottom - rect->top;
    // With both limits at 312 x 487, a proposed 400 x 300 becomes 312 x 487; left and top stay put
    // and the far edges move.
    double cw = w < minimumSize.x ? minimumSize.x : (w > maximumSize.x ? maximumSize.x : w);
    double ch = h < minimumSize.y ? minimumSize.y : (h > maximumSize.y ? maximumSize.y : h);
    if (cw != w || ch != h)
    {
        rect->right = rect->left + static_cast<int32>(cw);
        rect->bottom = rect->top + static_cast<int32>(ch);
    }
    return kResultTrue;
}

tresult PLUGIN_API TEVPresetSystemEditor3::findParameter(int32, int32, ParamID&)
{
    return kResultFalse;
}

bool TEVPresetSystemEditor3::setEditorSizeConstraints(const VSTGUI::CPoint& minimum,
                                                      const VSTGUI::CPoint& maximum)
{
    if (maximum.y < minimum.y) return false;
    minimumSize = minimum;
    maximumSize = maximum;
    return true;
}

void TEVPresetSystemEditor3::controlBeginEdit(VSTGUI::CControl* control)
{
    if (control && getController()) getController()->beginEdit(static_cast<ParamID>(control->getTag()));
}

void TEVPresetSystemEditor3::controlEndEdit(VSTGUI::CControl* control)
{
    if (control && getController()) getController()->endEdit(static_cast<ParamID>(control->getTag()));
}

void TEVPresetSystemEditor3::dropPresetBar()
{
    nameField = nullptr;
    programMenu = nullptr;
    programRocker = nullptr;
    savePresetButton = loadPresetButton = saveBankButton = loadBankButton = nullptr;
    storeMemoAButton = recallMemoAButton = storeMemoBButton = recallMemoBButton = nullptr;
    defaultPresetButton = defaultBankButton = manualButton = nullptr;
}

tresult PLUGIN_API TEVPresetSystemEditor3::queryInterface(const TUID iid, void** obj)
{
    if (FUnknownPrivate::iidEqual(iid, IParameterFinder::iid))
    {
        // The caller receives a counted reference of its own, which it must release.
        addRef();
        *obj = static_cast<IParameterFinder*>(this);
        return kResultOk;
    }
    return VSTGUIEditor::queryInterface(iid, obj);
}

} // namespace Vst
} // namespace Steinberg
