// The program bar's name field. Clicking it opens the backend's text entry over it (a box the font's
// size plus 3 pixels high, centred on the field and moved by the edit offset); closing it with a
// changed text reports beginEdit, setText, valueChanged, endEdit. The mouse wheel steps its value
// through wheelSteps evenly spaced positions and reports beginEdit, valueChanged, endEdit; the shown
// text stays. Its tag is always 1000. UI thread only.
#pragma once

#include "platform/vstgui/CTextEdit.h"

class CTEVTextEdit : public VSTGUI::CTextEdit
{
  public:
    // tag and style are ignored: the field is tag 1000, style 0.
    CTEVTextEdit(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, VSTGUI::int32 tag,
                 VSTGUI::UTF8StringPtr text = nullptr, VSTGUI::CBitmap* background = nullptr,
                 VSTGUI::int32 style = 0);
    ~CTEVTextEdit() override;

    void draw(VSTGUI::CDrawContext* context) override;
    bool onWheel(const VSTGUI::CPoint& where, const VSTGUI::CMouseWheelAxis& axis, const float& distance,
                 const VSTGUI::CButtonState& buttons) override;
    bool onWheel(const VSTGUI::CPoint& where, const float& distance,
                 const VSTGUI::CButtonState& buttons) override;
    void looseFocus() override;
    void takeFocus() override;

    // Moves the text entry's box relative to the field.
    virtual void setEditOffset(const VSTGUI::CPoint& offset) { editOffset = offset; }
    // Number of wheel positions, at least 2.
    virtual void setWheelSteps(VSTGUI::int32 steps) { wheelSteps = steps < 2 ? 2 : steps; }

    // True from the opening of the entry to its closing.
    bool isEditingName() const { return editingName; }
    VSTGUI::int32 getWheelSteps() const { return wheelSteps; }
    // The entry's box in frame coordinates.
    VSTGUI::CRect getEntryRect() const;
    VSTGUI::CRect platformGetEntryRect() const override { return getEntryRect(); }
    // While a wheel turn is being reported: true, and the turn's direction (1 up, -1 down, 0 a touch
    // too small to step). A listener tells a step from a committed text by it.
    bool isWheelReport() const { return wheelReport; }
    VSTGUI::int32 getWheelDirection() const { return wheelDirection; }

  protected:
    VSTGUI::CRect getEditBoxRect() const override;

  private:
    bool editingName = false;
    VSTGUI::CPoint editOffset;
    VSTGUI::int32 wheelSteps = 2;
    bool wheelReport = false;
    VSTGUI::int32 wheelDirection = 0;
};
