// The toolkit's Win32 backend under Wine's null driver: GDI+ bitmaps and drawing, the frame window
// driven by posted messages, the native text box and the common file dialogs' descriptions.
#include "platform/vstgui/vstgui.h"
#include "platform/vstgui/win32/GdiplusBitmap.h"
#include "platform/vstgui/win32/GdiplusDrawContext.h"
#include "platform/vstgui/win32/GdiplusSession.h"
#include "platform/vstgui/win32/TEVSystemBoxWin32.h"
#include "platform/vstgui/win32/Win32FileDialog.h"
#include "platform/vstgui/win32/Win32Frame.h"
#include "platform/vstgui/win32/WideDisplayText.h"
#include "tests/support/win32/WindowsResources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

using namespace VSTGUI;
using tevtest::HostWindow;

namespace
{

// 3 x 2 RGBA: red, green, blue at alpha 128 / white, transparent, black.
const unsigned char kPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x9d, 0x74, 0x66, 0x1a, 0x00,
    0x00, 0x00, 0x19, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x0c, 0x19,
    0xfe, 0x37, 0x30, 0xfc, 0x07, 0x02, 0x06, 0x08, 0xf8, 0x0f, 0x00, 0x95, 0x8b, 0x0a, 0x77, 0xdc, 0xe3,
    0xcb, 0x22, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

::testing::AssertionResult closeTo(const CColor& got, const CColor& want, int tolerance = 2)
{
    // The parameters are int, so the difference of two channels can go below zero before abs takes
    // its size.
    auto d = [](int a, int b) { return std::abs(a - b); };
    // The channels are compared one by one, alpha included, so a colour with the right red, green
    // and blue but another alpha fails. With the default tolerance a wanted 127 accepts 125 to
    // 129, which absorbs the rounding of blends.
    if (d(got.red, want.red) <= tolerance && d(got.green, want.green) <= tolerance &&
        d(got.blue, want.blue) <= tolerance && d(got.alpha, want.alpha) <= tolerance)
        return ::testing::AssertionSuccess();
    // The casts to int make the stream print numbers; a channel is a byte and would come out as a
    // character.
    return ::testing::AssertionFailure()
           << "got (" << int(got.red) << ", " << int(got.green) << ", " << int(got.blue) << ", "
           << int(got.alpha) << "), want (" << int(want.red) << ", " << int(want.green) << ", "
           << int(want.blue) << ", " << int(want.alpha) << ")";
}

// Records what the frame hands a view.
class ProbeView : public CView
{
  public:
    // Marks the view as one that takes the keyboard focus, which the key test relies on when it
    // passes the probe to setFocusView.
    explicit ProbeView(const CRect& r) : CView(r) { setWantsFocus(true); }
    // Answering "handled" makes the toolkit treat this view as the one that took the press, so the
    // matching release is handed to it as well.
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& b) override
    {
        events.push_back("down " + describe(where, b));
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& b) override
    {
        events.push_back("up " + describe(where, b));
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseExited(CPoint&, const CButtonState&) override
    {
        events.push_back("exit");
        return kMouseEventHandled;
    }
    // The distance is cut to a whole number, so one notch reads "wheel y 1" and two notches the
    // other way "wheel y -2".
    bool onWheel(const CPoint&, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState&) override
    {
        events.push_back(std::string(axis == kMouseWheelAxisX ? "wheel x " : "wheel y ") +
                         std::to_string(static_cast<int>(distance)));
        return true;
    }
    // Writes character, virtual key and modifier in that order: Return has no character and reads
    // "key 0 4 0", while the letter a reads "key 97 0 0". Returning 1 reports the key as used.
    int32 onKeyDown(VstKeyCode& key) override
    {
        events.push_back("key " + std::to_string(key.character) + " " + std::to_string(key.virt) + " " +
                         std::to_string(key.modifier));
        return 1;
    }
    // Counts the paint and fills with the colour held at that moment, so a test can change the
    // colour, wait for the count to rise and then look for the new colour in the back buffer.
    void draw(CDrawContext* context) override
    {
        ++draws;
        context->setFillColor(colour);
        context->drawRect(getViewSize(), kDrawFilled);
        setDirty(false);
    }
    // The words are appended in a fixed order (left, right, shift, ctrl, double), and the expected
    // strings in the tests must keep to it, as in "down 50,40 right shift ctrl". Coordinates are
    // cut to whole numbers.
    static std::string describe(const CPoint& p, const CButtonState& b)
    {
        std::string s = std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
        if (b & kLButton) s += " left";
        if (b & kRButton) s += " right";
        if (b & kShift) s += " shift";
        if (b & kControl) s += " ctrl";
        if (b & kDoubleClick) s += " double";
        return s;
    }
    std::vector<std::string> events;
    CColor colour{200, 40, 40, 255};
    int draws = 0;
};

// Counts value changes and ignores the begin and end of an edit, so one committed edit shows as
// exactly 1.
struct Listener : IControlListener
{
    void valueChanged(CControl*) override { ++changes; }
    void controlBeginEdit(CControl*) override {}
    void controlEndEdit(CControl*) override {}
    int changes = 0;
};

// A frame opened in a host's window with one probe view at (10, 10) - (110, 60).
class Win32FrameFixture : public ::testing::Test
{
  protected:
    // The order matters: the host window must exist before the frame can open in it, and the
    // platform window can be asked for after the open. A failed assertion here makes the test
    // framework skip the test body but still run TearDown.
    void SetUp() override
    {
        host = std::make_unique<HostWindow>(200, 100);
        frame = new CFrame(CRect(0, 0, 200, 100), nullptr);
        probe = new ProbeView(CRect(10, 10, 110, 60));
        // The frame takes over the view and releases it with itself, so no test releases the
        // probe.
        frame->addView(probe);
        ASSERT_TRUE(frame->open(host->area, kHWND));
        hwnd = static_cast<HWND>(frame->getPlatformFrame()->getPlatformRepresentation());
        ASSERT_NE(hwnd, nullptr);
        // Lets the messages caused by opening run first, so they do not mix with those a test
        // posts.
        tevtest::pumpFor(20);
    }
    // The frame closes while its parent window still exists, and the host goes afterwards. The
    // frame pointer must not be used after close, which also gives up the frame.
    void TearDown() override
    {
        if (frame) frame->close();
        host.reset();
    }
    // Posts instead of sending, so the message passes through the thread's message loop as real
    // input does; that is where a key down is translated to a character. The pump then handles it
    // before the caller looks at the result.
    void post(UINT message, WPARAM wParam, LPARAM lParam)
    {
        PostMessageW(hwnd, message, wParam, lParam);
        tevtest::pumpFor(10);
    }
    // The cast relies on the frame having a Win32 platform frame. The bitmap stays the frame's
    // own, so callers only read from it and do not release it.
    GdiplusBitmap* backBuffer() const
    {
        return static_cast<Win32Frame*>(frame->getPlatformFrame())->getBackBuffer();
    }

    std::unique_ptr<HostWindow> host;
    CFrame* frame = nullptr;
    ProbeView* probe = nullptr;
    HWND hwnd = nullptr;
};

} // namespace

TEST(GdiplusBitmap, DecodesPngBytesAndRefusesOthers)
{
    // The caller owns the returned reference and gives it back with forget below.
    IPlatformBitmap* b = IPlatformBitmap::createFromMemory(kPng, sizeof(kPng));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getSize(), CPoint(3, 2));
    EXPECT_TRUE(b->hasAlpha());
    struct
    {
        int x, y;
        CColor colour;
    } pixels[] = {{0, 0, {255, 0, 0, 255}},     {1, 0, {0, 255, 0, 255}}, {2, 0, {0, 0, 255, 128}},
                  {0, 1, {255, 255, 255, 255}}, {1, 1, {0, 0, 0, 0}},     {5, 5, {0, 0, 0, 0}}};
    // Colours are expected with straight alpha: the half-transparent blue reads 255, not the 128
    // that a premultiplied value would give. The last row, (5, 5), lies outside the 3 x 2 picture
    // and must read as transparent black.
    for (const auto& p : pixels)
        EXPECT_TRUE(closeTo(b->getPixel(p.x, p.y), p.colour)) << p.x << ", " << p.y;
    b->forget();

    const unsigned char notPng[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(IPlatformBitmap::createFromMemory(notPng, sizeof(notPng)), nullptr);
    EXPECT_EQ(IPlatformBitmap::createFromMemory(kPng, 20), nullptr) << "cut short";
    // The two refused decodes count here too: a failure must give up its hold on the session just
    // as forget does for the good bitmap.
    EXPECT_EQ(GdiplusSession::users(), 0) << "GDI+ shut down once nothing uses it";
}

TEST(GdiplusDrawContext, DrawsRectanglesBitmapsAtSourceOffsetsWithAlphaAndCentredText)
{
    auto* target = new GdiplusBitmap(60, 30, false);
    ASSERT_TRUE(target->isValid());
    auto* film = new CBitmap(IPlatformBitmap::createFromMemory(kPng, sizeof(kPng)));
    film->getPlatformBitmap()->forget(); // the CBitmap holds its own reference
    {
        // The inner block ends the context before the pixels are read from the target.
        GdiplusDrawContext context(target);
        context.beginDraw();
        context.setFillColor(kWhiteCColor);
        context.drawRect(CRect(0, 0, 60, 30), kDrawFilled);
        // Two pixels from (1, 0) on: green then blue at alpha 128 over white.
        context.drawBitmap(film, CRect(10, 5, 12, 6), CPoint(1, 0));
        // Red at half opacity.
        context.drawBitmap(film, CRect(20, 5, 21, 6), CPoint(0, 0), 0.5f);
        // Clipped: nothing from x 40 on.
        context.setClipRect(CRect(0, 0, 40, 30));
        // The rectangle runs from x 38 to 50 but the clip ends at 40, so column 39 turns black and
        // column 40 stays white.
        context.setFillColor(kBlackCColor);
        context.drawRect(CRect(38, 20, 50, 22), kDrawFilled);
        context.resetClipRect();
        context.endDraw();
    }
    // Blue at alpha 128 over white leaves 255 * 127 / 255 = 127 of red and green, with blue
    // staying at 255. Red at opacity 0.5 leaves 127.5 of green and blue; closeTo accepts it
    // rounded either way.
    struct
    {
        const char* what;
        int x, y;
        CColor colour;
    } cases[] = {
        {"green from the source offset", 10, 5, {0, 255, 0, 255}},
        {"blue blended at alpha 128", 11, 5, {127, 127, 255, 255}},
        {"nothing beyond the destination", 12, 5, {255, 255, 255, 255}},
        {"red at half opacity", 20, 5, {255, 127, 127, 255}},
        {"inside the clip", 39, 21, {0, 0, 0, 255}},
        {"outside the clip", 40, 21, {255, 255, 255, 255}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(closeTo(target->getPixel(c.x, c.y), c.colour)) << c.what;

    // Text: inked, centred horizontally in its rectangle, and kept inside it.
    {
        GdiplusDrawContext context(target);
        context.setFillColor(kWhiteCColor);
        // Painting everything white removes the shapes drawn before, so that any dark pixel found
        // below belongs to the text.
        context.drawRect(CRect(0, 0, 60, 30), kDrawFilled);
        context.setFont(kNormalFont);
        context.setFontColor(kBlackCColor);
        context.drawString("MMM", CRect(0, 0, 60, 30), kCenterText);
        EXPECT_GT(context.getStringWidth("MMM"), 20);
        context.endDraw();
    }
    // The bounds start inverted, so the first ink pixel sets all four. If nothing was drawn, right
    // stays -1 and left 60, and the assertion after the loop stops the test before the centring is
    // judged.
    int left = 60, right = -1, top = 30, bottom = -1;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            if (target->getPixel(x, y).red < 128)
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, left) << "the text is drawn";
    // 59 - right is the number of free columns on the right. Ink from 15 to 44, for example,
    // leaves 15 on both sides; a difference of up to 2 passes.
    EXPECT_LE(std::abs(left - (59 - right)), 2) << "centred: ink from " << left << " to " << right;
    EXPECT_LE(std::abs(top - (29 - bottom)), 3) << "centred vertically: ink from " << top << " to " << bottom;
    film->forget();
    target->forget();
}

// Names from banks made on Linux are UTF-8; names from Windows programs are in the ANSI code page.
TEST(WideDisplayText, Utf8ShowsAsItsCharactersAndOtherBytesAsTheAnsiCodePageReadsThem)
{
    // Fatal on purpose, because the expected characters of the non-UTF-8 rows hold for code page
    // 1252 alone.
    ASSERT_EQ(GetACP(), 1252u) << "the test prefix runs with the Western code page";
    struct Case
    {
        const char* what;
        const char* bytes;
        std::wstring shown;
    } cases[] = {
        {"UTF-8 with accents", "Gr\xC3\xBC\xC3\x9F\x65", L"Gr\u00FC\u00DFe"},
        {"a four-byte character", "\xF0\x9F\x8E\xB8", L"\U0001F3B8"},
        {"the Windows code page", "Gr\xFC\xDF\x65", L"Gr\u00FC\u00DFe"},
        {"cut inside a character", "ABCDEFGHIJKLMNOPQRSTUV\xC3", L"ABCDEFGHIJKLMNOPQRSTUV\u00C3"},
        {"bytes that are no text", "\xFF\xFE\x80\x81", L"\u00FF\u00FE\u20AC\uFFFD"},
        {"nothing", "", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WideDisplayText::fromBytes(c.bytes), c.shown) << c.what;
    EXPECT_EQ(WideDisplayText::fromBytes(nullptr), L"");
}

TEST(GdiplusDrawContext, TextOfAnyBytesDrawsAsItsCharactersAndTheRestOfThePaintFollows)
{
    auto* target = new GdiplusBitmap(120, 40, false);
    ASSERT_TRUE(target->isValid());
    // The ink of a text drawn on white, and a rectangle drawn after it.
    auto ink = [&](const char* text, CCoord& width)
    {
        GdiplusDrawContext context(target);
        context.beginDraw();
        context.setFillColor(kWhiteCColor);
        context.drawRect(CRect(0, 0, 120, 40), kDrawFilled);
        context.setFont(kNormalFont);
        context.setFontColor(kBlackCColor);
        // The text gets the rows above y 30; those from 30 to 40 are kept for the green bar, so
        // neither disturbs the check of the other.
        context.drawString(text, CRect(0, 0, 120, 30), kCenterText);
        width = context.getStringWidth(text);
        // The bar is drawn after the text with the same context. If odd bytes had left the context
        // in a failed state, the bar would be missing and the check at (60, 35) would report it.
        context.setFillColor(CColor(0, 200, 0, 255));
        context.drawRect(CRect(0, 30, 120, 40), kDrawFilled);
        context.endDraw();
        std::vector<int> pixels;
        // Collects the red channel of the 30 text rows, 3600 values. Black text on white needs no
        // other channel, and the bar stays out of the comparison.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 120; ++x)
                pixels.push_back(target->getPixel(x, y).red);
        EXPECT_TRUE(closeTo(target->getPixel(60, 35), CColor(0, 200, 0, 255))) << text;
        return pixels;
    };
    CCoord utf8Width = 0, ansiWidth = 0;
    const std::vector<int> utf8 = ink("Gr\xC3\xBC\xC3\x9F\x65", utf8Width);
    const std::vector<int> ansi = ink("Gr\xFC\xDF\x65", ansiWidth);
    EXPECT_GT(utf8Width, 10);
    EXPECT_EQ(utf8Width, ansiWidth);
    // Compares pixel by pixel, which is stricter than equal widths: two different characters of
    // the same width would pass the check before this one.
    EXPECT_EQ(utf8, ansi) << "the code-page name shows the same characters";
    CCoord width = 0;
    ink("\xFF\xFE\x80\x81", width);
    EXPECT_GT(width, 10);
    target->forget();
}

TEST_F(Win32FrameFixture, PaintsIntoTheBackBufferAndTakesInvalidationFromOtherThreads)
{
    // Forces a paint that is still pending to happen now; if the pump in SetUp has already
    // painted, the count is above zero anyway.
    UpdateWindow(hwnd);
    EXPECT_GT(probe->draws, 0);
    EXPECT_TRUE(closeTo(backBuffer()->getPixel(20, 20), probe->colour));
    EXPECT_TRUE(closeTo(backBuffer()->getPixel(150, 80), kBlackCColor)) << "no view there";

    // The count is taken before the invalidation, so the wait below ends on a new paint and not on
    // an earlier one.
    const int draws = probe->draws;
    probe->colour = CColor(20, 30, 200, 255);
    std::thread other([this] { frame->getPlatformFrame()->invalidRect(CRect(10, 10, 110, 60)); });
    // Joined before this thread pumps again, so invalidRect has to return without waiting for the
    // window's thread; a call that waited for it would hang the test here.
    other.join();
    ASSERT_TRUE(tevtest::pumpUntil([&] { return probe->draws > draws; }, 2000));
    EXPECT_TRUE(closeTo(backBuffer()->getPixel(20, 20), CColor(20, 30, 200, 255)));
}

TEST_F(Win32FrameFixture, MouseMessagesReachTheViewWithButtonsModifiersAndDoubleClicks)
{
    // On a button release wParam holds just the buttons still down, so the released button must
    // come from the message itself: WM_LBUTTONUP with 0 is still expected to say "left". A double
    // click arrives as a press of its own, with "double" added.
    struct
    {
        UINT message;
        WPARAM wParam;
        int x, y;
        const char* expected; // in the view's coordinates (frame coordinates here)
    } cases[] = {
        {WM_LBUTTONDOWN, MK_LBUTTON, 20, 30, "down 20,30 left"},
        {WM_LBUTTONUP, 0, 21, 31, "up 21,31 left"},
        {WM_LBUTTONDBLCLK, MK_LBUTTON, 20, 30, "down 20,30 left double"},
        {WM_LBUTTONUP, 0, 20, 30, "up 20,30 left"},
        {WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT | MK_CONTROL, 50, 40, "down 50,40 right shift ctrl"},
        {WM_RBUTTONUP, MK_SHIFT, 50, 40, "up 50,40 right shift"},
    };
    for (const auto& c : cases)
    {
        // Cleared for each row, so the size check proves that one message gives exactly one event.
        probe->events.clear();
        post(c.message, c.wParam, MAKELPARAM(c.x, c.y));
        ASSERT_EQ(probe->events.size(), 1u) << c.expected;
        EXPECT_EQ(probe->events[0], c.expected);
    }
    EXPECT_EQ(GetCapture(), nullptr) << "the capture ends with the last button";
}

TEST_F(Win32FrameFixture, WheelKeysAndLeavingReachTheViews)
{
    // Wheel messages carry screen coordinates, unlike the button messages, which carry client
    // ones. The point (30, 30) inside the probe is therefore converted first.
    POINT screen{30, 30};
    ClientToScreen(hwnd, &screen);
    const LPARAM at = MAKELPARAM(screen.x, screen.y);
    // Keys go to the focus view, so without this the key rows would record nothing.
    frame->setFocusView(probe);
    // The wheel's turn is a signed value in the high word of wParam, in units of WHEEL_DELTA
    // (120). Two notches back are -240, cast to WORD to keep the bit pattern, and must arrive as
    // -2. The WM_CHAR rows give the character's code in decimal: 0x20ac is 8364.
    struct
    {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        const char* expected;
    } cases[] = {
        {WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), at, "wheel y 1"},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-2 * WHEEL_DELTA)), at, "wheel y -2"},
        {WM_MOUSEHWHEEL, MAKEWPARAM(0, WHEEL_DELTA), at, "wheel x -1"}, // tilted right
        {WM_KEYDOWN, VK_RETURN, 0, "key 0 4 0"},
        {WM_KEYDOWN, VK_SPACE, 0, "key 32 7 0"},
        {WM_CHAR, 'a', 0, "key 97 0 0"},
        {WM_CHAR, 0x20ac, 0, "key 8364 0 0"},
    };
    for (const auto& c : cases)
    {
        probe->events.clear();
        post(c.message, c.wParam, c.lParam);
        ASSERT_EQ(probe->events.size(), 1u) << c.expected;
        EXPECT_EQ(probe->events[0], c.expected);
    }
    probe->events.clear();
    // The key code is the capital A, but without Shift the translated character is a small a, 97.
    // The key down itself must add no event, or the letter would be seen twice.
    post(WM_KEYDOWN, 'A', 0);
    EXPECT_EQ(probe->events, std::vector<std::string>{"key 97 0 0"})
        << "a letter reaches the view once, as the character its key down is translated to";

    // The pointer over the view, then gone from the window.
    post(WM_MOUSEMOVE, 0, MAKELPARAM(30, 30));
    // The move before this puts the pointer over the probe, since a view can be left only once it
    // has been entered. Clearing drops the events of that move.
    probe->events.clear();
    post(WM_MOUSELEAVE, 0, 0);
    ASSERT_FALSE(probe->events.empty());
    EXPECT_EQ(probe->events.back(), "exit");
    CPoint where;
    frame->getCurrentMouseLocation(where);
    EXPECT_FALSE(frame->getViewSize().pointInside(where)) << "the pointer is outside after leaving";
}

TEST(Win32Frame, ClosingLeavesNoWindowGdiObjectOrGdiplusSession)
{
    HostWindow host(200, 100);
    auto open = [&]
    {
        auto* frame = new CFrame(CRect(0, 0, 200, 100), nullptr);
        frame->addView(new ProbeView(CRect(0, 0, 50, 50)));
        EXPECT_TRUE(frame->open(host.area, kHWND));
        tevtest::pumpFor(20);
        frame->close();
    };
    // A first round runs before counting, so whatever is created once and kept belongs to the
    // baseline. The three rounds after it must then add nothing.
    open();
    const int windows = tevtest::threadWindowCount();
    const int gdi = tevtest::gdiObjectCount();
    // A counter that returned 0 all the time would make the equality below meaningless, so it has
    // to show something first.
    ASSERT_GT(gdi, 0);
    for (int i = 0; i < 3; ++i)
        open();
    EXPECT_EQ(tevtest::threadWindowCount(), windows);
    EXPECT_EQ(tevtest::gdiObjectCount(), gdi);
    EXPECT_EQ(Win32Frame::count(), 0);
    EXPECT_EQ(GdiplusSession::users(), 0);

    // A host that destroys its window before closing the editor.
    auto* frame = new CFrame(CRect(0, 0, 200, 100), nullptr);
    {
        HostWindow gone(200, 100);
        ASSERT_TRUE(frame->open(gone.area, kHWND));
    }
    // The host went at the end of the block with the frame still open, and the platform frame must
    // already be gone here, before close is called.
    EXPECT_EQ(Win32Frame::count(), 0);
    frame->close();
    EXPECT_FALSE(CFrame(CRect(0, 0, 10, 10), nullptr).open(nullptr, kHWND)) << "no parent window";
}

namespace
{

// A text field that notes the keys the native box passes to it. The key is copied before the base
// class handles it, because that handling can end the editing; the base's answer is returned
// unchanged, so the field behaves as usual.
class NameField : public CTextEdit
{
  public:
    NameField(const CRect& r, IControlListener* l) : CTextEdit(r, l, 7, "Init")
    {
        setFont(kNormalFontSmall);
        setFontColor(CColor(36, 36, 32, 255));
        setBackColor(CColor(230, 220, 180, 255));
    }
    bool platformOnKeyDown(const VstKeyCode& key) override
    {
        keys.push_back(key);
        return CTextEdit::platformOnKeyDown(key);
    }
    std::vector<VstKeyCode> keys;
};

class NativeBoxFixture : public Win32FrameFixture
{
  protected:
    void SetUp() override
    {
        Win32FrameFixture::SetUp();
        field = new NameField(CRect(20, 70, 140, 90), &listener);
        frame->addView(field);
        // Taken before any box is opened. The frame window's procedure is another one while a box
        // is open, and the tests compare with this value to see that it is put back.
        frameProc = GetWindowLongPtrW(hwnd, GWLP_WNDPROC);
    }
    // Clicks at (60, 80), inside the field's rectangle of (20, 70) to (140, 90), and then looks
    // for an edit control directly under the frame window. The result is null if none opened, so
    // callers assert on it first.
    HWND openBox()
    {
        post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 80));
        post(WM_LBUTTONUP, 0, MAKELPARAM(60, 80));
        return FindWindowExW(hwnd, nullptr, L"EDIT", nullptr);
    }
    // Posts the characters straight to the box, one message per UTF-16 unit, and pumps so that the
    // text is in the window on return. Like real typing, it replaces whatever is selected.
    void type(HWND box, const std::wstring& text)
    {
        for (wchar_t c : text)
            PostMessageW(box, WM_CHAR, c, 0);
        tevtest::pumpFor(20);
    }
    // The buffer of 512 is larger than the box's limit of 255 characters, so the text is not cut
    // here.
    std::wstring shown(HWND box)
    {
        wchar_t buffer[512] = {};
        GetWindowTextW(box, buffer, 512);
        return buffer;
    }

    Listener listener;
    NameField* field = nullptr;
    LONG_PTR frameProc = 0;
};

} // namespace

TEST_F(NativeBoxFixture, OpensOverTheFieldWithTheTextSelectedAndPaintsWithTheFieldsColours)
{
    HWND box = openBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(GetFocus(), box);
    EXPECT_EQ(shown(box), L"Init");
    DWORD from = 0, to = 0;
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, 4u) << "the whole text selected";
    RECT r{};
    GetWindowRect(box, &r);
    // Converts both corners from screen to frame coordinates, so that left and right can be
    // compared with the field's own 20 and 140.
    MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.right, 140);
    EXPECT_TRUE(GetWindowLongW(box, GWL_STYLE) & ES_CENTER);
    EXPECT_EQ(SendMessageW(box, EM_GETLIMITTEXT, 0, 0), 255);

    // The frame window answers the box's colour request with the field's font colour and background.
    HDC dc = GetDC(box);
    // Sends the request an edit control makes of its parent before painting, with the box's device
    // context. The handler sets the text colour and background mode on that context and returns
    // the brush.
    const LRESULT brush =
        SendMessageW(hwnd, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(box));
    EXPECT_NE(brush, 0);
    EXPECT_EQ(GetTextColor(dc), RGB(36, 36, 32));
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    ReleaseDC(box, dc);
    EXPECT_NE(GetWindowLongPtrW(hwnd, GWLP_WNDPROC), frameProc);

    // The box paints the field's background behind the text, not the system's white.
    SetWindowTextW(box, L"");
    // Emptying the box first leaves just the background to be painted. The picture has the size of
    // the box, and the box is told to print into it through a memory device context.
    GdiplusBitmap picture(r.right - r.left, r.bottom - r.top, false);
    ASSERT_TRUE(picture.isValid());
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, picture.getDib());
    SendMessageW(box, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT | PRF_ERASEBKGND);
    // The bitmap must be out of the device context before the context is deleted and the pixels
    // are read.
    SelectObject(memory, old);
    DeleteDC(memory);
    CColor corner = picture.getPixel(3, 3);
    // GDI drawing does not maintain the alpha channel, and closeTo compares it, so it is set to
    // opaque here.
    corner.alpha = 255;
    EXPECT_TRUE(closeTo(corner, CColor(230, 220, 180, 255)));
}

TEST_F(NativeBoxFixture, EnterFocusLossAndTabCommitOnceEscapeStaysOpen)
{
    struct
    {
        const char* how;
        std::function<void(HWND)> end;
    } cases[] = {
        {"Enter", [](HWND box) { PostMessageW(box, WM_KEYDOWN, VK_RETURN, 0); }},
        // What a click on the editor does: the focus goes to the frame's window.
        {"the focus leaving", [this](HWND) { SetFocus(hwnd); }},
        {"Tab", [](HWND box) { PostMessageW(box, WM_KEYDOWN, VK_TAB, 0); }},
    };
    // Gives each round another name ("Name 1", "Name 2", "Name 3"), so every commit is a real
    // change that must be reported.
    int round = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.how);
        HWND box = openBox();
        ASSERT_NE(box, nullptr);
        PostMessageW(box, WM_KEYDOWN, VK_ESCAPE, 0);
        tevtest::pumpFor(20);
        ASSERT_TRUE(IsWindow(box)) << "Escape leaves the box open";
        const std::wstring name = L"Name " + std::to_wstring(++round);
        // The box opens with its whole text selected and Escape leaves it so; typing therefore
        // replaces the old name instead of adding to it.
        type(box, name);
        listener.changes = 0;
        c.end(box);
        tevtest::pumpFor(20);
        EXPECT_FALSE(IsWindow(box));
        EXPECT_EQ(std::string(field->getText()), "Name " + std::to_string(round));
        // Enter and Tab also end with the box losing the focus as it goes away, and that loss must
        // not commit a second time.
        EXPECT_EQ(listener.changes, 1);
        EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_WNDPROC), frameProc) << "the frame's procedure is back";
    }

    // Unchanged: nothing reported.
    HWND box = openBox();
    ASSERT_NE(box, nullptr);
    listener.changes = 0;
    PostMessageW(box, WM_KEYDOWN, VK_RETURN, 0);
    tevtest::pumpFor(20);
    EXPECT_FALSE(IsWindow(box));
    EXPECT_EQ(listener.changes, 0);
}

TEST_F(NativeBoxFixture, TabCarriesShiftAndTheTextIsLimited)
{
    HWND box = openBox();
    ASSERT_NE(box, nullptr);
    // Types 300 characters so that two limits show: the window keeps 255, and the toolkit's
    // getText returns the first 99 of them.
    type(box, std::wstring(300, L'x'));
    EXPECT_EQ(GetWindowTextLengthW(box), 255) << "the window refuses more";
    auto* entry = field->getPlatformTextEdit();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(std::string(entry->getText()), std::string(99, 'x')) << "read back up to 99 characters";
    // setText answers whether the text changed: true for the new name, false when the same name is
    // set again below.
    EXPECT_TRUE(entry->setText("\xc3\x84rger")); // UTF-8 in, UTF-16 in the window
    EXPECT_EQ(shown(box), L"\u00c4rger");
    EXPECT_FALSE(entry->setText("\xc3\x84rger")) << "the same text again";

    // A posted key message does not change the keyboard state, so Shift is marked as down by hand;
    // 0x80 is the bit for a pressed key. It has to stay set until the pump has handled the Tab,
    // and is released afterwards so that later tests do not see it.
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    PostMessageW(box, WM_KEYDOWN, VK_TAB, 0);
    tevtest::pumpFor(20);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    // One key is recorded although 300 characters were typed, since those came as character
    // messages and not as key downs.
    ASSERT_EQ(field->keys.size(), 1u);
    EXPECT_EQ(field->keys[0].virt, VKEY_TAB);
    EXPECT_EQ(field->keys[0].modifier, MODIFIER_SHIFT);
    EXPECT_FALSE(IsWindow(box)) << "the toolkit took the Tab and ended the editing";
    EXPECT_EQ(std::string(field->getText()), "\xc3\x84rger");
}

TEST_F(NativeBoxFixture, ACodePageNameOpensAsItsCharactersAndStaysAsStoredUnlessEdited)
{
    field->setText("Gr\xFC\xDF\x65");
    HWND box = openBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(shown(box), L"Gr\u00FC\u00DFe");
    listener.changes = 0;
    PostMessageW(box, WM_KEYDOWN, VK_RETURN, 0);
    tevtest::pumpFor(20);
    EXPECT_FALSE(IsWindow(box));
    EXPECT_EQ(listener.changes, 0) << "unchanged";
    // The five stored bytes must come back as they were. Writing the shown characters back as
    // UTF-8 would give seven bytes and turn a mere look at the name into a change.
    EXPECT_EQ(std::string(field->getText()), "Gr\xFC\xDF\x65");

    box = openBox();
    ASSERT_NE(box, nullptr);
    // End drops the selection and moves the caret behind the text; without it the "!" would
    // replace the whole name.
    PostMessageW(box, WM_KEYDOWN, VK_END, 0);
    type(box, L"!");
    PostMessageW(box, WM_KEYDOWN, VK_RETURN, 0);
    tevtest::pumpFor(20);
    EXPECT_EQ(listener.changes, 1);
    EXPECT_EQ(std::string(field->getText()), "Gr\xC3\xBC\xC3\x9F\x65!") << "an edited name is UTF-8";
}

TEST(Win32FileDialog, DescribesTheDialogAndTakesTheChoice)
{
    // Holds copies, because the strings behind the dialog structure need not outlive the call.
    struct Seen
    {
        bool save = false;
        std::wstring title, folder, file, defaultExtension, filter;
        DWORD flags = 0;
    } seen;
    std::wstring answer;
    // Stands in for the system's dialog: it notes what was asked for and then answers with the
    // chosen path, or with a cancel when the answer is empty. It refers to local variables of this
    // test, so it is taken out again at the end.
    Win32FileDialog::setSystemCall(
        [&](OPENFILENAMEW& ofn, bool save)
        {
            seen = Seen();
            seen.save = save;
            seen.title = ofn.lpstrTitle ? ofn.lpstrTitle : L"";
            seen.folder = ofn.lpstrInitialDir ? ofn.lpstrInitialDir : L"";
            seen.file = ofn.lpstrFile;
            seen.defaultExtension = ofn.lpstrDefExt ? ofn.lpstrDefExt : L"";
            const wchar_t* f = ofn.lpstrFilter;
            // The filter is a list of zero-terminated strings, a description followed by its
            // pattern, closed by an empty string. Each round copies one string, writes "|" for its
            // zero and steps past it.
            while (*f)
            {
                seen.filter += f;
                seen.filter += L'|';
                f += wcslen(f) + 1;
            }
            seen.flags = ofn.Flags;
            if (answer.empty()) return false;
            // Copies by length and not up to the first zero, because an answer with several files
            // has zeros inside. The zero added after it, together with the answer's own last one,
            // makes the double zero that ends such a list.
            std::copy(answer.begin(), answer.end(), ofn.lpstrFile);
            ofn.lpstrFile[answer.size()] = 0;
            return true;
        });

    auto* save = CNewFileSelector::create(nullptr, CNewFileSelector::kSelectSaveFile);
    save->setTitle("Save preset");
    save->setDefaultExtension(CFileExtension("TEV Preset", "tev"));
    save->setInitialDirectory("C:\\presets");
    save->setDefaultSaveName("Kick.tev");
    answer = L"C:\\presets\\Sn\u00e4re.tev";
    ASSERT_TRUE(save->runModal());
    EXPECT_TRUE(seen.save);
    EXPECT_EQ(seen.title, L"Save preset");
    EXPECT_EQ(seen.folder, L"C:\\presets");
    EXPECT_EQ(seen.file, L"Kick.tev");
    EXPECT_EQ(seen.defaultExtension, L"tev");
    EXPECT_EQ(seen.filter, L"TEV Preset (*.tev)|*.tev|All files (*.*)|*.*|");
    EXPECT_TRUE(seen.flags & OFN_OVERWRITEPROMPT);
    ASSERT_EQ(save->getNumSelectedFiles(), 1);
    EXPECT_EQ(std::string(save->getSelectedFile(0)), "C:\\presets\\Sn\xc3\xa4re.tev");
    save->forget();

    auto* load = CNewFileSelector::create(nullptr, CNewFileSelector::kSelectFile);
    load->setTitle("Load bank (endian-reversed)");
    load->addFileExtension(CFileExtension("TEV Bank", "teb"));
    answer.clear(); // cancelled
    EXPECT_FALSE(load->runModal());
    EXPECT_FALSE(seen.save);
    EXPECT_EQ(seen.file, L"") << "an open dialog starts without a name";
    EXPECT_TRUE(seen.flags & OFN_FILEMUSTEXIST);
    EXPECT_EQ(seen.filter, L"TEV Bank (*.teb)|*.teb|All files (*.*)|*.*|");
    EXPECT_EQ(load->getNumSelectedFiles(), 0);
    // Several files: the folder, then the names.
    answer = std::wstring(L"C:\\b") + L'\0' + L"one.teb" + L'\0' + L"two.teb" + L'\0';
    ASSERT_TRUE(load->runModal());
    ASSERT_EQ(load->getNumSelectedFiles(), 2);
    // The second name is joined to the folder with a backslash: "C:\b" and "two.teb" give
    // "C:\b\two.teb". The folder itself does not count as a file.
    EXPECT_EQ(std::string(load->getSelectedFile(1)), "C:\\b\\two.teb");
    load->forget();
    // Must come before the end of the test, since the lambda refers to seen and answer, which end
    // with it.
    Win32FileDialog::setSystemCall(nullptr);
}
