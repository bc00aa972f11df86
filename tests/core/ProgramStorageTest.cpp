// Program storage: the 24 factory programs, names, reset and selection.
#include "CoreTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sstream>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

// The factory programs as the product's documentation lists them: by parameter title, each program
// as the values in which it differs from "Default"; two titles before one value share it.
struct FactoryRow
{
    // Index into the bank. Program 0 has no row, as its values come from kDefaultDifferences.
    int number;
    const char* name;
    // Parsed by ProgramStorage::apply: groups end with a semicolon, and the last word of a group
    // is the value for the titles before it. Titles must be single words.
    const char* differences;
};

// Where a text is split over several literals, the first piece has to end in a space, or the last
// word of one line and the first of the next would merge. The values are compared for exact float
// equality, so the digits matter: 0.1818 and 0.18182 are different entries.
const FactoryRow kFactoryRows[] = {
    {1, "Fat Kick", "Sora 1; OutputL, OutputR 0.29; LFreqL, LFreqR 1; LGainL, LGainR 0.88"},
    {2, "Give it air", "Sora 1; 28kL, 28kR 1"},
    {3, "Vox",
     "Sora 1; DriveL, DriveR 0.55; HpfL, HpfR 0.1818; OutputL, OutputR 0.468; LFreqL, LFreqR 1; LGainL, "
     "LGainR 0.62; MFreqL, MFreqR 0.11; MGainL, MGainR 0.66; HFreqL, HFreqR 0.22; HGainL, HGainR 0.45"},
    {4, "Female",
     "LShelfL, LShelfR 1; LFreqL, LFreqR 0.78; LGainL, LGainR 0.41; MFreqL, MFreqR 0.22; MGainL, MGainR "
     "0.66; HFreqL, HFreqR 0.11; HGainL, HGainR 0.47"},
    {5, "LowFi Bass",
     "Sora 1; DriveL, DriveR 1; OutputL, OutputR 0.093; LShelfL, LShelfR 1; LFreqL, LFreqR 0.7; LGainL, "
     "LGainR 1"},
    {6, "Metal Kick",
     "Sora 1; DriveL, DriveR 0.76; OutputL, OutputR 0.3125; LFreqL, LFreqR 1; LGainL, LGainR 0.8; MFreqL, "
     "MFreqR 0.67; MGainL, MGainR 0; HFreqL, HFreqR 1; HGainL, HGainR 1"},
    {7, "Drum group",
     "Sora 1; 2x 1; OutputL, OutputR 0.443; LShelfL, LShelfR 1; LFreqL, LFreqR 0.89; LGainL, LGainR 0.65; "
     "MFreqL, MFreqR 0.33; MGainL, MGainR 0.61; MFreqL2, MFreqR2 0.78; MGainL2, MGainR2 0.42; HFreqL2, "
     "HFreqR2 0.33; HGainL2, HGainR2 0.44"},
    {8, "Drums1",
     "Sora 1; 2x 1; DriveL, DriveR 0.6042; OutputL, OutputR 0.4; 28kL, 28kR 1; TrfoDsL, TrfoDsR 1; AmpDsbL, "
     "AmpDsbR 1; LShelfL, LShelfR 1; LFreqL, LFreqR 0.9271; LGainL, LGainR 0.6043; MFreqL, MFreqR 0.4444; "
     "MGainL, MGainR 0.5793; HShelfL, HShelfR 1; HFreqL, HFreqR 0.3333; HGainL, HGainR 0.5992; ProcL2, "
     "ProcR2 0; LFreqL2, LFreqR2 1; LGainL2, LGainR2 0.5643; HFreqL2, HFreqR2 0.4444; HGainL2, HGainR2 0.57"},
    {9, "Drums2",
     "Sora 1; 2x 1; DriveL, DriveR 0.6042; OutputL, OutputR 0.344; 28kL, 28kR 1; TrfoDsL, TrfoDsR 1; "
     "AmpDsbL, AmpDsbR 1; LShelfL, LShelfR 1; LFreqL, LFreqR 0.9271; LGainL, LGainR 0.6043; MFreqL, MFreqR "
     "0.4444; MGainL, MGainR 0.5744; HShelfL, HShelfR 1; HFreqL, HFreqR 0.3333; HGainL, HGainR 0.5744; "
     "LFreqL2, LFreqR2 1; LGainL2, LGainR2 0.5594; MFreqL2, MFreqR2 0.6667; MGainL2, MGainR2 0.5694; "
     "HFreqL2, HFreqR2 0.4444; HGainL2, HGainR2 0.5602"},
    {10, "Round",
     "Sora 1; OutputL, OutputR 0.6025; LShelfL, LShelfR 1; LFreqL, LFreqR 0.67; LGainL, LGainR 0.36; MFreqL, "
     "MFreqR 0.67; MGainL, MGainR 0.55; HFreqL, HFreqR 0.22; HGainL, HGainR 0.44"},
    {11, "Mastering 96k Gentle",
     "LFreqL, LFreqR 0.7778; LGainL, LGainR 0.537; MFreqL, MFreqR 0.2222; MGainL, MGainR 0.4376; HFreqL, "
     "HFreqR 0.1111; HGainL, HGainR 0.5617; ProcL2, ProcR2 0"},
    {12, "Mastering 96k Open",
     "LShelfL, LShelfR 1; LFreqL, LFreqR 0.6667; LGainL, LGainR 0.562; HShelfL, HShelfR 1; HFreqL, HFreqR "
     "0.1458; HGainL, HGainR 0.5642; ProcL2, ProcR2 0"},
    {13, "Mastering round",
     "Sora 1; OutputL, OutputR 0.5625; TrfoDsL, TrfoDsR 1; AmpDsbL, AmpDsbR 1; LFreqL, LFreqR 0.67; LGainL, "
     "LGainR 0.36; MFreqL, MFreqR 0.67; MGainL, MGainR 0.58; HFreqL, HFreqR 0.22; HGainL, HGainR 0.45"},
    {14, "Mastering loudness",
     "MS 1; Sora 1; OutputL, OutputR 0.48; TrfoDsL, TrfoDsR 1; AmpDsbL, AmpDsbR 1; LFreqL, LFreqR 0.78; "
     "LGainL 0.61; LGainR 0.58; MFreqL, MFreqR 1; MGainL, MGainR 0.49; HFreqL, HFreqR 0.11; HGainL 0.52; "
     "HGainR 0.55"},
    {15, "Old phone",
     "Sora 1; DriveL, DriveR 1; HpfL, HpfR 0.8182; LShelfL, LShelfR 1; LFreqL, LFreqR 0.4444; LGainL, LGainR "
     "0.4604; MFreqL, MFreqR 0.7778; MGainL, MGainR 0.9988; HShelfL, HShelfR 1; HFreqL, HFreqR 1; HGainL, "
     "HGainR 0; ProcL2, ProcR2 0"},
    {16, "Wide warm guitar",
     "Sora 1; Link 0; DriveL, DriveR 0.664; OutputL, OutputR 0.4075; 28kL, 28kR 1; LFreqL 0.7778; LFreqR "
     "0.6667; LGainL, LGainR 0.6813; MFreqL 0.7778; MFreqR 0.5556; MGainL, MGainR 0.5642; ProcL2, ProcR2 0"},
    {17, "Pseudo amp",
     "Sora 1; 2x 1; DriveL, DriveR 1; HpfL, HpfR 0.3636; OutputL, OutputR 0.48; TrfoDsL, TrfoDsR 1; LFreqL, "
     "LFreqR 0.67; LGainL, LGainR 0.98; MFreqL, MFreqR 0.67; MGainL, MGainR 1; HFreqL, HFreqR 0.11; HGainL, "
     "HGainR 0.44; LFreqL2, LFreqR2 0.22; LGainL2, LGainR2 0.02; MFreqL2, MFreqR2 0.89; MGainL2, MGainR2 "
     "0.33"},
    {18, "Experimental Bass",
     "BpsCh2 1; Channel 1; Sora 1; Link 0; DriveL 1; DriveR 0; OutputL, OutputR 0.69; TrfoDsR 1; AmpDsbL, "
     "AmpDsbR 1"},
    {19, "R101",
     "MS 1; Sora 1; 2x 1; Link 0; OutputL 0.235; OutputR 0.275; 28kR 1; ProcR 0; LFreqL 0.89; LGainL 0.82; "
     "MFreqL2, MFreqR2 0.44; MGainL2 0.75; MGainR2 0.73"},
    {20, "Tshirt",
     "Sora 1; DriveL, DriveR 0.6023; HpfL, HpfR 0.1818; OutputL, OutputR 0.4726; 28kL, 28kR 1; AmpDsbL 1; "
     "LFreqL, LFreqR 0.6667; LGainL 0.3644; LGainR 0.5441; MFreqL, MFreqR 0.5556; MGainL, MGainR 0.5565; "
     "HFreqL, HFreqR 0.2222; HGainL, HGainR 0.4557; ProcL2, ProcR2 0"},
    {21, "Init", ""},
    {22, "Init", ""},
    {23, "Init", ""},
};

// Lists the differences from an all-zero record, not from another program. Titles missing here are
// expected to be 0 in "Default", and the rows above build on the result.
const char* const kDefaultDifferences =
    "Power 1; Channel 0.5; Link 1; DriveL, DriveR 0.5; OutputL, OutputR 0.5; ProcL, ProcR 1; "
    "LGainL, LGainR 0.5; MGainL, MGainR 0.5; HGainL, HGainR 0.5; ProcL2, ProcR2 1; LGainL2, LGainR2 0.5; "
    "MGainL2, MGainR2 0.5; HGainL2, HGainR2 0.5";

// Gives each test its own initialized controller, so edits to programs, names or the selection
// don't carry over. The title map lets expectations be written by parameter title, with ids taken
// from the controller itself.
class ProgramStorage : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        controller = new RecordingController;
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a controller
        // that failed to initialize.
        ASSERT_EQ(controller->initialize(nullptr), kResultOk);
        // The controller has 59 parameters, one more than the 58 values of a ProgramRecord. The
        // loop variable is an index, and the id that gets stored is the one reported in info.
        for (int id = 0; id < 59; ++id)
        {
            ParameterInfo info{};
            // Titles are the map's keys, so they must be unique: a repeated title would replace
            // the earlier id.
            if (controller->getParameterInfo(id, info) == kResultTrue)
                idByTitle[narrow(info.title)] = static_cast<int>(info.id);
        }
    }
    // Drops the reference held since new. The controller isn't deleted directly because its
    // lifetime is reference counted.
    void TearDown() override { controller->release(); }

    // Applies "Title, Title value; ..." to values, resolving titles through the controller.
    void apply(const char* differences, float* values)
    {
        // For "DriveL, DriveR 0.55" the words are "DriveL,", "DriveR" and "0.55". The last one
        // becomes the value, the comma is stripped from the first, and both ids are set to 0.55.
        // Entries of values that aren't named keep what the caller put there, which is how a row
        // is laid over the defaults. values must have room for the id of any title used.
        std::stringstream groups(differences);
        std::string group;
        while (std::getline(groups, group, ';'))
        {
            std::stringstream words(group);
            std::vector<std::string> titles;
            std::string word;
            while (words >> word)
                titles.push_back(word);
            // A group without words, such as blank text after a final semicolon, has no value to
            // convert, and back() on an empty vector would be undefined.
            if (titles.empty()) continue;
            const float value = std::stof(titles.back());
            titles.pop_back();
            for (std::string title : titles)
            {
                if (!title.empty() && title.back() == ',') title.pop_back();
                // Has to come before the lookup below, since operator[] would add an unknown title
                // with id 0 and overwrite that parameter's value. On failure it leaves apply, but
                // the calling test goes on.
                ASSERT_EQ(idByTitle.count(title), 1u) << title;
                values[idByTitle[title]] = value;
            }
        }
    }

    std::string name(int index)
    {
        char text[ProgramRecord::kNameSize + 8];
        // Prefills the buffer so that the text and its terminator must come from the call and not
        // from memory that happened to be zero.
        std::memset(text, 'x', sizeof text);
        controller->getProgramNameIndexed(text, index);
        return std::string(text);
    }

    RecordingController* controller = nullptr;
    std::map<std::string, int> idByTitle;
};

} // namespace

TEST_F(ProgramStorage, FactoryProgramsAreExactlyAsListed)
{
    // Starts from zeros, because kDefaultDifferences names just the values that differ from 0.
    float defaults[ProgramRecord::kNumValues] = {};
    apply(kDefaultDifferences, defaults);
    const ProgramRecord first = controller->program(0);
    EXPECT_STREQ(first.name, "Default");
    // Compares floats exactly: std::stof turns the listed decimal into the nearest float, and the
    // stored value must be that same float.
    for (int id = 0; id < ProgramRecord::kNumValues; ++id)
        EXPECT_EQ(first.values[id], defaults[id]) << "Default, id " << id;

    for (const FactoryRow& row : kFactoryRows)
    {
        float expected[ProgramRecord::kNumValues];
        // Each row starts again from the defaults, so one program's differences don't leak into
        // the next.
        std::memcpy(expected, defaults, sizeof expected);
        apply(row.differences, expected);
        const ProgramRecord program = controller->program(row.number);
        EXPECT_EQ(name(row.number), row.name);
        for (int id = 0; id < ProgramRecord::kNumValues; ++id)
            EXPECT_EQ(program.values[id], expected[id]) << row.name << ", id " << id;
        // The rest of the name field must be zero as well, because whole records are compared byte
        // by byte elsewhere.
        for (size_t i = std::strlen(program.name); i < sizeof program.name; ++i)
            EXPECT_EQ(program.name[i], 0) << row.name;
    }
}

TEST_F(ProgramStorage, FactoryValuesShowTheirDisplayTexts)
{
    // Ties stored numbers to what the user reads. Program 1 holds OutputL 0.29, which must show as
    // -6.70, and program 3 holds HpfL 0.1818, which must show as 30.00. On/off and choice
    // parameters are covered too, such as Channel, where 0.5 reads "Stereo" and 1 reads "Side".
    struct Case
    {
        int program;
        const char* title;
        const char* text;
    } cases[] = {
        {1, "LFreqL", "33.00"},   {1, "LGainR", "12.20"},    {1, "OutputL", "-6.70"},  {3, "HpfL", "30.00"},
        {3, "MFreqR", "5600.00"}, {3, "HFreqL", "24000.00"}, {4, "LFreqL", "82.00"},   {8, "LFreqL", "63.00"},
        {15, "HpfR", "400.00"},   {15, "HFreqL", "6800.00"}, {18, "Channel", "Side"},  {14, "MS", "MidSide"},
        {19, "ProcR", "Off"},     {16, "Link", "Off"},       {0, "Channel", "Stereo"}, {0, "HFreqR", "Off"},
    };
    for (const Case& c : cases)
    {
        // Titles have to be spelled as the controller reports them, since operator[] gives an
        // absent key the id 0.
        const int id = idByTitle[c.title];
        EXPECT_EQ(controller->display(id, controller->program(c.program).values[id]), c.text)
            << "program " << c.program << " " << c.title;
    }
}

TEST_F(ProgramStorage, StartsOnDefaultWithThreeInitPrograms)
{
    EXPECT_EQ(controller->getCurrentProgram(), 0);
    EXPECT_EQ(controller->getLinkState(), 1);
    const ProgramRecord defaults = controller->program(0);
    for (int index : {21, 22, 23})
    {
        EXPECT_EQ(name(index), "Init");
        // Compares the values without the names: these programs are called "Init" but hold the
        // settings of "Default".
        EXPECT_EQ(std::memcmp(controller->program(index).values, defaults.values, sizeof defaults.values), 0);
    }
    EXPECT_EQ(name(18), "Experimental Bass");
    EXPECT_EQ(controller->getParamNormalized(0), 1.0); // the parameters hold program 0
    EXPECT_EQ(controller->getParamNormalized(3), 0.5);
}

TEST_F(ProgramStorage, NamesKeepAtMost23BytesAndNeverSplitACharacter)
{
    // The limit is 23 bytes, not characters, plus the terminator. 20 letters and a four-byte
    // character make 24, so the whole character goes and 20 bytes stay. 21 letters and a two-byte
    // character make exactly 23 and are kept. A byte like BC with no lead byte before it isn't
    // part of a character, so the cut doesn't step back over it.
    struct Case
    {
        const char* given;
        const char* stored;
    } cases[] = {
        {"abcdefghijklmnopqrstuvwxyz1234", "abcdefghijklmnopqrstuvw"},
        {"abcdefghijklmnopqrstuvw", "abcdefghijklmnopqrstuvw"},
        // Never split a UTF-8 character: the name loses both of its last two characters.
        {"ABCDEFGHIJKLMNOPQRSTUV\xC3\xBC\xC3\xBC", "ABCDEFGHIJKLMNOPQRSTUV"},
        {"ABCDEFGHIJKLMNOPQRSTU\xE2\x82\xAC", "ABCDEFGHIJKLMNOPQRSTU"},
        {"ABCDEFGHIJKLMNOPQRST\xF0\x9F\x8E\xB8", "ABCDEFGHIJKLMNOPQRST"},
        {"ABCDEFGHIJKLMNOPQRSTU\xC3\xBC", "ABCDEFGHIJKLMNOPQRSTU\xC3\xBC"},
        // Bytes that are no UTF-8 (a bank from Windows) are kept byte for byte, cut where they fall.
        {"Gr\xFC\xDF\x65", "Gr\xFC\xDF\x65"},
        {"ABCDEFGHIJKLMNOPQRSTUV\xFC\xFC", "ABCDEFGHIJKLMNOPQRSTUV\xFC"},
        {"ABCDEFGHIJKLMNOPQRSTUV\xBC\xBC", "ABCDEFGHIJKLMNOPQRSTUV\xBC"},
        {"\xFF\xFE\x80\x81", "\xFF\xFE\x80\x81"},
        {"Kick", "Kick"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        // Renames the current program, which is 0 in a fresh fixture. The cases run on the same
        // record, so a short name following a 23-byte one also shows whether the old tail was
        // cleared.
        controller->setProgramName(c.given);
        EXPECT_EQ(name(0), c.stored);
        const ProgramRecord program = controller->program(0);
        for (size_t i = std::strlen(c.stored); i < sizeof program.name; ++i)
            EXPECT_EQ(program.name[i], 0) << c.given;
    }
    // A null name is accepted and empties the name.
    controller->setProgramName(nullptr);
    EXPECT_EQ(name(0), "");
}

TEST_F(ProgramStorage, ResetRestoresTheFactoryDefaultNotTheProgramsOwnSettings)
{
    controller->selectProgram(5);
    // The edits go into program 5 because it is the current one. Program 0 stays as it was and can
    // serve as the reference below.
    controller->setParamNormalized(12, 0.9);
    controller->setProgramName("Edited");
    controller->resetProgram(5);
    const ProgramRecord reset = controller->program(5);
    const ProgramRecord defaults = controller->program(0);
    // After the reset the program is no longer called "LowFi Bass": the name is replaced along
    // with the values.
    EXPECT_STREQ(reset.name, "Default");
    EXPECT_EQ(std::memcmp(reset.values, defaults.values, sizeof defaults.values), 0);
}

TEST_F(ProgramStorage, SelectionPushesEveryValueInIdOrderThenTheGesture)
{
    auto* editor = new FakeEditor(controller);
    controller->editorAttached(editor);
    // Switched on after the editor is attached, so that the first recorded call is the first one
    // made by the selection.
    controller->recording = true;
    controller->selectProgram(3);
    const ProgramRecord vox = controller->program(3);
    EXPECT_EQ(controller->getCurrentProgram(), 3);

    const auto& calls = controller->calls;
    // 58 value changes, then "dirty", "begin" and "end", then one more change that brings Link
    // back. The check is fatal because the entries are indexed below.
    ASSERT_EQ(calls.size(), 58u + 3u + 1u);
    for (int id = 0; id < 58; ++id)
    {
        EXPECT_EQ(calls[id].what, "perform");
        // Ascending id order is part of what is promised here, not just the set of ids.
        EXPECT_EQ(calls[id].id, static_cast<ParamID>(id));
        // The Link value is held back while the program loads, then restored.
        EXPECT_EQ(calls[id].value, id == 7 ? 0.0 : vox.values[id]) << id;
        EXPECT_EQ(editor->updates[id].first, static_cast<ParamID>(id));
    }
    EXPECT_EQ(calls[58].what, "dirty");
    EXPECT_EQ(calls[59].what, "begin");
    EXPECT_EQ(calls[59].id, 0u);
    EXPECT_EQ(calls[60].what, "end");
    // Link comes back after all other values are in place. A program may hold different left and
    // right values with Link on, as program 14 does with LGainL 0.61 and LGainR 0.58, and
    // mirroring during the load would make them equal.
    EXPECT_EQ(calls[61].what, "perform");
    EXPECT_EQ(calls[61].id, 7u);
    EXPECT_EQ(calls[61].value, 1.0);
    // The record was fetched after the selection, so this also shows that the temporary 0 sent for
    // Link wasn't stored in the program.
    EXPECT_EQ(vox.values[7], 1.0f);
    EXPECT_EQ(controller->getLinkState(), 1);
    EXPECT_EQ(controller->getParamNormalized(9), vox.values[9]);

    // The controller has to let go of the editor before the test drops its own reference, or it
    // would be left with a pointer to a destroyed object.
    controller->editorRemoved(editor);
    editor->release();
}

TEST_F(ProgramStorage, ProgramWithLinkOffKeepsLinkOff)
{
    controller->selectProgram(16); // "Wide warm guitar"
    EXPECT_EQ(controller->getLinkState(), 0);
    EXPECT_EQ(controller->program(16).values[7], 0.0f);
    EXPECT_EQ(controller->getParamNormalized(26), controller->program(16).values[26]);
    // Ids 26 and 27 are a left and right pair that this program sets differently. Without that
    // difference the check for mirroring below would say less.
    EXPECT_NE(controller->getParamNormalized(26), controller->getParamNormalized(27));
    controller->setParamNormalized(26, 0.1); // not mirrored
    EXPECT_EQ(controller->getParamNormalized(27), controller->program(16).values[27]);
}

TEST_F(ProgramStorage, StoreWritesTheCurrentProgramOnly)
{
    controller->selectProgram(2);
    // A parameter change is written through to the current program at once, with no separate store
    // call. Program 1 is read to show that its value at the same id stays 1.
    controller->setParamNormalized(5, 0.0);
    EXPECT_EQ(controller->program(2).values[5], 0.0f);
    EXPECT_EQ(controller->program(1).values[5], 1.0f);

    const ProgramRecord before = controller->program(2);
    // 1002 lies outside the 58 ids that a program stores. The change is accepted with kResultOk,
    // yet the record must stay the same to the byte.
    EXPECT_EQ(controller->setParamNormalized(1002, 0.0), kResultOk);
    const ProgramRecord after = controller->program(2);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);

    // A second initialize changes nothing.
    EXPECT_EQ(controller->initialize(nullptr), kResultFalse);
    // A repeated setup that went ahead would register the parameters again or return to program 0,
    // so both the count and the selection are checked.
    EXPECT_EQ(controller->getParameterCount(), 59);
    EXPECT_EQ(controller->getCurrentProgram(), 2);
}
