// WAV files, the same on every system: RIFF WAVE with 8-, 16-, 24- or 32-bit integer or 32- or
// 64-bit float samples in, 32-bit float out. Every length is checked against the bytes the file holds.
#include "tools/plughost/WavFile.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <algorithm>

namespace plughost
{

namespace
{

// Converts between the bytes of a RIFF WAVE file and the per-channel float vectors of Audio,
// holding the whole file in memory. Reading walks the chunks first, noting the format fields and
// where the samples lie, and judges them together after the walk; audio is changed only once that
// check has passed. Writing goes the other way: the complete file image is built in a string and
// reaches the disk in one call. The small byte helpers work by shifts, so the machine's own byte
// order plays no part.
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// The caller must have made sure that four bytes are there. Each byte is widened before its shift,
// so the top one cannot run into the sign bit of an int: 44 AC 00 00 gives 0xAC44, which is 44100.
uint32_t le32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t le16(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

void put32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Writes four bytes and drops the last two, which are zero because v has 16 bits: 32 goes out as
// 20 00 00 00 and stays as 20 00.
void put16(std::string& out, uint16_t v)
{
    put32(out, v);
    out.resize(out.size() - 2);
}

// One sample of the given encoding scaled to -1..1.
float decode(const unsigned char* p, uint16_t format, uint16_t bits)
{
    // Float samples are passed on unscaled, so peaks beyond 1 survive. memcpy moves the bit
    // pattern without breaking the aliasing rules.
    if (format == kFormatFloat && bits == 32)
    {
        const uint32_t raw = le32(p);
        float value;
        std::memcpy(&value, &raw, sizeof value);
        return value;
    }
    if (format == kFormatFloat && bits == 64)
    {
        const uint64_t raw = uint64_t(le32(p)) | uint64_t(le32(p + 4)) << 32;
        double value;
        std::memcpy(&value, &raw, sizeof value);
        return static_cast<float>(value);
    }
    if (bits == 8)
        return static_cast<float>((int(p[0]) - 128) / 128.0); // 8-bit WAV samples are unsigned
    // The cast to int16_t brings the sign back: bytes 00 80 are 32768 unsigned, -32768 signed, and
    // so -1.0.
    if (bits == 16)
        return static_cast<float>(static_cast<int16_t>(le16(p)) / 32768.0);
    if (bits == 24)
    {
        // The three bytes go into the upper part of the word so that their sign bit lands in bit
        // 31, and the shift back by 8 then extends it. FF FF FF becomes 0xFFFFFF00, that is -256,
        // and then -1.
        const int32_t value = static_cast<int32_t>(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24);
        return static_cast<float>((value >> 8) / 8388608.0);
    }
    // What is left is 32-bit integer, because read lets no other encoding through to this point.
    return static_cast<float>(static_cast<int32_t>(le32(p)) / 2147483648.0);
}

} // namespace

bool WavFile::read(const std::string& path, Audio& audio, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = "cannot read " + path + ": cannot open the file";
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    // The size test comes first, as the comparisons reach up to byte 11. The RIFF length in bytes
    // 4 to 7 is not used; the real size counts.
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
    {
        error = "cannot read " + path + ": not a RIFF WAVE file";
        return false;
    }

    // Zero and null mean not found yet; the check after the loop relies on these starting values.
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    const unsigned char* samples = nullptr;
    size_t sampleBytes = 0;
    // The condition guarantees a whole 8-byte chunk header, so the length can be read and size -
    // body below cannot wrap around.
    for (size_t at = 12; at + 8 <= size;)
    {
        const uint32_t length = le32(data + at + 4);
        const size_t body = at + 8;
        const size_t held = std::min<size_t>(length, size - body); // a cut last chunk keeps what it has
        // Offset 14 plus two bytes is the furthest field read here, hence 16. A shorter chunk is
        // passed over like an unknown one, and if a chunk occurs twice the later one counts.
        if (std::memcmp(data + at, "fmt ", 4) == 0 && held >= 16)
        {
            format = le16(data + body);
            channels = le16(data + body + 2);
            rate = le32(data + body + 4);
            bits = le16(data + body + 14);
            if (format == kFormatExtensible && held >= 26)
                format = le16(data + body + 24); // the sub-format GUID starts with the plain code
        }
        else if (std::memcmp(data + at, "data", 4) == 0)
        {
            // Points into bytes, which must therefore live until decoding is done.
            samples = data + body;
            sampleBytes = held;
        }
        // Chunks start at even offsets, so an odd length is followed by a pad byte: a body of 5 at
        // 44 puts the next header at 50. The step over the header alone makes the loop advance
        // even when the length is 0.
        at = body + held + (held & 1);
    }
    const bool known = (format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) ||
                       (format == kFormatFloat && (bits == 32 || bits == 64));
    if (!known || channels == 0 || rate == 0 || samples == nullptr)
    {
        error = "cannot read " + path + ": unsupported or incomplete WAV format";
        return false;
    }
    // Cannot be zero after the check above, so the division holds. A partial last frame is
    // dropped: 4003 bytes of 16-bit stereo make 1000 frames of 4 bytes.
    const size_t frameBytes = size_t(channels) * (bits / 8);
    const size_t frames = sampleBytes / frameBytes;
    audio.rate = rate;
    audio.channels.assign(channels, std::vector<float>(frames));
    for (size_t i = 0; i < frames; ++i)
        for (size_t c = 0; c < channels; ++c)
            audio.channels[c][i] = decode(samples + i * frameBytes + c * (bits / 8), format, bits);
    return true;
}

bool WavFile::write(const std::string& path, const Audio& audio, std::string& error)
{
    const size_t channels = audio.channels.size();
    const size_t frames = audio.frames();
    // Counted in 64 bits so that the limit is tested before anything is narrowed to the 32-bit
    // size fields. The margin below 4 GiB leaves room for the headers.
    const uint64_t dataBytes = uint64_t(frames) * channels * 4;
    if (channels == 0 || channels > 0xFFFF || dataBytes > 0xFFFFFF00u - 64)
    {
        error = "cannot write " + path + ": no channels or too long for a WAV file";
        return false;
    }
    std::string out;
    out.reserve(static_cast<size_t>(dataBytes) + 64);
    out += "RIFF";
    // Counts what follows this field: WAVE, the format chunk with its header, the fact chunk, the
    // data header and the samples. 100 stereo frames are 800 bytes, so 850 is written.
    put32(out, static_cast<uint32_t>(4 + 26 + 12 + 8 + dataBytes));
    out += "WAVEfmt ";
    // 16 bytes of basic fields plus the 16-bit extension size, which is written as 0 below.
    put32(out, 18);
    put16(out, kFormatFloat);
    put16(out, static_cast<uint16_t>(channels));
    put32(out, static_cast<uint32_t>(audio.rate));
    // Bytes per second, 352800 for stereo at 44100 Hz.
    put32(out, static_cast<uint32_t>(audio.rate * channels * 4));
    put16(out, static_cast<uint16_t>(channels * 4));
    put16(out, 32);
    put16(out, 0);
    out += "fact"; // float files carry their frame count
    put32(out, 4);
    put32(out, static_cast<uint32_t>(frames));
    out += "data";
    put32(out, static_cast<uint32_t>(dataBytes));
    // Interleaves the channels frame by frame. The frame count comes from channel 0, so the others
    // must be at least as long.
    for (size_t i = 0; i < frames; ++i)
        for (size_t c = 0; c < channels; ++c)
        {
            uint32_t raw;
            std::memcpy(&raw, &audio.channels[c][i], sizeof raw);
            put32(out, raw);
        }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    // Closing flushes the buffer, so the test after it also catches a write that fails late, as
    // well as a file that never opened.
    file.close();
    if (!file)
    {
        error = "cannot write all of " + path;
        return false;
    }
    return true;
}

} // namespace plughost
