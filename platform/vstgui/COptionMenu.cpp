/*
 * Keeps an owned list of entries and ties the control's range to it, so the value doubles as an
 * index. A click runs popup, which hangs a list view on the frame; that view hands the choice to
 * selectEntry and reports its own end through popupClosed. popupView is the shared state: while
 * set, it blocks a second list and lets draw switch to the clicked background.
 */
#include "platform/vstgui/COptionMenu.h"
#include "platform/vstgui/CBitmap.h"
#include "platform/vstgui/CDrawContext.h"
#include "platform/vstgui/CFrame.h"
#include "platform/vstgui/CMenuItem.h"
#include "platform/vstgui/COptionMenuPopup.h"
#include <cstring>

namespace VSTGUI
{

COptionMenu::COptionMenu(const CRect& size, IControlListener* l, int32 t, CBitmap* bg, CBitmap* bgClick,
                         int32 st)
    : CParamDisplay(size, bg, st)
{
    setListener(l);
    setTag(t);
    if (bgClick)
    {
        bgClick->remember();
        bgWhenClick = bgClick;
    }
    setWantsFocus(false);
    updateMax();
}

COptionMenu::~COptionMenu()
{
    removeAllEntry();
    if (bgWhenClick) bgWhenClick->forget();
}

// The highest value is the last index: three entries give 2. The empty test comes first because
// size() is unsigned and 0 - 1 would wrap.
void COptionMenu::updateMax()
{
    setMin(0.f);
    setMax(items.empty() ? 0.f : static_cast<float>(items.size() - 1));
}

CMenuItem* COptionMenu::addEntry(UTF8StringPtr title, int32 index)
{
    auto* item = new CMenuItem(title);
    // A negative index, or one at or past the end, appends.
    if (index < 0 || index >= getNbEntries())
        items.push_back(item);
    else
        items.insert(items.begin() + index, item);
    updateMax();
    return item;
}

bool COptionMenu::removeEntry(int32 index)
{
    if (index < 0 || index >= getNbEntries()) return false;
    items[static_cast<size_t>(index)]->forget();
    items.erase(items.begin() + index);
    updateMax();
    // Comes after updateMax, so the value is fitted to the range of the shortened list.
    bounceValue();
    return true;
}

bool COptionMenu::removeAllEntry()
{
    for (CMenuItem* item : items)
        item->forget();
    items.clear();
    updateMax();
    value = 0.f;
    return true;
}

CMenuItem* COptionMenu::getEntry(int32 index) const
{
    return index >= 0 && index < getNbEntries() ? items[static_cast<size_t>(index)] : nullptr;
}

bool COptionMenu::setCurrent(int32 index, bool)
{
    if (index < 0 || index >= getNbEntries()) return false;
    value = static_cast<float>(index);
    setDirty(true);
    return true;
}

int32 COptionMenu::getCurrentIndex(bool) const
{
    // Rounds to the nearest index, so a value of 1.9 gives 2 where a plain cast would give 1.
    return static_cast<int32>(value + 0.5f);
}

bool COptionMenu::popup()
{
    CFrame* f = getFrame();
    if (!f || items.empty() || popupView) return false;
    CPoint anchor(size.left, size.top);
    localToFrame(anchor);
    popupView = new COptionMenuPopup(this, f->getViewSize(), anchor);
    f->addView(popupView);
    return true;
}

void COptionMenu::selectEntry(int32 index)
{
    // Stored before the range check, so a dismissal leaves -1 here without starting an edit.
    lastResult = index;
    if (index < 0 || index >= getNbEntries()) return;
    beginEdit();
    setCurrent(index);
    valueChanged();
    endEdit();
}

void COptionMenu::draw(CDrawContext* context)
{
    drawBack(context, (popupView && bgWhenClick) ? bgWhenClick : nullptr);
    if (!(style & (kNoDrawStyle | kNoTextStyle)))
        if (CMenuItem* item = getCurrent()) drawText(context, item->getTitle());
    setDirty(false);
}

CMouseEventResult COptionMenu::onMouseDown(CPoint&, const CButtonState& buttons)
{
    if (!buttons.isLeftButton() && !buttons.isRightButton()) return kMouseEventNotHandled;
    popup();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

bool COptionMenu::isTypeOf(IdStringPtr s) const
{
    return (s && std::strcmp(s, "COptionMenu") == 0) || CParamDisplay::isTypeOf(s);
}

} // namespace VSTGUI
