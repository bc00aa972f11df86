/*
 * Converts programs to and from a flat run of bytes: a header, then for each program a name record
 * and one value record per included parameter. Writing chains small helpers that return the
 * position after what they wrote, so the order of calls is the layout. Reading uses one bounded
 * walk that hands records to a visitor; the visitors change the caller's programs directly, and a
 * copy taken beforehand is put back unless the read completes. A byte-reversed header must pass
 * through swapHeader before the readers get it, because their swapped flag covers only the
 * records.
 */
#include "core/ProgramImage.h"

#include "platform/vstgui/TextBytes.h"
#include <cstring>

namespace
{

constexpr int kNameField = 24;
// 168 - 12 - 24 = 132 zero bytes, which bring the name record to its fixed size.
constexpr int kNameZeroFill = ProgramImage::kNameRecordSize - ProgramImage::kRecordHeaderSize - kNameField;

std::uint32_t reverse(std::uint32_t v)
{
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

std::int32_t readInt(const char* at, bool swapped)
{
    std::uint32_t v;
    // Copied rather than read through a pointer: the single type byte after the magic leaves the
    // fields behind it unaligned.
    std::memcpy(&v, at, 4);
    return static_cast<std::int32_t>(swapped ? reverse(v) : v);
}

float readFloat(const char* at, bool swapped)
{
    // The bytes are put in order as an integer first, so no float ever holds reversed bits.
    std::uint32_t bits = static_cast<std::uint32_t>(readInt(at, swapped));
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

// Writes little-endian whatever the machine.
char* putInt(char* at, std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    at[0] = static_cast<char>(v & 0xFF);
    at[1] = static_cast<char>((v >> 8) & 0xFF);
    at[2] = static_cast<char>((v >> 16) & 0xFF);
    at[3] = static_cast<char>((v >> 24) & 0xFF);
    return at + 4;
}

char* putFloat(char* at, float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return putInt(at, static_cast<std::int32_t>(bits));
}

// The magic, one type byte and nine 4-byte fields make the 41 bytes. The order of the calls fixes
// the offsets the readers use: the record count follows the magic, the type and two fields, at 4 +
// 1 + 8 = 13.
char* putHeader(char* at, std::uint8_t type, std::int32_t recordCount, std::int32_t current,
                std::int32_t recordsSize)
{
    at = putInt(at, ProgramImage::kMagic);
    *at++ = static_cast<char>(type);
    at = putInt(at, ProgramImage::kVersion);
    at = putInt(at, ProgramRecord::kNumValues);
    at = putInt(at, recordCount);
    at = putInt(at, current);
    at = putInt(at, recordsSize);
    at = putInt(at, ProgramImage::kFixedValue);
    for (int i = 0; i < 3; ++i)
        at = putInt(at, 0);
    return at;
}

char* putProgram(char* at, const ProgramRecord& program, std::int32_t index,
                 const ProgramImage::ParameterSet& included)
{
    // The name record has to come before the program's values: readBank resets the program when it
    // meets one, and values read earlier would be lost.
    at = putInt(at, 0);
    at = putInt(at, ProgramImage::kNameRecordSize - ProgramImage::kRecordHeaderSize);
    at = putInt(at, index);
    std::memcpy(at, program.name, kNameField);
    at += kNameField;
    std::memset(at, 0, kNameZeroFill);
    at += kNameZeroFill;
    for (int id = 0; id < ProgramRecord::kNumValues; ++id)
    {
        // A parameter left out gets no record, so reading the image back gives it the default
        // program's value.
        if (!included.test(static_cast<std::size_t>(id))) continue;
        at = putInt(at, 1);
        // The length leaves out the record header: 32 - 12 = 20 bytes for the id, two zeros, the
        // value and a last zero. The value therefore sits 12 bytes into the body, where takeValue
        // looks for it.
        at = putInt(at, ProgramImage::kParameterRecordSize - ProgramImage::kRecordHeaderSize);
        at = putInt(at, index);
        at = putInt(at, id);
        at = putInt(at, 0);
        at = putInt(at, 0);
        at = putFloat(at, program.values[id]);
        at = putInt(at, 0);
    }
    return at;
}

void setName(ProgramRecord& program, const char* field)
{
    std::memcpy(program.name, field, kNameField);
    // Searches the first 23 bytes only, since the last one must become the terminator. With 22
    // one-byte characters and a two-byte one behind them, kept is 22 and both bytes of the last
    // character are zeroed.
    if (!std::memchr(field, 0, kNameField - 1))
    {
        // A name that fills the field loses its last byte; where that splits a UTF-8 character, the
        // whole character goes. A shorter name stays byte for byte as the file holds it.
        const std::size_t length = field[kNameField - 1] ? kNameField : kNameField - 1;
        const std::size_t kept = VSTGUI::TextBytes::cutLength(field, length, kNameField - 1);
        std::memset(program.name + kept, 0, kNameField - kept);
    }
    program.name[kNameField - 1] = '\0';
}

// One record of the walk, bounded by the bytes held.
struct Record
{
    std::int32_t type;
    std::int32_t index;
    const char* body; // the bytes after the record header
};

// Walks count records of size bytes; visit(record) answers false to stop with badValue.
template <typename Visit>
ProgramImage::ReadResult walk(const char* records, std::size_t size, std::int32_t count, bool swapped,
                              Visit visit)
{
    // Never exceeds size, so the unsigned subtractions below cannot wrap: each step adds the 12
    // header bytes, known to be held, and a length already checked against rest.
    std::size_t at = 0;
    for (std::int32_t i = 0; i < count; ++i)
    {
        if (size - at < ProgramImage::kRecordHeaderSize) return ProgramImage::ReadResult::truncated;
        const char* start = records + at;
        const std::int32_t length = readInt(start + 4, swapped);
        const std::size_t rest = size - at - ProgramImage::kRecordHeaderSize;
        if (length < 0 || static_cast<std::size_t>(length) > rest) return ProgramImage::ReadResult::truncated;
        Record record{readInt(start, swapped), readInt(start + 8, swapped),
                      start + ProgramImage::kRecordHeaderSize};
        // The fields read must be held even when the record claims a shorter length.
        const std::size_t needed = record.type == 0 ? kNameField : record.type == 1 ? 16 : 0;
        // A value record that claims only 4 bytes is still read when 16 are held, but the walk
        // then moves on by 12 + 4, as the record says.
        if (needed > rest) return ProgramImage::ReadResult::truncated;
        if (!visit(record)) return ProgramImage::ReadResult::badValue;
        at += ProgramImage::kRecordHeaderSize + static_cast<std::size_t>(length);
    }
    return ProgramImage::ReadResult::complete;
}

bool validValue(float v)
{
    return v >= 0.0f && v <= 1.0f; // false for NaN too
}

// A value record (type 1) into program; answers false for a value outside 0..1 (the read stops).
// An id outside the program is skipped and not counted as taken.
bool takeValue(const Record& record, bool swapped, ProgramRecord& program, int& taken)
{
    const std::int32_t id = readInt(record.body, swapped);
    const float value = readFloat(record.body + 12, swapped);
    // Tested before the value, so a skipped id does not stop the read even when its value is out
    // of range.
    if (id < 0 || id >= ProgramRecord::kNumValues) return true;
    if (!validValue(value)) return false;
    program.values[id] = value;
    ++taken;
    return true;
}

} // namespace

ProgramImage::ByteOrder ProgramImage::byteOrder(const char* bytes, std::size_t size)
{
    if (!bytes || size < 4) return ByteOrder::notAnImage;
    const std::int32_t magic = readInt(bytes, false);
    if (magic == kMagic) return ByteOrder::littleEndian;
    // The magic is compared as this machine reads it, so this answer means that the fields need
    // reversing here.
    if (magic == static_cast<std::int32_t>(reverse(static_cast<std::uint32_t>(kMagic))))
        return ByteOrder::swapped;
    return ByteOrder::notAnImage;
}

void ProgramImage::swapHeader(char* header)
{
    for (int offset = 5; offset <= 37; offset += 4)
    {
        // Reverses on reading and stores the result as it is; a second call on the same header
        // would undo the first.
        const std::int32_t v = readInt(header + offset, true);
        std::memcpy(header + offset, &v, 4);
    }
}

std::int32_t ProgramImage::headerField(const char* header, int offset)
{
    return readInt(header + offset, false);
}

std::int32_t ProgramImage::bankImageSize(const ParameterSet& included)
{
    // With all 58 parameters included: 41 + 24 x (168 + 58 x 32) = 48617 bytes.
    return kHeaderSize + kNumPrograms * (kNameRecordSize +
                                         static_cast<std::int32_t>(included.count()) * kParameterRecordSize);
}

std::int32_t ProgramImage::presetImageSize(const ParameterSet& included)
{
    return kHeaderSize + kNameRecordSize + static_cast<std::int32_t>(included.count()) * kParameterRecordSize;
}

void ProgramImage::writeBank(char* out, const ProgramRecord* table, std::int32_t currentProgram,
                             const ParameterSet& included)
{
    // Each program takes one name record and p value records, so all 58 parameters make 24 x 59 =
    // 1416 records.
    const auto p = static_cast<std::int32_t>(included.count());
    char* at = putHeader(out, kBankType, kNumPrograms * (1 + p), currentProgram,
                         bankImageSize(included) - kHeaderSize);
    for (std::int32_t i = 0; i < kNumPrograms; ++i)
        at = putProgram(at, table[i], i, included);
}

void ProgramImage::writePreset(char* out, const ProgramRecord& program, const ParameterSet& included)
{
    const auto p = static_cast<std::int32_t>(included.count());
    char* at = putHeader(out, kPresetType, 1 + p, 0, presetImageSize(included) - kHeaderSize);
    putProgram(at, program, 0, included);
}

ProgramImage::ReadResult ProgramImage::readBank(const char* records, std::size_t size, const char* header,
                                                bool swapped, ProgramRecord* table,
                                                const ProgramRecord& defaultProgram)
{
    const std::int32_t count = headerField(header, kRecordCountOffset);
    if (count < 0) return ReadResult::negativeCount;
    ProgramRecord saved[kNumPrograms];
    // A bad record may turn up after earlier ones have already changed the table, so all 24
    // programs are kept for putting back.
    std::memcpy(saved, table, sizeof(saved));

    int taken = 0;
    ReadResult result = walk(records, size, count, swapped,
                             [&](const Record& record)
                             {
                                 // Must precede the indexing of table. A record for program 24,
                                 // say, is skipped without counting as taken, and the read goes
                                 // on.
                                 if (record.index < 0 || record.index >= kNumPrograms) return true;
                                 ProgramRecord& program = table[record.index];
                                 if (record.type == 0)
                                 {
                                     // A program without a name record is not reset: its value
                                     // records are laid over what the table already held.
                                     program = defaultProgram;
                                     setName(program, record.body);
                                     ++taken;
                                 }
                                 else if (record.type == 1)
                                     return takeValue(record, swapped, program, taken);
                                 return true;
                             });
    if (result == ReadResult::complete && taken == 0) result = ReadResult::nothingTaken;
    if (result != ReadResult::complete) std::memcpy(table, saved, sizeof(saved));
    return result;
}

ProgramImage::ReadResult ProgramImage::readPreset(const char* records, std::size_t size, const char* header,
                                                  bool swapped, ProgramRecord& program,
                                                  const ProgramRecord& defaultProgram)
{
    const std::int32_t count = headerField(header, kRecordCountOffset);
    if (count < 0) return ReadResult::negativeCount;
    const ProgramRecord saved = program;
    // The reset happens here and not at the name record as in a bank, so a preset's records may
    // come in either order. Their program index is not looked at.
    program = defaultProgram;

    int taken = 0;
    ReadResult result = walk(records, size, count, swapped,
                             [&](const Record& record)
                             {
                                 if (record.type == 0)
                                 {
                                     setName(program, record.body);
                                     ++taken;
                                 }
                                 else if (record.type == 1)
                                     return takeValue(record, swapped, program, taken);
                                 return true;
                             });
    // A record count of 0 also walks to completion; without this test the program would be left as
    // a bare default.
    if (result == ReadResult::complete && taken == 0) result = ReadResult::nothingTaken;
    if (result != ReadResult::complete) program = saved;
    return result;
}

std::int32_t ProgramImage::selectedProgram(const char* header)
{
    // Needs the header in machine order: a reversed 1 would read as 16777216 and select program 0.
    const std::int32_t s = headerField(header, kCurrentProgramOffset);
    return s >= 0 && s < kNumPrograms ? s : 0;
}
