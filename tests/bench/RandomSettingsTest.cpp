// The sweep's random settings: on the parameters' own steps, reproducible, varied where the engine
// takes different paths, and printed so that the printed words give the same processor again.

#include "bench/RandomSettings.h"
#include "tests/dsp/ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace
{
using namespace ParameterTable;

std::map<int, float> asMap(const bench::SettingList& s)
{
    std::map<int, float> m;
    for (const auto& v : s)
        m[v.first] = v.second;
    return m;
}

TEST(RandomSettings, EveryHostParameterButLinkOnItsStepsAndTheSameForASeed)
{
    for (int index = 0; index < 50; ++index)
    {
        const bench::SettingList s = bench::randomSetting(7, index);
        const std::map<int, float> m = asMap(s);
        ASSERT_EQ(s.size(), static_cast<size_t>(kNumHostParameters - 1));
        EXPECT_EQ(m.count(kLink), 0u);
        for (const auto& v : s)
        {
            const double steps = stepCount(v.first);
            const double position = v.second * steps;
            EXPECT_NEAR(position, std::round(position), 1e-3) << "id " << v.first << " value " << v.second;
            EXPECT_TRUE(v.second >= 0.0f && v.second <= 1.0f) << "id " << v.first;
        }
        EXPECT_EQ(s, bench::randomSetting(7, index)) << "setting " << index;
    }
    EXPECT_NE(bench::randomSetting(7, 0), bench::randomSetting(8, 0));
    EXPECT_NE(bench::randomSetting(7, 0), bench::randomSetting(7, 1));
}

// The layouts of work the engine may run differently: each comes up in a sweep of 200.
TEST(RandomSettings, ASweepHasChannelsThatDiffer)
{
    std::map<std::string, int> seen;
    for (int index = 0; index < 200; ++index)
    {
        std::map<int, float> m = asMap(bench::randomSetting(1, index));
        seen["first equaliser on one side"] += m[kProcL] != m[kProcR];
        seen["second equaliser on one side"] += m[k2x] == 1.0f && m[kProcL2] != m[kProcR2];
        seen["channel 2 bypassed"] += m[kBpsCh2] == 1.0f;
        seen["Power off"] += m[kPower] == 0.0f;
        seen["mid/side"] += m[kMS] == 1.0f;
        seen["a band on one side"] += (m[kMFreqL] == 0.0f) != (m[kMFreqR] == 0.0f);
        seen["shelf on one side"] += m[kLShelfL] != m[kLShelfR];
        seen["channel mode other than stereo"] += m[kChannel] != 0.5f;
        seen["channels alike"] += m[kProcL] == m[kProcR] && m[kLFreqL] == m[kLFreqR] && m[kLGainL] == m[kLGainR] &&
                                  m[kHGainL2] == m[kHGainR2] && m[kDriveL] == m[kDriveR];
    }
    for (const auto& s : seen)
        EXPECT_GE(s.second, 3) << s.first;
}

// What a sweep prints for a setting (the values apart from the defaults, as --set takes them)
// gives a processor that renders the very same samples as the setting itself.
TEST(RandomSettings, PrintedWordsGiveTheSameRender)
{
    const std::vector<double> left = proctest::noise(4096, 0.5, 1), right = proctest::noise(4096, 0.5, 2);
    for (int index : {0, 3, 11})
    {
        const bench::SettingList s = bench::randomSetting(1, index);
        const std::string words = bench::differences(s);
        bench::SettingList parsed;
        ASSERT_TRUE(bench::parseWords(words.c_str(), parsed)) << words;
        EXPECT_EQ(asMap(bench::SettingList(parsed)).size(), parsed.size()) << "each id once: " << words;

        TemplateProcessor full, reproduced;
        for (TemplateProcessor* p : {&full, &reproduced})
            p->setSampleRate(96000.0);
        for (const auto& v : s)
            full.setParameter(v.first, v.second);
        for (const auto& v : parsed)
            reproduced.setParameter(v.first, v.second);
        const auto a = proctest::runStereo<float>(full, left, right, 256);
        const auto b = proctest::runStereo<float>(reproduced, left, right, 256);
        EXPECT_EQ(a.left, b.left) << words;
        EXPECT_EQ(a.right, b.right) << words;
    }
}

TEST(RandomSettings, WordsTakeSpacesAndCommasAndRefuseAWordWithoutValue)
{
    bench::SettingList s;
    ASSERT_TRUE(bench::parseWords("6=1 28=0.4375,35=1", s));
    EXPECT_EQ(s, (bench::SettingList{{6, 1.0f}, {28, 0.4375f}, {35, 1.0f}}));
    EXPECT_FALSE(bench::parseWords("6=1 28", s));
    EXPECT_EQ(bench::shortest(1.0f / 3.0f), "0.33333334");
    EXPECT_EQ(bench::shortest(0.25f), "0.25");
}
} // namespace
