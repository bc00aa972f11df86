// The preset system on the controller: images, the chunk and stream state, preset and bank files,
// the user's stored defaults and memories, the last file paths, the manual and the start-up load.
#include "CoreTestSupport.h"
#include "SettingsSandbox.h"

#include "core/ProgramImage.h"
#include "core/UserManual.h"
#include "platform/os/CurrentDirectory.h"
#include "platform/os/DocumentOpener.h"
#include "platform/os/MessageDialog.h"
#include "tests/platform/os/BlockingGuard.h"
#include "tests/platform/os/TemporaryFolder.h"

#include "pluginterfaces/base/ibstream.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <thread>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

using Bytes = std::vector<char>;

// A controller that also records the program-bar notices it sends (ids from 1000 on).
class NoticingController : public RecordingController
{
  public:
    // Notes the notice and still passes it on, so the controller behaves as it would without the
    // recording.
    tresult PLUGIN_API setParamNormalized(ParamID id, ParamValue value) override
    {
        if (id >= 1000) notices.push_back(id);
        return RecordingController::setParamNormalized(id, value);
    }
    // Records each selection, including those a load makes on its own; their order shows which
    // steps a load took.
    void selectProgram(int32 index) override
    {
        selections.push_back(index);
        RecordingController::selectProgram(index);
    }
    // Call it right before the step under test, because edit() and the tests' own selectProgram
    // calls are recorded too.
    void clearRecords()
    {
        notices.clear();
        selections.clear();
    }
    std::vector<ParamID> notices;
    std::vector<int32> selections;
};

// An in-memory IBStream.
class MemoryStream : public IBStream
{
  public:
    tresult PLUGIN_API queryInterface(const TUID, void**) override { return kNoInterface; }
    // The tests keep these streams on the stack, so the reference count is a constant and
    // release() never deletes.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
    // Delivers what is left from the current position, at most numBytes, and reports that count.
    // With failReads set the bytes and the count still arrive and only the result says failure, so
    // a caller that looks at the count alone is caught.
    tresult PLUGIN_API read(void* buffer, int32 numBytes, int32* numBytesRead) override
    {
        // At or beyond the end nothing is left; the outer max keeps a negative remainder from
        // becoming a huge copy size.
        const int32 n = std::max(0, std::min(numBytes, static_cast<int32>(bytes.size()) - position));
        std::memcpy(buffer, bytes.data() + position, static_cast<std::size_t>(n));
        position += n;
        if (numBytesRead) *numBytesRead = n;
        return failReads ? kResultFalse : kResultOk;
    }
    // Overwrites from the current position and grows the buffer only when the write reaches past
    // its end.
    tresult PLUGIN_API write(void* buffer, int32 numBytes, int32* numBytesWritten) override
    {
        if (bytes.size() < static_cast<std::size_t>(position + numBytes))
            bytes.resize(static_cast<std::size_t>(position + numBytes));
        std::memcpy(bytes.data() + position, buffer, static_cast<std::size_t>(numBytes));
        position += numBytes;
        if (numBytesWritten) *numBytesWritten = numBytes;
        return kResultOk;
    }
    tresult PLUGIN_API seek(int64 pos, int32 mode, int64* result) override
    {
        position = static_cast<int32>(mode == kIBSeekSet ? pos : position + pos);
        if (result) *result = position;
        return kResultOk;
    }
    tresult PLUGIN_API tell(int64* pos) override
    {
        if (pos) *pos = position;
        return kResultOk;
    }
    Bytes bytes;
    int32 position = 0;
    bool failReads = false;
};

// A file that is missing or cannot be opened gives an empty result, so comparing it with a real
// image fails rather than passes.
Bytes fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Replaces existing content. The stream is a temporary, so the file is closed and complete when
// the function returns.
void writeFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Lowest byte first, whatever the machine: 1417, which is 0x589, is stored as 89 05 00 00. The
// caller makes sure that four bytes from at on exist.
void putLe32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Stores the bit pattern of the float, so values out of range and not-a-number reach the image
// unchanged.
void putFloat(Bytes& b, std::size_t at, float f)
{
    std::uint32_t v;
    std::memcpy(&v, &f, 4);
    putLe32(b, at, v);
}

// Every 32-bit field reversed (magic, header, record fields), names left as they are.
Bytes reversedImage(Bytes image)
{
    auto flip = [&](std::size_t at)
    {
        std::swap(image[at], image[at + 3]);
        std::swap(image[at + 1], image[at + 2]);
    };
    flip(0);
    // Nine header fields follow the single byte at 4, which has no byte order and is skipped. They
    // end at 41, where the records begin.
    for (std::size_t at = 5; at <= 37; at += 4)
        flip(at);
    for (std::size_t at = 41; at + 12 <= image.size();)
    {
        std::int32_t type, length;
        // Type and length have to be read before the fields are flipped, since afterwards they no
        // longer make sense on this machine.
        std::memcpy(&type, image.data() + at, 4);
        std::memcpy(&length, image.data() + at + 4, 4);
        // A record of type 1 consists of eight 32-bit fields, 32 bytes. Other records have three,
        // and the text behind them is left alone.
        for (std::size_t f = 0; f < (type == 1 ? 32u : 12u); f += 4)
            flip(at + f);
        // The length counts what follows the 12-byte record head, so the name record that opens a
        // program, 168 bytes in all, announces 156.
        at += 12 + static_cast<std::size_t>(length);
    }
    return image;
}

// Each test gets a fresh settings folder and a controller after the start-up load.
class PresetSystem : public ::testing::Test
{
  protected:
    // Points the settings at the temporary folder before any controller exists, because a
    // controller reads its stored defaults while it is initialized.
    PresetSystem() : settings("XDG_CONFIG_HOME", temp.path().c_str()) {}

    void SetUp() override { controller = start(); }
    void TearDown() override
    {
        // The fixture owns every instance made by start() or added to the list by hand; tests must
        // not release them.
        for (NoticingController* c : controllers)
            c->release();
        // Loading a file moves the current directory of the whole process, so it is put back
        // before the temporary folder goes and the next test begins.
        tev::CurrentDirectory::set(startDirectory);
    }

    // A new instance, started as a host starts one.
    NoticingController* start()
    {
        auto* c = new NoticingController;
        // Listed before initialize, so TearDown releases the instance even if its start-up fails.
        controllers.push_back(c);
        EXPECT_EQ(c->initialize(nullptr), kResultOk);
        // Start-up selects programs itself. Tests that want to see those selections must create
        // the controller by hand.
        c->clearRecords();
        return c;
    }

    // Ends with a separator, which is also the form in which getCurrentDirectory answers.
    std::string folder() const { return temp.path() + "/"; }
    // The file behind one stored setting, for tests that check, damage or plant it directly.
    std::string settingsFile(const char* name) const
    {
        return temp / ("Tevarion-soft/TEVOro/" + std::string(name));
    }

    // Copies the image and frees it: writeBankImage allocates an array that the caller has to
    // delete. The image takes 41 header bytes and 24 programs of 2024 bytes, 48617 in all.
    Bytes bankImage(NoticingController* c)
    {
        char* image = nullptr;
        const int32 size = c->writeBankImage(&image);
        Bytes bytes(image, image + size);
        delete[] image;
        return bytes;
    }
    // The same ownership as for the bank, but with the current program only: 41 + 2024 = 2065
    // bytes.
    Bytes presetImage(NoticingController* c)
    {
        char* image = nullptr;
        const int32 size = c->writePresetImage(&image);
        Bytes bytes(image, image + size);
        delete[] image;
        return bytes;
    }

    // Puts marks on some programs so that they differ from the factory set.
    void edit(NoticingController* c, const char* prefix)
    {
        // The first, a middle and the last of the 24 programs, so an image that is cut or shifted
        // shows at either end. Program 23 stays selected afterwards, and tests that need another
        // one select it themselves.
        for (int index : {0, 5, 23})
        {
            c->selectProgram(index);
            c->setProgramName((prefix + std::to_string(index)).c_str());
            // Gives each edited program a value of its own: 0.125, 0.175 and 0.355. Two programs
            // exchanged by a load would therefore not pass as equal.
            c->setParamNormalized(7, 0.125 + index / 100.0);
            c->setParamNormalized(57, 0.875);
        }
    }

    // Everything a refused input must leave as it was: every program, the current one, its values
    // (as the parameters hold them) and its name.
    struct State
    {
        Bytes bank;
        int32 current;
        std::vector<double> values;
        std::string name;
        // The bank is compared byte for byte, header included, so a change in any program counts
        // even if it is not the current one.
        bool operator==(const State& o) const
        {
            return bank == o.bank && current == o.current && values == o.values && name == o.name;
        }
    };
    State state(NoticingController* c)
    {
        State st{bankImage(c), c->getCurrentProgram(), {}, {}};
        // Read from the parameters and not from the program record, because a refused load could
        // leave the record whole and still have moved the parameters.
        for (int id = 0; id < 58; ++id)
            st.values.push_back(c->getParamNormalized(static_cast<ParamID>(id)));
        char name[24] = {};
        c->getProgramName(name);
        st.name = name;
        return st;
    }

    // Compares whole records as raw memory, so bytes behind the end of a name count as well. It
    // says nothing of which program is current; tests check that separately.
    void expectSamePrograms(NoticingController* a, NoticingController* b)
    {
        for (int i = 0; i < 24; ++i)
        {
            const ProgramRecord x = a->program(i);
            const ProgramRecord y = b->program(i);
            EXPECT_EQ(std::memcmp(&x, &y, sizeof x), 0) << "program " << i;
        }
    }

    // Must stay before settings: members are built in this order and settings takes its path from
    // here. They go in reverse, so the folder outlives the environment that names it.
    TemporaryFolder temp;
    ScopedEnvironment settings;
    // Taken when the fixture is built, before any test can load a file and move the directory.
    const std::string startDirectory = tev::CurrentDirectory::get();
    std::vector<NoticingController*> controllers;
    NoticingController* controller = nullptr;
};

} // namespace

TEST_F(PresetSystem, ChunkIsThePrefixedBankImageAndRoundTrips)
{
    edit(controller, "Mine ");
    controller->selectProgram(5);
    void* data = nullptr;
    // 8 prefix bytes and the 48617 of the bank image. Other tests pass false and get the same
    // size, so the whole bank comes back with either flag.
    ASSERT_EQ(controller->getChunk(&data, true), 48625);
    const Bytes chunk(static_cast<char*>(data), static_cast<char*>(data) + 48625);
    const unsigned char prefix[8] = {0x00, 0x00, 0x00, 0x02, 0x6F, 0x72, 0x4F, 0x54};
    EXPECT_EQ(std::memcmp(chunk.data(), prefix, 8), 0);
    EXPECT_EQ(Bytes(chunk.begin() + 8, chunk.end()), bankImage(controller));
    // The image carries the number of the current program, which is how the receiving instance
    // comes to select 5.
    EXPECT_EQ(ProgramImage::headerField(chunk.data() + 8, ProgramImage::kCurrentProgramOffset), 5);

    NoticingController* other = start();
    // The answer 0 means only that data was passed; refused chunks answer 0 as well. What was
    // loaded has to be read from the programs, and only the null pointer below gives -1.
    EXPECT_EQ(other->setChunk(const_cast<char*>(chunk.data()), 48625, false), 0);
    expectSamePrograms(controller, other);
    EXPECT_EQ(other->getCurrentProgram(), 5);
    // A bank taken over sends exactly one notice. Refused data must send none.
    EXPECT_EQ(other->notices, std::vector<ParamID>{1002});
    EXPECT_EQ(other->setChunk(nullptr, 48625, false), -1);
}

TEST_F(PresetSystem, ChunkImageOffsetDependsOnTheSize)
{
    edit(controller, "Off ");
    controller->selectProgram(23);
    const Bytes image = bankImage(controller);
    const struct
    {
        // Only a total of exactly 48641 bytes, 24 + 48617, puts the image at 24. Each other size
        // here has it at 8, even 48640, one byte less, and sizes with spare bytes at the end.
        std::size_t offset;
        std::size_t size;
    } cases[] = {{24, 48641}, {8, 48625}, {8, 48625 + 100}, {8, 48640}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.size);
        // The bytes before the image stay zero, so these loads also show that setChunk does not
        // insist on the prefix getChunk writes.
        Bytes data(c.size, 0);
        std::copy(image.begin(), image.end(), data.begin() + static_cast<std::ptrdiff_t>(c.offset));
        NoticingController* other = start();
        other->setChunk(data.data(), static_cast<int32>(data.size()), false);
        expectSamePrograms(controller, other);
        EXPECT_EQ(other->getCurrentProgram(), 23);
    }
}

TEST_F(PresetSystem, ShortOrBadChunksLeaveTheProgramsAlone)
{
    edit(controller, "Keep ");
    controller->selectProgram(5);
    const Bytes before = bankImage(controller);
    void* data = nullptr;
    controller->getChunk(&data, false);
    // Copied, because the test needs bytes it may change, while the buffer from getChunk stays the
    // controller's and is not freed here.
    Bytes chunk(static_cast<char*>(data), static_cast<char*>(data) + 48625);

    // A value outside 0..1 in the last record: nothing changes, nothing is selected or notified.
    putFloat(chunk, chunk.size() - 8, 1.5f);
    // The selections made by edit() and by the test itself must go first, or the two empty checks
    // below could not hold.
    controller->clearRecords();
    EXPECT_EQ(controller->setChunk(chunk.data(), 48625, false), 0);
    EXPECT_EQ(bankImage(controller), before);
    EXPECT_TRUE(controller->notices.empty());
    EXPECT_TRUE(controller->selections.empty());

    // Cut short anywhere: the records held are not enough, so nothing is taken.
    for (int32 size : {48624, 20000, 8 + 41 + 100})
    {
        SCOPED_TRACE(size);
        // 48624 bytes lack only the last one, 20000 end inside the tenth program, and 149 end
        // inside the first record, which needs 168.
        Bytes cut(chunk.begin(), chunk.begin() + size);
        putFloat(cut, cut.size() - 4, 0.5f);
        EXPECT_EQ(controller->setChunk(cut.data(), size, false), 0);
        EXPECT_EQ(bankImage(controller), before);
    }
}

TEST_F(PresetSystem, RefusedChunksChangeNeitherTheProgramNorItsValuesNorItsName)
{
    edit(controller, "Keep ");
    controller->selectProgram(5);
    controller->setParamNormalized(20, 1.0); // a value the program does not start with
    void* data = nullptr;
    // The chunk is taken with the odd value in place, then copied into each damaged variant, so
    // every variant differs from a loadable chunk in one respect only.
    const int32 size = controller->getChunk(&data, false);
    const Bytes chunk(static_cast<char*>(data), static_cast<char*>(data) + size);
    Bytes wrongCount = chunk; // more records announced than held
    // The record count is the header field at 13, behind the 8 prefix bytes. A bank has 24 * 59 =
    // 1416 records, a name and 58 values for each program, so 1417 is one too many.
    putLe32(wrongCount, 8 + 13, 1417);
    Bytes negativeCount = chunk;
    // Read as a signed number this is -1, which a loop or a size check must not take for "nothing
    // to do, all is well".
    putLe32(negativeCount, 8 + 13, 0xFFFFFFFF);
    Bytes skippedOnly = chunk; // two records of an unknown type
    putLe32(skippedOnly, 8 + 13, 2);
    putLe32(skippedOnly, 8 + 41, 9);
    // The second record starts 168 bytes after the first, which is the length of the name record.
    putLe32(skippedOnly, 8 + 41 + 168, 9);
    // The prefix and header stay valid, so the reader gets as far as the records and meets the
    // noise there.
    Bytes random(chunk.begin(), chunk.begin() + 8 + 41);
    // A fixed seed gives the same bytes in every run. The top byte of each step is used, as the
    // low bits of such a generator repeat after short cycles.
    std::uint32_t seed = 12345;
    for (int i = 0; i < 4000; ++i)
        random.push_back(static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24));

    const struct
    {
        const char* what;
        Bytes bytes;
        int32 size; // as the host passes it
    } cases[] = {
        {"empty", {}, 0},
        {"8 bytes", Bytes(chunk.begin(), chunk.begin() + 8), 8},
        {"21 bytes", Bytes(chunk.begin(), chunk.begin() + 21), 21},
        {"prefix and header only", Bytes(chunk.begin(), chunk.begin() + 49), 49},
        {"cut by one byte", Bytes(chunk.begin(), chunk.end() - 1), size - 1},
        {"all zeros", Bytes(chunk.size(), 0), size},
        {"all zeros, long form", Bytes(48641, 0), 48641},
        {"negative size", chunk, -1},
        {"very negative size", chunk, -size},
        {"record count too high", wrongCount, size},
        {"negative record count", negativeCount, size},
        {"only records of an unknown type", skippedOnly, size},
        {"random records", random, static_cast<int32>(random.size())},
    };
    // Taken once for all cases: a change let through by one of them also fails those that follow.
    const State before = state(controller);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Bytes bytes = c.bytes;
        bytes.resize(std::max<std::size_t>(bytes.size(), 1)); // data() valid even for no bytes
        controller->clearRecords();
        EXPECT_EQ(controller->setChunk(bytes.data(), c.size, false), 0);
        EXPECT_TRUE(state(controller) == before);
        EXPECT_TRUE(controller->selections.empty());
        EXPECT_TRUE(controller->notices.empty());
    }
}

// A single preset inside a chunk goes to program 0 and selects it, although 7 is current.
// readPresetImage differs in this and loads into the current program.
TEST_F(PresetSystem, PresetImageInAChunkGoesToProgramZero)
{
    controller->selectProgram(3);
    controller->setProgramName("Preset");
    controller->setParamNormalized(10, 0.25);
    const Bytes preset = presetImage(controller);
    controller->selectProgram(7);
    // The eight bytes in front are left zero; they only bring the image to the offset where
    // setChunk looks for it.
    Bytes data(8 + preset.size());
    std::copy(preset.begin(), preset.end(), data.begin() + 8);
    controller->setChunk(data.data(), static_cast<int32>(data.size()), false);
    EXPECT_EQ(controller->getCurrentProgram(), 0);
    EXPECT_STREQ(controller->program(0).name, "Preset");
    EXPECT_EQ(controller->program(0).values[10], 0.25f);
}

TEST_F(PresetSystem, StreamStateCarriesTheChunk)
{
    edit(controller, "Stream ");
    controller->selectProgram(23);
    MemoryStream stream;
    EXPECT_EQ(controller->getState(&stream), kResultOk);
    EXPECT_EQ(stream.bytes.size(), 48625u);

    NoticingController* other = start();
    // Nothing rewinds the stream after getState, which left it at its end, so this works only if
    // setState goes back to the start itself.
    EXPECT_EQ(other->setState(&stream), kResultOk);
    expectSamePrograms(controller, other);
    EXPECT_EQ(other->getCurrentProgram(), 23);

    EXPECT_EQ(other->setState(nullptr), kResultFalse);
    stream.failReads = true;
    other->clearRecords();
    // The read fills its buffer with a loadable chunk and yet reports failure. The result must
    // win: no program is selected.
    EXPECT_EQ(other->setState(&stream), kResultFalse);
    EXPECT_TRUE(other->selections.empty());
    // A short stream is walked only as far as it delivered.
    MemoryStream shortStream;
    shortStream.bytes.assign(stream.bytes.begin(), stream.bytes.begin() + 30000);
    // The read itself succeeds, so the answer is kResultOk although the 30000 bytes hold too few
    // records to be taken. The programs are still those of the first load.
    EXPECT_EQ(other->setState(&shortStream), kResultOk);
    expectSamePrograms(controller, other);
}

TEST_F(PresetSystem, ImageReadersSelectAndNotifyAsTheyShould)
{
    edit(controller, "Img ");
    controller->selectProgram(5);
    Bytes bank = bankImage(controller);
    NoticingController* other = start();

    // Bank image, written on a big-endian machine and read with swapped set.
    Bytes big = reversedImage(bank);
    // readBankImage wants a header in this machine's order, so that part is turned back; the
    // records stay reversed, which is what the last argument announces.
    ProgramImage::swapHeader(big.data());
    other->readBankImage(big.data() + 41, static_cast<int32>(big.size() - 41), big.data(), true);
    expectSamePrograms(controller, other);
    EXPECT_EQ(other->selections, std::vector<int32>{5});
    EXPECT_EQ(other->notices, std::vector<ParamID>{1002});

    // A preset image goes to the current program, selects it and sends no notice.
    other->selectProgram(9);
    // Drops the selection of 9 just made, so that the one checked below can come only from the
    // reader.
    other->clearRecords();
    controller->selectProgram(23);
    Bytes preset = presetImage(controller);
    other->readPresetImage(preset.data() + 41, static_cast<int32>(preset.size() - 41), preset.data(), false);
    // Program 23 of one instance is compared with program 9 of the other: the image carries no
    // target, and the reader uses whatever is current.
    const ProgramRecord expected = controller->program(23);
    const ProgramRecord got = other->program(9);
    EXPECT_EQ(std::memcmp(&expected, &got, sizeof got), 0);
    EXPECT_EQ(other->selections, std::vector<int32>{9});
    EXPECT_TRUE(other->notices.empty());
}

TEST_F(PresetSystem, BankFileSavesAndLoadsByFullPathAndRemembersItsPlace)
{
    edit(controller, "File ");
    controller->selectProgram(5);
    const std::string path = folder() + "My.teb";
    controller->saveBank(path.c_str());
    // The file is the bare image, without the 8 bytes that stand before it in a chunk.
    EXPECT_EQ(fileBytes(path), bankImage(controller));
    EXPECT_STREQ(controller->getBankFileName(), "My.teb");
    EXPECT_STREQ(controller->getCurrentDirectory(), folder().c_str());

    NoticingController* other = start();
    // Leaves the temporary folder, so the check below can tell that loadBank itself moved the
    // process there.
    tev::CurrentDirectory::set("/");
    other->loadBank(path.c_str(), false);
    expectSamePrograms(controller, other);
    EXPECT_EQ(other->selections, (std::vector<int32>{5, 0})); // the image's program, then program 0
    EXPECT_EQ(other->getCurrentProgram(), 0);
    EXPECT_STREQ(other->getBankFileName(), "My.teb");
    EXPECT_STREQ(other->getCurrentDirectory(), folder().c_str());
    // Both sides are resolved first, because the temporary folder may be reached through a
    // symbolic link and then has two spellings.
    EXPECT_EQ(std::filesystem::canonical(tev::CurrentDirectory::get()),
              std::filesystem::canonical(temp.path()));

    // The same little-endian file read with reversed set: nothing valid, so nothing changes.
    NoticingController* third = start();
    // A program other than the 0 that a load ends on, so a selection made in spite of the refusal
    // would show in the state.
    third->selectProgram(4);
    const State untouched = state(third);
    third->clearRecords();
    third->loadBank(path.c_str(), true);
    EXPECT_TRUE(state(third) == untouched);
    EXPECT_TRUE(third->selections.empty());

    // A big-endian file loads with reversed clear, and is misread with it set.
    const std::string bigPath = folder() + "Big.teb";
    writeFile(bigPath, reversedImage(fileBytes(path)));
    NoticingController* fourth = start();
    // With reversed clear the loader finds the byte order of the file by itself: the little-endian
    // bank above and this one both load. Setting the flag makes it misread either.
    fourth->loadBank(bigPath.c_str(), false);
    expectSamePrograms(controller, fourth);
    NoticingController* fifth = start();
    fifth->loadBank(bigPath.c_str(), true);
    // The third instance still has its factory programs, since its load was refused; the fifth
    // must match them.
    expectSamePrograms(third, fifth);
}

TEST_F(PresetSystem, PresetFileLoadsIntoTheCurrentProgramOnly)
{
    controller->selectProgram(3);
    const std::string path = folder() + "Vox.tev";
    controller->savePreset(path.c_str());
    // 41 header bytes and one program: a name record of 168 and 58 value records of 32 bytes, 2065
    // in all.
    EXPECT_EQ(fileBytes(path).size(), 2065u);
    EXPECT_STREQ(controller->getPresetFileName(), "Vox.tev");

    controller->selectProgram(12);
    controller->clearRecords();
    controller->loadPreset(path.c_str(), false);
    // Saved from program 3 and loaded with 12 current, so the load follows the current program and
    // not the place the preset came from.
    EXPECT_STREQ(controller->program(12).name, "Vox");
    EXPECT_EQ(controller->selections, std::vector<int32>{12});

    // A bank file is no preset: nothing is loaded, but the name and folder are taken.
    const std::string bankPath = folder() + "sub/Other.teb";
    std::filesystem::create_directory(temp / "sub");
    controller->saveBank(bankPath.c_str());
    const Bytes before = bankImage(controller);
    controller->clearRecords();
    controller->loadPreset(bankPath.c_str(), false);
    EXPECT_EQ(bankImage(controller), before);
    EXPECT_TRUE(controller->selections.empty());
    // The names and the folder follow the path that was chosen, not the success of the load, so
    // that a dialog can start there again.
    EXPECT_STREQ(controller->getPresetFileName(), "Other.teb");
    EXPECT_STREQ(controller->getCurrentDirectory(), (folder() + "sub/").c_str());
}

TEST_F(PresetSystem, DamagedFilesChangeNeitherTheProgramNorItsValuesNorItsName)
{
    edit(controller, "Keep ");
    controller->selectProgram(5);
    controller->setParamNormalized(20, 1.0); // a value the program does not start with
    const Bytes bank = bankImage(controller);
    Bytes badValue = bank;
    // The value lies 8 bytes before the end of its 32-byte record, here the very last one. All
    // records before it are good, so a reader that applied values as it went would have changed
    // nearly the whole bank.
    putFloat(badValue, badValue.size() - 8, -0.5f);
    Bytes tooMany = bank; // more records announced than the file holds
    putLe32(tooMany, 13, 1417);
    Bytes negativeCount = bank;
    putLe32(negativeCount, 13, 0xFFFFFFFF);
    Bytes hugeRecordsSize = bank; // read as far as the file goes, not as far as the header claims
    // The header field at 21 announces the size of the records.
    putLe32(hugeRecordsSize, 21, 0x7FFFFFFF);
    Bytes random(bank.begin(), bank.begin() + 41);
    std::uint32_t seed = 777;
    for (int i = 0; i < 8000; ++i)
        random.push_back(static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24));
    const Bytes preset = presetImage(controller);
    Bytes badPreset = preset;
    // The name record ends at 41 + 168 and the value of the first parameter lies 24 bytes on.
    // Not-a-number makes every comparison false, so a test for "below 0 or above 1" would let it
    // through.
    putFloat(badPreset, 41 + 168 + 24, std::numeric_limits<float>::quiet_NaN());
    Bytes emptyPreset(preset.begin(), preset.begin() + 41);
    // A complete header that announces no records is refused too, not taken for an empty preset.
    putLe32(emptyPreset, 13, 0);
    Bytes emptyBank(bank.begin(), bank.begin() + 41);
    putLe32(emptyBank, 13, 0);

    const struct
    {
        const char* what;
        Bytes bytes;
        bool bank;
        bool reversed;
    } refused[] = {
        {"empty file", {}, true, false},
        {"four bytes", Bytes(bank.begin(), bank.begin() + 4), true, false},
        {"no magic", Bytes(bank.size(), 'x'), true, false},
        {"bank cut by one byte", Bytes(bank.begin(), bank.end() - 1), true, false},
        {"bank cut in its records", Bytes(bank.begin(), bank.begin() + 30000), true, false},
        {"bank header only", Bytes(bank.begin(), bank.begin() + 41), true, false},
        {"bank cut in its header", Bytes(bank.begin(), bank.begin() + 20), true, false},
        {"bank with a bad value", badValue, true, false},
        {"bank with too many records announced", tooMany, true, false},
        {"bank with a negative record count", negativeCount, true, false},
        {"bank of random records", random, true, false},
        {"bank without records", emptyBank, true, false},
        {"bank read reversed", bank, true, true},
        {"preset file as bank", preset, true, false},
        {"bank file as preset", bank, false, false},
        {"preset cut in its records", Bytes(preset.begin(), preset.end() - 20), false, false},
        {"preset with a bad value", badPreset, false, false},
        {"preset without records", emptyPreset, false, false},
        {"preset of magic and type only", Bytes{'o', 'r', 'O', 'T', '"'}, false, false},
    };
    const std::string path = folder() + "damaged";
    const State before = state(controller);
    for (const auto& c : refused)
    {
        SCOPED_TRACE(c.what);
        // Each case reuses the same path, so the file names the controller remembers are the same
        // throughout and only the content differs.
        writeFile(path, c.bytes);
        controller->clearRecords();
        if (c.bank)
            controller->loadBank(path.c_str(), c.reversed);
        else
            controller->loadPreset(path.c_str(), c.reversed);
        EXPECT_TRUE(state(controller) == before);
        EXPECT_TRUE(controller->selections.empty());
        EXPECT_TRUE(controller->notices.empty());
    }

    // A file whose header claims more records bytes than it holds is read as far as it goes.
    writeFile(path, hugeRecordsSize);
    controller->clearRecords();
    controller->loadBank(path.c_str(), false);
    EXPECT_EQ(controller->selections, (std::vector<int32>{5, 0}));
    EXPECT_EQ(bankImage(controller).size(), bank.size());
    // Compared from 21 on, because the bank was written with program 5 current while the load ends
    // on program 0, and the header field for it lies before that.
    EXPECT_TRUE(std::equal(bank.begin() + 21, bank.end(), bankImage(controller).begin() + 21));
}

// A FIFO chosen in a load dialog would hold the window thread in its open for ever; it, a device and a
// folder are refused at once and change nothing.
TEST_F(PresetSystem, LoadRefusesAnythingButARegularFileWithoutBlocking)
{
    edit(controller, "Keep ");
    controller->selectProgram(5);
    const std::string fifo = folder() + "Fifo.teb";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A link, so the loader has to judge what the path leads to and not the entry itself. The
    // device would deliver bytes without end.
    std::filesystem::create_symlink("/dev/zero", temp / "Device.teb");
    std::filesystem::create_directory(temp / "Folder.teb");
    const State before = state(controller);
    for (const std::string name : {"Fifo.teb", "Device.teb", "Folder.teb"})
        for (bool bank : {true, false})
        {
            SCOPED_TRACE(name + (bank ? " as bank" : " as preset"));
            const std::string path = folder() + name;
            controller->clearRecords();
            // Run under a time limit, so that a blocking open becomes a failed expectation and
            // does not stop the whole test run.
            EXPECT_TRUE(returnsWithin(std::chrono::seconds(30), {fifo},
                                      [&]
                                      {
                                          if (bank)
                                              controller->loadBank(path.c_str(), false);
                                          else
                                              controller->loadPreset(path.c_str(), false);
                                      }));
            EXPECT_TRUE(state(controller) == before);
            EXPECT_TRUE(controller->selections.empty());
        }
}

TEST_F(PresetSystem, PathsThatDoNotFitOrNameNoFolderAreRefused)
{
    std::filesystem::create_directory(temp / "d");
    // Gives the controller a known bank name and folder; every refused path below must leave both
    // standing.
    controller->saveBank((folder() + "d/Start.teb").c_str());
    // One character over the limit of 256. The folder in the next line has 258 with its
    // separators.
    const std::string longName = folder() + std::string(257, 'n');
    const std::string longFolder = "/" + std::string(256, 'f') + "/x.teb";
    for (const std::string& path :
         {longName, longFolder, std::string("relative/x.teb"), std::string("x.teb")})
    {
        SCOPED_TRACE(path);
        // With the process in an existing folder the relative paths could be opened or created
        // there, so they have to be refused for lacking a folder part and not for failing to open.
        tev::CurrentDirectory::set(temp.path());
        controller->saveBank(path.c_str());
        controller->loadBank(path.c_str(), false);
        controller->savePreset(path.c_str());
        controller->loadPreset(path.c_str(), false);
        EXPECT_STREQ(controller->getBankFileName(), "Start.teb");
        EXPECT_STREQ(controller->getPresetFileName(), "");
        EXPECT_STREQ(controller->getCurrentDirectory(), (folder() + "d/").c_str());
        EXPECT_EQ(std::filesystem::canonical(tev::CurrentDirectory::get()),
                  std::filesystem::canonical(temp.path()));
    }
    controller->loadBank(nullptr, false);
    controller->saveBank(nullptr);
    EXPECT_EQ(std::filesystem::directory_iterator(temp / "d")->path().filename(), "Start.teb");
}

TEST_F(PresetSystem, SaveReplacesTheFileWholeInsteadOfRewritingIt)
{
    const std::string path = folder() + "Kick.tev";
    const Bytes old(3000, 'o');
    writeFile(path, old);
    // A second name for the old file: rewriting in place would change it too.
    std::filesystem::create_hard_link(path, temp / "Kick-old.tev");
    controller->savePreset(path.c_str());
    EXPECT_EQ(fileBytes(path), presetImage(controller));
    // The second name still leads to the old content, so the save put a new file under the name
    // and did not write into the old one.
    EXPECT_EQ(fileBytes(temp / "Kick-old.tev"), old);

    // A save that cannot be made leaves the existing file as it was.
    std::filesystem::create_directory(temp / "Bank.teb");
    controller->saveBank((folder() + "Bank.teb").c_str());
    EXPECT_TRUE(std::filesystem::is_directory(temp / "Bank.teb"));
    std::vector<std::string> names;
    // Lists the folder to show that neither the good save nor the failed one left a working file
    // behind.
    for (const auto& entry : std::filesystem::directory_iterator(temp.path()))
        if (entry.path().filename() != "Tevarion-soft") // the settings of this test
            names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Bank.teb", "Kick-old.tev", "Kick.tev"}));
}

namespace
{
// Repeats whole characters, so n counts characters while the length in bytes depends on the
// script.
std::string times(const char* character, int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += character;
    return text;
}

// Files may grow to limit bytes only while it lives: writing more fails as a full disk does.
class FileSizeLimit
{
  public:
    explicit FileSizeLimit(rlim_t limit)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved);
        // Has to come before the limit is lowered: by default SIGXFSZ ends the process, while an
        // ignored one makes the write fail with an error the saving code can report.
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = saved;
        // Lowers only the soft limit. The hard one stays, since a process without privileges could
        // not raise it again.
        lower.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &lower);
    }
    // Lifts the limit first and restores the signal second, so no write can meet the default
    // handler while the limit is still low.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
    }

  private:
    rlimit saved{};
    void (*oldHandler)(int) = nullptr;
};
} // namespace

TEST_F(PresetSystem, NamesUpToTheFileSystemsLimitSaveAndLoadInAnyScript)
{
    // NAME_MAX is 255 bytes: 80 CJK characters and ".teb" take 244, 63 emoji and ".tev" 256 - 1.
    const struct
    {
        std::string folder;
        // The last two names use all 255 bytes: 62 * 4 + 7 for the emoji and 251 + 4 for the plain
        // one. Saving cannot go through a longer name made by adding to the final one.
        std::string name;
    } cases[] = {
        {"Prés", times("\xE9\x9F\xB3", 80) + ".teb"},
        {times("\xE9\x9F\xB3", 45) + "/" + times("\xE9\x9F\xB3", 45), "x.teb"}, // 296 bytes of folders
        {"\xF0\x9F\x8E\xB8", times("\xF0\x9F\x8E\xB8", 62) + "abc.tev"},
        {"d", std::string(251, 'n') + ".tev"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::create_directories(temp / c.folder);
        const std::string path = folder() + c.folder + "/" + c.name;
        // The last letter tells the two kinds apart: ".teb" is a bank, ".tev" a preset.
        const bool bank = c.name.back() == 'b';
        controller->setProgramName("Far away");
        const PresetFileResult saved = bank ? controller->saveBank(path.c_str()) : controller->savePreset(path.c_str());
        EXPECT_TRUE(saved.ok()) << saved.reason(bank, true);
        EXPECT_EQ(fileBytes(path), bank ? bankImage(controller) : presetImage(controller));
        // Alters the program between saving and loading, so the name found afterwards can only
        // have come from the file.
        controller->setProgramName("Changed");
        const PresetFileResult loaded =
            bank ? controller->loadBank(path.c_str(), false) : controller->loadPreset(path.c_str(), false);
        EXPECT_TRUE(loaded.ok()) << loaded.reason(bank, false);
        EXPECT_STREQ(controller->program(0).name, "Far away");
        EXPECT_STREQ(bank ? controller->getBankFileName() : controller->getPresetFileName(), c.name.c_str());
        // Nothing else is left beside the file.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp / c.folder),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

TEST_F(PresetSystem, FailedLoadsAndSavesSayWhyAndLeaveAnyFileWhole)
{
    using Status = PresetFileResult::Status;
    using tev::FileError;
    // Shorter than a bank image and no image at all, so any part of a save written over it would
    // show.
    const Bytes old(100, 'o');
    writeFile(folder() + "Old.teb", old);
    std::filesystem::create_directory(temp / "Folder.teb");
    writeFile(folder() + "Preset.tev", presetImage(controller));
    writeFile(folder() + "Noise.teb", Bytes(500, 'n'));
    // A folder the user may not write in: as root every folder is writable, but sysfs still refuses.
    std::filesystem::create_directory(temp / "locked");
    ::chmod((temp / "locked").c_str(), 0555);
    const std::string locked = ::geteuid() == 0 ? "/sys/" : folder() + "locked/";

    const struct
    {
        const char* name;
        bool save;
        std::string path;
        Status status;
        // Set when the file could not be reached or written. A file that was read but is no bank
        // leaves it at none, and status alone tells the reason.
        FileError error;
        rlim_t sizeLimit; // 0: none
    } cases[] = {
        {"a name too long for the file system", true, folder() + times("\xE9\x9F\xB3", 85) + ".teb",
         Status::cannotAccess, FileError::nameTooLong, 0},
        {"a folder that is gone", true, folder() + "gone/x.teb", Status::cannotAccess, FileError::folderMissing, 0},
        {"a folder in the file's place", true, folder() + "Folder.teb", Status::cannotAccess, FileError::notAFile,
         0},
        {"no permission", true, locked + "x.teb", Status::cannotAccess, FileError::noPermission, 0},
        {"the disk full while writing over a file", true, folder() + "Old.teb", Status::cannotAccess,
         FileError::diskFull, 1000},
        {"a missing file", false, folder() + "none.teb", Status::cannotAccess, FileError::fileMissing, 0},
        {"a folder given as the file", false, folder() + "Folder.teb", Status::cannotAccess, FileError::notAFile,
         0},
        {"a preset given as a bank", false, folder() + "Preset.tev", Status::notThisKind, FileError::none, 0},
        {"no image at all", false, folder() + "Noise.teb", Status::notThisKind, FileError::none, 0},
        {"no folder part", false, "x.teb", Status::noPath, FileError::none, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const State before = state(controller);
        PresetFileResult result;
        {
            // The limit holds for the whole process, so it lives just for the one call and is gone
            // before the checks read files or print. At 1000 bytes the 48617 of a bank cannot fit.
            std::unique_ptr<FileSizeLimit> limit(c.sizeLimit ? new FileSizeLimit(c.sizeLimit) : nullptr);
            result = c.save ? controller->saveBank(c.path.c_str()) : controller->loadBank(c.path.c_str(), false);
        }
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.error, c.error);
        EXPECT_FALSE(result.ok());
        // Each failure needs a text for the user; the arguments say whether it was a bank and
        // whether it was a save.
        EXPECT_STRNE(result.reason(true, c.save), "");
        EXPECT_TRUE(state(controller) == before);
        // Checked after every case, but it matters most for the full disk, where the save had this
        // very file as its target.
        EXPECT_EQ(fileBytes(folder() + "Old.teb"), old);
        EXPECT_TRUE(std::filesystem::is_directory(temp / "Folder.teb"));
    }
    // Nothing half-written is left behind.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(temp.path()))
        if (entry.path().filename() != "Tevarion-soft") names.push_back(entry.path().filename().string());
    // Upper-case letters sort before lower-case ones here, which is why "locked" comes last.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Folder.teb", "Noise.teb", "Old.teb", "Preset.tev", "locked"}));
    ::chmod((temp / "locked").c_str(), 0755);
}

// Another thread of the host may change the current directory at any moment; the file loaded is
// still the one named by the full path.
TEST_F(PresetSystem, LoadOpensTheFileByItsFullPathWhateverTheCurrentDirectory)
{
    std::filesystem::create_directory(temp / "mine");
    std::filesystem::create_directory(temp / "decoy");
    // The two files share the name Bank.teb and differ in the program name inside, so a load that
    // changed directory and opened the bare name could pick up the wrong one unnoticed.
    controller->setProgramName("Mine");
    controller->saveBank((folder() + "mine/Bank.teb").c_str());
    controller->setProgramName("Decoy");
    controller->saveBank((folder() + "decoy/Bank.teb").c_str());

    std::atomic<bool> stop{false};
    const std::string decoy = folder() + "decoy";
    std::thread other(
        [&]
        {
            // Changes the directory without pause, to hit the gap between any change of directory
            // and the open in the loop below.
            while (!stop)
                tev::CurrentDirectory::set(decoy);
        });
    int wrong = 0;
    for (int i = 0; i < 200; ++i)
    {
        // Puts a third name in place before every load, so a load that did nothing counts as wrong
        // too.
        controller->setProgramName("None");
        controller->loadBank((folder() + "mine/Bank.teb").c_str(), false);
        wrong += std::strcmp(controller->program(0).name, "Mine") != 0;
    }
    // The thread uses locals of this test by reference, so it has to be stopped and joined before
    // they go.
    stop = true;
    other.join();
    EXPECT_EQ(wrong, 0);
}

TEST_F(PresetSystem, StartUpLoadsTheDefaultBankThenTheDefaultPresetIntoProgramZero)
{
    // Nothing stored: factory programs, program 0 current, all three paths empty.
    EXPECT_STREQ(controller->getCurrentDirectory(), "");
    EXPECT_STREQ(controller->getBankFileName(), "");
    EXPECT_STREQ(controller->getPresetFileName(), "");
    EXPECT_STREQ(controller->program(0).name, "Default");

    edit(controller, "Bank ");
    controller->selectProgram(5);
    controller->storeDefaultBank();
    EXPECT_EQ(fileBytes(settingsFile("DefaultBank")), bankImage(controller));

    NoticingController* second = start();
    expectSamePrograms(controller, second);
    // The stored bank names program 5, but start-up ends on program 0 all the same.
    EXPECT_EQ(second->getCurrentProgram(), 0);

    // With a default preset too, it replaces program 0 of the default bank.
    controller->selectProgram(23);
    controller->storeDefaultPreset();
    EXPECT_EQ(fileBytes(settingsFile("DefaultPreset")).size(), 2065u);
    // Made without start(), which would clear the selections that are checked here.
    auto* third = new NoticingController;
    controllers.push_back(third);
    ASSERT_EQ(third->initialize(nullptr), kResultOk);
    // The default bank names program 5; then program 0, then the preset loaded into program 0.
    EXPECT_EQ(third->selections, (std::vector<int32>{5, 0, 0}));
    EXPECT_EQ(third->getCurrentProgram(), 0);
    // The preset was stored from program 23 and lands in program 0, over the bank's own "Bank 0";
    // program 5 still comes from the bank.
    EXPECT_STREQ(third->program(0).name, "Bank 23");
    EXPECT_STREQ(third->program(5).name, "Bank 5");
    // The default program stays the factory "Default": resetting gives it, not the user's bank.
    third->resetProgram(5);
    EXPECT_STREQ(third->program(5).name, "Default");

    // Deleted defaults: back to the factory programs. Deleting twice is harmless.
    controller->deleteDefaultBank();
    controller->deleteDefaultPreset();
    controller->deleteDefaultBank();
    EXPECT_FALSE(std::filesystem::exists(settingsFile("DefaultBank")));
    EXPECT_STREQ(start()->program(0).name, "Default");
}

TEST_F(PresetSystem, DamagedStoredValuesChangeNothing)
{
    // Started with nothing stored, so its image is the factory set that every damaged value must
    // fall back to.
    NoticingController* reference = start();
    const Bytes factory = bankImage(reference);
    Bytes bank = bankImage(reference);
    Bytes badValue = bank;
    putFloat(badValue, badValue.size() - 8, 2.0f);
    Bytes preset = presetImage(reference);
    // No default has been stored in this test, so the folder may not exist yet and the plain
    // writes below would fail without it.
    std::filesystem::create_directories(temp / "Tevarion-soft/TEVOro");
    const struct
    {
        const char* what;
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"four bytes", "DefaultBank", Bytes(bank.begin(), bank.begin() + 4)},
        {"no magic", "DefaultBank", Bytes(100, 'x')},
        {"preset as bank", "DefaultBank", preset},
        {"bank as preset", "DefaultPreset", bank},
        {"cut bank", "DefaultBank", Bytes(bank.begin(), bank.begin() + 30000)},
        {"bad value", "DefaultBank", badValue},
        {"cut preset", "DefaultPreset", Bytes(preset.begin(), preset.end() - 1)},
        {"too large", "DefaultBank", Bytes((1 << 20) + 1, 'o')},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        writeFile(settingsFile(c.name), c.bytes);
        // Stored values are read only at start-up, so each case needs an instance of its own.
        NoticingController* fresh = start();
        EXPECT_EQ(bankImage(fresh), factory);
        // Removed again, so that the next case is the only stored value the next instance finds.
        std::filesystem::remove(settingsFile(c.name));
    }
}

TEST_F(PresetSystem, CompareMemoriesAreSharedByEveryInstance)
{
    controller->selectProgram(2);
    // A copy of the whole record, so the recall from an empty memory can be compared in full and
    // not just by name.
    const ProgramRecord before = controller->program(2);
    controller->recallMemoB(); // nothing stored yet: nothing changes
    const ProgramRecord after = controller->program(2);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);

    controller->setProgramName("Compare A");
    controller->storeMemoA();
    controller->setProgramName("Compare B");
    controller->storeMemoB();

    // A second instance reads what the first one stored, and a recall goes to the program current
    // there, 9, not to the 2 it was stored from.
    NoticingController* other = start();
    other->selectProgram(9);
    other->recallMemoA();
    EXPECT_STREQ(other->program(9).name, "Compare A");
    other->recallMemoB();
    EXPECT_STREQ(other->program(9).name, "Compare B");
    EXPECT_EQ(other->getCurrentProgram(), 9);
}

TEST_F(PresetSystem, FilePathsAreStoredWhenAFileIsSavedOrLoadedAndReadAtStartUp)
{
    // The effect's destruction never terminates its controller: a new instance must see the paths
    // while the first is still alive, as in a host.
    std::filesystem::create_directory(temp / "Bänke");
    controller->saveBank((folder() + "Bänke/My.teb").c_str());
    controller->savePreset((folder() + "Bänke/Vox.tev").c_str());
    NoticingController* next = start();
    EXPECT_STREQ(next->getCurrentDirectory(), (folder() + "Bänke/").c_str());
    EXPECT_STREQ(next->getBankFileName(), "My.teb");
    EXPECT_STREQ(next->getPresetFileName(), "Vox.tev");

    // A load stores them too, and so does one that fails (the dialogs then start there).
    std::filesystem::create_directory(temp / "音");
    // A bank opened as a preset fails as a load, and still its name becomes the stored preset
    // name.
    controller->loadPreset((folder() + "Bänke/My.teb").c_str(), false);
    // This file does not exist, yet its folder and name are stored for the next start.
    controller->loadBank((folder() + "音/gone.teb").c_str(), false);
    NoticingController* third = start();
    EXPECT_STREQ(third->getCurrentDirectory(), (folder() + "音/").c_str());
    EXPECT_STREQ(third->getBankFileName(), "gone.teb");
    EXPECT_STREQ(third->getPresetFileName(), "My.teb");

    // A stored path longer than the buffers hold is refused (the buffer empties); 256 characters,
    // whatever their bytes, are kept.
    std::string cjk;
    for (int i = 0; i < 256; ++i)
        cjk += "\xE9\x9F\xB3";
    // 257 characters with the slash, one over the limit. The 256 in the next file take 768 bytes
    // and are kept, so again characters count. Both streams close at the end of their statements,
    // before the instance starts.
    std::ofstream(settingsFile("CurrDir")) << "/" << std::string(256, 'd');
    std::ofstream(settingsFile("CurrBank")) << cjk;
    NoticingController* last = start();
    EXPECT_STREQ(last->getCurrentDirectory(), "");
    EXPECT_EQ(std::string(last->getBankFileName()), cjk);
}

TEST_F(PresetSystem, ManualOpensTheStoredPathOrSaysWhatWentWrong)
{
    std::vector<std::string> launched;
    std::vector<std::pair<std::string, std::string>> messages;
    // The launcher returns this variable by reference, so assigning to it between the calls
    // decides what the next open meets.
    tev::DocumentOpener::Result answer = tev::DocumentOpener::Result::opened;
    // Stands in for the system's opener, so no document viewer is started and the path asked for
    // can be checked.
    tev::DocumentOpener::setLauncher(
        [&](void*, const std::string& path)
        {
            launched.push_back(path);
            return answer;
        });
    tev::MessageDialog::setRecorder([&](void*, const std::string& text, const std::string& caption)
                                    { messages.emplace_back(text, caption); });

    std::filesystem::create_directories(temp / "Tevarion-soft/TEVOro");
    std::ofstream(settingsFile("ManualPath")) << "/opt/TEV Oro/Manual.pdf";
    UserManual::open(nullptr);
    answer = tev::DocumentOpener::Result::noApplication;
    UserManual::open(nullptr);
    answer = tev::DocumentOpener::Result::failed;
    UserManual::open(nullptr);
    // 1025 characters are more than the path may have, so it reads as empty. The launcher is still
    // called, with "", and still answers failed.
    std::ofstream(settingsFile("ManualPath")) << "/" << std::string(1024, 'm');
    UserManual::open(nullptr);

    // Both callbacks refer to locals of this test and would dangle if they stayed installed after
    // it.
    tev::DocumentOpener::setLauncher(nullptr);
    tev::MessageDialog::setRecorder(nullptr);
    EXPECT_EQ(launched, (std::vector<std::string>{"/opt/TEV Oro/Manual.pdf", "/opt/TEV Oro/Manual.pdf",
                                                  "/opt/TEV Oro/Manual.pdf", ""}));
    // Four calls give three messages: the opened manual says nothing, the missing application has
    // a text and caption of its own, and the two failures share the general one.
    EXPECT_EQ(messages, (std::vector<std::pair<std::string, std::string>>{
                            {"Make sure Acrobat Reader is installed", "Could not open manual file"},
                            {"Could not open user manual", ""},
                            {"Could not open user manual", ""}}));
}
