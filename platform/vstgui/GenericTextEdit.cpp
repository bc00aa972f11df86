#include "platform/vstgui/GenericTextEdit.h"

namespace VSTGUI
{

namespace
{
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

void popUtf8(std::string& s)
{
    while (!s.empty())
    {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}
} // namespace

GenericTextEdit::GenericTextEdit(IPlatformTextEditCallback* cb) : IPlatformTextEdit(cb)
{
    if (UTF8StringPtr t = cb ? cb->platformGetText() : nullptr) text = t;
}

bool GenericTextEdit::setText(UTF8StringPtr newText)
{
    std::string t = newText ? newText : "";
    if (t == text) return false;
    text = t;
    return true;
}

bool GenericTextEdit::handleKeyDown(const VstKeyCode& key)
{
    switch (key.virt)
    {
    case VKEY_RETURN:
    case VKEY_ENTER:
        textEdit->platformLooseFocus(true);
        return true;
    case VKEY_ESCAPE:
        return true;
    case VKEY_TAB:
        return textEdit->platformOnKeyDown(key);
    case VKEY_BACK:
        popUtf8(text);
        textEdit->platformTextDidChange();
        return true;
    case VKEY_SPACE:
        break;
    default:
        if (key.virt != 0) return false;
    }
    uint32_t c = key.virt == VKEY_SPACE ? 32u : static_cast<uint32_t>(key.character);
    if (c < 32 || c == 127) return false;
    std::string grown(text);
    appendUtf8(grown, c);
    if (grown.size() > kMaxBytes) return true; // refused, as a native entry with a length limit does
    text = grown;
    textEdit->platformTextDidChange();
    return true;
}

} // namespace VSTGUI
