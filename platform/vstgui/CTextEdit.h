// A label the user can retype. A left click takes the keyboard focus and opens the backend's text
// entry over the field; when the focus goes (Enter, a click elsewhere) a changed text is reported
// as beginEdit, setText, valueChanged, endEdit. UI thread only.
#pragma once

#include "platform/vstgui/CTextLabel.h"
#include "platform/vstgui/IPlatformTextEdit.h"

namespace VSTGUI
{

class CTextEdit : public CTextLabel, public IPlatformTextEditCallback
{
  public:
    CTextEdit(const CRect& size, IControlListener* listener, int32 tag, UTF8StringPtr text = nullptr,
              CBitmap* background = nullptr, int32 style = 0);
    ~CTextEdit() override;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    int32 onKeyDown(VstKeyCode& keyCode) override;
    // Opens the text entry.
    void takeFocus() override;
    // Closes it and reports a changed text.
    void looseFocus() override;
    bool isEditingText() const { return platformControl != nullptr; }
    IPlatformTextEdit* getPlatformTextEdit() const { return platformControl; }

    CColor platformGetBackColor() const override { return backColor; }
    CColor platformGetFontColor() const override { return fontColor; }
    CFontRef platformGetFont() const override { return fontID; }
    CHoriTxtAlign platformGetHoriTxtAlign() const override { return horiTxtAlign; }
    UTF8StringPtr platformGetText() const override { return text.c_str(); }
    CRect platformGetSize() const override;
    void platformLooseFocus(bool returnPressed) override;
    bool platformOnKeyDown(const VstKeyCode& key) override;
    void platformTextDidChange() override { invalid(); }

    bool isTypeOf(IdStringPtr s) const override;
    CBaseObject* newCopy() const override { return nullptr; }

  protected:
    // Where an in-frame entry draws itself while open (drawing coordinates): the field's rectangle.
    virtual CRect getEditBoxRect() const { return size; }

    IPlatformTextEdit* platformControl = nullptr;
    bool bWasReturnPressed = false;
};

} // namespace VSTGUI
