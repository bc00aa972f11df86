/*
 * Checks how a core's state becomes one block of bytes and comes back, in two forms: the core's
 * own chunk followed by two marker words, or a header, a record of name and values for each
 * program, and a marker with the current program. TestCore plays the plug-in behind an AEffect
 * record; TestHost stands between it and CoreStateBlob and logs the notices it gets. The tests
 * write from one core, read into another, and compare the core's contents as well as the host's
 * event list. For refused input that list must stay empty, without even a "started".
 */
#include "bridges/common/CoreStateBlob.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace tev;

namespace
{

// An in-process core with programs of named parameter values, optionally keeping a chunk.
struct TestCore
{
    AEffect record{};
    std::vector<std::vector<float>> values; // [program][parameter]
    std::vector<std::string> names;
    VstInt32 current = 0;
    // Every TestCore starts with the same chunk bytes, so a load has to be checked through
    // loadedChunk and chunkLoads, not through this field.
    std::vector<uint8_t> chunk;
    std::vector<uint8_t> loadedChunk;
    int chunkLoads = 0;
    std::vector<VstInt32> programsSelected;

    TestCore(int params, int programs, bool chunks)
    {
        record.magic = kEffectMagic;
        // The callbacks find their core through this pointer, so a TestCore must stay where it was
        // built: a copy would go on working on the first one.
        record.object = this;
        record.numParams = params;
        record.numPrograms = programs;
        record.flags = chunks ? effFlagsProgramChunks : 0;
        record.dispatcher = &TestCore::dispatch;
        // Both parameter callbacks act on the current program, and no call names another one.
        // Whoever walks the programs has to select each in turn and put the old selection back.
        record.getParameter = [](AEffect* e, VstInt32 i) { return self(e).values[self(e).current][i]; };
        record.setParameter = [](AEffect* e, VstInt32 i, float v) { self(e).values[self(e).current][i] = v; };
        for (int k = 0; k < programs; ++k)
        {
            names.push_back("Program " + std::to_string(k));
            std::vector<float> row;
            // Parameter j of program k holds 0.01 x (j + k), so program 2 starts at 0.02 and
            // program 3 at 0.03: a record filed under the wrong program gives different values.
            for (int j = 0; j < params; ++j) row.push_back(0.01f * static_cast<float>(j + k));
            values.push_back(row);
        }
        for (int i = 0; i < 100; ++i) chunk.push_back(static_cast<uint8_t>(i * 7));
    }

    static TestCore& self(AEffect* e) { return *static_cast<TestCore*>(e->object); }

    static VstIntPtr dispatch(AEffect* e, VstInt32 opcode, VstInt32, VstIntPtr value, void* ptr, float)
    {
        TestCore& core = self(e);
        switch (opcode)
        {
        case effGetProgram:
            return core.current;
        case effSetProgram:
            core.current = static_cast<VstInt32>(value);
            core.programsSelected.push_back(core.current);
            return 0;
        case effGetProgramName:
            // The whole name goes out with its terminator, so a test name longer than 63
            // characters shows whether the blob code does the cutting.
            std::strcpy(static_cast<char*>(ptr), core.names[core.current].c_str());
            return 0;
        case effSetProgramName:
            core.names[core.current] = static_cast<const char*>(ptr);
            return 0;
        case effGetChunk:
            *static_cast<void**>(ptr) = core.chunk.data();
            return static_cast<VstIntPtr>(core.chunk.size());
        case effSetChunk:
        {
            const auto* bytes = static_cast<const uint8_t*>(ptr);
            core.loadedChunk.assign(bytes, bytes + value);
            ++core.chunkLoads;
            return 1;
        }
        default:
            return 0;
        }
    }
};

// The AAX bridge's use: the record directly, loads reported.
struct TestHost : CoreStateHost
{
    AEffect* core;
    std::vector<std::string> events;
    explicit TestHost(TestCore* c) : core(c != nullptr ? &c->record : nullptr) {}
    AEffect* stateCore() override { return core; }
    void beginProgramTransfer() override { events.push_back("begin"); }
    void endProgramTransfer() override { events.push_back("end"); }
    void stateLoadStarted() override { events.push_back("started"); }
    // A chunk load passes program -1 and is logged as "chunk -1"; a load in program form is logged
    // with the program it names, such as "programs 23".
    void stateLoadFinished(bool programForm, VstInt32 program) override
    {
        events.push_back(std::string(programForm ? "programs " : "chunk ") + std::to_string(program));
    }
};

// Packs each word high byte first, as the blob's header and markers are stored: 0x2001 becomes 00
// 00 20 01.
std::vector<uint8_t> words(std::initializer_list<uint32_t> list)
{
    std::vector<uint8_t> out;
    for (uint32_t w : list)
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(w >> shift));
    return out;
}

} // namespace

TEST(CoreStateBlob, ChunkFormRoundTripsTheCoreChunk)
{
    TestCore core(58, 24, true);
    TestHost host(&core);
    const std::vector<uint8_t> blob = CoreStateBlob::write(host);
    ASSERT_EQ(blob.size(), core.chunk.size() + 8);
    EXPECT_EQ(CoreStateBlob::size(host), blob.size());
    EXPECT_TRUE(std::equal(core.chunk.begin(), core.chunk.end(), blob.begin()));
    EXPECT_EQ(std::vector<uint8_t>(blob.end() - 8, blob.end()), words({0x3000, 0x3000}));

    TestCore fresh(58, 24, true);
    TestHost freshHost(&fresh);
    CoreStateBlob::read(freshHost, blob.data(), blob.size());
    EXPECT_EQ(fresh.loadedChunk, core.chunk);
    EXPECT_EQ(freshHost.events, (std::vector<std::string>{"started", "chunk -1"}));

    // Without its markers the rest is refused (this chunk does not end in a known marker).
    TestCore other(58, 24, true);
    TestHost otherHost(&other);
    CoreStateBlob::read(otherHost, blob.data(), blob.size() - 8);
    EXPECT_EQ(other.chunkLoads, 0);
    EXPECT_TRUE(otherHost.events.empty());
}

TEST(CoreStateBlob, ProgramFormSizesAndRoundTrip)
{
    for (int programs : {1, 24})
    {
        TestCore core(58, programs, false);
        core.current = programs - 1;
        core.names[0] = "A name that runs past the sixty-four bytes the blob keeps for each program";
        TestHost host(&core);
        const std::vector<uint8_t> blob = CoreStateBlob::write(host);
        // Two header words, then 64 name bytes and 58 four-byte values for each program, then two
        // closing words: 8 + 296 + 8 = 312 for one program, 8 + 24 x 296 + 8 = 7120 for 24.
        EXPECT_EQ(blob.size(), programs == 1 ? 312u : 7120u);
        EXPECT_EQ(CoreStateBlob::size(host), blob.size());
        EXPECT_EQ(core.current, programs - 1); // reselected after the walk
        EXPECT_EQ(host.events, (std::vector<std::string>{"begin", "end"}));
        EXPECT_EQ(std::vector<uint8_t>(blob.end() - 8, blob.end()),
                  words({0x2001, static_cast<uint32_t>(programs - 1)}));

        TestCore fresh(58, programs, false);
        // The written values reach at most 0.01 x (57 + 23) = 0.80, so a parameter the read leaves
        // out still shows 0.9 and fails the comparison.
        for (auto& row : fresh.values) std::fill(row.begin(), row.end(), 0.9f);
        TestHost freshHost(&fresh);
        CoreStateBlob::read(freshHost, blob.data(), blob.size());
        EXPECT_EQ(fresh.values, core.values);
        EXPECT_EQ(fresh.names[0], core.names[0].substr(0, 63));
        EXPECT_EQ(freshHost.events.back(), "programs " + std::to_string(programs - 1));
    }
}

TEST(CoreStateBlob, ReadingOddBlobs)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> blob;
        bool loads;          // the load started and finished
        VstInt32 program;    // the program named, when it loads
        int recordsRead;     // programs whose values were set
    };
    // Twelve bytes are the shortest blob that loads here, with the second header word and the
    // marker sharing four bytes; one byte less is refused.
    std::vector<uint8_t> eleven = words({0, 0x2001, 2});
    eleven.pop_back();
    std::vector<uint8_t> shortRecord = words({4, 2});
    // A record for four parameters takes 64 + 16 = 80 bytes, so the other 40 are half a record.
    // The zeros turn program 0's 0.01, 0.02 and 0.03 into 0, which is how the read record shows up
    // as a change.
    shortRecord.resize(shortRecord.size() + 64 + 4 * 4 + 40, 0); // one whole record and part of another
    const std::vector<uint8_t> tail = words({0x2001, 1});
    shortRecord.insert(shortRecord.end(), tail.begin(), tail.end());
    const Case cases[] = {
        {"11 bytes", eleven, false, 0, 0},
        {"12 bytes: marker doubles as the program count", words({0, 0x2001, 2}), true, 2, 0},
        {"no programs", words({58, 0, 0x2001, 3}), true, 3, 0},
        {"old program marker", words({58, 0, 0x2000, 1}), true, 1, 0},
        {"foreign marker", words({58, 0, 0x2002, 3}), false, 0, 0},
        {"negative counts", words({0xFFFFFFFF, 5, 0x2001, 0}), false, 0, 0},
        {"claims two records, holds one", shortRecord, true, 1, 1},
        // The program word comes from outside: one the core lacks keeps the core's own (program 1).
        {"program beyond the core's", words({58, 0, 0x2001, 4}), true, 1, 0},
        {"negative program", words({58, 0, 0x2001, 0xFFFFFFFF}), true, 1, 0},
        {"program far beyond", words({58, 0, 0x2001, 0x7FFFFFFF}), true, 1, 0},
    };
    for (const Case& c : cases)
    {
        TestCore core(4, 4, false);
        // Starting on program 1 tells a kept selection from a fall back to program 0.
        core.current = 1;
        const auto before = core.values;
        TestHost host(&core);
        CoreStateBlob::read(host, c.blob.data(), c.blob.size());
        EXPECT_EQ(!host.events.empty(), c.loads) << c.what;
        if (c.loads)
        {
            EXPECT_EQ(host.events.back(), "programs " + std::to_string(c.program)) << c.what;
        }
        int changed = 0;
        for (size_t k = 0; k < before.size(); ++k) changed += core.values[k] != before[k];
        EXPECT_EQ(changed, c.recordsRead) << c.what;
    }
}

TEST(CoreStateBlob, ProgramFormFromALargerCoreSetsWhatBothHave)
{
    TestCore writer(60, 2, false);
    TestHost writerHost(&writer);
    const std::vector<uint8_t> blob = CoreStateBlob::write(writerHost);

    // The blob holds two records of 60 values; this core has room for 58 values in one program.
    // The first 58 must land in program 0, and the single entry in programsSelected shows that
    // program 1 was not asked for.
    TestCore reader(58, 1, false);
    for (float& v : reader.values[0]) v = 0.9f;
    TestHost readerHost(&reader);
    CoreStateBlob::read(readerHost, blob.data(), blob.size());
    EXPECT_EQ(reader.values[0], std::vector<float>(writer.values[0].begin(), writer.values[0].begin() + 58));
    EXPECT_EQ(reader.programsSelected, (std::vector<VstInt32>{0}));

    // A chunk marker on a core without chunks is read as the program form.
    std::vector<uint8_t> asChunk = words({58, 0, 0x3000, 0});
    TestHost again(&reader);
    CoreStateBlob::read(again, asChunk.data(), asChunk.size());
    EXPECT_EQ(again.events.back(), "programs 0");
}

TEST(CoreStateBlob, WithoutCoreEightZeroBytesAndNothingRead)
{
    TestHost host(nullptr);
    EXPECT_EQ(CoreStateBlob::write(host), std::vector<uint8_t>(8, 0));
    EXPECT_EQ(CoreStateBlob::size(host), 8u);
    const std::vector<uint8_t> blob = words({58, 0, 0x2001, 3});
    CoreStateBlob::read(host, blob.data(), blob.size());
    EXPECT_TRUE(host.events.empty());

    // A caller's buffer too small for the blob gets nothing.
    TestCore core(4, 1, false);
    TestHost coreHost(&core);
    // Four parameters and one program need 8 + 64 + 16 + 8 = 96 bytes. The 0xAA fill shows that an
    // offer of 95 leaves the first byte alone.
    std::vector<uint8_t> buffer(CoreStateBlob::size(coreHost), 0xAA);
    EXPECT_EQ(CoreStateBlob::writeTo(coreHost, buffer.data(), buffer.size() - 1), 0u);
    EXPECT_EQ(buffer.front(), 0xAA);
    EXPECT_EQ(CoreStateBlob::writeTo(coreHost, buffer.data(), buffer.size()), buffer.size());
    EXPECT_EQ(buffer, CoreStateBlob::write(coreHost));
}

TEST(CoreStateBlob, AChunkLengthNoHostCanCarryIsLeftOut)
{
    // A core that claims a chunk of 2^40 bytes (or a negative length) behind a small buffer.
    static uint8_t small[16];
    // The dispatcher below is a plain function pointer, so its lambda cannot capture; the length
    // it claims has to live in a static.
    static VstIntPtr claimed = 0;
    AEffect effect{};
    effect.flags = effFlagsProgramChunks;
    effect.numPrograms = 1;
    effect.dispatcher = [](AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void* ptr, float) -> VstIntPtr {
        if (opcode != effGetChunk) return 0;
        *static_cast<void**>(ptr) = small;
        return claimed;
    };
    TestHost host(nullptr);
    host.core = &effect;
    for (VstIntPtr length : {VstIntPtr{1} << 40, VstIntPtr{-5}})
    {
        claimed = length;
        // With the chunk left out only the two marker words remain. Size and write must agree on
        // that, since a caller allocates by the first and fills by the second.
        EXPECT_EQ(CoreStateBlob::size(host), 8u) << length;
        EXPECT_EQ(CoreStateBlob::write(host), words({0x3000, 0x3000})) << length;
    }
}
