// Controls as the editor uses them, driven through the offscreen frame: double-clicks, gestures and
// reports of the stock controls, the option menu's popup, text entry, and the file selector's runner.
#include "tests/platform/vstgui/ToolkitFixtures.h"
#include <gtest/gtest.h>

using namespace VSTGUI;
using namespace toolkit_test;

namespace
{
// Records the button state of every press.
class PressProbe : public CView
{
  public:
    explicit PressProbe(const CRect& r) : CView(r) {}
    CMouseEventResult onMouseDown(CPoint&, const CButtonState& buttons) override
    {
        presses.push_back(buttons);
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseUp(CPoint&, const CButtonState&) override { return kMouseEventHandled; }
    std::vector<CButtonState> presses;
};
// The code point of the UTF-8 character at i; i moves past it.
int32 nextCodePoint(const std::string& s, size_t& i)
{
    // Expects well-formed UTF-8 with i on a lead byte, whose value alone gives the length.
    const auto b = static_cast<unsigned char>(s[i]);
    const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    // The shift leaves the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // For é, bytes C3 A9, that gives 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
    int32 c = length == 1 ? b : b & (0x3F >> (length - 1));
    for (int k = 1; k < length; ++k)
        c = (c << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
    i += static_cast<size_t>(length);
    return c;
}
} // namespace

TEST(DoubleClick, ASecondPressSoonAndNearTheFirstIsADoubleClick)
{
    struct Step
    {
        // Time since the previous step, not since the start.
        uint64_t afterMs;
        CPoint where;
        int32 button;
        bool doubleClick;
    };
    struct Case
    {
        const char* name;
        // Pairs of presses either side of the limits: 200 ms and a shift of (1, 2) still make a
        // double-click, 401 ms or 5 pixels do not. In the last case the second press uses up the
        // first, so the third, though just as quick, is single again.
        std::vector<Step> steps;
    } cases[] = {
        {"quick pair", {{0, {10, 10}, kLButton, false}, {200, {11, 12}, kLButton, true}}},
        {"too slow", {{0, {10, 10}, kLButton, false}, {401, {10, 10}, kLButton, false}}},
        {"too far", {{0, {10, 10}, kLButton, false}, {100, {15, 10}, kLButton, false}}},
        {"other button", {{0, {10, 10}, kLButton, false}, {100, {10, 10}, kRButton, false}}},
        {"third press starts anew",
         {{0, {10, 10}, kLButton, false}, {100, {10, 10}, kLButton, true}, {100, {10, 10}, kLButton, false}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // New clock, window and probe for each case, so no press carries over to be paired with
        // the next case's first.
        ManualClock clock;
        OffscreenFixture fx;
        auto* probe = new PressProbe(CRect(0, 0, 50, 50));
        fx.frame->addView(probe);
        for (const auto& s : c.steps)
        {
            clock.advance(s.afterMs);
            // Shift goes along to show that the modifier and the plain button survive next to the
            // double-click mark.
            fx.window->click(s.where, s.button | kShift);
        }
        ASSERT_EQ(probe->presses.size(), c.steps.size());
        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            EXPECT_EQ(probe->presses[i].isDoubleClick(), c.steps[i].doubleClick) << "press " << i;
            EXPECT_EQ(probe->presses[i].getButtonState(), c.steps[i].button);
            EXPECT_EQ(probe->presses[i].getModifierState(), kShift);
        }
    }
}

TEST(StockControls, AKickButtonReportsPressAndReleaseWithinOneGesture)
{
    OffscreenFixture fx;
    RecordingListener listener;
    auto* kick = new CKickButton(CRect(10, 10, 30, 30), &listener, 7, nullptr);
    fx.frame->addView(kick);

    // The window repaints between events, as a real one does: a change is reported against what is shown.
    fx.window->mouseDown(CPoint(15, 15), kLButton);
    EXPECT_EQ(kick->getValue(), 1.f);
    fx.window->render();
    fx.window->mouseMoved(CPoint(100, 100), kLButton); // dragged off: released look
    EXPECT_EQ(kick->getValue(), 0.f);
    fx.window->render();
    fx.window->mouseMoved(CPoint(20, 20), kLButton);
    fx.window->render();
    fx.window->mouseUp(CPoint(20, 20), kLButton);
    // Leaving the button and coming back stays inside one begin and end, and the last report is 0,
    // so the listener is not left with a pressed button.
    EXPECT_EQ(listener.sequence(), "begin changed changed changed changed end");
    EXPECT_EQ(listener.reports.back().value, 0.f);
    EXPECT_EQ(fx.window->mouseDown(CPoint(15, 15), kRButton), kMouseEventNotHandled);
}

TEST(StockControls, AVerticalSwitchTakesThePositionUnderThePointer)
{
    OffscreenFixture fx(CRect(0, 0, 100, 200));
    RecordingListener listener;
    CBitmap* strip = bitmapFromPng(
        filmStripPng(10, 50, {kBlackCColor, kWhiteCColor, kBlackCColor, kWhiteCColor, kBlackCColor}));
    auto* sw = new CVerticalSwitch(CRect(0, 0, 10, 50), &listener, 3, strip);
    // Gives up the test's own reference; the switch still uses the bitmap.
    strip->forget();
    ASSERT_EQ(sw->getNumSubPixmaps(), 5);
    fx.frame->addView(sw);
    struct Case
    {
        CCoord y;
        float value;
    } cases[] = {{0, 0.f}, {9.9, 0.f}, {10, 0.25f}, {29, 0.5f}, {49, 1.f}};
    // The 50 pixels divide into five positions of 10, and the value is position / 4: y 9.9 is
    // still position 0, y 10 is position 1 or 0.25, y 29 is position 2 or 0.5.
    for (const auto& c : cases)
    {
        fx.window->click(CPoint(5, c.y));
        EXPECT_FLOAT_EQ(sw->getValue(), c.value) << "y " << c.y;
    }
    fx.window->mouseDown(CPoint(5, 1), kLButton);
    // Both the control and the 200-pixel frame end above y 300, so the position has to be clamped
    // to 4.
    fx.window->mouseMoved(CPoint(5, 300), kLButton); // dragged below: last position
    fx.window->mouseUp(CPoint(5, 300), kLButton);
    EXPECT_FLOAT_EQ(sw->getValue(), 1.f);
}

TEST(StockControls, AKnobFollowsVerticalDragsResetsOnCtrlClickAndStepsWithTheWheel)
{
    OffscreenFixture fx;
    RecordingListener listener;
    auto* knob = new CKnob(CRect(0, 0, 40, 40), &listener, 12, nullptr, nullptr);
    // The default is what Ctrl+click restores; the knob's value stays 0, where the drag below
    // starts.
    knob->setDefaultValue(0.5f);
    fx.frame->addView(knob);

    fx.window->mouseDown(CPoint(20, 100 - 80), kLButton);
    fx.window->mouseMoved(CPoint(20, -80), kLButton); // 100 pixels up: half the range
    EXPECT_NEAR(knob->getValue(), 0.5f, 1e-6);
    // A move without travel brings Shift in first, so the next 100 pixels count wholly at the fine
    // rate: 100 / 200 / 10 = 0.05, from 0.5 to 0.55.
    fx.window->mouseMoved(CPoint(20, -80), kLButton | kShift);
    fx.window->mouseMoved(CPoint(20, -180), kLButton | kShift); // fine: a tenth as far
    EXPECT_NEAR(knob->getValue(), 0.55f, 1e-6);
    fx.window->mouseUp(CPoint(20, -180), kLButton);
    EXPECT_EQ(listener.reports.front().what, "begin");
    EXPECT_EQ(listener.reports.back().what, "end");

    fx.window->click(CPoint(20, 20), kLButton | kControl);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.5f);
    // A wheel unit is worth 0.1: 0.5 - 0.2 = 0.3. The next turn would reach -0.7 and stops at 0.
    fx.window->wheel(CPoint(20, 20), -2.f);
    EXPECT_NEAR(knob->getValue(), 0.3f, 1e-6);
    fx.window->wheel(CPoint(20, 20), -10.f);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.f) << "clamped";
}

TEST(StockControls, TheOptionMenuPopsUpItsEntriesInColumnsAndReportsTheChoice)
{
    OffscreenFixture fx(CRect(0, 0, 394, 505));
    RecordingListener listener;
    // Sits 5 pixels above the bottom of the frame, so a list of 12 rows cannot open downwards; the
    // check on list.bottom below depends on that.
    auto* menu = new COptionMenu(CRect(258, 488, 270, 500), &listener, 1012, nullptr, nullptr, kNoDrawStyle);
    for (int i = 0; i < 24; ++i)
        menu->addEntry(("Program " + std::to_string(i + 1)).c_str());
    menu->setNbItemsPerColumn(12);
    menu->setCurrent(3);
    // Values are entry indexes, so the maximum for 24 entries is 23.
    EXPECT_EQ(menu->getMax(), 23.f);
    EXPECT_EQ(menu->getCurrentIndex(), 3);
    fx.frame->addView(menu);

    fx.window->click(CPoint(260, 490));
    ASSERT_TRUE(menu->isPoppedUp());
    // The open list is added to the frame as its last view, on top of the others.
    auto* popup = dynamic_cast<COptionMenuPopup*>(fx.frame->getView(fx.frame->getNbViews() - 1));
    ASSERT_NE(popup, nullptr);
    const CRect list = popup->getListRect();
    EXPECT_LE(list.bottom, 505);
    EXPECT_EQ(list.getWidth(), 2 * COptionMenuPopup::kColumnWidth) << "24 entries, 12 per column";
    fx.window->renderAll();
    // Row 1 of the second column is entry 13.
    fx.window->click(
        CPoint(list.left + COptionMenuPopup::kColumnWidth + 5, list.top + COptionMenuPopup::kRowHeight + 3));
    EXPECT_FALSE(menu->isPoppedUp());
    // Entries run down each column: 1 * 12 + 1 = 13. The 5 and 3 pixels in the click point land
    // inside the cell.
    EXPECT_EQ(menu->getCurrentIndex(), 13);
    EXPECT_EQ(listener.sequence(), "begin changed end");
    EXPECT_EQ(listener.reports[1].value, 13.f);

    // A click beside the list dismisses it without a report.
    fx.window->click(CPoint(260, 490));
    ASSERT_TRUE(menu->isPoppedUp());
    fx.window->click(CPoint(2, 2));
    EXPECT_FALSE(menu->isPoppedUp());
    // -1 means nothing was chosen; the report count of 3 is still that of the first choice.
    EXPECT_EQ(menu->getLastResult(), -1);
    EXPECT_EQ(listener.reports.size(), 3u);
}

TEST(StockControls, TextEditCommitsAChangedTextOnceOnEnterOrAClickElsewhere)
{
    OffscreenFixture fx;
    RecordingListener listener;
    auto* edit = new CTextEdit(CRect(10, 10, 110, 26), &listener, 1000, "Init");
    fx.frame->addView(edit);
    auto type = [&](const char* s)
    {
        // Sends one key per byte, which is enough for the ASCII text typed here.
        for (; *s; ++s)
        {
            VstKeyCode k;
            k.character = *s;
            fx.window->keyDown(k);
        }
    };
    auto press = [&](unsigned char virt)
    {
        VstKeyCode k;
        k.virt = virt;
        return fx.window->keyDown(k);
    };

    // Typing without focus goes nowhere.
    type("x");
    EXPECT_FALSE(edit->isEditingText());

    fx.window->click(CPoint(20, 15));
    ASSERT_TRUE(edit->isEditingText());
    // The click opened the entry with all text selected. End drops the selection, so Backspace
    // removes only the t: Ini, then ty, gives Inity.
    press(VKEY_END);
    press(VKEY_BACK);
    type("ty");
    EXPECT_STREQ(edit->getText(), "Init") << "the field keeps its text while typing";
    press(VKEY_RETURN);
    EXPECT_FALSE(edit->isEditingText());
    EXPECT_STREQ(edit->getText(), "Inity");
    EXPECT_EQ(listener.sequence(), "begin changed end");

    // Unchanged text: nothing reported. A click elsewhere ends the editing too.
    fx.window->click(CPoint(20, 15));
    ASSERT_TRUE(edit->isEditingText());
    fx.window->click(CPoint(150, 100));
    EXPECT_FALSE(edit->isEditingText());
    EXPECT_EQ(listener.reports.size(), 3u);

    fx.window->click(CPoint(20, 15));
    press(VKEY_END);
    type("!");
    fx.window->click(CPoint(150, 100));
    EXPECT_STREQ(edit->getText(), "Inity!");
    // Three reports from each of the two commits; the unchanged edit between them added none.
    EXPECT_EQ(listener.reports.size(), 6u);
}

namespace
{
// The key codes of a key script: text is typed as is; "<X>" is a named key: B Backspace, D Delete,
// L Left, R Right, H Home, E End, S+ Shift held for the next key, C+ Ctrl held for the next key,
// T Tab, N Enter, X Escape.
std::vector<VstKeyCode> keyCodesOf(const std::string& keys)
{
    std::vector<VstKeyCode> codes;
    // Applies to the next key only and is cleared once that key is emitted, so extending a
    // selection by two characters takes S+ twice.
    unsigned char modifier = 0;
    for (size_t i = 0; i < keys.size();)
    {
        VstKeyCode k;
        if (keys[i] == '<')
        {
            const size_t end = keys.find('>', i);
            const std::string name = keys.substr(i + 1, end - i - 1);
            i = end + 1;
            if (name == "S+" || name == "C+")
            {
                modifier = name == "S+" ? MODIFIER_SHIFT : MODIFIER_CONTROL;
                // A modifier name yields no key code of its own; it only marks the next one.
                continue;
            }
            static const std::pair<char, unsigned char> named[] = {
                {'B', VKEY_BACK},  {'D', VKEY_DELETE}, {'L', VKEY_LEFT}, {'R', VKEY_RIGHT},
                {'H', VKEY_HOME},  {'E', VKEY_END},    {'T', VKEY_TAB},  {'N', VKEY_RETURN}};
            // Escape stands for any name the table does not hold, X among them.
            k.virt = VKEY_ESCAPE;
            for (const auto& entry : named)
                if (entry.first == name[0]) k.virt = entry.second;
        }
        else
            k.character = nextCodePoint(keys, i);
        k.modifier = modifier;
        modifier = 0;
        codes.push_back(k);
    }
    return codes;
}
} // namespace

TEST(StockControls, TheInFrameEntryEditsLikeASingleLineNativeEntry)
{
    // Keys: see keyCodesOf.
    struct Case
    {
        const char* name;
        // May hold bytes that are not UTF-8. FC in the code-page name is shown as ü and becomes C3
        // BC only once an edit is committed, while a lone C3 counts as one character for
        // Backspace.
        const char* start;
        // Traced for Shift+Home on Init: End puts the caret at 4, Left at 3, Shift+Home selects
        // Ini, and X replaces it, leaving Xt.
        const char* keys;
        const char* committed; // the field's text afterwards
        size_t reports;        // beginEdit, valueChanged, endEdit count 3 for one commit
    } cases[] = {
        {"opens with all selected: typing replaces", "Init", "Bass<N>", "Bass", 3},
        {"Home then typing inserts in front", "Init", "<H>My <N>", "My Init", 3},
        {"End, Backspace", "Init", "<E><B><N>", "Ini", 3},
        {"Left collapses the selection to its start, Delete", "Init", "<L><D><N>", "nit", 3},
        {"Right moves past a character", "Init", "<H><R>-<N>", "I-nit", 3},
        {"Shift+Home selects back to the start", "Init", "<E><L><S+><H>X<N>", "Xt", 3},
        {"Shift+Right extends, Delete removes the selection", "Init", "<H><S+><R><S+><R><D><N>", "it", 3},
        {"Backspace takes a whole UTF-8 character", "Caf\xc3\xa9", "<E><B><N>", "Caf", 3},
        {"typed code points become UTF-8 (keys given here in UTF-8)", "", "\xc3\xa9\xe2\x82\xac<N>",
         "\xc3\xa9\xe2\x82\xac", 3},
        {"Ctrl+A, Ctrl+X, Ctrl+V twice", "ab", "<C+>a<C+>x<C+>v<C+>v<N>", "abab", 3},
        {"Ctrl+C copies without changing", "ab", "<C+>c<E><C+>v<N>", "abab", 3},
        {"Tab commits", "Init", "Pad<T>", "Pad", 3},
        {"Escape cancels", "Init", "Gone<X>", "Init", 0},
        {"Enter with the text unchanged reports nothing", "Init", "<N>", "Init", 0},
        // Text that is no UTF-8 opens as it is shown and stays byte for byte while unchanged.
        {"a code-page name left unchanged", "Gr\xFC\xDF\x65", "<E><N>", "Gr\xFC\xDF\x65", 0},
        {"a code-page name, edits cancelled", "Gr\xFC\xDF\x65", "x<X>", "Gr\xFC\xDF\x65", 0},
        {"a code-page name edited becomes UTF-8", "Gr\xFC\xDF\x65", "<E>!<N>", "Gr\xC3\xBC\xC3\x9F\x65!", 3},
        {"Backspace takes the shown character of a split one", "Caf\xC3", "<E><B><N>", "Caf", 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OffscreenFixture fx;
        RecordingListener listener;
        auto* edit = new CTextEdit(CRect(10, 10, 110, 26), &listener, 1000, c.start);
        fx.frame->addView(edit);
        fx.window->click(CPoint(20, 15));
        ASSERT_TRUE(edit->isEditingText());
        for (const VstKeyCode& k : keyCodesOf(c.keys))
            fx.window->keyDown(k);
        // Each script ends in Enter, Tab or Escape, so the entry must be closed by now.
        EXPECT_FALSE(edit->isEditingText());
        EXPECT_EQ(std::string(edit->getText()), std::string(c.committed));
        EXPECT_EQ(listener.reports.size(), c.reports) << listener.sequence();
    }
}

TEST(StockControls, TheInFrameEntryRefusesTextBeyond255Bytes)
{
    OffscreenFixture fx;
    auto* edit = new CTextEdit(CRect(10, 10, 110, 26), nullptr, 1000, std::string(254, 'a').c_str());
    fx.frame->addView(edit);
    fx.window->click(CPoint(20, 15));
    VstKeyCode k;
    // End drops the initial selection, which typing would otherwise replace.
    k.virt = VKEY_END;
    fx.window->keyDown(k);
    // The key code is reused, so the named key has to be cleared before a character is sent.
    k.virt = 0;
    k.character = 0xe9; // two bytes: would make 256
    fx.window->keyDown(k);
    // The refused character left nothing behind, so one byte still fits: 254 + 1 = 255.
    k.character = 'b';
    fx.window->keyDown(k);
    // Would be byte 256, so it is refused as well.
    k.character = 'c';
    fx.window->keyDown(k);
    k = VstKeyCode();
    k.virt = VKEY_RETURN;
    fx.window->keyDown(k);
    EXPECT_EQ(std::string(edit->getText()), std::string(254, 'a') + "b");
}

TEST(StockControls, TheFileSelectorRunsTheInstalledRunnerAndAcceptsOnlyAChoice)
{
    std::string seenTitle;
    size_t seenExtensions = 0;
    // The runner stands in for the system's dialog. It holds references to locals of this test, so
    // it must be replaced before they go out of scope.
    CNewFileSelector::setRunner(
        [&](CNewFileSelector& s)
        {
            seenTitle = s.getTitle();
            seenExtensions = s.getExtensions().size();
            s.addSelectedFile("/tmp/a.teb");
            return true;
        });
    CNewFileSelector* selector = CNewFileSelector::create(nullptr, CNewFileSelector::kSelectSaveFile);
    selector->setTitle("Save bank");
    selector->setDefaultExtension(CFileExtension("TEV Bank", "teb"));
    selector->addFileExtension(CFileExtension("TEV Preset", "tev"));
    ASSERT_TRUE(selector->runModal());
    EXPECT_EQ(seenTitle, "Save bank");
    EXPECT_EQ(seenExtensions, 2u);
    ASSERT_EQ(selector->getNumSelectedFiles(), 1);
    EXPECT_STREQ(selector->getSelectedFile(0), "/tmp/a.teb");
    EXPECT_EQ(selector->getSelectedFile(1), nullptr);

    CNewFileSelector::setRunner(
        [](CNewFileSelector& s)
        {
            // A file is added although the run is cancelled: the selector must drop it, and the
            // one chosen in the first run must be gone too.
            s.addSelectedFile("/tmp/ignored");
            return false; // cancelled
        });
    EXPECT_FALSE(selector->runModal());
    EXPECT_EQ(selector->getNumSelectedFiles(), 0);
    selector->forget();
    // The runner belongs to the class, not to one selector, so it would stay set for later tests.
    CNewFileSelector::setRunner({});
}
