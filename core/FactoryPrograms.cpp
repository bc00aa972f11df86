/*
 * Fills the controller's program table with the default program and the 23 factory programs that
 * follow it. Each factory program is stored as a short list of the parameters in which it differs
 * from the defaults, so the table below stays readable and a changed default reaches the programs
 * that do not override it. buildFactoryPrograms expands the lists into complete records: it makes
 * one record of defaults, copies it into a slot, renames the copy and then writes the listed
 * values over it. The work is done under programTableLock, which guards the table pointer as well
 * as its contents.
 */
#include "core/TEVPresetSystemController3.h"

#include "params/ParameterTable.h"

#include <cstring>
#include <mutex>

using namespace ParameterTable;

namespace
{

// One override: the parameter with this id takes this value in place of its default. Left and
// right channels have separate ids and nothing here copies one side to the other, so a program
// that wants both must list both. R101, for example, lists kLFreqL and kLGainL without their
// right-hand partners, which therefore keep their defaults.
struct FactoryValue
{
    // Used directly as an index into ProgramRecord::values, so apart from the end mark it must be
    // a host parameter id.
    int id; // -1 ends the list
    // Normalised to 0..1, not in dB or Hz. A gain of 0.29 is position 93 of 0 to 320 and shows as
    // -6.70 dB; 0.5 is 0 dB.
    float value;
};

// A named list of overrides. The position in kFactoryPrograms fixes the program number, one higher
// than the array index: Fat Kick at index 0 is program 1, and Tshirt at index 19 is program 20.
// Inserting or reordering entries therefore renumbers the programs after them.
struct FactoryProgram
{
    const char* name;
    // The longest list, Drums2, uses 40 values and the end mark, 41 of the 48 places. Places
    // without an initialiser are zero, which reads as id 0 with value 0, not as an end. A list
    // without its -1 would run on into them and switch Power, which is id 0, off.
    FactoryValue values[48];
};

// Programs 1 to 23 by the values in which they differ from "Default".
const FactoryProgram kFactoryPrograms[] = {
    {"Fat Kick",
     {{kSora, 1.0f},
      {kOutputL, 0.29f},
      {kOutputR, 0.29f},
      {kLFreqL, 1.0f},
      {kLFreqR, 1.0f},
      {kLGainL, 0.88f},
      {kLGainR, 0.88f},
      {-1, 0.0f}}},
    {"Give it air", {{kSora, 1.0f}, {k28kL, 1.0f}, {k28kR, 1.0f}, {-1, 0.0f}}},
    {"Vox", {{kSora, 1.0f},      {kDriveL, 0.55f},   {kDriveR, 0.55f}, {kHpfL, 0.1818f}, {kHpfR, 0.1818f},
             {kOutputL, 0.468f}, {kOutputR, 0.468f}, {kLFreqL, 1.0f},  {kLFreqR, 1.0f},  {kLGainL, 0.62f},
             {kLGainR, 0.62f},   {kMFreqL, 0.11f},   {kMFreqR, 0.11f}, {kMGainL, 0.66f}, {kMGainR, 0.66f},
             {kHFreqL, 0.22f},   {kHFreqR, 0.22f},   {kHGainL, 0.45f}, {kHGainR, 0.45f}, {-1, 0.0f}}},
    {"Female",
     {{kLShelfL, 1.0f},
      {kLShelfR, 1.0f},
      {kLFreqL, 0.78f},
      {kLFreqR, 0.78f},
      {kLGainL, 0.41f},
      {kLGainR, 0.41f},
      {kMFreqL, 0.22f},
      {kMFreqR, 0.22f},
      {kMGainL, 0.66f},
      {kMGainR, 0.66f},
      {kHFreqL, 0.11f},
      {kHFreqR, 0.11f},
      {kHGainL, 0.47f},
      {kHGainR, 0.47f},
      {-1, 0.0f}}},
    {"LowFi Bass",
     {{kSora, 1.0f},
      {kDriveL, 1.0f},
      {kDriveR, 1.0f},
      {kOutputL, 0.093f},
      {kOutputR, 0.093f},
      {kLShelfL, 1.0f},
      {kLShelfR, 1.0f},
      {kLFreqL, 0.7f},
      {kLFreqR, 0.7f},
      {kLGainL, 1.0f},
      {kLGainR, 1.0f},
      {-1, 0.0f}}},
    {"Metal Kick",
     {{kSora, 1.0f},
      {kDriveL, 0.76f},
      {kDriveR, 0.76f},
      {kOutputL, 0.3125f},
      {kOutputR, 0.3125f},
      {kLFreqL, 1.0f},
      {kLFreqR, 1.0f},
      {kLGainL, 0.8f},
      {kLGainR, 0.8f},
      {kMFreqL, 0.67f},
      {kMFreqR, 0.67f},
      {kMGainL, 0.0f},
      {kMGainR, 0.0f},
      {kHFreqL, 1.0f},
      {kHFreqR, 1.0f},
      {kHGainL, 1.0f},
      {kHGainR, 1.0f},
      {-1, 0.0f}}},
    {"Drum group",
     {{kSora, 1.0f},     {k2x, 1.0f},       {kOutputL, 0.443f}, {kOutputR, 0.443f}, {kLShelfL, 1.0f},
      {kLShelfR, 1.0f},  {kLFreqL, 0.89f},  {kLFreqR, 0.89f},   {kLGainL, 0.65f},   {kLGainR, 0.65f},
      {kMFreqL, 0.33f},  {kMFreqR, 0.33f},  {kMGainL, 0.61f},   {kMGainR, 0.61f},   {kMFreqL2, 0.78f},
      {kMFreqR2, 0.78f}, {kMGainL2, 0.42f}, {kMGainR2, 0.42f},  {kHFreqL2, 0.33f},  {kHFreqR2, 0.33f},
      {kHGainL2, 0.44f}, {kHGainR2, 0.44f}, {-1, 0.0f}}},
    {"Drums1",
     {{kSora, 1.0f},       {k2x, 1.0f},        {kDriveL, 0.6042f},  {kDriveR, 0.6042f},  {kOutputL, 0.4f},
      {kOutputR, 0.4f},    {k28kL, 1.0f},      {k28kR, 1.0f},       {kTrfoDsL, 1.0f},    {kTrfoDsR, 1.0f},
      {kAmpDsbL, 1.0f},    {kAmpDsbR, 1.0f},   {kLShelfL, 1.0f},    {kLShelfR, 1.0f},    {kLFreqL, 0.9271f},
      {kLFreqR, 0.9271f},  {kLGainL, 0.6043f}, {kLGainR, 0.6043f},  {kMFreqL, 0.4444f},  {kMFreqR, 0.4444f},
      {kMGainL, 0.5793f},  {kMGainR, 0.5793f}, {kHShelfL, 1.0f},    {kHShelfR, 1.0f},    {kHFreqL, 0.3333f},
      {kHFreqR, 0.3333f},  {kHGainL, 0.5992f}, {kHGainR, 0.5992f},  {kProcL2, 0.0f},     {kProcR2, 0.0f},
      {kLFreqL2, 1.0f},    {kLFreqR2, 1.0f},   {kLGainL2, 0.5643f}, {kLGainR2, 0.5643f}, {kHFreqL2, 0.4444f},
      {kHFreqR2, 0.4444f}, {kHGainL2, 0.57f},  {kHGainR2, 0.57f},   {-1, 0.0f}}},
    {"Drums2",
     {{kSora, 1.0f},       {k2x, 1.0f},         {kDriveL, 0.6042f},  {kDriveR, 0.6042f},  {kOutputL, 0.344f},
      {kOutputR, 0.344f},  {k28kL, 1.0f},       {k28kR, 1.0f},       {kTrfoDsL, 1.0f},    {kTrfoDsR, 1.0f},
      {kAmpDsbL, 1.0f},    {kAmpDsbR, 1.0f},    {kLShelfL, 1.0f},    {kLShelfR, 1.0f},    {kLFreqL, 0.9271f},
      {kLFreqR, 0.9271f},  {kLGainL, 0.6043f},  {kLGainR, 0.6043f},  {kMFreqL, 0.4444f},  {kMFreqR, 0.4444f},
      {kMGainL, 0.5744f},  {kMGainR, 0.5744f},  {kHShelfL, 1.0f},    {kHShelfR, 1.0f},    {kHFreqL, 0.3333f},
      {kHFreqR, 0.3333f},  {kHGainL, 0.5744f},  {kHGainR, 0.5744f},  {kLFreqL2, 1.0f},    {kLFreqR2, 1.0f},
      {kLGainL2, 0.5594f}, {kLGainR2, 0.5594f}, {kMFreqL2, 0.6667f}, {kMFreqR2, 0.6667f}, {kMGainL2, 0.5694f},
      {kMGainR2, 0.5694f}, {kHFreqL2, 0.4444f}, {kHFreqR2, 0.4444f}, {kHGainL2, 0.5602f}, {kHGainR2, 0.5602f},
      {-1, 0.0f}}},
    {"Round",
     {{kSora, 1.0f},
      {kOutputL, 0.6025f},
      {kOutputR, 0.6025f},
      {kLShelfL, 1.0f},
      {kLShelfR, 1.0f},
      {kLFreqL, 0.67f},
      {kLFreqR, 0.67f},
      {kLGainL, 0.36f},
      {kLGainR, 0.36f},
      {kMFreqL, 0.67f},
      {kMFreqR, 0.67f},
      {kMGainL, 0.55f},
      {kMGainR, 0.55f},
      {kHFreqL, 0.22f},
      {kHFreqR, 0.22f},
      {kHGainL, 0.44f},
      {kHGainR, 0.44f},
      {-1, 0.0f}}},
    {"Mastering 96k Gentle",
     {{kLFreqL, 0.7778f},
      {kLFreqR, 0.7778f},
      {kLGainL, 0.537f},
      {kLGainR, 0.537f},
      {kMFreqL, 0.2222f},
      {kMFreqR, 0.2222f},
      {kMGainL, 0.4376f},
      {kMGainR, 0.4376f},
      {kHFreqL, 0.1111f},
      {kHFreqR, 0.1111f},
      {kHGainL, 0.5617f},
      {kHGainR, 0.5617f},
      {kProcL2, 0.0f},
      {kProcR2, 0.0f},
      {-1, 0.0f}}},
    {"Mastering 96k Open",
     {{kLShelfL, 1.0f},
      {kLShelfR, 1.0f},
      {kLFreqL, 0.6667f},
      {kLFreqR, 0.6667f},
      {kLGainL, 0.562f},
      {kLGainR, 0.562f},
      {kHShelfL, 1.0f},
      {kHShelfR, 1.0f},
      {kHFreqL, 0.1458f},
      {kHFreqR, 0.1458f},
      {kHGainL, 0.5642f},
      {kHGainR, 0.5642f},
      {kProcL2, 0.0f},
      {kProcR2, 0.0f},
      {-1, 0.0f}}},
    {"Mastering round",
     {{kSora, 1.0f},    {kOutputL, 0.5625f}, {kOutputR, 0.5625f}, {kTrfoDsL, 1.0f}, {kTrfoDsR, 1.0f},
      {kAmpDsbL, 1.0f}, {kAmpDsbR, 1.0f},    {kLFreqL, 0.67f},    {kLFreqR, 0.67f}, {kLGainL, 0.36f},
      {kLGainR, 0.36f}, {kMFreqL, 0.67f},    {kMFreqR, 0.67f},    {kMGainL, 0.58f}, {kMGainR, 0.58f},
      {kHFreqL, 0.22f}, {kHFreqR, 0.22f},    {kHGainL, 0.45f},    {kHGainR, 0.45f}, {-1, 0.0f}}},
    {"Mastering loudness",
     {{kMS, 1.0f},      {kSora, 1.0f},    {kOutputL, 0.48f}, {kOutputR, 0.48f}, {kTrfoDsL, 1.0f},
      {kTrfoDsR, 1.0f}, {kAmpDsbL, 1.0f}, {kAmpDsbR, 1.0f},  {kLFreqL, 0.78f},  {kLFreqR, 0.78f},
      {kLGainL, 0.61f}, {kLGainR, 0.58f}, {kMFreqL, 1.0f},   {kMFreqR, 1.0f},   {kMGainL, 0.49f},
      {kMGainR, 0.49f}, {kHFreqL, 0.11f}, {kHFreqR, 0.11f},  {kHGainL, 0.52f},  {kHGainR, 0.55f},
      {-1, 0.0f}}},
    {"Old phone",
     {{kSora, 1.0f},      {kDriveL, 1.0f},    {kDriveR, 1.0f},    {kHpfL, 0.8182f},   {kHpfR, 0.8182f},
      {kLShelfL, 1.0f},   {kLShelfR, 1.0f},   {kLFreqL, 0.4444f}, {kLFreqR, 0.4444f}, {kLGainL, 0.4604f},
      {kLGainR, 0.4604f}, {kMFreqL, 0.7778f}, {kMFreqR, 0.7778f}, {kMGainL, 0.9988f}, {kMGainR, 0.9988f},
      {kHShelfL, 1.0f},   {kHShelfR, 1.0f},   {kHFreqL, 1.0f},    {kHFreqR, 1.0f},    {kHGainL, 0.0f},
      {kHGainR, 0.0f},    {kProcL2, 0.0f},    {kProcR2, 0.0f},    {-1, 0.0f}}},
    {"Wide warm guitar",
     {{kSora, 1.0f},
      {kLink, 0.0f},
      {kDriveL, 0.664f},
      {kDriveR, 0.664f},
      {kOutputL, 0.4075f},
      {kOutputR, 0.4075f},
      {k28kL, 1.0f},
      {k28kR, 1.0f},
      {kLFreqL, 0.7778f},
      {kLFreqR, 0.6667f},
      {kLGainL, 0.6813f},
      {kLGainR, 0.6813f},
      {kMFreqL, 0.7778f},
      {kMFreqR, 0.5556f},
      {kMGainL, 0.5642f},
      {kMGainR, 0.5642f},
      {kProcL2, 0.0f},
      {kProcR2, 0.0f},
      {-1, 0.0f}}},
    {"Pseudo amp",
     {{kSora, 1.0f},     {k2x, 1.0f},       {kDriveL, 1.0f},   {kDriveR, 1.0f},   {kHpfL, 0.3636f},
      {kHpfR, 0.3636f},  {kOutputL, 0.48f}, {kOutputR, 0.48f}, {kTrfoDsL, 1.0f},  {kTrfoDsR, 1.0f},
      {kLFreqL, 0.67f},  {kLFreqR, 0.67f},  {kLGainL, 0.98f},  {kLGainR, 0.98f},  {kMFreqL, 0.67f},
      {kMFreqR, 0.67f},  {kMGainL, 1.0f},   {kMGainR, 1.0f},   {kHFreqL, 0.11f},  {kHFreqR, 0.11f},
      {kHGainL, 0.44f},  {kHGainR, 0.44f},  {kLFreqL2, 0.22f}, {kLFreqR2, 0.22f}, {kLGainL2, 0.02f},
      {kLGainR2, 0.02f}, {kMFreqL2, 0.89f}, {kMFreqR2, 0.89f}, {kMGainL2, 0.33f}, {kMGainR2, 0.33f},
      {-1, 0.0f}}},
    {"Experimental Bass",
     {{kBpsCh2, 1.0f},
      {kChannel, 1.0f},
      {kSora, 1.0f},
      {kLink, 0.0f},
      {kDriveL, 1.0f},
      {kDriveR, 0.0f},
      {kOutputL, 0.69f},
      {kOutputR, 0.69f},
      {kTrfoDsR, 1.0f},
      {kAmpDsbL, 1.0f},
      {kAmpDsbR, 1.0f},
      {-1, 0.0f}}},
    {"R101",
     {{kMS, 1.0f},
      {kSora, 1.0f},
      {k2x, 1.0f},
      {kLink, 0.0f},
      {kOutputL, 0.235f},
      {kOutputR, 0.275f},
      {k28kR, 1.0f},
      {kProcR, 0.0f},
      {kLFreqL, 0.89f},
      {kLGainL, 0.82f},
      {kMFreqL2, 0.44f},
      {kMFreqR2, 0.44f},
      {kMGainL2, 0.75f},
      {kMGainR2, 0.73f},
      {-1, 0.0f}}},
    {"Tshirt",
     {{kSora, 1.0f},       {kDriveL, 0.6023f},  {kDriveR, 0.6023f}, {kHpfL, 0.1818f},   {kHpfR, 0.1818f},
      {kOutputL, 0.4726f}, {kOutputR, 0.4726f}, {k28kL, 1.0f},      {k28kR, 1.0f},      {kAmpDsbL, 1.0f},
      {kLFreqL, 0.6667f},  {kLFreqR, 0.6667f},  {kLGainL, 0.3644f}, {kLGainR, 0.5441f}, {kMFreqL, 0.5556f},
      {kMFreqR, 0.5556f},  {kMGainL, 0.5565f},  {kMGainR, 0.5565f}, {kHFreqL, 0.2222f}, {kHFreqR, 0.2222f},
      {kHGainL, 0.4557f},  {kHGainR, 0.4557f},  {kProcL2, 0.0f},    {kProcR2, 0.0f},    {-1, 0.0f}}},
    {"Init", {{-1, 0.0f}}},
    {"Init", {{-1, 0.0f}}},
    {"Init", {{-1, 0.0f}}},
};

// Counts the rows at compile time, including the three Init rows, whose empty lists give programs
// equal to Default in all but name.
constexpr int kListedPrograms = static_cast<int>(sizeof kFactoryPrograms / sizeof kFactoryPrograms[0]);
// Ties the list to the size the controller announces. With kNumPrograms at 24 the last index
// written below is 23; adding or removing a row without changing kNumPrograms stops the build
// instead of leaving a slot unfilled or writing past the last one.
static_assert(kListedPrograms == TEVPresetSystemController3::kNumPrograms - 1, "23 programs after Default");

} // namespace

// Rewrites programs 0 to 23 from the constants above, replacing whatever the slots held, so
// calling it again restores the factory state. The table must already be allocated; with a null
// programTable the call returns and changes nothing. The caller must not hold programTableLock,
// because a std::mutex cannot be locked twice by the same thread.
void TEVPresetSystemController3::buildFactoryPrograms()
{
    // Taken before the pointer is tested, so that the test and the writes see the same table. It
    // is held until the last program is done, and a thread that takes the same lock never sees a
    // half-built program.
    std::lock_guard<std::mutex> guard(programTableLock);
    if (!programTable) return;
    // Starts zero-filled, so a part of the record that is not set below has a known content.
    ProgramRecord defaults{};
    copyProgramName(defaults.name, "Default");
    // Program 0 holds every parameter's default.
    for (int id = 0; id < kNumHostParameters; ++id)
        defaults.values[id] = static_cast<float>(defaultValue(id));
    // The defaults must be complete by now, since this record is also the starting point of the
    // other 23.
    programTable[0] = defaults;
    for (int p = 0; p < kListedPrograms; ++p)
    {
        // Slot 0 belongs to Default, hence the shift by one.
        ProgramRecord& program = programTable[p + 1];
        // Copies the whole record, the name Default included, so the program's own name and values
        // have to be written after this line. Starting from a full copy also clears what an
        // earlier build or an edit left in the slot.
        program = defaults;
        copyProgramName(program.name, kFactoryPrograms[p].name);
        // Overrides are applied in list order, so if an id were listed twice the later value would
        // stay. For Give it air the loop writes kSora, k28kL and k28kR as 1 and stops at the
        // fourth entry; the other parameters keep their defaults.
        for (const FactoryValue& v : kFactoryPrograms[p].values)
        {
            // Must come before the write, because the end mark's id of -1 would index in front of
            // the array.
            if (v.id < 0) break;
            program.values[v.id] = v.value;
        }
    }
}
