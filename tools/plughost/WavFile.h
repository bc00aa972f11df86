// WAV files: integer and float encodings in, 32-bit float WAV out (WavFile.cpp, no library).
#pragma once

#include <string>
#include <vector>

namespace plughost
{

// Non-interleaved audio: one vector per channel, all of one length, at one rate.
struct Audio
{
    double rate = 44100.0;
    std::vector<std::vector<float>> channels;
    size_t frames() const { return channels.empty() ? 0 : channels[0].size(); }
};

// Reading and writing whole files.
class WavFile
{
  public:
    // Reads every frame of path, scaled to -1..1; false with error set when it cannot.
    static bool read(const std::string& path, Audio& audio, std::string& error);

    // Writes audio as a 32-bit float WAV file; false with error set when it cannot.
    static bool write(const std::string& path, const Audio& audio, std::string& error);
};

} // namespace plughost
