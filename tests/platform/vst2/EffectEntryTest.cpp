// The C entries of an effect's record: whatever the effect throws stays inside and the host gets the
// entry's neutral answer (0, silence).
#include "platform/vst2/AudioEffectX.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace
{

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
    VstInt32 getChunk(void**, bool) override { return fail(), 8; }
    bool getVendorString(char*) override { return fail(), true; }
    VstInt32 canDo(char*) override { return fail(), 1; }
    void processReplacing(float**, float** outputs, VstInt32) override { outputs[0][0] = 5, fail(); }
    void processDoubleReplacing(double**, double** outputs, VstInt32) override { outputs[1][0] = 5, fail(); }
    void setParameter(VstInt32, float) override { fail(); }
    float getParameter(VstInt32) override { return fail(), 0.5f; }
    std::function<void()> fail = [] {};
};

template <typename Sample> bool silent(const std::vector<Sample> (&channels)[2])
{
    for (const auto& channel : channels)
        for (Sample s : channel)
            if (s != 0) return false;
    return true;
}

TEST(EffectEntries, NothingThrownInsideReachesTheHost)
{
    const std::function<void()> throwers[] = {
        [] { throw std::runtime_error("effect failed"); },
        [] { throw std::bad_alloc(); },
        [] { throw 42; },
    };
    for (const auto& thrower : throwers)
    {
        auto* effect = new FailingEffect;
        AEffect* record = effect->getAeffect();
        effect->fail = thrower;
        void* chunk = nullptr;
        char text[256] = "sizeWindow";
        EXPECT_EQ(record->dispatcher(record, effOpen, 0, 0, nullptr, 0.0f), 0);
        EXPECT_EQ(record->dispatcher(record, effSetSampleRate, 0, 0, nullptr, 48000.0f), 0);
        EXPECT_EQ(record->dispatcher(record, effGetChunk, 0, 0, &chunk, 0.0f), 0);
        EXPECT_EQ(record->dispatcher(record, effGetVendorString, 0, 0, text, 0.0f), 0);
        EXPECT_EQ(record->dispatcher(record, effCanDo, 0, 0, text, 0.0f), 0);
        record->setParameter(record, 0, 0.25f);
        EXPECT_EQ(record->getParameter(record, 0), 0.0f);

        constexpr VstInt32 frames = 8;
        std::vector<float> in[2] = {std::vector<float>(frames, 1), std::vector<float>(frames, 1)};
        std::vector<float> out[2] = {std::vector<float>(frames, 9), std::vector<float>(frames, 9)};
        float* inputs[] = {in[0].data(), in[1].data()};
        float* outputs[] = {out[0].data(), out[1].data()};
        record->processReplacing(record, inputs, outputs, frames);
        EXPECT_TRUE(silent(out));
        std::vector<double> inD[2] = {std::vector<double>(frames, 1), std::vector<double>(frames, 1)};
        std::vector<double> outD[2] = {std::vector<double>(frames, 9), std::vector<double>(frames, 9)};
        double* inputsD[] = {inD[0].data(), inD[1].data()};
        double* outputsD[] = {outD[0].data(), outD[1].data()};
        record->processDoubleReplacing(record, inputsD, outputsD, frames);
        EXPECT_TRUE(silent(outD));

        // The effect is still whole and answers once it stops failing.
        effect->fail = [] {};
        EXPECT_EQ(record->dispatcher(record, effCanDo, 0, 0, text, 0.0f), 1);
        EXPECT_EQ(record->getParameter(record, 0), 0.5f);
        record->dispatcher(record, effClose, 0, 0, nullptr, 0.0f);
    }
}

} // namespace
