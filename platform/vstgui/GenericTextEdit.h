// A text entry without a native window, for the cairo backends: the frame routes keys to it through
// the focused CTextEdit, which draws the typed text. Enter commits; Backspace deletes; Tab goes back
// to the control; Escape is ignored (the entry stays open, as the native one does). At most 255 bytes.
#pragma once

#include "platform/vstgui/IPlatformTextEdit.h"

namespace VSTGUI
{

class GenericTextEdit : public IPlatformTextEdit
{
  public:
    static constexpr size_t kMaxBytes = 255;

    explicit GenericTextEdit(IPlatformTextEditCallback* callback);

    UTF8StringPtr getText() override { return text.c_str(); }
    bool setText(UTF8StringPtr newText) override;
    bool updateSize() override { return false; }
    bool handleKeyDown(const VstKeyCode& key) override;
    bool drawsInFrame() const override { return true; }

  private:
    std::string text;
};

} // namespace VSTGUI
