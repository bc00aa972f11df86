// The byte format in which programs leave and re-enter the effect: bank and preset images.
#pragma once

#include "core/ProgramRecord.h"

#include <bitset>
#include <cstddef>
#include <cstdint>

// Bank images (all 24 programs and the current index) and preset images (one program) as held in
// bank and preset files, the settings store and the chunk. A 41-byte header is followed by
// self-describing records (12-byte record header: type, length after those 12 bytes, program index):
// name records (type 0, 168 bytes) and parameter records (type 1, 32 bytes); readers skip other
// types. Writers always write little-endian; readers take either byte order. Every read stays inside
// the bytes it is given. Pure functions over caller-owned memory: no locks, no allocation.
class ProgramImage
{
  public:
    static constexpr int kNumPrograms = 24;
    static constexpr int kHeaderSize = 41;
    static constexpr std::int32_t kMagic = 0x544F726F; // 'TOro'
    static constexpr std::uint8_t kBankType = 0x38;    // '8'
    static constexpr std::uint8_t kPresetType = 0x22;  // '"'
    static constexpr std::int32_t kVersion = 0x01050000;
    static constexpr std::int32_t kFixedValue = 13;
    static constexpr int kRecordHeaderSize = 12;
    static constexpr int kNameRecordSize = 168;
    static constexpr int kParameterRecordSize = 32;

    // Header offsets.
    static constexpr int kTypeOffset = 4;
    static constexpr int kRecordCountOffset = 13;
    static constexpr int kCurrentProgramOffset = 17;
    static constexpr int kRecordsSizeOffset = 21;

    // The parameters that have records in an image (ids 0..57).
    using ParameterSet = std::bitset<ProgramRecord::kNumValues>;

    enum class ByteOrder
    {
        notAnImage,   // the first four bytes are no magic
        littleEndian, // as written
        swapped       // every 32-bit field byte-reversed
    };

    enum class ReadResult
    {
        complete,      // every record was read
        negativeCount, // the header's record count is negative: nothing changed
        badValue,      // a value outside 0..1 or not a number: everything restored
        truncated,     // a record reaches past the bytes held: everything restored
        nothingTaken   // no name or parameter record was taken (none held, or all skipped): as before
    };

    // The byte order that the first four of size bytes show.
    static ByteOrder byteOrder(const char* bytes, std::size_t size);
    // Reverses the byte order of the nine 32-bit header fields (offsets 5 to 37); magic and type stay.
    static void swapHeader(char* header);
    // A 32-bit header field at offset, in machine order.
    static std::int32_t headerField(const char* header, int offset);

    // Size of a bank image (41 + 24 x 168 + 24 x P x 32) and of a preset image (41 + 168 + P x 32).
    static std::int32_t bankImageSize(const ParameterSet& included);
    static std::int32_t presetImageSize(const ParameterSet& included);

    // Writes the bank image of table (24 programs) into out (bankImageSize bytes).
    static void writeBank(char* out, const ProgramRecord* table, std::int32_t currentProgram,
                          const ParameterSet& included);
    // Writes the preset image of program into out (presetImageSize bytes).
    static void writePreset(char* out, const ProgramRecord& program, const ParameterSet& included);

    // Reads the size bytes of bank records at records into table (24 programs), with header (41
    // bytes, fields in machine order); swapped byte-reverses the records' fields. A name record
    // resets its program to defaultProgram first. Unless complete, the table is as before.
    static ReadResult readBank(const char* records, std::size_t size, const char* header, bool swapped,
                               ProgramRecord* table, const ProgramRecord& defaultProgram);
    // The same for a preset image into program, which starts from defaultProgram; unless complete,
    // the program is as before.
    static ReadResult readPreset(const char* records, std::size_t size, const char* header, bool swapped,
                                 ProgramRecord& program, const ProgramRecord& defaultProgram);
    // The program a bank image makes current: its header's current program, or 0 outside 0..23.
    static std::int32_t selectedProgram(const char* header);
};
