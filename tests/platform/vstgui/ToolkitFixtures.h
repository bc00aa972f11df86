// Shared pieces of the toolkit tests: PNG film strips made on the fly, a manual clock for the timers,
// an offscreen frame, and a listener that records what controls report.
#pragma once

#include "platform/os/PlatformTimer.h"
#include "platform/vstgui/offscreen/OffscreenFrame.h"
#include "platform/vstgui/vstgui.h"
#include <cstdint>
#include <string>
#include <vector>

namespace toolkit_test
{

// PNG bytes of a film strip: one solid colour per frame, each frame width x frameHeight.
std::vector<unsigned char> filmStripPng(int width, int frameHeight, const std::vector<VSTGUI::CColor>& frames,
                                        bool withAlpha = true);
// A CBitmap (one reference, the caller's) decoded from PNG bytes.
VSTGUI::CBitmap* bitmapFromPng(const std::vector<unsigned char>& png);
// The same film strip drawn straight into a bitmap, without the PNG round trip (opaque colours come
// out alike; a test of the loader uses the two above).
VSTGUI::CBitmap* filmStripBitmap(int width, int frameHeight, const std::vector<VSTGUI::CColor>& frames);

// Replaces the timers' clock for the lifetime of the object.
class ManualClock
{
  public:
    ManualClock();
    ~ManualClock();
    void advance(uint64_t ms) { now += ms; }
    uint64_t time() const { return now; }

  private:
    uint64_t now = 1000;
};

// A frame opened offscreen; the fixture owns it and closes it.
class OffscreenFixture
{
  public:
    explicit OffscreenFixture(const VSTGUI::CRect& size = VSTGUI::CRect(0, 0, 200, 150),
                              VSTGUI::CFrame* frame = nullptr);
    ~OffscreenFixture();
    VSTGUI::CFrame* frame;
    VSTGUI::OffscreenFrame* window;
};

struct Report
{
    std::string what; // "begin", "changed", "end"
    int tag;
    float value;
};

class RecordingListener : public VSTGUI::IControlListener
{
  public:
    void valueChanged(VSTGUI::CControl* c) override
    {
        reports.push_back({"changed", c->getTag(), c->getValue()});
    }
    void controlBeginEdit(VSTGUI::CControl* c) override
    {
        reports.push_back({"begin", c->getTag(), c->getValue()});
    }
    void controlEndEdit(VSTGUI::CControl* c) override
    {
        reports.push_back({"end", c->getTag(), c->getValue()});
    }
    std::string sequence() const;
    std::vector<Report> reports;
};

} // namespace toolkit_test
