/*
 * Implements a one-line text entry in software: key events edit a UTF-8 string, and drawInFrame()
 * paints it with selection and caret. The cursor and the anchor are byte offsets that must lie on
 * character boundaries, and the span between them is the selection. After a key has changed
 * something, the callback is told through changed(); it also supplies the font, colour and
 * alignment for drawing. The constructor, setText() and insert() each hold the text to kMaxBytes,
 * which the paste arithmetic relies on.
 */
#include "platform/vstgui/GenericTextEdit.h"
#include "platform/vstgui/CDrawContext.h"
#include "platform/vstgui/IPlatformFrame.h"
#include "platform/vstgui/TextBytes.h"

namespace VSTGUI
{

namespace
{
// Splits a code point into UTF-8 bytes: 0xE9 becomes C3 A9. Values from 0x110000 up append
// nothing; surrogates are not filtered here but in handleKeyDown().
void appendUtf8(std::string& s, uint32_t c)
{
    if (c < 0x80)
        s += static_cast<char>(c);
    else if (c < 0x800)
    {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x110000)
    {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Bytes of the form 10xxxxxx continue a character; the boundary functions skip them to find where
// one starts.
bool isContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// In the bytes 61 C3 A9, going back from 3 passes the continuation byte at 2 and stops at 1. At 0
// it stays there.
size_t previousBoundary(const std::string& s, size_t at)
{
    if (at == 0) return 0;
    --at;
    while (at > 0 && isContinuation(s[at]))
        --at;
    return at;
}

size_t nextBoundary(const std::string& s, size_t at)
{
    if (at >= s.size()) return s.size();
    ++at;
    while (at < s.size() && isContinuation(s[at]))
        ++at;
    return at;
}

// s cut to at most max bytes without splitting a character.
std::string cutUtf8(const std::string& s, size_t max)
{
    if (s.size() <= max) return s;
    size_t end = max;
    // s[end] is the first byte left out. If it continues a character, the cut moves back to that
    // character's start: 61 C3 A9 with max 2 leaves just 61.
    while (end > 0 && isContinuation(s[end]))
        --end;
    return s.substr(0, end);
}

// Pasted text becomes one line: control characters are dropped, line breaks become spaces.
std::string oneLine(const std::string& s)
{
    std::string out;
    for (char c : s)
    {
        const auto u = static_cast<unsigned char>(c);
        // A carriage return falls among the dropped characters, so a CR LF pair gives one space.
        // Bytes from 128 up are kept, which preserves multi-byte characters.
        if (c == '\n' || c == '\t')
            out += ' ';
        else if (u >= 32 && u != 127)
            out += c;
    }
    return out;
}
} // namespace

GenericTextEdit::GenericTextEdit(IPlatformTextEditCallback* cb, IPlatformFrame* clip)
    : IPlatformTextEdit(cb), clipboard(clip)
{
    if (UTF8StringPtr t = cb ? cb->platformGetText() : nullptr)
    {
        // The original bytes are kept because conversion and cutting may make the displayed text
        // differ from them.
        openingBytes = t;
        text = cutUtf8(TextBytes::forDisplay(t), kMaxBytes);
    }
    openingText = text;
    // The whole text starts out selected, so the first typed character replaces it.
    anchor = 0;
    cursor = text.size();
}

UTF8StringPtr GenericTextEdit::getText()
{
    // Text equal to the opening text goes back byte for byte, so opening and closing the entry
    // alters nothing.
    return text == openingText ? openingBytes.c_str() : text.c_str();
}

bool GenericTextEdit::setText(UTF8StringPtr newText)
{
    std::string t = cutUtf8(TextBytes::forDisplay(newText), kMaxBytes);
    // False means that nothing changed. Neither outcome calls changed().
    if (t == text) return false;
    text = t;
    anchor = cursor = text.size();
    return true;
}

void GenericTextEdit::changed()
{
    if (textEdit) textEdit->platformTextDidChange();
}

void GenericTextEdit::eraseSelection()
{
    const size_t from = getSelectionStart();
    // Without a selection this removes zero bytes and leaves the cursor where it was.
    text.erase(from, getSelectionEnd() - from);
    anchor = cursor = from;
}

bool GenericTextEdit::insert(const std::string& s)
{
    const size_t from = getSelectionStart();
    // The limit applies to what remains after the replacement: 10 bytes with 4 selected leave 6.
    // On refusal the text and the selection stay as they were.
    const size_t kept = text.size() - (getSelectionEnd() - from);
    if (kept + s.size() > kMaxBytes) return false; // refused, as a native entry with a length limit does
    eraseSelection();
    text.insert(from, s);
    anchor = cursor = from + s.size();
    return true;
}

void GenericTextEdit::moveCursor(size_t to, bool extend)
{
    cursor = to;
    if (!extend) anchor = to;
}

bool GenericTextEdit::handleKeyDown(const VstKeyCode& key)
{
    CBaseObjectGuard guard(this); // closing releases the entry while this call runs
    const bool shift = (key.modifier & MODIFIER_SHIFT) != 0;
    const bool control = (key.modifier & (MODIFIER_CONTROL | MODIFIER_COMMAND)) != 0;
    switch (key.virt)
    {
    case VKEY_RETURN:
    case VKEY_ENTER:
        textEdit->platformLooseFocus(true);
        return true;
    case VKEY_ESCAPE:
        // Cancel: the control sees its own text come back and reports nothing.
        text = openingText;
        // With the text reset, getText() returns the opening bytes during this call.
        textEdit->platformLooseFocus(false);
        return true;
    case VKEY_TAB:
        return textEdit->platformOnKeyDown(key);
    case VKEY_BACK:
    case VKEY_DELETE:
        // Without a selection, one is made over the neighbouring character, so both keys share the
        // erase below. At the end of the text in the key's direction it is empty.
        if (!hasSelection())
        {
            if (key.virt == VKEY_BACK)
                anchor = previousBoundary(text, cursor);
            else
                anchor = nextBoundary(text, cursor);
        }
        eraseSelection();
        changed();
        return true;
    case VKEY_LEFT:
        // Without shift, an arrow key collapses a selection to its near edge instead of stepping
        // one character.
        if (hasSelection() && !shift)
            moveCursor(getSelectionStart(), false);
        else
            moveCursor(previousBoundary(text, cursor), shift);
        // Also called for plain cursor moves, so the callback cannot take it as proof that the
        // text differs.
        changed();
        return true;
    case VKEY_RIGHT:
        if (hasSelection() && !shift)
            moveCursor(getSelectionEnd(), false);
        else
            moveCursor(nextBoundary(text, cursor), shift);
        changed();
        return true;
    case VKEY_HOME:
        moveCursor(0, shift);
        changed();
        return true;
    case VKEY_END:
        moveCursor(text.size(), shift);
        changed();
        return true;
    case VKEY_SPACE:
        break;
    default:
        // Other special keys are left to the caller; a code of 0 means a plain character, handled
        // below.
        if (key.virt != 0) return false;
    }

    const uint32_t c = key.virt == VKEY_SPACE ? 32u : static_cast<uint32_t>(key.character);
    // Many keyboard layouts report AltGr as Control plus Alt, so that combination is treated as
    // typing and not as a shortcut.
    if (control && (key.modifier & MODIFIER_ALTERNATE) == 0)
    {
        switch (c | 0x20) // either case
        {
        case 'a':
            anchor = 0;
            cursor = text.size();
            changed();
            return true;
        case 'c':
        case 'x':
            if (hasSelection() && clipboard)
            {
                clipboard->setClipboardText(
                    text.substr(getSelectionStart(), getSelectionEnd() - getSelectionStart()));
                if ((c | 0x20) == 'x')
                {
                    eraseSelection();
                    changed();
                }
            }
            // The shortcut counts as handled even when there was nothing to copy.
            return true;
        case 'v':
        {
            std::string pasted;
            if (clipboard && clipboard->getClipboardText(pasted))
            {
                const std::string line = oneLine(TextBytes::forDisplay(pasted.c_str()));
                const size_t selected = getSelectionEnd() - getSelectionStart();
                // A long paste is shortened to the room left, while a typed character that does
                // not fit is refused. The subtraction cannot wrap because the text never exceeds
                // kMaxBytes. An empty paste still erases the selection.
                insert(cutUtf8(line, kMaxBytes - (text.size() - selected)));
                changed();
            }
            return true;
        }
        default:
            return false;
        }
    }
    // Control characters, surrogate halves and values beyond Unicode are not text.
    if (c < 32 || c == 127 || c >= 0x110000 || (c >= 0xD800 && c <= 0xDFFF)) return false;
    std::string typed;
    appendUtf8(typed, c);
    if (insert(typed)) changed();
    // A character refused for lack of room still counts as handled.
    return true;
}

void GenericTextEdit::drawInFrame(CDrawContext* context, const CRect& box)
{
    if (!context || !textEdit) return;
    CFontRef font = textEdit->platformGetFont();
    context->setFont(font);
    const CCoord fullWidth = context->getStringWidth(text.c_str());
    // The width of the text before the cursor is the caret's distance from the text start; the
    // font must be set before measuring.
    const CCoord cursorX = context->getStringWidth(text.substr(0, cursor).c_str());
    const CCoord room = box.getWidth() - 2; // a pixel each side for the caret

    // Where the text starts: placed by the field's alignment while it fits; otherwise scrolled just
    // far enough to keep the cursor in view, as a single-line native entry does.
    CCoord x = box.left + 1;
    if (fullWidth <= room)
    {
        scroll = 0;
        if (textEdit->platformGetHoriTxtAlign() == kCenterText)
            x = box.left + (box.getWidth() - fullWidth) / 2;
        else if (textEdit->platformGetHoriTxtAlign() == kRightText)
            x = box.right - 1 - fullWidth;
    }
    else
    {
        // scroll persists between draws. With room 100 and width 250, a cursor at 180 moves it
        // from 0 to 80, and a cursor back at 60 moves it to 60. If deleting then shrinks the text
        // to 150, the last line limits it to 50, so no gap opens on the right.
        if (cursorX - scroll > room) scroll = cursorX - room;
        if (cursorX < scroll) scroll = cursorX;
        if (scroll > fullWidth - room) scroll = fullWidth - room;
        x -= scroll;
    }

    CRect oldClip;
    context->getClipRect(oldClip);
    CRect clip(box);
    // Keeps scrolled text inside the box without widening the clip already in force.
    clip.bound(oldClip);
    context->setClipRect(clip);
    // Painted before the text so that the characters lie on top of the highlight.
    if (hasSelection())
    {
        const CCoord a = context->getStringWidth(text.substr(0, getSelectionStart()).c_str());
        const CCoord b = context->getStringWidth(text.substr(0, getSelectionEnd()).c_str());
        context->setFillColor(CColor(51, 153, 255, 110));
        context->drawRect(CRect(x + a, box.top + 1, x + b, box.bottom - 1), kDrawFilled);
    }
    context->setFontColor(textEdit->platformGetFontColor());
    CRect line(x, box.top, x + fullWidth + 2, box.bottom);
    context->drawString(text.c_str(), line, kLeftText, true);
    // 41.7 becomes 41.5, the middle of a pixel column, so the one-pixel line fills that column
    // instead of straddling two.
    const CCoord caret = static_cast<CCoord>(static_cast<int>(x + cursorX)) + 0.5;
    context->setFrameColor(textEdit->platformGetFontColor());
    context->setLineWidth(1);
    context->drawLine(CPoint(caret, box.top + 1), CPoint(caret, box.bottom - 1));
    context->setClipRect(oldClip);
}

} // namespace VSTGUI
