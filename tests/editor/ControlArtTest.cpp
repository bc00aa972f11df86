// The controls with the compiled-in art, placed as the panels place them on a drive strip, an
// equaliser strip and the main panel. Set TEV_SCREENSHOT_DIR to write the picture for a look.
#include "editor/CAnimCoaxOroCustomKnob.h"
#include "editor/CAnimDriveKnob.h"
#include "editor/CAnimFreqKnob.h"
#include "editor/CBlinkLEDButton.h"
#include "editor/CChannelLabel.h"
#include "editor/CPowerLED.h"
#include "editor/CPoweredVerticalSwitch.h"
#include "editor/CTEVBitmap.h"
#include "tests/editor/ControlFixtures.h"
#include <cstdlib>
#include <gtest/gtest.h>
#include <functional>
#include <map>

using namespace VSTGUI;
using namespace control_test;

namespace
{
// One decoded bitmap per image id for the test; the views take their own references.
class Art
{
  public:
    // Gives back the one reference that each new bitmap started with; references the views took
    // are theirs to release.
    ~Art()
    {
        for (auto& b : bitmaps)
            b.second->forget();
    }
    CBitmap* operator()(int id)
    {
        // Indexing inserts a null entry for a new id, and since b refers to that map slot, the
        // assignment below fills the cache. A second art(10016) finds the slot set and returns the
        // same bitmap.
        auto& b = bitmaps[id];
        if (!b) b = new CTEVBitmap(id);
        return b;
    }

  private:
    std::map<int, CBitmap*> bitmaps;
};

// The frame takes over the container, so the returned pointer is only borrowed for adding
// children, whose rectangles are relative to the panel's top left corner.
CViewContainer* addPanel(CFrame* frame, const CRect& r, CBitmap* background)
{
    auto* c = new CViewContainer(r);
    c->setBackground(background);
    frame->addView(c);
    return c;
}

} // namespace

// Gives each control a starting state and renders the whole scene, then changes one control at a
// time and compares the pixels of its rectangle before and after.
TEST(ControlArt, TheControlsDrawTheirFramesOfTheArtAtTheirPanelPlaces)
{
    // Declared before the fixture because locals are destroyed in reverse order: the bitmaps must
    // outlast the fixture.
    Art art;
    ControlFixture fx(CRect(0, 0, 394, 505));
    CViewContainer* drive = addPanel(fx.frame, CRect(42, 7, 167, 455), art(10009));
    CViewContainer* eq = addPanel(fx.frame, CRect(167, 7, 292, 455), art(10000));
    CViewContainer* main = addPanel(fx.frame, CRect(305, 0, 394, 487), art(10022));

    auto* driveKnob = new CAnimDriveKnob(CRect(7, 29, 119, 141), nullptr, 8, 101, 82, art(10016));
    driveKnob->setRadius(31);
    drive->addView(driveKnob);
    auto* highPass = new CAnimFreqKnob(CRect(7, 128, 119, 240), nullptr, 10, 12, 82, art(10017));
    highPass->setLabelBitmap(art(10021));
    drive->addView(highPass);
    auto* output = new CAnimGainKnob(CRect(7, 230, 119, 342), nullptr, 12, 101, 82, art(10016));
    drive->addView(output);
    auto* air = new CPoweredButton(CRect(20, 345, 62, 379), nullptr, 14, art(10010), true);
    drive->addView(air);

    auto* high = new CAnimCoaxOroCustomKnob(CRect(2, 36, 123, 137), nullptr, 38, 71, art(10002), CPoint(0, 0), 25,
                                            12, 25, 18);
    high->setOuterBitmap(art(10001), 24);
    high->setLabelBitmap(art(10013));
    eq->addView(high);
    auto* mid = new CAnimCoaxOroCustomKnob(CRect(2, 138, 123, 239), nullptr, 32, 71, art(10002), CPoint(0, 0), 25,
                                           12, 25, 18);
    mid->setOuterBitmap(art(10001), 24);
    mid->setLabelBitmap(art(10014));
    eq->addView(mid);
    auto* led = new CPowerLED(CRect(86, 346, 107, 368), nullptr, 0, 2, 22, art(10006));
    eq->addView(led);
    auto* module = new CPoweredButton(CRect(80, 372, 116, 426), nullptr, 22, art(10003), true);
    eq->addView(module);

    auto* modeSwitch = new CPoweredVerticalSwitch(CRect(6, 172, 53, 264), nullptr, 3, art(10019));
    main->addView(modeSwitch);
    auto* bypass = new CBlinkLEDButton(CRect(5, 286, 49, 308), nullptr, 1, art(10020), false);
    main->addView(bypass);
    auto* link = new CPoweredButton(CRect(5, 12, 49, 48), nullptr, 7, art(10020), false);
    main->addView(link);
    auto* label = new CChannelLabel(CRect(33, 455, 791, 487), nullptr, 4, 6, 32, art(10023));
    // Added to the frame itself and not to a panel, so its rectangle is already in frame
    // coordinates.
    fx.frame->addView(label);

    driveKnob->setValue(0.25f);
    // The float divisor matters: 3 / 11 in integers would be 0, not about 0.27.
    highPass->setValue(3 / 11.f);
    output->setValue(1.f);
    // Value on but power off, so that the later change to powered is the only difference between
    // the two pictures.
    air->setPowered(0);
    air->setValue(1.f);
    high->setValue(0.f);
    high->setOuterValue(5 / 9.f);
    mid->setValue(0.75f);
    mid->setOuterValue(2 / 9.f);
    led->setPowered(1);
    led->setValue(1.f);
    module->setPowered(1);
    module->setValue(1.f);
    modeSwitch->setPowered(1);
    modeSwitch->setValue(0.25f);
    bypass->setPowered(1);
    bypass->setValue(1.f);
    bypass->alpha = 1.f;
    link->setPowered(1);
    link->setValue(1.f);
    label->setLayout(1);
    label->setValue(1.f);

    fx.window->renderAll();
    // Written before the changes below, so the picture shows the starting states; without the
    // variable no file is made.
    if (const char* dir = std::getenv("TEV_SCREENSHOT_DIR")) fx.window->writePNG(std::string(dir) + "/controls.png");

    // Each control's picture follows its state: another state changes the pixels of its rectangle.
    struct Change
    {
        // Printed when the comparison fails, to tell which control kept its picture.
        const char* name;
        CView* view;
        std::function<void()> change;
    } changes[] = {
        {"drive knob", driveKnob, [&] { driveKnob->setValue(0.75f); }},
        {"high-pass knob", highPass, [&] { highPass->setValue(8 / 11.f); }},
        {"output knob", output, [&] { output->setValue(0.f); }},
        {"28 kHz button", air, [&] { air->setPowered(1); }},
        {"band knob's ring", high, [&] { high->setOuterValue(1.f); }},
        {"band knob's disc", mid, [&] { mid->setValue(0.25f); }},
        {"module LED", led, [&] { led->setPowered(0); }},
        {"module button", module, [&] { module->setValue(0.f); }},
        {"channel-mode switch", modeSwitch, [&] { modeSwitch->setValue(1.f); }},
        {"bypass LED", bypass, [&] { bypass->alpha = 0.f; }},
        {"link button", link, [&] { link->setPowered(0); }},
        {"channel label", label, [&] { label->setValue(0.f); }},
    };
    // Changes are not undone, but each control takes its own "before" picture just ahead of its
    // change, so earlier ones appear in both.
    for (const auto& c : changes)
    {
        CRect r(c.view->getViewSize());
        CPoint origin(r.left, r.top);
        // Turns the panel-relative corner into a frame position: the drive knob's (7, 29) in the
        // panel at (42, 7) becomes (49, 36), and moveTo keeps its 112 x 112 size.
        c.view->localToFrame(origin);
        r.moveTo(origin);
        // Renders first, then reads row by row with right and bottom excluded, so both calls
        // return equally long lists in the same order.
        auto pixels = [&] {
            fx.window->renderAll();
            std::vector<uint32_t> out;
            for (int y = static_cast<int>(r.top); y < r.bottom; ++y)
                for (int x = static_cast<int>(r.left); x < r.right; ++x)
                {
                    const CColor p = fx.window->getPixel(x, y);
                    // Packs one pixel as 0xRRGGBB, leaving alpha out: (1, 2, 3) gives 0x010203.
                    out.push_back(static_cast<uint32_t>(p.red << 16 | p.green << 8 | p.blue));
                }
            return out;
        };
        const auto before = pixels();
        c.change();
        c.view->setDirty(true);
        // One differing pixel is enough, and a failure doesn't stop the loop, so the remaining
        // controls are still checked.
        EXPECT_NE(pixels(), before) << c.name;
    }
}
