/*
 * Runs a text field that is also a wheel-driven stepper. takeFocus and looseFocus keep editingName
 * in step with the platform entry, and draw uses it to choose between the field's own text and the
 * entry. The entry's box is worked out once in frame coordinates by getEntryRect, and
 * getEditBoxRect shifts it back for drawing.
 */
#include "editor/CTEVTextEdit.h"

#include "platform/vstgui/IPlatformTextEdit.h"

#include <cmath>

using namespace VSTGUI;

CTEVTextEdit::CTEVTextEdit(const CRect& size, IControlListener* listener, int32, UTF8StringPtr text,
                           CBitmap* background, int32)
    : CTextEdit(size, listener, 1000, text, background, 0)
{
}

CTEVTextEdit::~CTEVTextEdit() = default;

CRect CTEVTextEdit::getEntryRect() const
{
    CRect box = platformGetSize();
    const CCoord fontSize = fontID ? fontID->getSize() : 12;
    // For a field from 488.5 to 503.5 and font size 12, c is 496 and the box runs from 489 to 504.
    const CCoord c = std::trunc((box.top + box.bottom) / 2);
    box.top = c - fontSize / 2 - 1;
    box.bottom = c + fontSize / 2 + 2;
    box.offset(editOffset.x, editOffset.y);
    return box;
}

CRect CTEVTextEdit::getEditBoxRect() const
{
    // From frame coordinates back to the ones the field draws in.
    const CRect field = platformGetSize();
    CRect box = getEntryRect();
    box.offset(size.left - field.left, size.top - field.top);
    return box;
}

void CTEVTextEdit::draw(CDrawContext* context)
{
    if (background) drawBack(context);
    if (!editingName)
        drawText(context, text.c_str());
    else if (platformControl && platformControl->drawsInFrame())
        platformControl->drawInFrame(context, getEditBoxRect());
    setDirty(false);
}

bool CTEVTextEdit::onWheel(const CPoint&, const CMouseWheelAxis&, const float& distance, const CButtonState&)
{
    const float n = static_cast<float>(wheelSteps);
    wheelDirection = distance > 0.1f ? 1 : distance < -0.1f ? -1 : 0;
    value += static_cast<float>(wheelDirection) / (n - 1.f);
    // Rounds to the nearest position: with 5 steps, 0.6 turned up gives 0.85, which lands on 0.75.
    value = std::trunc((n - 1.f) * value + 0.5f) / (n - 1.f);
    bounceValue();
    // Keeps the field alive until endEdit, even if the listener releases it during the report.
    CBaseObjectGuard guard(this);
    beginEdit();
    wheelReport = true;
    if (listener) listener->valueChanged(this);
    wheelReport = false;
    wheelDirection = 0;
    endEdit();
    return true;
}

bool CTEVTextEdit::onWheel(const CPoint& where, const float& distance, const CButtonState& buttons)
{
    return onWheel(where, kMouseWheelAxisY, distance, buttons);
}

void CTEVTextEdit::takeFocus()
{
    if (platformControl) return;
    // Set before the entry opens, so a draw during the opening already leaves out the field's own
    // text.
    editingName = true;
    CTextEdit::takeFocus();
    if (!platformControl) editingName = false; // no entry could be opened
}

void CTEVTextEdit::looseFocus()
{
    editingName = false;
    CTextEdit::looseFocus();
}
