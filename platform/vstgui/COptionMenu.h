// A menu of titled entries whose value is the index of the current entry (0 to entries - 1). A left
// or right click pops the list up over the frame, in columns of getNbItemsPerColumn entries; choosing
// an entry makes it current and reports it (beginEdit, valueChanged, endEdit). UI thread only.
#pragma once

#include "platform/vstgui/CParamDisplay.h"
#include <vector>

namespace VSTGUI
{

class CMenuItem;

class COptionMenu : public CParamDisplay
{
  public:
    COptionMenu(const CRect& size, IControlListener* listener, int32 tag, CBitmap* background = nullptr,
                CBitmap* bgWhenClick = nullptr, int32 style = 0);
    ~COptionMenu() override;

    // Appends an entry (or inserts it at index) and returns it; the menu owns it.
    CMenuItem* addEntry(UTF8StringPtr title, int32 index = -1);
    bool removeEntry(int32 index);
    bool removeAllEntry();
    CMenuItem* getEntry(int32 index) const;
    int32 getNbEntries() const { return static_cast<int32>(items.size()); }
    // Makes entry index current (its value); false when out of range.
    bool setCurrent(int32 index, bool countSeparator = true);
    int32 getCurrentIndex(bool countSeparator = false) const;
    CMenuItem* getCurrent() const { return getEntry(getCurrentIndex()); }
    void setNbItemsPerColumn(int32 n) { itemsPerColumn = n > 0 ? n : 0; }
    int32 getNbItemsPerColumn() const { return itemsPerColumn; }
    // The entry chosen in the last popup, -1 when it was dismissed.
    int32 getLastResult() const { return lastResult; }

    // Shows the list over the frame; false without a frame or entries.
    bool popup();
    bool isPoppedUp() const { return popupView != nullptr; }
    // What a choice in the popup does; -1 dismisses it.
    void selectEntry(int32 index);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    bool isTypeOf(IdStringPtr s) const override;
    CBaseObject* newCopy() const override { return nullptr; }

    // Called by the popup view when it goes away.
    void popupClosed() { popupView = nullptr; }

  private:
    void updateMax();

    std::vector<CMenuItem*> items;
    CBitmap* bgWhenClick = nullptr;
    int32 itemsPerColumn = 0;
    int32 lastResult = -1;
    CView* popupView = nullptr;
};

} // namespace VSTGUI
