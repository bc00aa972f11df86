// The SDK subset we compile ourselves: parameters clamp and notify as the controller relies on.
#include "public.sdk/source/vst/vstparameters.h"
#include "base/source/fobject.h"
#include "base/source/updatehandler.h"
#include <gtest/gtest.h>
#include <cmath>

using namespace Steinberg;

namespace {
struct ChangeCounter : FObject
{
    int changes = 0;
    void PLUGIN_API update(FUnknown*, int32 message) override
    {
        if (message == IDependent::kChanged)
            ++changes;
    }
};
} // namespace

TEST(Vst3Sdk, ParameterClampsAndNotifiesOnlyOnChange)
{
    UpdateHandler handler; // installs itself as the process-wide handler
    Vst::Parameter p(STR16("Power"), 0, nullptr, 0.0, 1, Vst::ParameterInfo::kCanAutomate);
    ChangeCounter counter;
    p.addDependent(&counter);
    EXPECT_TRUE(p.setNormalized(1.7));
    EXPECT_EQ(p.getNormalized(), 1.0);
    EXPECT_FALSE(p.setNormalized(1.0));
    EXPECT_TRUE(p.setNormalized(0.25));
    EXPECT_EQ(p.getNormalized(), 0.25);
    EXPECT_EQ(counter.changes, 2);
    p.removeDependent(&counter);
}
