// A text entry without a native window, for the cairo backends: the frame routes keys to it through
// the focused CTextEdit, which has it draw itself over the field in the field's font and colours.
// It opens with the whole text selected. Typed UTF-8 text replaces the selection; Backspace and
// Delete, Left and Right, Home and End (Shift extends the selection), Ctrl+A, and Ctrl+C, Ctrl+X and
// Ctrl+V through the frame's clipboard. Enter commits; Tab goes back to the control (which commits);
// Escape puts the opening text back and closes. At most 255 bytes. Text that is not UTF-8 opens as
// the drawing layer shows it and is handed back as it came while it stays unchanged. UI thread only.
#pragma once

#include "platform/vstgui/IPlatformTextEdit.h"

namespace VSTGUI
{

class IPlatformFrame;

class GenericTextEdit : public IPlatformTextEdit
{
  public:
    static constexpr size_t kMaxBytes = 255;

    // clipboard: the frame whose clipboard Ctrl+C, Ctrl+X and Ctrl+V use, or null for none.
    explicit GenericTextEdit(IPlatformTextEditCallback* callback, IPlatformFrame* clipboard = nullptr);

    UTF8StringPtr getText() override;
    // Replaces the text (as it is shown, cut to 255 bytes on a character boundary); the cursor goes
    // to its end.
    bool setText(UTF8StringPtr newText) override;
    bool updateSize() override { return false; }
    bool handleKeyDown(const VstKeyCode& key) override;
    bool drawsInFrame() const override { return true; }
    void drawInFrame(CDrawContext* context, const CRect& box) override;

    // Cursor and selection as byte offsets into the text; the selection is empty when they are equal.
    size_t getSelectionStart() const { return anchor < cursor ? anchor : cursor; }
    size_t getSelectionEnd() const { return anchor < cursor ? cursor : anchor; }

  private:
    bool hasSelection() const { return anchor != cursor; }
    void eraseSelection();
    // Inserts s at the cursor in place of the selection; false (nothing changed) past the limit.
    bool insert(const std::string& s);
    void moveCursor(size_t to, bool extend);
    void changed();

    IPlatformFrame* clipboard;
    std::string text;
    std::string openingText;  // as shown
    std::string openingBytes; // as the control holds it
    size_t cursor = 0;
    size_t anchor = 0;
    CCoord scroll = 0; // how far a text wider than the box is scrolled left to show the cursor
};

} // namespace VSTGUI
