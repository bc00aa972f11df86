// The C entries of an effect's record: whatever the effect throws stays inside and the host gets the
// entry's neutral answer (0, silence).
#include "platform/vst2/AudioEffectX.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace
{

// Answers the version request with 2400 and all other opcodes with 0.
VstIntPtr VSTCALLBACK quietHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

// An effect whose every operation the test reaches runs fail() first.
class FailingEffect : public AudioEffectX
{
  public:
    FailingEffect() : AudioEffectX(quietHost, 1, 2)
    {
        setNumInputs(2);
        setNumOutputs(2);
    }
    void open() override { fail(); }
    void setSampleRate(float) override { fail(); }
    // The comma runs fail() first, so the 8 is returned only when it does not throw. A 0 from the
    // dispatcher therefore means the entry swallowed an exception.
    VstInt32 getChunk(void**, bool) override { return fail(), 8; }
    bool getVendorString(char*) override { return fail(), true; }
    VstInt32 canDo(char*) override { return fail(), 1; }
    // The 5 is written before the failure, so silence afterwards means the entry cleared what was
    // already there. The double version marks the second channel instead of the first.
    void processReplacing(float**, float** outputs, VstInt32) override { outputs[0][0] = 5, fail(); }
    void processDoubleReplacing(double**, double** outputs, VstInt32) override { outputs[1][0] = 5, fail(); }
    void setParameter(VstInt32, float) override { fail(); }
    float getParameter(VstInt32) override { return fail(), 0.5f; }
    // Starts as a no-op because calling an empty std::function would itself throw
    // std::bad_function_call.
    std::function<void()> fail = [] {};
};

// Runs one block of ones through process into outputs filled with 9; true when they end up silent.
template <typename Sample, typename Process> bool leavesSilence(AEffect* record, Process process)
{
    constexpr VstInt32 frames = 8;
    std::vector<Sample> in[2] = {std::vector<Sample>(frames, 1), std::vector<Sample>(frames, 1)};
    // Ones in and nines out: an output left untouched or filled with the input is not silent.
    std::vector<Sample> out[2] = {std::vector<Sample>(frames, 9), std::vector<Sample>(frames, 9)};
    Sample* inputs[] = {in[0].data(), in[1].data()};
    Sample* outputs[] = {out[0].data(), out[1].data()};
    process(record, inputs, outputs, frames);
    for (const auto& channel : out)
        for (Sample s : channel)
            if (s != 0) return false;
    return true;
}

TEST(EffectEntries, NothingThrownInsideReachesTheHost)
{
    // The int has no std::exception base, so a handler for that type alone would let it through.
    const std::function<void()> throwers[] = {
        [] { throw std::runtime_error("effect failed"); },
        [] { throw std::bad_alloc(); },
        [] { throw 42; },
    };
    for (const auto& thrower : throwers)
    {
        auto* effect = new FailingEffect;
        AEffect* record = effect->getAeffect();
        // Set only after construction, so creating the effect and its record cannot fail.
        effect->fail = thrower;
        void* chunk = nullptr;
        // Does double duty: buffer for the vendor string and question for canDo.
        char text[256] = "sizeWindow";
        EXPECT_EQ(record->dispatcher(record, effOpen, 0, 0, nullptr, 0.0f), 0);
        EXPECT_EQ(record->dispatcher(record, effSetSampleRate, 0, 0, nullptr, 48000.0f), 0);
        EXPECT_EQ(record->dispatcher(record, effGetChunk, 0, 0, &chunk, 0.0f), 0);
        EXPECT_EQ(record->dispatcher(record, effGetVendorString, 0, 0, text, 0.0f), 0);
        EXPECT_EQ(record->dispatcher(record, effCanDo, 0, 0, text, 0.0f), 0);
        record->setParameter(record, 0, 0.25f);
        EXPECT_EQ(record->getParameter(record, 0), 0.0f);

        EXPECT_TRUE(leavesSilence<float>(record, record->processReplacing));
        EXPECT_TRUE(leavesSilence<double>(record, record->processDoubleReplacing));

        // The effect is still whole and answers once it stops failing.
        effect->fail = [] {};
        EXPECT_EQ(record->dispatcher(record, effCanDo, 0, 0, text, 0.0f), 1);
        EXPECT_EQ(record->getParameter(record, 0), 0.5f);
        // No delete follows: by VST 2 convention effClose ends the effect's life, so the record
        // must not be used afterwards.
        record->dispatcher(record, effClose, 0, 0, nullptr, 0.0f);
    }
}

} // namespace
