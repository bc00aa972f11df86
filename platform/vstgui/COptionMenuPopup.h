// The open list of a COptionMenu: a modal view over the whole frame. A click on an entry chooses it,
// a click elsewhere dismisses the list; both remove the view. Holds a reference on its menu.
#pragma once

#include "platform/vstgui/CView.h"

namespace VSTGUI
{

class COptionMenu;

class COptionMenuPopup : public CView
{
  public:
    static constexpr CCoord kRowHeight = 16;
    static constexpr CCoord kColumnWidth = 140;

    // frameRect: the frame's rectangle; anchor: the menu's top-left corner in frame coordinates.
    COptionMenuPopup(COptionMenu* menu, const CRect& frameRect, const CPoint& anchor);
    ~COptionMenuPopup() override;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    // The entry under where (frame coordinates), or -1.
    int32 entryAt(const CPoint& where) const;
    const CRect& getListRect() const { return listRect; }

  private:
    COptionMenu* menu;
    CRect listRect;
    int32 rows;
    int32 hovered = -1;
};

} // namespace VSTGUI
