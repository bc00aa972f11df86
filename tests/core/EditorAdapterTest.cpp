// The editor adapter with a test view: view creation and size, open and close, resizing through the
// host, the latency poll, keys, wheel and knob mode, and what it answers as the view's frame.
#include "core/TEVEditorWrapper.h"
#include "dsp/TemplateProcessor.h"
#include "platform/vst2/AudioEffectX.h"
#include "public.sdk/source/vst/vsteditcontroller.h"
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace Steinberg;

namespace
{

// The window type the adapter hands the view: the host's HWND on Windows, an X11 window id elsewhere.
#ifdef _WIN32
const FIDString kHostWindowType = kPlatformTypeHWND;
#else
const FIDString kHostWindowType = kPlatformTypeX11EmbedWindowID;
#endif

// What the view was asked, in order.
struct ViewLog
{
    std::vector<std::string> calls;
    int created = 0;
    int destroyed = 0;
    IPlugFrame* frame = nullptr;
    void* parent = nullptr;
    std::string type;
    char16 lastKey = 0;
    int16 lastKeyCode = 0;
    int16 lastModifiers = 0;
};

struct ViewConfig
{
    tresult sizeResult = kResultOk;
    ViewRect size{0, 0, 394, 505};
    tresult attachResult = kResultOk;
    tresult keyResult = kResultTrue;
};

class TestView : public FObject, public IPlugView
{
  public:
    TestView(ViewLog& l, const ViewConfig& c) : log(l), config(c) { ++log.created; }
    ~TestView() override { ++log.destroyed; }

    tresult PLUGIN_API isPlatformTypeSupported(FIDString) override { return kResultTrue; }
    tresult PLUGIN_API attached(void* parent, FIDString type) override
    {
        log.calls.push_back("attached");
        log.parent = parent;
        log.type = type;
        return config.attachResult;
    }
    tresult PLUGIN_API removed() override
    {
        log.calls.push_back("removed");
        return kResultOk;
    }
    tresult PLUGIN_API onWheel(float distance) override
    {
        log.calls.push_back("wheel " + std::to_string(distance));
        return config.keyResult;
    }
    tresult PLUGIN_API onKeyDown(char16 key, int16 keyCode, int16 modifiers) override
    {
        log.calls.push_back("keyDown");
        log.lastKey = key;
        log.lastKeyCode = keyCode;
        log.lastModifiers = modifiers;
        return config.keyResult;
    }
    tresult PLUGIN_API onKeyUp(char16 key, int16 keyCode, int16 modifiers) override
    {
        log.calls.push_back("keyUp");
        log.lastKey = key;
        log.lastKeyCode = keyCode;
        log.lastModifiers = modifiers;
        return config.keyResult;
    }
    tresult PLUGIN_API getSize(ViewRect* size) override
    {
        log.calls.push_back("getSize");
        if (config.sizeResult == kResultOk) *size = config.size;
        return config.sizeResult;
    }
    tresult PLUGIN_API onSize(ViewRect*) override { return kResultOk; }
    tresult PLUGIN_API onFocus(TBool) override { return kResultOk; }
    tresult PLUGIN_API setFrame(IPlugFrame* frame) override
    {
        log.calls.push_back(frame ? "setFrame" : "setFrame null");
        log.frame = frame;
        return kResultOk;
    }
    tresult PLUGIN_API canResize() override { return kResultFalse; }
    tresult PLUGIN_API checkSizeConstraint(ViewRect*) override { return kResultOk; }

    OBJ_METHODS(TestView, FObject)
    DEFINE_INTERFACES
    DEF_INTERFACE(IPlugView)
    END_DEFINE_INTERFACES(FObject)
    REFCOUNT_METHODS(FObject)

  private:
    ViewLog& log;
    ViewConfig config;
};

class TestController : public Vst::EditController
{
  public:
    IPlugView* PLUGIN_API createView(FIDString name) override
    {
        viewNames.push_back(name ? name : "");
        return makeViews ? new TestView(log, config) : nullptr;
    }
    tresult PLUGIN_API setParamNormalized(Vst::ParamID id, Vst::ParamValue value) override
    {
        sent.emplace_back(id, value);
        return kResultOk;
    }
    tresult PLUGIN_API setKnobMode(Vst::KnobMode mode) override
    {
        knobModes.push_back(mode);
        return kResultTrue;
    }
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        if (!offersController2 && FUnknownPrivate::iidEqual(iid, Vst::IEditController2::iid))
        {
            *obj = nullptr;
            return kNoInterface;
        }
        return EditController::queryInterface(iid, obj);
    }

    ViewLog log;
    ViewConfig config;
    bool makeViews = true;
    bool offersController2 = true;
    std::vector<std::string> viewNames;
    std::vector<std::pair<Vst::ParamID, double>> sent;
    std::vector<Vst::KnobMode> knobModes;
};

// A VST 2.4 effect whose host records the size requests.
struct HostLog
{
    std::vector<std::pair<VstInt32, VstIntPtr>> sizeRequests;
};
HostLog* currentHost = nullptr;

VstIntPtr VSTCALLBACK recordingHost(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr value, void*, float)
{
    if (opcode == audioMasterVersion) return 2400;
    if (opcode == audioMasterSizeWindow && currentHost)
    {
        currentHost->sizeRequests.emplace_back(index, value);
        return 1;
    }
    return 0;
}

class EditorAdapter : public testing::Test
{
  protected:
    void SetUp() override { currentHost = &host; }
    void TearDown() override { currentHost = nullptr; }

    std::unique_ptr<TEVEditorWrapper> makeAdapter(Vst::IEditController* c)
    {
        return std::make_unique<TEVEditorWrapper>(&effect, c, &processor);
    }

    HostLog host;
    AudioEffectX effect{recordingHost, 1, 1};
    TemplateProcessor processor;
    TestController* controller = new TestController; // FObject: released at the end of each test
    ~EditorAdapter() override { controller->release(); }
};

TEST_F(EditorAdapter, GetRectCreatesTheViewWhichOpenAttachesAndCloseEnds)
{
    auto adapter = makeAdapter(controller);
    EXPECT_EQ(controller->getRefCount(), 2) << "the adapter holds the controller";
    ERect* rect = nullptr;
    ASSERT_TRUE(adapter->getRect(&rect));
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->bottom, 505);
    EXPECT_EQ(rect->right, 394);
    EXPECT_EQ(controller->viewNames, std::vector<std::string>{"editor"});
    EXPECT_EQ(controller->log.frame, static_cast<IPlugFrame*>(adapter.get()));

    void* window = reinterpret_cast<void*>(0x4a00007);
    ASSERT_TRUE(adapter->open(window));
    EXPECT_EQ(controller->log.created, 1) << "the view of getRect is the one attached";
    EXPECT_EQ(controller->log.parent, window);
    EXPECT_EQ(controller->log.type, kHostWindowType);
    EXPECT_TRUE(adapter->isOpen());

    adapter->close();
    EXPECT_FALSE(adapter->isOpen());
    EXPECT_EQ(controller->log.destroyed, 1);
    std::vector<std::string> expected = {"setFrame", "getSize", "attached", "setFrame null", "removed"};
    EXPECT_EQ(controller->log.calls, expected);

    // The next open makes a new view; a failed attach answers false.
    controller->config.attachResult = kResultFalse;
    EXPECT_FALSE(adapter->open(window));
    EXPECT_EQ(controller->log.created, 2);
    adapter.reset();
    EXPECT_EQ(controller->log.destroyed, 2) << "the destructor closes";
    EXPECT_EQ(controller->getRefCount(), 1) << "and gives the controller back";
}

// Hosts read the rectangle unchecked: without a view, or with a view of no usable size, getRect still
// hands out the default size.
TEST_F(EditorAdapter, WithoutAViewOrWithABadSizeGetRectAnswersTheDefaultSizeAndOpenFails)
{
    struct Case
    {
        const char* name;
        bool controllerExists;
        bool makeViews;
        tresult sizeResult;
        ViewRect size;
    } cases[] = {
        {"no controller", false, true, kResultOk, {0, 0, 394, 505}},
        {"createView makes none", true, false, kResultOk, {0, 0, 394, 505}},
        {"getSize fails", true, true, kResultFalse, {0, 0, 394, 505}},
        {"empty", true, true, kResultOk, {10, 10, 10, 300}},
        {"inverted", true, true, kResultOk, {0, 400, 300, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* ctrl = new TestController;
        ctrl->makeViews = c.makeViews;
        ctrl->config.sizeResult = c.sizeResult;
        ctrl->config.size = c.size;
        TEVEditorWrapper adapter(&effect, c.controllerExists ? ctrl : nullptr, &processor);
        ERect* rect = nullptr;
        EXPECT_TRUE(adapter.getRect(&rect));
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->top, 0);
        EXPECT_EQ(rect->left, 0);
        EXPECT_EQ(rect->right, TEVEditorWrapper::kDefaultWidth);
        EXPECT_EQ(rect->bottom, TEVEditorWrapper::kDefaultHeight);
        if (!c.makeViews || !c.controllerExists)
        {
            EXPECT_FALSE(adapter.open(reinterpret_cast<void*>(0x1234)));
        }
        // Without a view, keys, the wheel and resizes do nothing.
        VstKeyCode key{0, 7, 0};
        if (!adapter.getView())
        {
            EXPECT_FALSE(adapter.onKeyDown(key));
            EXPECT_FALSE(adapter.onWheel(1.f));
            ViewRect r(0, 0, 10, 10);
            EXPECT_EQ(adapter.resizeView(nullptr, &r), kResultFalse);
        }
        adapter.close();
        ctrl->release();
    }
    EXPECT_TRUE(host.sizeRequests.empty());
}

// A host that sends effEditOpen twice without effEditClose: the first view is removed, not leaked.
TEST_F(EditorAdapter, OpeningAgainWithoutCloseEndsTheFirstView)
{
    auto adapter = makeAdapter(controller);
    ASSERT_TRUE(adapter->open(reinterpret_cast<void*>(0x10)));
    ASSERT_TRUE(adapter->open(reinterpret_cast<void*>(0x20)));
    EXPECT_EQ(controller->log.created, 2);
    EXPECT_EQ(controller->log.destroyed, 1);
    EXPECT_EQ(controller->log.parent, reinterpret_cast<void*>(0x20));
    adapter->close();
    EXPECT_EQ(controller->log.destroyed, 2);
}

TEST_F(EditorAdapter, ResizeViewAsksTheHostOnceAndGetRectThenAnswersTheNewSize)
{
    auto adapter = makeAdapter(controller);
    ERect* rect = nullptr;
    ASSERT_TRUE(adapter->getRect(&rect));
    IPlugView* view = adapter->getView();

    ViewRect same(0, 0, 394, 505);
    EXPECT_EQ(adapter->resizeView(view, &same), kResultOk);
    EXPECT_TRUE(host.sizeRequests.empty()) << "the cached size: no request";

    ViewRect wider(0, 0, 894, 505);
    EXPECT_EQ(adapter->resizeView(view, &wider), kResultFalse);
    ASSERT_EQ(host.sizeRequests.size(), 1u);
    EXPECT_EQ(host.sizeRequests[0], std::make_pair(VstInt32(894), VstIntPtr(505)));
    EXPECT_EQ(adapter->resizeView(view, &wider), kResultOk);
    EXPECT_EQ(adapter->resizeView(view, nullptr), kResultFalse);
    EXPECT_EQ(host.sizeRequests.size(), 1u);

    // The view still reports its first size; the adapter answers the one it was asked for, from (0, 0).
    ASSERT_TRUE(adapter->getRect(&rect));
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->right, 894);
    EXPECT_EQ(rect->bottom, 505);
    adapter->close();
    ASSERT_TRUE(adapter->getRect(&rect)) << "the cached size survives close";
    EXPECT_EQ(rect->right, 894);
}

// A host can lose a size request (Ardour under load): while the editor is open, the eighth idle after
// the last request asks once more for the size last asked for; nothing after close.
TEST_F(EditorAdapter, AsksForTheLastSizeOnceMoreEightIdlesAfterTheLastRequest)
{
    auto adapter = makeAdapter(controller);
    ASSERT_TRUE(adapter->open(reinterpret_cast<void*>(0x10)));
    IPlugView* view = adapter->getView();
    const auto size = [](int w) { return std::make_pair(VstInt32(w), VstIntPtr(505)); };
    ViewRect sora(0, 0, 644, 505), both(0, 0, 894, 505);
    adapter->resizeView(view, &sora);
    for (int i = 0; i < 3; ++i)
        adapter->idle();
    adapter->resizeView(view, &both);
    for (int i = 0; i < 7; ++i)
        adapter->idle();
    ASSERT_EQ(host.sizeRequests.size(), 2u) << "not before the eighth idle after the last request";
    adapter->idle();
    ASSERT_EQ(host.sizeRequests.size(), 3u);
    EXPECT_EQ(host.sizeRequests[2], size(894));
    for (int i = 0; i < 20; ++i)
        adapter->idle();
    EXPECT_EQ(host.sizeRequests.size(), 3u) << "once";

    adapter->resizeView(view, &sora);
    adapter->close();
    for (int i = 0; i < 20; ++i)
        adapter->idle();
    ASSERT_EQ(host.sizeRequests.size(), 4u) << "closed: no request";
    EXPECT_EQ(host.sizeRequests[3], size(644));
}

TEST_F(EditorAdapter, IdleReportsTheLatencyNineTimesAfterTheFirstRateAndOnEveryIdleAfterAChange)
{
    auto adapter = makeAdapter(controller);
    adapter->idle();
    EXPECT_TRUE(controller->sent.empty()) << "flag clear: nothing";

    processor.setSampleRate(44100.0);
    for (int i = 0; i < 10; ++i)
        adapter->idle();
    ASSERT_EQ(controller->sent.size(), 9u);
    for (const auto& [id, value] : controller->sent)
    {
        EXPECT_EQ(id, 59u);
        EXPECT_NEAR(value, 120.0 / 44100.0, 1e-6);
    }
    EXPECT_FALSE(processor.latencyChanged.load()) << "the tenth idle clears the flag";

    controller->sent.clear();
    processor.setSampleRate(88200.0);
    for (int i = 0; i < 25; ++i)
        adapter->idle();
    ASSERT_EQ(controller->sent.size(), 25u);
    EXPECT_NEAR(controller->sent.back().second, 96.0 / 88200.0, 1e-6);

    controller->sent.clear();
    processor.setSampleRate(44100.0);
    adapter->idle();
    EXPECT_TRUE(controller->sent.empty()) << "back at the first rate: nothing more to report";
    EXPECT_FALSE(processor.latencyChanged.load());
}

// An idle on the window thread can run between the two stores of a rate change on a host thread: the
// new latency is reported all the same, at the next idle.
TEST_F(EditorAdapter, AnIdleBetweenTheStoresOfARateChangeLosesNoReport)
{
    auto adapter = makeAdapter(controller);
    processor.setSampleRate(44100.0);
    for (int i = 0; i < 10; ++i)
        adapter->idle(); // the first rate's latency is latched and the flag cleared
    ASSERT_FALSE(processor.latencyChanged.load());
    controller->sent.clear();

    const float ms = 1.0f; // 96 samples at 96 kHz
    processor.publishLatency(ms, [&] { adapter->idle(); });
    adapter->idle();
    ASSERT_FALSE(controller->sent.empty()) << "the new latency was never reported";
    EXPECT_EQ(controller->sent.back().first, 59u);
    EXPECT_NEAR(controller->sent.back().second, 0.001, 1e-9);
    EXPECT_TRUE(processor.latencyChanged.load()) << "reported on every idle until the rate returns";
}

TEST_F(EditorAdapter, KeysReachTheViewWithTheirCharacterTheWheelAsItIsAndKnobModesGoToTheController)
{
    auto adapter = makeAdapter(controller);
    ERect* rect = nullptr;
    adapter->getRect(&rect);
    struct Case
    {
        unsigned char virt;
        char16 character;
    } cases[] = {{7, 32}, {200, 120}, {128, 48}, {4, 0}, {0, 0}};
    for (const auto& c : cases)
    {
        VstKeyCode key{'q', c.virt, 1};
        EXPECT_TRUE(adapter->onKeyDown(key));
        EXPECT_EQ(controller->log.lastKey, c.character) << int(c.virt);
        EXPECT_EQ(controller->log.lastKeyCode, c.virt);
        EXPECT_EQ(controller->log.lastModifiers, 1);
        EXPECT_TRUE(adapter->onKeyUp(key));
        EXPECT_EQ(controller->log.lastKey, c.character);
    }
    EXPECT_TRUE(adapter->onWheel(-2.f));
    EXPECT_EQ(controller->log.calls.back(), "wheel " + std::to_string(-2.f));
    adapter->close();

    controller->config.keyResult = kResultFalse;
    adapter->getRect(&rect);
    VstKeyCode key{0, 7, 0};
    EXPECT_FALSE(adapter->onKeyDown(key)) << "the view did not use it";
    EXPECT_FALSE(adapter->onWheel(1.f));

    for (VstInt32 mode : {0, 1, 2})
        EXPECT_TRUE(adapter->setKnobMode(mode));
    EXPECT_FALSE(adapter->setKnobMode(3));
    EXPECT_FALSE(adapter->setKnobMode(-1));
    EXPECT_EQ(controller->knobModes, (std::vector<Vst::KnobMode>{0, 1, 2}));
    controller->offersController2 = false;
    EXPECT_FALSE(adapter->setKnobMode(1));
}

TEST_F(EditorAdapter, AsAFrameItAnswersOnlyItsOwnInterfacesAndCountsNothing)
{
    auto adapter = makeAdapter(controller);
    void* obj = nullptr;
    EXPECT_EQ(adapter->queryInterface(IPlugFrame::iid, &obj), kResultOk);
    EXPECT_EQ(obj, static_cast<IPlugFrame*>(adapter.get()));
    EXPECT_EQ(adapter->queryInterface(FUnknown::iid, &obj), kResultOk);
    EXPECT_EQ(obj, static_cast<IPlugFrame*>(adapter.get()));
    EXPECT_EQ(adapter->queryInterface(IPlugView::iid, &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);
    EXPECT_EQ(adapter->addRef(), 1u);
    EXPECT_EQ(adapter->release(), 1u);
}

} // namespace
