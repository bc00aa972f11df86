/*
 * Pins down the byte layout of bank and preset images, and what the reader returns and leaves
 * behind when an image is sound, reversed, cut or contradictory. Images come from two sources:
 * bankImage and presetImage run the real writer, while ImageBuilder puts records together by hand,
 * so that count, length and index can disagree with the bytes. The tests patch those bytes, pass
 * header and records to the reader as separate pointers, and compare the destination with a copy
 * made before the call. An image is a 41-byte header followed by records, and a record is a
 * 12-byte head (type, length, program index) plus its body.
 */
#include "core/ProgramImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{

using Bytes = std::vector<char>;
// With the full set a program takes 59 records: one for its name and 58 for its values.
const ProgramImage::ParameterSet kAll = ProgramImage::ParameterSet().set();

// Builds the number by shifting, so the result doesn't depend on the host's byte order: 88 05 00
// 00 gives 0x588 = 1416. The casts to uint8_t matter where char is signed, as 0x88 would otherwise
// widen to a negative int and set all the upper bits. The top byte is shifted as unsigned to keep
// bit 31 out of signed overflow.
std::int32_t le32(const Bytes& b, std::size_t at)
{
    return static_cast<std::int32_t>(static_cast<std::uint8_t>(b[at]) |
                                     static_cast<std::uint8_t>(b[at + 1]) << 8 |
                                     static_cast<std::uint8_t>(b[at + 2]) << 16 |
                                     static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24);
}

// The inverse of le32. Negative fields are passed in as unsigned, so -1 is written as FF FF FF FF
// and comes back as -1.
void putLe32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void putFloat(Bytes& b, std::size_t at, float f)
{
    // Copies the bit pattern rather than converting the number, so 1.0f becomes 0x3F800000 and NaN
    // or infinity can be planted in an image as they are.
    std::uint32_t v;
    std::memcpy(&v, &f, 4);
    putLe32(b, at, v);
}

// The step of 0.013 keeps the 58 values of a program apart, since 57 * 0.013 = 0.741 is less than
// one full turn, so a value filed under the wrong id shows up. fmod wraps the sum into the
// accepted range: base 0.69 with id 57 gives 1.431 and is stored as about 0.431. base must not be
// negative, because fmod keeps the sign.
ProgramRecord named(const char* name, float base)
{
    ProgramRecord p{};
    // The record was zeroed above and the copy stops one byte short, so the name stays terminated
    // and its tail is zero, which the memcmp comparisons rely on.
    std::strncpy(p.name, name, sizeof(p.name) - 1);
    for (int id = 0; id < ProgramRecord::kNumValues; ++id)
        p.values[id] = std::fmod(base + id * 0.013f, 1.0f);
    return p;
}

// A full bank in which the programs differ in name and, through the base step of 0.03, in the
// value of any given id. A record that lands in the wrong program therefore makes two tables
// unequal.
struct Table
{
    ProgramRecord programs[ProgramImage::kNumPrograms];
    Table()
    {
        for (int i = 0; i < ProgramImage::kNumPrograms; ++i)
            programs[i] = named(("Prog " + std::to_string(i)).c_str(), 0.03f * i);
    }
    // Compares raw bytes, so leftovers behind a name's terminator and the last bit of a float
    // count as differences too.
    bool operator==(const Table& o) const { return std::memcmp(programs, o.programs, sizeof(programs)) == 0; }
};

// The default record handed to the reader. A preset starts from it, and in a bank a name record
// resets its program to it, so an untouched value reads 0.5 afterwards.
const ProgramRecord kDefault = []
{
    ProgramRecord p{};
    std::strcpy(p.name, "Default");
    for (float& v : p.values)
        v = 0.5f;
    return p;
}();

Bytes bankImage(const Table& table, std::int32_t current)
{
    // The writer gets no buffer length. The size must therefore be computed from the same
    // parameter set that is passed to the writer.
    Bytes image(static_cast<std::size_t>(ProgramImage::bankImageSize(kAll)));
    ProgramImage::writeBank(image.data(), table.programs, current, kAll);
    return image;
}

Bytes presetImage(const ProgramRecord& program)
{
    Bytes image(static_cast<std::size_t>(ProgramImage::presetImageSize(kAll)));
    ProgramImage::writePreset(image.data(), program, kAll);
    return image;
}

// Every 32-bit field reversed, as a big-endian machine writes it: magic, header fields, and all
// record fields except the name bytes.
Bytes reversed(Bytes image)
{
    // Reverses the four bytes of one field in place: 88 05 00 00 becomes 00 00 05 88.
    auto flip = [&](std::size_t at)
    { std::swap(image[at], image[at + 3]), std::swap(image[at + 1], image[at + 2]); };
    flip(0);
    // The byte at offset 4 is a single byte and has no order to reverse, so the header fields
    // start at 5. Nine of them follow, the last one ending at byte 40.
    for (std::size_t at = 5; at <= 37; at += 4)
        flip(at);
    for (std::size_t at = ProgramImage::kHeaderSize; at < image.size();)
    {
        // Type and length have to be read before the flips below, as le32 would get reversed
        // numbers afterwards and the walk would lose its place.
        const std::int32_t type = le32(image, at);
        const std::int32_t length = le32(image, at + 4);
        for (std::size_t f = 0; f < 12; f += 4)
            flip(at + f);
        // A parameter body is five 32-bit words at offsets 12 to 28, so all of it is reversed. A
        // name body is text followed by zeros and stays as it is.
        if (type == 1)
            for (std::size_t f = 12; f < 32; f += 4)
                flip(at + f);
        at += 12 + static_cast<std::size_t>(length);
    }
    return image;
}

// Takes the image by value because swapHeader rewrites the header in place, and the caller's bytes
// must survive for further checks. The record pointer and size both leave out the header.
ProgramImage::ReadResult readBank(Bytes image, Table& table, bool swapped = false)
{
    if (swapped) ProgramImage::swapHeader(image.data());
    return ProgramImage::readBank(image.data() + ProgramImage::kHeaderSize,
                                  image.size() - ProgramImage::kHeaderSize, image.data(), swapped,
                                  table.programs, kDefault);
}

ProgramImage::ReadResult readPreset(const Bytes& image, ProgramRecord& program)
{
    return ProgramImage::readPreset(image.data() + ProgramImage::kHeaderSize,
                                    image.size() - ProgramImage::kHeaderSize, image.data(), false, program,
                                    kDefault);
}

// A hand-made record stream after a preset header with the given record count.
struct ImageBuilder
{
    Bytes bytes;
    // Borrows a header from the real writer, drops the records and overwrites the count alone. The
    // byte total at offset 21 keeps its 2024, whatever records are added.
    explicit ImageBuilder(std::int32_t count) : bytes(presetImage(kDefault))
    {
        bytes.resize(ProgramImage::kHeaderSize);
        putLe32(bytes, ProgramImage::kRecordCountOffset, static_cast<std::uint32_t>(count));
    }
    // Writes length as given, without comparing it with the body, so a test can announce 1000
    // bytes and supply none. The header's count isn't adjusted either and has to be passed to the
    // constructor.
    ImageBuilder& record(std::int32_t type, std::int32_t length, std::int32_t index, Bytes body = {})
    {
        const std::size_t at = bytes.size();
        bytes.resize(at + 12);
        putLe32(bytes, at, static_cast<std::uint32_t>(type));
        putLe32(bytes, at + 4, static_cast<std::uint32_t>(length));
        putLe32(bytes, at + 8, static_cast<std::uint32_t>(index));
        bytes.insert(bytes.end(), body.begin(), body.end());
        return *this;
    }
    ImageBuilder& name(const char* text, std::int32_t index = 0)
    {
        Bytes body(156, 0);
        // Copies at most the 24 bytes of the name field and no terminator of its own. A text of 24
        // bytes or more thus fills the field completely, while a shorter one is ended by the zeros
        // of body.
        std::memcpy(body.data(), text, std::min<std::size_t>(std::strlen(text), 24));
        return record(0, 156, index, body);
    }
    ImageBuilder& value(std::int32_t id, float v, std::int32_t index = 0)
    {
        // The id sits at body offset 0 and the value at 12, which is 24 bytes from the start of
        // the record.
        Bytes body(20, 0);
        putLe32(body, 0, static_cast<std::uint32_t>(id));
        putFloat(body, 12, v);
        return record(1, 20, index, body);
    }
};

} // namespace

TEST(ProgramImage, BankImageIsByteExact)
{
    Table table;
    const Bytes image = bankImage(table, 5);
    // A name record takes 12 + 156 = 168 bytes and a parameter record 12 + 20 = 32, so a program
    // takes 168 + 58 * 32 = 2024 and the bank 41 + 24 * 2024 = 48617. The check is fatal because
    // fixed offsets are read below.
    ASSERT_EQ(image.size(), 48617u);
    const unsigned char header[41] = {0x6F, 0x72, 0x4F, 0x54, 0x38, 0x00, 0x00, 0x05, 0x01, 58,
                                      0,    0,    0,    0x88, 0x05, 0,    0,    5,    0,    0,
                                      0,    0xC0, 0xBD, 0,    0,    13,   0,    0,    0};
    EXPECT_EQ(std::memcmp(image.data(), header, 41), 0); // 1416 records, current 5, 48576 bytes of records
    // Program 0's name record, then its parameter record for id 0, then id 1.
    EXPECT_EQ(le32(image, 41), 0);
    EXPECT_EQ(le32(image, 45), 156);
    EXPECT_EQ(le32(image, 49), 0);
    EXPECT_STREQ(image.data() + 53, "Prog 0");
    EXPECT_TRUE(std::all_of(image.begin() + 53 + 6, image.begin() + 41 + 168, [](char c) { return c == 0; }));
    // Skips the name record and the record for id 0, arriving at 241.
    const std::size_t p1 = 41 + 168 + 32;
    EXPECT_EQ(std::vector<std::int32_t>({le32(image, p1), le32(image, p1 + 4), le32(image, p1 + 8),
                                         le32(image, p1 + 12), le32(image, p1 + 16), le32(image, p1 + 20),
                                         le32(image, p1 + 28)}),
              std::vector<std::int32_t>({1, 20, 0, 1, 0, 0, 0}));
    float v;
    std::memcpy(&v, image.data() + p1 + 24, 4);
    EXPECT_EQ(v, table.programs[0].values[1]);
    // Program 23's name record sits after 23 whole programs.
    const std::size_t last = 41 + 23 * (168 + 58 * 32);
    EXPECT_EQ(le32(image, last + 8), 23);
    EXPECT_STREQ(image.data() + last + 12, "Prog 23");
}

TEST(ProgramImage, PresetImageIsByteExactAndWritesIndexZero)
{
    const ProgramRecord program = named("Vox", 0.2f);
    const Bytes image = presetImage(program);
    ASSERT_EQ(image.size(), 2065u);
    EXPECT_EQ(image[4], '"');
    EXPECT_EQ(le32(image, 5), 0x01050000);
    EXPECT_EQ(le32(image, 13), 59);
    EXPECT_EQ(le32(image, 17), 0);
    EXPECT_EQ(le32(image, 21), 2024);
    // Follows the length fields from record to record as a reader would, so it also depends on the
    // lengths adding up to the end of the image.
    for (std::size_t at = 41; at < image.size(); at += le32(image, at + 4) + 12)
        EXPECT_EQ(le32(image, at + 8), 0);
    EXPECT_STREQ(image.data() + 53, "Vox");

    // Excluded parameters get no record and shrink the image.
    ProgramImage::ParameterSet some = kAll;
    some.reset(3);
    some.reset(40);
    // Two parameters left out save 2 * 32 = 64 bytes in a preset, and 24 * 64 = 1536 in a bank.
    EXPECT_EQ(ProgramImage::presetImageSize(some), 2065 - 64);
    EXPECT_EQ(ProgramImage::bankImageSize(some), 48617 - 24 * 64);
}

TEST(ProgramImage, BankRoundTripsInBothByteOrders)
{
    const Table written;
    const Bytes image = bankImage(written, 7);
    EXPECT_EQ(ProgramImage::byteOrder(image.data(), image.size()), ProgramImage::ByteOrder::littleEndian);
    const Bytes big = reversed(image);
    EXPECT_EQ(std::string(big.data(), 4), "TOro");
    EXPECT_EQ(ProgramImage::byteOrder(big.data(), big.size()), ProgramImage::ByteOrder::swapped);

    for (bool swapped : {false, true})
    {
        SCOPED_TRACE(swapped);
        Table table;
        // Begins with content unlike the written bank, so equality afterwards can come from the
        // read alone.
        for (auto& p : table.programs)
            p = kDefault;
        // readBank swaps its own copy of the header, so this one is swapped separately before the
        // selected program is read from it.
        Bytes header(swapped ? big : image);
        EXPECT_EQ(readBank(swapped ? big : image, table, swapped), ProgramImage::ReadResult::complete);
        EXPECT_TRUE(table == written);
        if (swapped) ProgramImage::swapHeader(header.data());
        EXPECT_EQ(ProgramImage::selectedProgram(header.data()), 7);
    }
    // Read with the wrong order, the record count 1416 comes out negative: nothing is read.
    Table table;
    const Table before = table;
    // 1416 is 0x00000588, and reversed it is 0x88050000, which has the sign bit set.
    EXPECT_EQ(readBank(image, table, true), ProgramImage::ReadResult::negativeCount);
    EXPECT_TRUE(table == before);
}

TEST(ProgramImage, ByteOrderNeedsOneOfTheTwoMagics)
{
    const struct
    {
        const char* bytes;
        std::size_t size;
        ProgramImage::ByteOrder expected;
    } cases[] = {
        {"orOT", 4, ProgramImage::ByteOrder::littleEndian}, {"TOro", 4, ProgramImage::ByteOrder::swapped},
        {"TORO", 4, ProgramImage::ByteOrder::notAnImage},   {"orO", 3, ProgramImage::ByteOrder::notAnImage},
        {nullptr, 0, ProgramImage::ByteOrder::notAnImage},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgramImage::byteOrder(c.bytes, c.size), c.expected) << (c.bytes ? c.bytes : "null");
}

TEST(ProgramImage, SelectedProgramFallsBackToZero)
{
    // The magic stays zero here: the answer comes from the field at offset 17. 23 is the last
    // valid program, while 24, 30 and negative numbers select 0.
    Bytes header(41, 0);
    for (const auto& [field, expected] :
         std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 0}, {23, 23}, {24, 0}, {30, 0}, {-2, 0}})
    {
        putLe32(header, 17, static_cast<std::uint32_t>(field));
        EXPECT_EQ(ProgramImage::selectedProgram(header.data()), expected) << field;
    }
}

TEST(ProgramImage, BadValueRestoresEveryProgram)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN needs its own case because it compares false with both limits, so a test for "below 0 or
    // above 1" would let it pass.
    for (float bad : {1.5f, -0.001f, nan, std::numeric_limits<float>::infinity()})
    {
        SCOPED_TRACE(bad);
        Table source;
        for (auto& p : source.programs)
            std::strcpy(p.name, "Changed");
        Bytes image = bankImage(source, 3);
        // 1415 good records come before the bad one, so the reader has met new names for all 24
        // programs by then and has to give back the old ones.
        putFloat(image, image.size() - 8, bad); // the value of the very last record
        Table table;
        const Table before = table;
        EXPECT_EQ(readBank(image, table), ProgramImage::ReadResult::badValue);
        EXPECT_TRUE(table == before);

        ProgramRecord program = named("Mine", 0.4f);
        const ProgramRecord mine = program;
        Bytes preset = presetImage(source.programs[0]);
        putFloat(preset, preset.size() - 8, bad);
        EXPECT_EQ(readPreset(preset, program), ProgramImage::ReadResult::badValue);
        EXPECT_EQ(std::memcmp(&program, &mine, sizeof(program)), 0);
    }
    // 0 and 1 themselves are values.
    ProgramRecord program{};
    EXPECT_EQ(readPreset(ImageBuilder(2).value(0, 0.0f).value(1, 1.0f).bytes, program),
              ProgramImage::ReadResult::complete);
    EXPECT_EQ(program.values[1], 1.0f);
}

TEST(ProgramImage, PresetStartsFromTheDefaultAndIgnoresProgramIndex)
{
    // One name record and ten values. The program starts out as "Mine", so ids 10 to 57 reading
    // 0.5 shows that the preset replaced it with the default instead of merging into it.
    ImageBuilder image(11);
    image.name("Foo", 7);
    for (int id = 0; id < 10; ++id)
        image.value(id, 0.1f * id, 7);
    ProgramRecord program = named("Mine", 0.9f);
    ASSERT_EQ(readPreset(image.bytes, program), ProgramImage::ReadResult::complete);
    EXPECT_STREQ(program.name, "Foo");
    for (int id = 0; id < ProgramRecord::kNumValues; ++id)
        EXPECT_EQ(program.values[id], id < 10 ? 0.1f * id : 0.5f) << id;

    // Images that carry no program change nothing: count 0 (a 5-byte file), or only records that are
    // skipped (an unknown type, an id outside 0..57; a bank's program index outside 0..23).
    const ProgramRecord mine = named("Mine", 0.9f);
    const Bytes carryNothing[] = {ImageBuilder(0).bytes,
                                  ImageBuilder(2).record(7, 0, 0).value(58, 0.5f).bytes};
    for (const Bytes& empty : carryNothing)
    {
        program = mine;
        EXPECT_EQ(readPreset(empty, program), ProgramImage::ReadResult::nothingTaken);
        EXPECT_EQ(std::memcmp(&program, &mine, sizeof(program)), 0);
        Table table;
        for (int i = 0; i < ProgramImage::kNumPrograms; ++i)
            table.programs[i] = mine;
        EXPECT_EQ(readBank(empty, table), ProgramImage::ReadResult::nothingTaken);
        EXPECT_EQ(std::memcmp(&table.programs[3], &mine, sizeof(mine)), 0);
    }
    Table table;
    table.programs[0] = mine;
    EXPECT_EQ(readBank(ImageBuilder(1).value(3, 0.5f, 24).bytes, table),
              ProgramImage::ReadResult::nothingTaken);
    EXPECT_EQ(std::memcmp(&table.programs[0], &mine, sizeof(mine)), 0);
}

TEST(ProgramImage, SkipsUnknownTypesIdsAndProgramsAndReadsRecordsInOrder)
{
    ImageBuilder image(9);
    image
        .record(2, 40, 0, Bytes(40, 1)) // unknown type: the next record starts 52 bytes on
        .value(4, 0.25f, 1)
        .value(58, 0.5f, 1) // id outside 0..57
        .value(-1, 0.5f, 1)
        .value(4, 0.75f, 24) // program outside 0..23
        .name("Gone", 2)
        .value(5, 0.125f, 2)
        .name("Again", 2) // a later name record resets program 2 once more
        .value(6, 0.375f, 2);
    Table table;
    const Table before = table;
    ASSERT_EQ(readBank(image.bytes, table), ProgramImage::ReadResult::complete);

    Table expected = before;
    expected.programs[1].values[4] = 0.25f;
    expected.programs[2] = kDefault;
    // Clears the whole field first, as copying "Again" over "Default" would leave the final "t"
    // behind the terminator and the byte comparison would fail.
    std::memset(expected.programs[2].name, 0, sizeof(expected.programs[2].name));
    std::strcpy(expected.programs[2].name, "Again");
    expected.programs[2].values[6] = 0.375f;
    EXPECT_TRUE(table == expected);
}

TEST(ProgramImage, NameWithoutTerminatorKeeps23BytesAndNeverSplitsACharacter)
{
    // The name is cut to 23 bytes to leave room for the terminator, and a UTF-8 character that
    // straddles the cut goes entirely. With 22 letters and a two-byte character, byte 23 would be
    // half of it, so 22 bytes remain. With 20 letters and a three-byte character the total is
    // exactly 23 and nothing is lost. Bytes that don't form UTF-8 are cut at 23 without stepping
    // back.
    struct Case
    {
        const char* field; // the file's 24 bytes (or fewer, zero after)
        std::string stored;
    } cases[] = {
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRSTUVW"},
        {"ABCDEFGHIJKLMNOPQRSTUV\xC3\xBC", "ABCDEFGHIJKLMNOPQRSTUV"},
        {"ABCDEFGHIJKLMNOPQRSTU\xE2\x82\xAC", "ABCDEFGHIJKLMNOPQRSTU"},
        {"ABCDEFGHIJKLMNOPQRST\xE2\x82\xAC", "ABCDEFGHIJKLMNOPQRST\xE2\x82\xAC"},
        {"ABCDEFGHIJKLMNOPQRSTU\xC3\xBC\xC3\xBC", "ABCDEFGHIJKLMNOPQRSTU\xC3\xBC"},
        // As the file holds them: code-page bytes, and a name already cut inside a character.
        {"ABCDEFGHIJKLMNOPQRSTUV\xFC\xDF", "ABCDEFGHIJKLMNOPQRSTUV\xFC"},
        {"ABCDEFGHIJKLMNOPQRSTUV\xC3", "ABCDEFGHIJKLMNOPQRSTUV\xC3"},
        {"\xFF\xFE\x80\x81", "\xFF\xFE\x80\x81"},
    };
    for (const Case& c : cases)
    {
        ProgramRecord program{};
        // Fills the field with a visible byte, so the zero check below proves that the tail was
        // written.
        std::memset(program.name, 'x', sizeof program.name);
        ASSERT_EQ(readPreset(ImageBuilder(1).name(c.field).bytes, program),
                  ProgramImage::ReadResult::complete);
        EXPECT_EQ(std::string(program.name), c.stored);
        for (size_t i = c.stored.size(); i < sizeof program.name; ++i)
            EXPECT_EQ(program.name[i], 0) << c.field << " byte " << i;
    }
}

TEST(ProgramImage, NegativeCountChangesNothing)
{
    Table table;
    const Table before = table;
    // The record behind the count is well formed, yet it must not be taken.
    EXPECT_EQ(readBank(ImageBuilder(-1).name("X").bytes, table), ProgramImage::ReadResult::negativeCount);
    EXPECT_TRUE(table == before);
    ProgramRecord program = named("Mine", 0.3f);
    const ProgramRecord mine = program;
    EXPECT_EQ(readPreset(ImageBuilder(-5).bytes, program), ProgramImage::ReadResult::negativeCount);
    EXPECT_EQ(std::memcmp(&program, &mine, sizeof(program)), 0);
}

// A walk that would leave the bytes held ends the read, and everything read so far is undone.
TEST(ProgramImage, TruncatedOrOverlongRecordsRestoreEverything)
{
    const Bytes whole = bankImage(Table(), 2);
    // The first case loses the last byte of the final value and the word after it. The second ends
    // 7 bytes into a 12-byte record head. A length of -32 would move the walk back by 20 bytes, so
    // it has to be refused before the position is advanced.
    const struct
    {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"image cut inside the last record", Bytes(whole.begin(), whole.end() - 5)},
        {"image cut inside a record header", Bytes(whole.begin(), whole.begin() + 41 + 168 + 7)},
        {"more records announced than held", ImageBuilder(3).name("A").value(0, 0.5f).bytes},
        {"negative length", ImageBuilder(2).name("A").record(1, -32, 0).bytes},
        {"length past the end", ImageBuilder(1).record(2, 1000, 0).bytes},
        // Short records that hold their whole claimed length and end the image: only the check on the
        // fields read stands between the reader and the bytes after the image.
        {"name record shorter than its name field", ImageBuilder(1).record(0, 4, 0, Bytes(4, 'n')).bytes},
        {"parameter record shorter than its value", ImageBuilder(1).record(1, 8, 0, Bytes(8, 0)).bytes},
        {"parameter record without its id", ImageBuilder(1).record(1, 0, 0).bytes},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Table source;
        for (auto& p : source.programs)
            std::strcpy(p.name, "Changed");
        Table table;
        const Table before = table;
        EXPECT_EQ(readBank(c.bytes, table), ProgramImage::ReadResult::truncated);
        EXPECT_TRUE(table == before);
        ProgramRecord program = named("Mine", 0.3f);
        const ProgramRecord mine = program;
        // The same bytes go through the preset reader as well, even where the header was written
        // for a bank.
        EXPECT_EQ(readPreset(c.bytes, program), ProgramImage::ReadResult::truncated);
        EXPECT_EQ(std::memcmp(&program, &mine, sizeof(program)), 0);
    }
}
