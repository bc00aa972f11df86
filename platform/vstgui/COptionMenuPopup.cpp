/*
 * Lays a menu's entries out in a grid, paints them and turns mouse positions back into entry
 * indices. The constructor fixes rows and listRect once; draw and entryAt both rely on them and
 * fill columns from top to bottom. A press removes the view first and then passes the index to the
 * menu, whose pointer to this view is cleared by the destructor.
 */
#include "platform/vstgui/COptionMenuPopup.h"
#include "platform/vstgui/CDrawContext.h"
#include "platform/vstgui/CFrame.h"
#include "platform/vstgui/CMenuItem.h"
#include "platform/vstgui/COptionMenu.h"
#include <algorithm>

namespace VSTGUI
{

COptionMenuPopup::COptionMenuPopup(COptionMenu* m, const CRect& frameRect, const CPoint& anchor)
    : CView(frameRect), menu(m)
{
    menu->remember();
    const int32 n = menu->getNbEntries();
    rows = menu->getNbItemsPerColumn() > 0 ? std::min(n, menu->getNbItemsPerColumn()) : n;
    // At least one row, because rows is a divisor here and in draw.
    rows = std::max<int32>(rows, 1);
    // Rounds up: 10 entries at 4 per column give (10 + 3) / 4 = 3 columns.
    const int32 columns = (n + rows - 1) / rows;
    CRect list(0, 0, columns * kColumnWidth, rows * kRowHeight);
    // Open below the menu, moved back inside the frame where it would stick out.
    CCoord x = std::max(frameRect.left, std::min(anchor.x, frameRect.right - list.getWidth()));
    CCoord y = anchor.y + menu->getViewSize().getHeight();
    // A list too tall for the space below flips above the menu: with a frame bottom of 300, an
    // anchor at 280, a menu height of 20 and a list height of 64, y becomes 216.
    if (y + list.getHeight() > frameRect.bottom) y = std::max(frameRect.top, anchor.y - list.getHeight());
    listRect = list.offset(x, y);
}

COptionMenuPopup::~COptionMenuPopup()
{
    menu->popupClosed();
    menu->forget();
}

// With 4 rows, a point 150 right and 20 down in the list is column 1, row 1, so index 5. The last
// column may be partly filled, and its blank cells give -1.
int32 COptionMenuPopup::entryAt(const CPoint& where) const
{
    if (!listRect.pointInside(where)) return -1;
    int32 column = static_cast<int32>((where.x - listRect.left) / kColumnWidth);
    int32 row = static_cast<int32>((where.y - listRect.top) / kRowHeight);
    int32 index = column * rows + row;
    return index < menu->getNbEntries() ? index : -1;
}

void COptionMenuPopup::draw(CDrawContext* context)
{
    context->setFillColor(CColor(40, 40, 38, 245));
    context->drawRect(listRect, kDrawFilled);
    context->setFrameColor(CColor(163, 163, 145, 255));
    context->drawRect(listRect, kDrawStroked);
    context->setFont(kNormalFontSmall);
    const int32 current = menu->getCurrentIndex();
    for (int32 i = 0; i < menu->getNbEntries(); ++i)
    {
        CRect cell(0, 0, kColumnWidth, kRowHeight);
        cell.offset(listRect.left + (i / rows) * kColumnWidth, listRect.top + (i % rows) * kRowHeight);
        if (i == hovered)
        {
            context->setFillColor(CColor(90, 90, 84, 255));
            context->drawRect(cell, kDrawFilled);
        }
        context->setFontColor(i == current ? CColor(255, 214, 120, 255) : CColor(223, 222, 223, 255));
        CRect text(cell);
        text.inset(6, 0);
        context->drawString(menu->getEntry(i)->getTitle(), text, kLeftText, true);
    }
    setDirty(false);
}

CMouseEventResult COptionMenuPopup::onMouseDown(CPoint& where, const CButtonState&)
{
    const int32 index = entryAt(where);
    // Removal may drop the last other reference, so the guard keeps this view alive until the
    // method returns.
    CBaseObjectGuard guard(this);
    COptionMenu* m = menu;
    m->remember();
    if (CViewContainer* parent = getParentView() ? getParentView()->asContainer() : nullptr)
        parent->removeView(this, true);
    m->selectEntry(index);
    m->forget();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

CMouseEventResult COptionMenuPopup::onMouseMoved(CPoint& where, const CButtonState&)
{
    int32 now = entryAt(where);
    if (now != hovered)
    {
        hovered = now;
        invalidRect(listRect);
    }
    return kMouseEventHandled;
}

} // namespace VSTGUI
