// A host thread automating parameters (module switches and program-bar notices included) while the
// window thread ticks the editor, clicks it, and closes and reopens it: no race, no crash, and after
// one idle every control shows the controller's last value; a host thread switching the optional
// modules without pause never makes the window thread nest one layout in another. Runs under
// ThreadSanitizer.
#include "params/ParameterTable.h"
#include "editor/CAnimCoaxOroCustomKnob.h"
#include "editor/CPoweredButton.h"
#include "editor/MainPanel.h"
#include "editor/StripEditorOro.h"
#include "tests/core/SettingsSandbox.h"
#include "tests/editor/EditorTestSupport.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

using namespace VSTGUI;
namespace P = ParameterTable;

using EditorConcurrency = EditorFixture;

TEST_F(EditorConcurrency, HostAutomationWhileTheWindowIdlesClicksAndReopens)
{
    std::atomic<bool> stop{false};
    std::thread host(
        [&]
        {
            for (int i = 0; !stop.load(); ++i)
            {
                const int id = P::kDriveL + i % (P::kNumHostParameters - P::kDriveL);
                set(id, (i % 11) / 10.0);
                if (i % 17 == 0) set(i % 34 == 0 ? P::kSora : P::k2x, (i / 17) % 2);
                if (i % 29 == 0) controller->setParamNormalized(1002, 0); // a program-bar notice
            }
        });
    for (int round = 0; round < 12; ++round)
    {
        for (int k = 0; k < 8; ++k)
        {
            tick();
            MainPanel* panel = editor->getMainPanel();
            window()->click(centreOf(k % 2 ? panel->getLinkButton() : panel->getMidSideButton()));
            window()->wheel(centreOf(editor->getEqStrip(0)->getMidKnob()), 1.f);
        }
        closeEditor();
        openEditor();
    }
    stop.store(true);
    host.join();

    editor->applyPendingUpdates();
    for (int channel = 0; channel < 2; ++channel)
    {
        StripEditorOro* strip = editor->getEqStrip(channel);
        EXPECT_FLOAT_EQ(strip->getHighKnob()->getValue(), value(P::kHGainL + channel));
        EXPECT_FLOAT_EQ(strip->getMidKnob()->getOuterValue(), value(P::kMFreqL + channel));
        EXPECT_FLOAT_EQ(strip->getLowShelfButton()->getValue(), value(P::kLShelfL + channel));
    }
    EXPECT_EQ(editor->getLayoutCode(),
              static_cast<int>(value(P::kSora) + 0.5) + 2 * static_cast<int>(value(P::k2x) + 0.5));
}

// Each change of Sora or "2x" that a host thread makes is laid out once, at the window's next idle;
// none inside another (which nested deeper with every change and left the window at a stale width).
TEST_F(EditorConcurrency, HostThreadSwitchingTheModulesNeverNestsLayouts)
{
    std::atomic<bool> stop{false};
    std::atomic<int> changes{0};
    std::thread host(
        [&]
        {
            for (int i = 0; !stop.load(); ++i)
            {
                set(i % 2 ? P::k2x : P::kSora, (i / 2) % 2);
                changes.fetch_add(1);
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    size_t mostLayoutsInOneIdle = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < end || changes.load() < 200)
    {
        const size_t before = plugFrame.sizes.size();
        editor->applyPendingUpdates();
        tick();
        mostLayoutsInOneIdle = std::max(mostLayoutsInOneIdle, plugFrame.sizes.size() - before);
    }
    stop.store(true);
    host.join();
    editor->applyPendingUpdates();

    // One pass over the pending values in the idle and one in the tick, each at most one layout.
    EXPECT_LE(mostLayoutsInOneIdle, 2u);
    EXPECT_EQ(plugFrame.staleSizes, 0) << "a resize for another layout than the one in force";
    const int code = static_cast<int>(value(P::kSora) + 0.5) + 2 * static_cast<int>(value(P::k2x) + 0.5);
    EXPECT_EQ(editor->getLayoutCode(), code);
    EXPECT_EQ(editor->getFrame()->getViewSize().getWidth(), editor->getEditorWidth());
}
