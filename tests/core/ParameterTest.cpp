// Parameter classes and the parameter table: display texts, steps, defaults and flags.
#include "CoreTestSupport.h"

#include "core/ParameterFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

// Holds the reference that createParameter hands out and gives it back on scope exit, so a check
// that fails early still releases it. Keep it in one scope: a copy would release the same
// parameter twice.
struct OwnedParameter
{
    explicit OwnedParameter(int id) : p(ParameterFactory::createParameter(id)) {}
    ~OwnedParameter()
    {
        // createParameter answers null for an id that has no parameter, such as 58 or 60, so the
        // pointer is tested first.
        if (p) p->release();
    }
    Parameter* p;
};

// Builds a fresh parameter for every call, so no value set by one case can colour the text of the
// next. The zeroed buffer keeps the result a terminated string even where toString writes nothing.
std::string displayOf(int id, double value)
{
    OwnedParameter owned(id);
    String128 text{};
    owned.p->toString(value, text);
    return narrow(text);
}

} // namespace

TEST(ParameterDisplay, TextsAtTheValuesThatMatter)
{
    // Fed to id 30, where a value that is no number has to read as the lowest position, "Off".
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        int id;
        // Gains spread 32 dB over 0..1 in 320 steps of 0.1 dB, and the text shows the nearest
        // step: 0.29 * 320 = 92.8 goes to step 93, and 93 * 0.1 - 16 gives -6.70. The frequency
        // ids clamp instead of failing: 2.0 reads as the top entry and -0.5 as "Off".
        double value;
        // The five-way list on id 3 also rounds to the nearest entry: 0.375 * 4 = 1.5 goes up to
        // "Stereo", 0.374 * 4 = 1.496 down to "Left". It does not clamp, so 2.0 has an empty text.
        const char* text;
    } cases[] = {
        {28, 0.5, "0.00"},       {28, 0.0, "-16.00"},
        {28, 1.0, "16.00"},      {28, 0.503, "0.10"},
        {8, 0.5, "0.00"},        {9, 0.0, "-16.00"},
        {12, 0.29, "-6.70"},     {57, 0.88, "12.20"},
        {10, 0.0, "Off"},        {10, 1.0 / 11, "20.00"},
        {11, 1.0, "800.00"},     {26, 1.0, "33.00"},
        {27, 1.0 / 9, "550.00"}, {36, 1.0 / 9, "28000.00"},
        {31, 1.0, "680.00"},     {55, 0.5, "14000.00"},
        {26, 2.0, "33.00"},      {26, -0.5, "Off"},
        {30, nan, "Off"},        {3, 0.5, "Stereo"},
        {3, 0.375, "Stereo"},    {3, 0.374, "Left"},
        {3, 0.0, "Middle"},      {3, 1.0, "Side"},
        {3, 0.75, "Right"},      {3, 2.0, ""},
        {4, 0.49, "Stereo"},     {4, 0.5, "MidSide"},
        {0, 0.49, "Off"},        {0, 0.5, "On"},
        {53, 1.0, "On"},         {59, 0.0027210884, "2.72"},
        {59, 0.0, "0.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(displayOf(c.id, c.value), c.text) << "id " << c.id << " value " << c.value;
}

// The parameters only format. fromString must refuse text and leave the caller's value untouched,
// even when the text is a plain number.
TEST(ParameterDisplay, TextsAreNeverTypedBack)
{
    String128 text;
    ParameterFactory::widenAscii("0.50", text);
    for (int id : {3, 4, 8, 10, 12, 59})
    {
        OwnedParameter owned(id);
        // Differs from the 0.50 in the text, so a conversion that wrote its result and still
        // answered false would show.
        ParamValue value = 0.25;
        EXPECT_FALSE(owned.p->fromString(text, value)) << id;
        EXPECT_EQ(value, 0.25) << id;
    }
}

// Checks a sample of each kind of parameter against its full registration record, without a
// controller.
TEST(ParameterTable, ClassesStepsDefaultsUnitsAndFlags)
{
    struct Case
    {
        int id;
        const char* title;
        // Counts the intervals, not the positions: 11 means twelve choices, 1 a switch, 0 a
        // continuous value. The gains have 320, which is 32 dB in 0.1 dB steps.
        int steps;
        double defaultValue;
        const char* units;
        // Compared for equality, so a flag added to a parameter fails here as much as one taken
        // away.
        int flags;
    } cases[] = {
        {0, "Power", 1, 1.0, "", ParameterInfo::kCanAutomate},
        {1, "BpsCh1", 1, 0.0, "", ParameterInfo::kCanAutomate},
        {3, "Channel", 4, 0.5, "", ParameterInfo::kCanAutomate},
        {4, "MS", 1, 0.0, "", ParameterInfo::kCanAutomate},
        {6, "2x", 1, 0.0, "", ParameterInfo::kCanAutomate},
        {7, "Link", 1, 1.0, "", ParameterInfo::kCanAutomate},
        {9, "DriveR", 320, 0.5, "dB", ParameterInfo::kCanAutomate},
        {10, "HpfL", 11, 0.0, "Hz", ParameterInfo::kCanAutomate},
        {13, "OutputR", 320, 0.5, "dB", ParameterInfo::kCanAutomate},
        {22, "ProcL", 1, 1.0, "", ParameterInfo::kCanAutomate},
        {26, "LFreqL", 9, 0.0, "Hz", ParameterInfo::kCanAutomate},
        {41, "ProcR2", 1, 1.0, "", ParameterInfo::kCanAutomate},
        {42, "LShlfL2", 1, 0.0, "", ParameterInfo::kCanAutomate},
        {49, "MFreqR2", 9, 0.0, "Hz", ParameterInfo::kCanAutomate},
        {57, "HGainR2", 320, 0.5, "dB", ParameterInfo::kCanAutomate},
        {59, "Latency", 0, 0.0, "ms", ParameterInfo::kIsReadOnly},
    };
    for (const Case& c : cases)
    {
        OwnedParameter owned(c.id);
        // Has to be an ASSERT, because the next line dereferences the pointer.
        ASSERT_NE(owned.p, nullptr) << c.id;
        const ParameterInfo& info = owned.p->getInfo();
        EXPECT_EQ(info.id, static_cast<ParamID>(c.id));
        EXPECT_EQ(narrow(info.title), c.title) << c.id;
        EXPECT_EQ(narrow(info.shortTitle), "") << c.id;
        EXPECT_EQ(info.stepCount, c.steps) << c.id;
        EXPECT_EQ(info.defaultNormalizedValue, c.defaultValue) << c.id;
        // A new parameter must already stand at its default, before any controller or program sets
        // it.
        EXPECT_EQ(owned.p->getNormalized(), c.defaultValue) << c.id;
        EXPECT_EQ(narrow(info.units), c.units) << c.id;
        EXPECT_EQ(info.flags, c.flags) << c.id;
        EXPECT_EQ(info.unitId, 0) << c.id;
    }
    // The ids have a gap: 0 to 57 and 59 exist, 58 and 60 do not.
    EXPECT_EQ(ParameterFactory::createParameter(58), nullptr);
    EXPECT_EQ(ParameterFactory::createParameter(60), nullptr);
}

// Index and id agree up to 57 and part after it: with id 58 unused, the latency has id 59 but sits
// at index 58, which makes 59 parameters in all.
TEST(ParameterTable, ControllerRegistersInIdOrderWithTheLatencyLast)
{
    auto* controller = new RecordingController;
    ASSERT_EQ(controller->initialize(nullptr), kResultOk);
    ASSERT_EQ(controller->getParameterCount(), 59);
    ParameterInfo info{};
    ASSERT_EQ(controller->getParameterInfo(58, info), kResultTrue);
    EXPECT_EQ(info.id, 59u);
    ASSERT_EQ(controller->getParameterInfo(40, info), kResultTrue);
    EXPECT_EQ(narrow(info.title), "ProcL2");
    ASSERT_EQ(controller->getUnitCount(), 1);
    Vst::UnitInfo unit{};
    ASSERT_EQ(controller->getUnitInfo(0, unit), kResultTrue);
    EXPECT_EQ(unit.id, 1);
    EXPECT_EQ(narrow(unit.name), "Unit1");
    controller->release();
}

// A value set through the controller ends in two places, the parameter and the current program's
// record, and both must hold the corrected one.
TEST(ParameterStore, ClampsOutOfRangeAndNotANumber)
{
    auto* controller = new RecordingController;
    ASSERT_EQ(controller->initialize(nullptr), kResultOk);
    controller->setParamNormalized(7, 0.0); // Link off: nothing mirrored
    struct Case
    {
        double in;
        // Each expected value is exact in a float as well as in a double, so both stores can be
        // compared with EXPECT_EQ and no tolerance.
        double stored;
    } cases[] = {{1.7, 1.0}, {-0.2, 0.0}, {std::numeric_limits<double>::quiet_NaN(), 0.0}, {0.25, 0.25}};
    for (const Case& c : cases)
    {
        controller->setParamNormalized(8, c.in);
        EXPECT_EQ(controller->getParamNormalized(8), c.stored) << c.in;
        EXPECT_EQ(controller->program(0).values[8], static_cast<float>(c.stored)) << c.in;
    }
    controller->setParamNormalized(59, 0.5); // read-only: the store leaves it alone
    EXPECT_EQ(controller->getParamNormalized(59), 0.0);
    controller->release();
}
