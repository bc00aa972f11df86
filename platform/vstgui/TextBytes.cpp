#include "platform/vstgui/TextBytes.h"

#include <cstdint>
#include <cstring>

namespace VSTGUI
{

namespace
{
bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 character at text[at] within length bytes, or 0 when there is
// none (a stray continuation, a bad lead byte, a short or overlong sequence, a surrogate).
std::size_t characterLength(const unsigned char* text, std::size_t at, std::size_t length)
{
    const unsigned char lead = text[at];
    if (lead < 0x80) return 1;
    std::size_t n;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF)
        n = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        n = 3;
        if (lead == 0xE0) low = 0xA0;  // overlong
        if (lead == 0xED) high = 0x9F; // surrogates
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        n = 4;
        if (lead == 0xF0) low = 0x90;  // overlong
        if (lead == 0xF4) high = 0x8F; // above U+10FFFF
    }
    else
        return 0;
    if (length - at < n) return 0;
    if (text[at + 1] < low || text[at + 1] > high) return 0;
    for (std::size_t i = 2; i < n; ++i)
        if (!isContinuation(text[at + i])) return 0;
    return n;
}

// The length that the lead byte at text[at] announces when the bytes held after it (within length)
// agree with it, or 0: a character that runs on past the bytes held still counts as one.
std::size_t announcedLength(const unsigned char* text, std::size_t at, std::size_t length)
{
    const unsigned char lead = text[at];
    const std::size_t n = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                        : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (n == 0 || length - at >= n) return characterLength(text, at, length);
    // Only the part held can be checked; the full check of characterLength applies to it.
    for (std::size_t i = 1; at + i < length; ++i)
        if (!isContinuation(text[at + i])) return 0;
    if (length - at >= 2)
    {
        const unsigned char second = text[at + 1];
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
            (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
            return 0;
    }
    return n;
}

void appendUtf8(std::string& out, std::uint32_t c)
{
    if (c < 0x80)
        out += static_cast<char>(c);
    else if (c < 0x800)
    {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Code page 1252 from 0x80 to 0x9F; 0 where it defines no character. Above that it is Latin-1.
const std::uint16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                       0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

constexpr std::uint32_t kReplacement = 0xFFFD;
} // namespace

bool TextBytes::isUtf8(const char* text, std::size_t length)
{
    if (!text) return length == 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    for (std::size_t at = 0; at < length;)
    {
        const std::size_t n = characterLength(bytes, at, length);
        if (n == 0) return false;
        at += n;
    }
    return true;
}

std::string TextBytes::forDisplay(const char* text)
{
    if (!text) return std::string();
    const std::size_t length = std::strlen(text);
    if (isUtf8(text, length)) return std::string(text, length);
    std::string out;
    out.reserve(length * 3);
    for (std::size_t i = 0; i < length; ++i)
    {
        const auto c = static_cast<unsigned char>(text[i]);
        std::uint32_t code = c;
        if (c >= 0x80 && c < 0xA0) code = kCp1252High[c - 0x80] ? kCp1252High[c - 0x80] : kReplacement;
        appendUtf8(out, code);
    }
    return out;
}

std::size_t TextBytes::cutLength(const char* text, std::size_t length, std::size_t maxBytes)
{
    if (length <= maxBytes) return length;
    if (!text) return maxBytes;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    if (!isContinuation(bytes[maxBytes])) return maxBytes;
    // Back to the lead byte (a character has at most three continuation bytes); cut before it only
    // when it starts a well-formed character that reaches past the cut.
    for (std::size_t back = 1; back <= 3 && back <= maxBytes; ++back)
    {
        const std::size_t start = maxBytes - back;
        if (isContinuation(bytes[start])) continue;
        const std::size_t n = announcedLength(bytes, start, length);
        return n > back ? start : maxBytes;
    }
    return maxBytes;
}

void TextBytes::copyToField(char* field, std::size_t fieldSize, const char* text)
{
    if (!field || fieldSize == 0) return;
    std::memset(field, 0, fieldSize);
    if (!text) return;
    // The text may fill a field of the caller's of the same size without a terminator (a host's
    // program name): nothing past fieldSize bytes is read.
    const std::size_t length = strnlen(text, fieldSize);
    std::memcpy(field, text, cutLength(text, length, fieldSize - 1));
}

} // namespace VSTGUI
