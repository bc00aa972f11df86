// Outside text as bytes: which bytes are UTF-8, how the rest is shown, and where a fixed field cuts.
#include "platform/vstgui/TextBytes.h"

#include <cstring>
#include <memory>
#include <gtest/gtest.h>
#include <string>

using VSTGUI::TextBytes;

TEST(TextBytes, OnlyWellFormedUtf8IsTakenAsUtf8)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        // The last cases have the right bit patterns but forbidden values: C0 AF and E0 80 AF
        // spell a slash in more bytes than it needs, ED A0 80 is the surrogate U+D800, and F4 90
        // 80 80 is U+110000, one past the highest code point.
        bool utf8;
    } cases[] = {
        {"empty", "", true},
        {"ASCII", "Fat Kick", true},
        {"two-byte characters", "Gr\xC3\xBC\xC3\x9F\x65", true},
        {"three-byte character", "\xE2\x82\xAC", true},
        {"four-byte character", "\xF0\x9F\x8E\xB8", true},
        {"Windows code page", "Gr\xFC\xDF\x65", false},
        {"cut inside a two-byte character", "ABCDEFGHIJKLMNOPQRSTUV\xC3", false},
        {"cut inside a three-byte character", "a\xE2\x82", false},
        {"cut inside a four-byte character", "a\xF0\x9F\x8E", false},
        {"lone continuation byte", "a\x80z", false},
        {"no text at all", "\xFF\xFE\x80\x81", false},
        {"overlong slash", "\xC0\xAF", false},
        {"overlong three-byte form", "\xE0\x80\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextBytes::isUtf8(c.bytes.data(), c.bytes.size()), c.utf8) << c.name;
}

TEST(TextBytes, TextForTheScreenIsUtf8AsItIsOrTheWindowsCodePageWithReplacementMarks)
{
    struct Case
    {
        const char* name;
        const char* bytes;
        // Worked from the code page: 80 is U+20AC and so E2 82 AC, 8A is U+0160 and so C5 A0, BF
        // is U+00BF and so C2 BF. Each of the five undefined bytes gives its own EF BF BD, so none
        // is dropped or merged.
        std::string shown;
    } cases[] = {
        {"UTF-8 stays as it is", "Gr\xC3\xBC\xC3\x9F\x65", "Gr\xC3\xBC\xC3\x9F\x65"},
        {"a bank made on Windows shows its accents", "Gr\xFC\xDF\x65", "Gr\xC3\xBC\xC3\x9F\x65"},
        {"a name cut inside a character reads in the code page", "ABCDEFGHIJKLMNOPQRSTUV\xC3",
         "ABCDEFGHIJKLMNOPQRSTUV\xC3\x83"},
        {"code page letters from 0x80 to 0x9F", "\x80\x8A\x9F", "\xE2\x82\xAC\xC5\xA0\xC5\xB8"},
        {"bytes the code page does not define become U+FFFD", "\xFF\xFE\x80\x81",
         "\xC3\xBF\xC3\xBE\xE2\x82\xAC\xEF\xBF\xBD"},
        {"all five undefined bytes", "\x81\x8D\x8F\x90\x9D",
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"a lone continuation byte", "a\xBF", "a\xC2\xBF"},
    };
    for (const Case& c : cases)
    {
        const std::string shown = TextBytes::forDisplay(c.bytes);
        EXPECT_EQ(shown, c.shown) << c.name;
        // Whatever came in, the result has to be valid UTF-8, since the text drawing relies on
        // that.
        EXPECT_TRUE(TextBytes::isUtf8(shown.data(), shown.size())) << c.name;
    }
    // A null pointer is accepted and reads as an empty text.
    EXPECT_EQ(TextBytes::forDisplay(nullptr), "");
}

TEST(TextBytes, AFixedFieldIsCutBeforeACharacterTheCutWouldSplitAndOtherBytesWhereTheyFall)
{
    // 22 letters then the character under test: a 23-byte field keeps the letters and whatever of
    // the character fits whole.
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUV";
    struct Case
    {
        const char* name;
        std::string bytes;
        // With 21 letters and E2 82 AC the text is 24 bytes. A plain cut at 23 would leave E2 82,
        // so the cut moves back to 21. With FF FE 80 81 after 20 letters there is no character to
        // protect, and the cut stays at 23.
        std::string kept; // of the 23 bytes the field takes
    } cases[] = {
        {"the issue's name: a two-byte character at 23 goes whole", letters + "\xC3\xBC\xC3\xBC", letters},
        {"a two-byte character ending at 23 stays", "ABCDEFGHIJKLMNOPQRSTU\xC3\xBCx",
         "ABCDEFGHIJKLMNOPQRSTU\xC3\xBC"},
        {"a three-byte character cut after one byte", letters + "\xE2\x82\xAC", letters},
        {"a three-byte character cut after two bytes", letters.substr(0, 21) + "\xE2\x82\xAC",
         letters.substr(0, 21)},
        {"a four-byte character cut after three bytes", letters.substr(0, 20) + "\xF0\x9F\x8E\xB8",
         letters.substr(0, 20)},
        {"a four-byte character cut after one byte", letters + "\xF0\x9F\x8E\xB8", letters},
        {"Windows code page bytes are cut where they fall", letters + "\xFC\xDF\x65", letters + "\xFC"},
        {"a lone continuation byte is cut where it falls", letters + "\xBC\xBC", letters + "\xBC"},
        {"bytes that are no text are cut where they fall", letters.substr(0, 20) + "\xFF\xFE\x80\x81",
         letters.substr(0, 20) + "\xFF\xFE\x80"},
        {"a broken sequence across the cut is no character to keep whole", letters + "\xC3\xC3",
         letters + "\xC3"},
        {"short names are kept whole, even when no UTF-8", "Gr\xFC\xDF\x65", "Gr\xFC\xDF\x65"},
        {"a name cut inside a character earlier is kept as it is", letters + "\xC3", letters + "\xC3"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The limit is 23 because the 24-byte field used below needs its last byte for the
        // terminator.
        EXPECT_EQ(TextBytes::cutLength(c.bytes.data(), c.bytes.size(), 23), c.kept.size());
        char field[24];
        // Filled with a visible byte so that anything copyToField leaves unwritten is noticed.
        std::memset(field, 'x', sizeof field);
        TextBytes::copyToField(field, sizeof field, c.bytes.c_str());
        EXPECT_EQ(std::string(field), c.kept);
        // Starts at the terminator and runs to the end of the field: the whole remainder must be
        // zeroed, not just one byte, so no old contents stay behind a short name.
        for (size_t i = c.kept.size(); i < sizeof field; ++i)
            EXPECT_EQ(field[i], 0) << "byte " << i;
    }
}

TEST(TextBytes, AHostsUnterminatedNameIsReadWithinItsField)
{
    // The host's 24-byte field, filled to its end with no terminator; under AddressSanitizer any read
    // past it fails the test.
    const struct
    {
        const char* name;
        // In the last case the third byte of the character would lie beyond the field. The
        // incomplete E2 82 is dropped all the same, unlike the trailing C3 of a text that ends by
        // itself within 23 bytes.
        std::string bytes; // exactly 24
        std::string kept;
    } cases[] = {
        {"letters", "ABCDEFGHIJKLMNOPQRSTUVWX", "ABCDEFGHIJKLMNOPQRSTUVW"},
        {"a two-byte character at the field's end is cut whole", "ABCDEFGHIJKLMNOPQRSTUV\xC3\xBC",
         "ABCDEFGHIJKLMNOPQRSTUV"},
        {"a character running on past the field is cut whole", "ABCDEFGHIJKLMNOPQRSTUV\xE2\x82",
         "ABCDEFGHIJKLMNOPQRSTUV"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Guards the memcpy below, which reads 24 bytes whatever the length of the text.
        ASSERT_EQ(c.bytes.size(), 24u);
        // A heap block of exactly 24 bytes puts the end of the allocation right behind the name.
        // Copying from the std::string itself would hide an overrun, because that has a terminator
        // there.
        std::unique_ptr<char[]> hostField(new char[24]);
        std::memcpy(hostField.get(), c.bytes.data(), 24);
        char field[24];
        // The size passed is the destination's, and it has to bound the reading of the source too,
        // as no terminator will stop it.
        TextBytes::copyToField(field, sizeof field, hostField.get());
        EXPECT_EQ(std::string(field), c.kept);
    }
}
