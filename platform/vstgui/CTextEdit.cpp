/*
 * Swaps a label's painted text for a platform text entry while the user types. platformControl
 * marks the state: takeFocus creates the entry, looseFocus reads its text, releases it and reports
 * a difference, and draw decides from it what to paint. The entry calls back through the platform
 * methods, and platformLooseFocus ends the editing through the frame if this field holds the
 * focus, otherwise directly.
 */
#include "platform/vstgui/CTextEdit.h"
#include "platform/vstgui/CDrawContext.h"
#include "platform/vstgui/CFrame.h"
#include "platform/vstgui/IPlatformFrame.h"
#include <cstring>
#include <string>

namespace VSTGUI
{

CTextEdit::CTextEdit(const CRect& size, IControlListener* l, int32 t, UTF8StringPtr txt, CBitmap* bg,
                     int32 st)
    : CTextLabel(size, txt, bg, st)
{
    setListener(l);
    setTag(t);
    setWantsFocus(true);
}

CTextEdit::~CTextEdit()
{
    if (platformControl)
    {
        platformControl->forget();
        platformControl = nullptr;
    }
}

void CTextEdit::draw(CDrawContext* context)
{
    if (platformControl && platformControl->drawsInFrame())
    {
        // The entry has no window of its own: it draws itself over the field.
        drawBack(context);
        platformControl->drawInFrame(context, getEditBoxRect());
        setDirty(false);
        return;
    }
    // An entry that does not draw in the frame shows the text itself, so only the background is
    // painted here.
    if (platformControl)
    {
        drawBack(context);
        setDirty(false);
        return;
    }
    CTextLabel::draw(context);
}

CMouseEventResult CTextEdit::onMouseDown(CPoint&, const CButtonState& buttons)
{
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    if (CFrame* f = getFrame())
    {
        // A field that already has the focus but no entry opens one directly, as there is no focus
        // change to ask the frame for.
        if (f->getFocusView() != this)
            f->setFocusView(this);
        else if (!platformControl)
            takeFocus();
    }
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

int32 CTextEdit::onKeyDown(VstKeyCode& keyCode)
{
    if (platformControl && platformControl->handleKeyDown(keyCode)) return 1;
    return -1;
}

void CTextEdit::takeFocus()
{
    if (platformControl) return;
    bWasReturnPressed = false;
    CFrame* f = getFrame();
    if (!f || !f->getPlatformFrame()) return;
    platformControl = f->getPlatformFrame()->createPlatformTextEdit(this);
    invalid();
}

void CTextEdit::looseFocus()
{
    if (!platformControl) return;
    // Listeners run below and may release this control; the guard keeps it alive until the end.
    CBaseObjectGuard guard(this);
    IPlatformTextEdit* pc = platformControl;
    // Cleared first, so a nested call returns at the check above.
    platformControl = nullptr;
    // Copied before forget, which may destroy the entry and its buffer.
    std::string newText = pc->getText();
    pc->forget();
    if (newText != text)
    {
        beginEdit();
        setText(newText.c_str());
        valueChanged();
        endEdit();
    }
    invalid();
}

CRect CTextEdit::platformGetSize() const
{
    CRect r(size);
    CPoint origin(r.left, r.top);
    localToFrame(origin);
    return r.moveTo(origin);
}

void CTextEdit::platformLooseFocus(bool returnPressed)
{
    // Set before the focus goes, so it can be read while the change is reported; takeFocus resets
    // it for the next entry.
    bWasReturnPressed = returnPressed;
    if (CFrame* f = getFrame(); f && f->getFocusView() == this)
        f->setFocusView(nullptr);
    else
        looseFocus();
}

bool CTextEdit::platformOnKeyDown(const VstKeyCode& key)
{
    // Tab moves the focus away, which ends the editing.
    if (key.virt == VKEY_TAB)
    {
        platformLooseFocus(false);
        return true;
    }
    return false;
}

bool CTextEdit::isTypeOf(IdStringPtr s) const
{
    return (s && std::strcmp(s, "CTextEdit") == 0) || CTextLabel::isTypeOf(s);
}

} // namespace VSTGUI
