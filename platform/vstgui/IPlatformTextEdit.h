// A text entry that a backend lays over a CTextEdit while the user types, and the interface through
// which it talks back to the control.
#pragma once

#include "platform/vstgui/CBaseObject.h"
#include "platform/vstgui/CColor.h"
#include "platform/vstgui/CFontDesc.h"
#include "platform/vstgui/CRect.h"
#include <string>

namespace VSTGUI
{

class CDrawContext;

class IPlatformTextEditCallback
{
  public:
    virtual ~IPlatformTextEditCallback() = default;
    virtual CColor platformGetBackColor() const = 0;
    virtual CColor platformGetFontColor() const = 0;
    virtual CFontRef platformGetFont() const = 0;
    virtual CHoriTxtAlign platformGetHoriTxtAlign() const = 0;
    virtual UTF8StringPtr platformGetText() const = 0;
    // The field's rectangle in frame coordinates.
    virtual CRect platformGetSize() const = 0;
    // Where a native entry window goes, in frame coordinates: the field's rectangle unless the
    // control places its entry otherwise.
    virtual CRect platformGetEntryRect() const { return platformGetSize(); }
    // Editing ends (Enter, focus loss); returnPressed tells which.
    virtual void platformLooseFocus(bool returnPressed) = 0;
    // A key the entry does not use itself (Tab); true when the control took it.
    virtual bool platformOnKeyDown(const VstKeyCode& key) = 0;
    // The typed text changed (the control redraws).
    virtual void platformTextDidChange() = 0;
};

class IPlatformTextEdit : public CBaseObject
{
  public:
    explicit IPlatformTextEdit(IPlatformTextEditCallback* cb) : textEdit(cb) {}

    virtual UTF8StringPtr getText() = 0;
    virtual bool setText(UTF8StringPtr text) = 0;
    virtual bool updateSize() = 0;
    // Keys for entries that live inside the frame rather than in a native window; true when used.
    virtual bool handleKeyDown(const VstKeyCode&) { return false; }
    // Whether the frame should draw this entry's text itself (entries without a native window).
    virtual bool drawsInFrame() const { return false; }
    // Draws the entry (text, selection, cursor) into box, in the drawing coordinates of the control.
    virtual void drawInFrame(CDrawContext*, const CRect& /*box*/) {}

  protected:
    IPlatformTextEditCallback* textEdit;
};

} // namespace VSTGUI
