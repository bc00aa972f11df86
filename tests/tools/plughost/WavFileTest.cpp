// The hosts' WAV reader and writer, checked against libsndfile: each reads what the other writes, and
// damaged files are refused.
#include "tools/plughost/WavFile.h"
#include "tests/platform/os/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sndfile.h>

using plughost::Audio;
using plughost::WavFile;

namespace
{

Audio testAudio()
{
    // The two channels differ, so a swap or a wrong interleave shows. The values include negative
    // full scale, one close to positive full scale, and 1e-6, which is smaller than a 16-bit step.
    Audio audio;
    audio.rate = 48000;
    audio.channels = {{0.0f, 0.5f, -0.25f, 0.999f, -1.0f}, {1e-6f, -0.5f, 0.125f, -0.75f, 0.0f}};
    return audio;
}

void writeWithSndfile(const std::string& path, int format, const Audio& audio)
{
    SF_INFO info{};
    info.samplerate = static_cast<int>(audio.rate);
    info.channels = static_cast<int>(audio.channels.size());
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // A fatal assertion in a helper only leaves the helper; the calling test goes on and then
    // fails when it reads the file.
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    // Frame by frame, one sample from each channel: 0.0, 1e-6, 0.5, -0.5 and so on.
    std::vector<float> interleaved;
    for (size_t i = 0; i < audio.frames(); ++i)
        for (const auto& channel : audio.channels)
            interleaved.push_back(channel[i]);
    sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(audio.frames()));
    sf_close(file);
}

} // namespace

TEST(WavFile, WritesFloatFilesThatLibsndfileReadsExactly)
{
    TemporaryFolder temp;
    const Audio audio = testAudio();
    std::string error;
    ASSERT_TRUE(WavFile::write(temp / "out.wav", audio, error)) << error;

    SF_INFO info{};
    SNDFILE* file = sf_open((temp / "out.wav").c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(info.samplerate, 48000);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    // Five frames of two channels.
    std::vector<float> interleaved(10);
    EXPECT_EQ(sf_readf_float(file, interleaved.data(), 5), 5);
    sf_close(file);
    // Compared exactly, since floats stored as floats need no scaling or rounding.
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(interleaved[2 * i], audio.channels[0][i]);
        EXPECT_EQ(interleaved[2 * i + 1], audio.channels[1][i]);
    }
}

TEST(WavFile, ReadsWhatLibsndfileWritesInEachEncoding)
{
    TemporaryFolder temp;
    const Audio audio = testAudio();
    // Integer encodings: within two steps (libsndfile scales by 2^(n-1) - 1 when it writes, the full
    // range is 2^(n-1) when read); floats exactly.
    const struct
    {
        int format;
        // The largest accepted difference per sample. For 8 bits it is 2/128, about 0.016. For 32
        // bits the limit is the float itself, with 24 significant bits: 2.4e-7 is about two float
        // steps at 1.0.
        float tolerance;
    } cases[] = {
        {SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 2.0f / 128},    {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2.0f / 32768},  {SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2.0f / 8388608},
        {SF_FORMAT_WAV | SF_FORMAT_PCM_32, 2.4e-7f},       {SF_FORMAT_WAV | SF_FORMAT_FLOAT, 0.0f},
        {SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 0.0f},          {SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, 2.0f / 8388608},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.format);
        // The format number in the name gives each case its own file.
        const std::string path = temp / ("in" + std::to_string(c.format) + ".wav");
        writeWithSndfile(path, c.format, audio);
        Audio read;
        std::string error;
        ASSERT_TRUE(WavFile::read(path, read, error)) << error;
        EXPECT_EQ(read.rate, 48000);
        ASSERT_EQ(read.channels.size(), 2u);
        ASSERT_EQ(read.frames(), 5u);
        // The added 1e-9 hardly loosens the float cases: around 0.125 neighbouring floats are
        // already about 7e-9 or more apart, so for all the non-zero values but 1e-6 it still
        // demands equality.
        for (size_t ch = 0; ch < 2; ++ch)
            for (size_t i = 0; i < 5; ++i)
                EXPECT_NEAR(read.channels[ch][i], audio.channels[ch][i], c.tolerance + 1e-9f);
    }
}

TEST(WavFile, RefusesDamagedFilesAndKeepsWhatACutDataChunkHolds)
{
    TemporaryFolder temp;
    std::string error;
    ASSERT_TRUE(WavFile::write(temp / "good.wav", testAudio(), error));
    std::ifstream in(temp / "good.wav", std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    const auto readBytes = [&](const std::string& content, Audio& audio)
    {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is read.
        std::ofstream(temp / "damaged.wav", std::ios::binary) << content;
        // Cleared so that a message found afterwards comes from this read and not an earlier one.
        error.clear();
        return WavFile::read(temp / "damaged.wav", audio, error);
    };
    Audio audio;
    // No RIFF header, nothing past the header, no data chunk, an unknown encoding.
    for (const std::string& content :
         {std::string("RIFX") + bytes.substr(4), bytes.substr(0, 11), bytes.substr(0, 12 + 26),
          bytes.substr(0, 20) + '\x02' + bytes.substr(21)})
    {
        // The cuts are 11 bytes, one short of the 12-byte RIFF/WAVE header, and 38 bytes, which
        // end before any data chunk. The last case changes the byte at offset 20, where the
        // encoding tag begins.
        EXPECT_FALSE(readBytes(content, audio));
        EXPECT_FALSE(error.empty());
    }
    EXPECT_FALSE(WavFile::read(temp / "missing.wav", audio, error));

    // A data chunk cut short (its length says more than the file holds): the whole frames it has.
    const std::string cut = bytes.substr(0, bytes.size() - 10);
    // Five stereo float frames take 5 x 8 = 40 bytes. Without the last 10 there are 30, which hold
    // three whole frames and 6 bytes of a fourth that must be dropped.
    ASSERT_TRUE(readBytes(cut, audio)) << error;
    EXPECT_EQ(audio.frames(), 3u);
    EXPECT_EQ(audio.channels[0][2], -0.25f);
}
