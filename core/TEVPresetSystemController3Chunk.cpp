// The VST 2.4 chunk and the VST3 stream state: the bank image behind an 8-byte prefix.
#include "core/ProgramImage.h"
#include "core/TEVPresetSystemController3.h"

#include "pluginterfaces/base/ibstream.h"

#include <cstring>

using namespace Steinberg;

namespace
{
constexpr int32 kPrefixSize = 8;
constexpr int32 kChunkVersion = 0x02000000;
constexpr int32 kLongPrefixSize = 24;
// 24 + 48617, a whole bank image behind a 24-byte prefix: states saved in that longer form, 16 bytes
// more than ours, still load; every other size is read as ours.
constexpr int32 kLongPrefixChunkSize = 48641;

void putLittleEndian(char* at, int32 value)
{
    const auto v = static_cast<uint32>(value);
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
} // namespace

int32 TEVPresetSystemController3::getChunk(void** data, bool)
{
    if (!chunkBuffer || !data) return 0;
    std::memset(chunkBuffer, 0, static_cast<std::size_t>(chunkBufferSize));
    putLittleEndian(chunkBuffer, kChunkVersion);
    putLittleEndian(chunkBuffer + 4, ProgramImage::kMagic);
    char* image = nullptr;
    const int32 size = writeBankImage(&image);
    if (size <= 0 || !image) return 0;
    // The image always fits: the buffer is sized for the largest bank image (no parameter excluded).
    const int32 copied = size < chunkBufferSize - kPrefixSize ? size : chunkBufferSize - kPrefixSize;
    std::memcpy(chunkBuffer + kPrefixSize, image, static_cast<std::size_t>(copied));
    delete[] image;
    *data = chunkBuffer;
    return copied + kPrefixSize;
}

int32 TEVPresetSystemController3::setChunk(void* data, int32 byteSize, bool)
{
    if (!data) return -1;
    const int32 offset = byteSize == kLongPrefixChunkSize ? kLongPrefixSize : kPrefixSize;
    char* image = static_cast<char*>(data) + offset;
    const int32 held = byteSize > offset ? byteSize - offset : 0;
    if (held >= ProgramImage::kHeaderSize)
    {
        readBankImage(image + ProgramImage::kHeaderSize, held - ProgramImage::kHeaderSize, image, false);
        return 0;
    }
    // Too short for a header: the bytes that are there, zero for the rest, and no records.
    char header[ProgramImage::kHeaderSize] = {};
    std::memcpy(header, image, static_cast<std::size_t>(held));
    readBankImage(nullptr, 0, header, false);
    return 0;
}

tresult PLUGIN_API TEVPresetSystemController3::setState(IBStream* state)
{
    if (!state) return kResultFalse;
    if (!chunkBuffer) return kResultFalse;
    state->seek(0, IBStream::kIBSeekSet, nullptr);
    int32 got = 0;
    const tresult result = state->read(chunkBuffer, chunkBufferSize, &got);
    if (result != kResultOk) return result;
    // Only the bytes the stream delivered are walked; the rest of the buffer is not data.
    setChunk(chunkBuffer, got < 0 ? 0 : got, false);
    return kResultOk;
}

tresult PLUGIN_API TEVPresetSystemController3::getState(IBStream* state)
{
    void* data = nullptr;
    const int32 size = getChunk(&data, false);
    if (state && size > 0)
    {
        state->seek(0, IBStream::kIBSeekSet, nullptr);
        state->write(data, size, nullptr);
    }
    return kResultOk;
}
