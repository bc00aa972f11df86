// A host thread automating parameters (module switches and program-bar notices included) while the
// window thread ticks the editor, clicks it, and closes and reopens it: no race, no crash, and after
// one idle every control shows the controller's last value. Runs under ThreadSanitizer.
#include "params/ParameterTable.h"
#include "editor/CAnimCoaxOroCustomKnob.h"
#include "editor/CPoweredButton.h"
#include "editor/MainPanel.h"
#include "editor/StripEditorOro.h"
#include "tests/core/SettingsSandbox.h"
#include "tests/editor/EditorTestSupport.h"

#include <atomic>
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
