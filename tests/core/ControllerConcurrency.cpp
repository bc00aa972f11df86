// The controller under a host thread and the editor's thread at once (run under ThreadSanitizer).
#include "CoreTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

// An editor that may be updated from two threads at once, as the controller's fan-out allows.
class CountingEditor : public EditorView, public ParameterUpdateTarget
{
  public:
    explicit CountingEditor(EditController* controller) : EditorView(controller) {}
    void updateParameter(ParamID, ParamValue) override { updates.fetch_add(1, std::memory_order_relaxed); }
    std::atomic<int> updates{0};
};

// A controller that counts the partner values it mirrors to the host.
class CountingController : public RecordingController
{
  public:
    tresult performEdit(ParamID, ParamValue) override
    {
        mirrors.fetch_add(1, std::memory_order_relaxed);
        return kResultOk;
    }
    std::atomic<int> mirrors{0};
};

} // namespace

TEST(ControllerConcurrency, LinkedPairStaysConsistentWhileHostAndEditorWriteAndEditorsComeAndGo)
{
    auto* controller = new CountingController;
    ASSERT_EQ(controller->initialize(nullptr), kResultOk);
    controller->mirrors = 0; // the start-up program's values
    auto* resident = new CountingEditor(controller);
    controller->editorAttached(resident);
    constexpr int kRounds = 2000;

    std::thread host(
        [&]
        {
            for (int i = 0; i < kRounds; ++i)
            {
                controller->setParamNormalized(8, (i % 100) / 100.0);
                controller->setParamNormalized(16, i % 2);
            }
        });
    std::thread editorThread(
        [&]
        {
            for (int i = 0; i < kRounds; ++i)
            {
                controller->setParamNormalized(9, ((i * 7) % 100) / 100.0);
                if (i % 50 == 0)
                {
                    auto* transient = new CountingEditor(controller);
                    controller->editorAttached(transient);
                    controller->setParamNormalized(17, 1);
                    controller->editorRemoved(transient);
                    transient->release();
                }
                (void)controller->getParamNormalized(8);
            }
        });
    host.join();
    editorThread.join();

    // Each store and its mirror happen as one step, so the pair ends equal whoever wrote last.
    EXPECT_EQ(controller->getParamNormalized(8), controller->getParamNormalized(9));
    EXPECT_EQ(controller->getParamNormalized(16), controller->getParamNormalized(17));
    EXPECT_EQ(controller->program(0).values[8], controller->program(0).values[9]);
    // Every store reaches the resident editor, and so does every mirror that changed the partner, the
    // one the host is told of.
    EXPECT_GT(controller->mirrors.load(), 0);
    EXPECT_EQ(resident->updates.load(), 3 * kRounds + kRounds / 50 + controller->mirrors.load());

    controller->editorRemoved(resident);
    resident->release();
    controller->release();
}
