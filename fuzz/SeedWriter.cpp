// Writes the small seed corpora of the fuzz targets from the controller's own images:
// seed-writer <corpus folder>, which then holds bank-file/, preset-file/, set-chunk/ and settings/.
#include "fuzz/FuzzSupport.h"

#include <sys/stat.h>
#include <vector>

namespace
{

using Bytes = std::vector<unsigned char>;

// The writer allocates the array and leaves it to the caller, so the bytes are copied out before
// delete[] and the result does not depend on the controller.
Bytes image(TemplateController3& controller, bool bank)
{
    char* data = nullptr;
    const Steinberg::int32 size =
        bank ? controller.writeBankImage(&data) : controller.writePresetImage(&data);
    Bytes bytes(data, data + size);
    delete[] data;
    return bytes;
}

// Every 32-bit field reversed, as a big-endian machine writes the image.
Bytes reversed(Bytes b)
{
    auto flip = [&](std::size_t at)
    {
        std::swap(b[at], b[at + 3]);
        std::swap(b[at + 1], b[at + 2]);
    };
    flip(0);
    // Byte 4 is skipped as no part of a 32-bit field; nine fields follow at offsets 5 to 37, so
    // the records start at 41.
    for (std::size_t at = 5; at <= 37; at += 4)
        flip(at);
    for (std::size_t at = 41; at + 12 <= b.size();)
    {
        std::int32_t type, length;
        // Type and length must be read before the flips below reverse them; memcpy is used because
        // these offsets need not be aligned.
        __builtin_memcpy(&type, &b[at], 4);
        __builtin_memcpy(&length, &b[at + 4], 4);
        // A type 1 record has eight fields to reverse, any other only its first three.
        for (std::size_t f = 0; f < (type == 1 ? 32u : 12u); f += 4)
            flip(at + f);
        // The length excludes the 12 leading bytes: at 41, a length of 20 leads to 73.
        at += 12 + static_cast<std::size_t>(length);
    }
    return b;
}

Bytes head(const Bytes& b, std::size_t n)
{
    // A count beyond the end gives the whole image.
    return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(std::min(n, b.size())));
}

// mkdir's result is ignored because several files share a folder; it makes one level only, so the
// parent must exist already.
void put(const std::string& folder, const std::string& name, const Bytes& bytes)
{
    ::mkdir(folder.c_str(), 0755);
    fuzz::writeFile(folder + "/" + name, bytes.data(), bytes.size());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: seed-writer <corpus folder>\n");
        return 2;
    }
    const std::string root = argv[1];
    ::mkdir(root.c_str(), 0755);
    TemplateController3* controller = fuzz::startController();
    // Selected before either image is taken, so both are written with the same current program.
    controller->selectProgram(3);
    const Bytes bank = image(*controller, true);
    const Bytes preset = image(*controller, false);
    // Short banks keep the corpus small: the header and the first program.
    const Bytes shortBank = head(bank, 41 + 168 + 58 * 32 + 200);

    put(root + "/bank-file", "bank.teb", bank);
    put(root + "/bank-file", "big-endian.teb", reversed(bank));
    put(root + "/bank-file", "short.teb", shortBank);
    put(root + "/bank-file", "magic-only.teb", head(bank, 5));

    put(root + "/preset-file", "preset.tev", preset);
    put(root + "/preset-file", "big-endian.tev", reversed(preset));
    put(root + "/preset-file", "magic-only.tev", head(preset, 5));

    Bytes chunk = {0x00, 0x00, 0x00, 0x02, 0x6F, 0x72, 0x4F, 0x54};
    chunk.insert(chunk.end(), bank.begin(), bank.end());
    put(root + "/set-chunk", "chunk.bin", chunk);
    // Eight bytes precede the image, so this cut keeps them plus exactly the short bank.
    put(root + "/set-chunk", "short-chunk.bin", head(chunk, 8 + shortBank.size()));
    Bytes presetChunk(chunk.begin(), chunk.begin() + 8);
    presetChunk.insert(presetChunk.end(), preset.begin(), preset.end());
    put(root + "/set-chunk", "preset-chunk.bin", presetChunk);

    // Settings: the first byte names the value (0 DefaultBank, 1 DefaultPreset, 2 MemoA, 4 CurrDir,
    // 7 ManualPath).
    auto value = [](unsigned char which, const Bytes& content)
    {
        // No terminator is added: the content ends where the file does.
        Bytes b{which};
        b.insert(b.end(), content.begin(), content.end());
        return b;
    };
    put(root + "/settings", "default-bank", value(0, shortBank));
    put(root + "/settings", "default-preset", value(1, preset));
    put(root + "/settings", "memo-a", value(2, preset));
    const std::string dir = "/home/user/Presets/";
    put(root + "/settings", "curr-dir", value(4, Bytes(dir.begin(), dir.end())));
    const std::string manual = "/usr/share/doc/TEV Oro/Manual.pdf";
    put(root + "/settings", "manual-path", value(7, Bytes(manual.begin(), manual.end())));
    controller->release();
    return 0;
}
