// The about box: its latency text from the time alone, its click report, and its translucent panel
// with the light lettering over the editor.
#include "editor/CInfo.h"
#include "tests/editor/ControlFixtures.h"
#include <gtest/gtest.h>

using namespace VSTGUI;
using namespace control_test;
using toolkit_test::RecordingListener;

TEST(AboutBox, TheLatencyTextNamesTheTimeAndTheSampleCountFromTheTimeAlone)
{
    CInfo box(CRect(0, 0, 394, 505), nullptr);
    EXPECT_EQ(box.getLatencyText(), "Latency: 2.72 ms, 120 samples");
    struct Case
    {
        float seconds;
        const char* text;
    } cases[] = {
        {0.0027211f, "Latency: 2.72 ms, 120 samples"}, // 120 samples at 44.1 kHz
        {0.0010884f, "Latency: 1.09 ms, 96 samples"},  // 96 samples at 88.2 kHz
        {0.f, "Latency: 0.00 ms, 0 samples"},
        {0.000749f, "Latency: 0.75 ms, 0 samples"}, // the count is decided before rounding
        {0.00075f, "Latency: 0.75 ms, 96 samples"},
        {0.001875f, "Latency: 1.88 ms, 120 samples"},
        {0.0018749f, "Latency: 1.87 ms, 96 samples"},
        {0.0125f, "Latency: 12.50 ms, 120 samples"}, // 120 samples at 9.6 kHz: kept whole
    };
    for (const auto& c : cases)
    {
        box.setLatency(c.seconds);
        EXPECT_EQ(box.getLatencyText(), c.text) << c.seconds;
    }
}

TEST(AboutBox, ALeftClickReportsTag60OnceARightClickNothing)
{
    ControlFixture fx(CRect(0, 0, 394, 505));
    RecordingListener listener;
    auto* box = new CInfo(CRect(0, 0, 394, 505), &listener);
    fx.frame->addView(box);
    EXPECT_TRUE(box->isTypeOf("CInfo"));
    EXPECT_TRUE(box->isTypeOf("CControl"));

    fx.window->click(CPoint(200, 300));
    EXPECT_EQ(listener.sequence(), "begin changed end");
    EXPECT_EQ(listener.reports[1].tag, 60);
    fx.window->click(CPoint(200, 300));
    EXPECT_EQ(listener.reports.size(), 6u);
    EXPECT_EQ(listener.reports[4].value, 0.f) << "the value flips back";
    listener.reports.clear();
    EXPECT_EQ(fx.window->mouseDown(CPoint(200, 300), kRButton), kMouseEventNotHandled);
    EXPECT_TRUE(listener.reports.empty());
}

TEST(AboutBox, DrawsADarkTranslucentPanelWithLightLinesAndItsCopyKeepsTheLatency)
{
    ControlFixture fx(CRect(0, 0, 394, 505));
    auto* box = new CInfo(CRect(0, 0, 394, 505), nullptr);
    box->setLatency(0.0010884f);
    fx.frame->addView(box);
    // An empty spot: 180/255 of (10, 10, 10) over the backdrop (0, 0, 255).
    const CColor empty = fx.pixelAfterRender(20, 480);
    EXPECT_NEAR(empty.red, 7, 1);
    EXPECT_NEAR(empty.blue, 10 * 180 / 255. + 255 * 75 / 255., 1);

    // Each line is centred on its row: light pixels near the middle of rows 120 (offset 0), 210
    // (offset 90) and 290 (offset 170), none far to the sides.
    auto lightPixelsIn = [&](int top, int bottom, int left, int right) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (fx.window->getPixel(x, y).red > 150) ++n;
        return n;
    };
    fx.window->renderAll();
    for (int row : {120, 180, 210, 290})
    {
        EXPECT_GT(lightPixelsIn(row - 8, row + 8, 97, 297), 10) << "row " << row;
        EXPECT_EQ(lightPixelsIn(row - 8, row + 8, 0, 40), 0) << "row " << row;
    }
    EXPECT_EQ(lightPixelsIn(240, 280, 0, 394), 0) << "between the credit and the latency";
    if (const char* dir = std::getenv("TEV_SCREENSHOT_DIR"))
        fx.window->writePNG(std::string(dir) + "/about-box.png");

    CBaseObject* copy = box->newCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(static_cast<CInfo*>(copy)->getLatencyText(), "Latency: 1.09 ms, 96 samples");
    copy->forget();
}
