// Shared by the fuzz targets: a private settings folder, one started controller, the checks that
// every program stays well formed whatever the input, and that input which is refused changes nothing.
#pragma once

#include "core/ProgramImage.h"
#include "core/TemplateController3.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace fuzz
{

// Ends the run with what went wrong: libFuzzer keeps the input that did it.
[[noreturn]] inline void fail(const char* what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

// A folder of our own under /dev/shm (or /tmp), made once per process; the settings live in it.
inline const std::string& workFolder()
{
    static const std::string folder = []
    {
        std::string pattern =
            std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/tev-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) std::abort();
        ::setenv("XDG_CONFIG_HOME", pattern.c_str(), 1);
        return pattern;
    }();
    return folder;
}

// A controller after initialize and the start-up load, as a host gets it.
inline TemplateController3* startController()
{
    workFolder();
    auto* controller = new TemplateController3;
    if (controller->initialize(nullptr) != Steinberg::kResultOk) std::abort();
    return controller;
}

// Every program value in 0..1, every name terminated, the current program in 0..23.
inline void checkPrograms(TemplateController3& controller)
{
    char* image = nullptr;
    const Steinberg::int32 size = controller.writeBankImage(&image);
    if (size != 48617 || !image) std::abort();
    for (Steinberg::int32 at = 41; at < size;)
    {
        Steinberg::int32 type, length;
        __builtin_memcpy(&type, image + at, 4);
        __builtin_memcpy(&length, image + at + 4, 4);
        if (type == 0 && image[at + 12 + 23] != 0) std::abort();
        if (type == 1)
        {
            float value;
            __builtin_memcpy(&value, image + at + 24, 4);
            if (!(value >= 0.0f && value <= 1.0f)) std::abort();
        }
        at += 12 + length;
    }
    delete[] image;
    const Steinberg::int32 current = controller.getCurrentProgram();
    if (current < 0 || current > 23) std::abort();
}

// A controller that counts the selections and program-bar notices a load makes, and shows its programs.
class WatchedController : public TemplateController3
{
  public:
    void selectProgram(Steinberg::int32 index) override
    {
        ++selections;
        TemplateController3::selectProgram(index);
    }
    Steinberg::tresult PLUGIN_API setParamNormalized(Steinberg::Vst::ParamID id,
                                                     Steinberg::Vst::ParamValue value) override
    {
        if (id >= 1000) ++notices;
        return TemplateController3::setParamNormalized(id, value);
    }
    ProgramRecord program(int index)
    {
        ProgramRecord record{};
        copyProgram(index, record);
        return record;
    }
    const ProgramRecord& defaults() const { return defaultProgram; }
    int selections = 0;
    int notices = 0;
};

inline WatchedController* startWatchedController()
{
    workFolder();
    auto* controller = new WatchedController;
    if (controller->initialize(nullptr) != Steinberg::kResultOk) std::abort();
    controller->selections = controller->notices = 0; // the start-up load's
    return controller;
}

// Everything outside input may change, byte for byte: the whole bank as the chunk carries it, the
// current program, its values as the parameters hold them, and its name.
struct Snapshot
{
    std::vector<char> chunk;
    Steinberg::int32 current = 0;
    double values[ProgramRecord::kNumValues] = {};
    char name[ProgramRecord::kNameSize] = {};

    bool operator==(const Snapshot& o) const
    {
        return chunk == o.chunk && current == o.current &&
               std::memcmp(values, o.values, sizeof values) == 0 &&
               std::memcmp(name, o.name, sizeof name) == 0;
    }
};

inline Snapshot snapshot(WatchedController& controller)
{
    Snapshot s;
    void* data = nullptr;
    const Steinberg::int32 size = controller.getChunk(&data, false);
    if (size <= 0 || !data) std::abort();
    s.chunk.assign(static_cast<char*>(data), static_cast<char*>(data) + size);
    s.current = controller.getCurrentProgram();
    for (int id = 0; id < ProgramRecord::kNumValues; ++id)
        s.values[id] = controller.getParamNormalized(static_cast<Steinberg::Vst::ParamID>(id));
    controller.getProgramName(s.name);
    return s;
}

// What a load must do, worked out apart from the controller with the image reader alone: whether the
// input is read, and then the programs and the current program it leaves.
struct Expected
{
    bool read = false;
    ProgramRecord table[ProgramImage::kNumPrograms];
    Steinberg::int32 current = 0;
};

// The header and records of an image the way the loaders take them. file: as from a file (magic and
// type checked, byte order by the magic, records as far as the header announces and the bytes go);
// otherwise as from a chunk (the image at offset 8, or 24 for 48641 bytes; nothing checked).
struct TakenImage
{
    bool image = false;
    char header[ProgramImage::kHeaderSize] = {};
    const char* records = nullptr;
    std::size_t recordsSize = 0;
    bool swapped = false;
};

inline TakenImage takeFileImage(const unsigned char* data, std::size_t size, std::uint8_t type, bool reversed)
{
    TakenImage taken;
    const char* bytes = reinterpret_cast<const char*>(data);
    if (size < 5) return taken;
    const ProgramImage::ByteOrder order = ProgramImage::byteOrder(bytes, size);
    if (order == ProgramImage::ByteOrder::notAnImage) return taken;
    if (static_cast<std::uint8_t>(bytes[ProgramImage::kTypeOffset]) != type) return taken;
    taken.image = true;
    taken.swapped = (order == ProgramImage::ByteOrder::swapped) != reversed;
    std::memcpy(taken.header, bytes, std::min<std::size_t>(size, ProgramImage::kHeaderSize));
    if (taken.swapped) ProgramImage::swapHeader(taken.header);
    if (size >= static_cast<std::size_t>(ProgramImage::kHeaderSize))
    {
        const std::int32_t announced =
            ProgramImage::headerField(taken.header, ProgramImage::kRecordsSizeOffset);
        taken.records = bytes + ProgramImage::kHeaderSize;
        taken.recordsSize = std::min<std::size_t>(announced > 0 ? static_cast<std::size_t>(announced) : 0,
                                                  size - ProgramImage::kHeaderSize);
    }
    return taken;
}

inline TakenImage takeChunkImage(const unsigned char* data, Steinberg::int32 size)
{
    TakenImage taken;
    taken.image = true;
    const Steinberg::int32 offset = size == 48641 ? 24 : 8;
    const Steinberg::int32 held = size > offset ? size - offset : 0;
    const char* image = reinterpret_cast<const char*>(data) + offset;
    std::memcpy(taken.header, image, static_cast<std::size_t>(std::min(held, ProgramImage::kHeaderSize)));
    if (held >= ProgramImage::kHeaderSize)
    {
        taken.records = image + ProgramImage::kHeaderSize;
        taken.recordsSize = static_cast<std::size_t>(held - ProgramImage::kHeaderSize);
    }
    return taken;
}

// Whatever the reader says, an image that announces no record carries no program: it is never read
// (a short or all-zero chunk, a preset of magic and type alone).
inline bool carriesRecords(const TakenImage& taken)
{
    return ProgramImage::headerField(taken.header, ProgramImage::kRecordCountOffset) > 0;
}

// A bank image read into all programs; afterwards program 0 (a bank file) or the image's program.
inline Expected expectBank(WatchedController& controller, const TakenImage& taken, bool programZeroAfter)
{
    Expected e;
    for (int i = 0; i < ProgramImage::kNumPrograms; ++i)
        e.table[i] = controller.program(i);
    e.current = controller.getCurrentProgram();
    if (!taken.image) return e;
    e.read = ProgramImage::readBank(taken.records, taken.recordsSize, taken.header, taken.swapped, e.table,
                                    controller.defaults()) == ProgramImage::ReadResult::complete &&
             carriesRecords(taken);
    if (e.read) e.current = programZeroAfter ? 0 : ProgramImage::selectedProgram(taken.header);
    return e;
}

// A preset image read into the current program.
inline Expected expectPreset(WatchedController& controller, const TakenImage& taken)
{
    Expected e;
    for (int i = 0; i < ProgramImage::kNumPrograms; ++i)
        e.table[i] = controller.program(i);
    e.current = controller.getCurrentProgram();
    if (!taken.image) return e;
    e.read = ProgramImage::readPreset(taken.records, taken.recordsSize, taken.header, taken.swapped,
                                      e.table[e.current],
                                      controller.defaults()) == ProgramImage::ReadResult::complete &&
             carriesRecords(taken);
    return e;
}

// Input that is refused leaves the snapshot as it was, selects nothing and notifies nothing; input
// that is read leaves exactly the programs the reader makes, selected, with the parameters following.
inline void checkOutcome(WatchedController& controller, const Snapshot& before, const Expected& expected)
{
    if (!expected.read)
    {
        if (controller.selections != 0 || controller.notices != 0) fail("refused input selected or notified");
        if (!(snapshot(controller) == before)) fail("refused input changed the state");
    }
    else
    {
        for (int i = 0; i < ProgramImage::kNumPrograms; ++i)
        {
            const ProgramRecord now = controller.program(i);
            if (std::memcmp(&now, &expected.table[i], sizeof now) != 0) fail("a program is not as read");
        }
        if (controller.getCurrentProgram() != expected.current || controller.selections == 0)
            fail("the program read is not selected");
        const ProgramRecord current = controller.program(expected.current);
        for (int id = 0; id < ProgramRecord::kNumValues; ++id)
            if (controller.getParamNormalized(static_cast<Steinberg::Vst::ParamID>(id)) !=
                static_cast<double>(current.values[id]))
                fail("a parameter does not hold its program's value");
    }
    checkPrograms(controller);
    controller.selections = controller.notices = 0;
}

// Writes bytes to a file, replacing it.
inline void writeFile(const std::string& path, const unsigned char* data, std::size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);
}

} // namespace fuzz
