// The program bar on an editor opened offscreen over a real controller: what each control does through
// the preset operations, the file dialogs (the chooser replaced through the selector's runner), and
// how every open bar follows the controller's notices.
#include "core/TEVPresetSystemController3.h"
#include "editor/CTEVTextEdit.h"
#include "editor/CTVKickButton.h"
#include "editor/CTVRockerSwitch.h"
#include "editor/TemplateEditor.h"
#include "platform/os/CurrentDirectory.h"
#include "platform/os/DocumentOpener.h"
#include "platform/os/MessageDialog.h"
#include "platform/os/SettingsStore.h"
#include "platform/vstgui/CMenuItem.h"
#include "platform/vstgui/CNewFileSelector.h"
#include "platform/vstgui/COptionMenu.h"
#include "platform/vstgui/offscreen/OffscreenFrame.h"
#include "tests/core/CoreTestSupport.h"
#include "tests/core/SettingsSandbox.h"
#include "tests/editor/StandInFileDialog.h"
#include "tests/platform/vstgui/ToolkitFixtures.h"

#include <algorithm>
#include <cairo.h>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

using namespace VSTGUI;
using Steinberg::kResultOk;

namespace
{
// Bar positions (frame coordinates) a user clicks.
const CPoint kNameField(197, 496), kRockerLeft(276, 496), kRockerRight(297, 496), kLoadBank(59, 496),
    kSaveBank(8, 496), kDefaultBank(33, 496), kLoadPreset(126, 496), kSavePreset(74, 496),
    kDefaultPreset(100, 496);

// A controller that records the file loads the bar asks for instead of reading files.
class BarController : public RecordingController
{
  public:
    // One request as the bar made it. Keeping the flag beside the path lets a test tell a plain
    // load from a reversed one of the same file.
    struct Load
    {
        std::string what;
        std::string path;
        bool reversed;
    };
    // With recordLoads on, the request is noted and a default-constructed result goes back without
    // the path being opened, so tests may name files that do not exist. With it off, the call
    // passes unchanged to the base controller and really reads the file.
    PresetFileResult loadBank(const char* path, bool reversed) override
    {
        if (!recordLoads) return RecordingController::loadBank(path, reversed);
        loads.push_back({"bank", path, reversed});
        return {};
    }
    PresetFileResult loadPreset(const char* path, bool reversed) override
    {
        if (!recordLoads) return RecordingController::loadPreset(path, reversed);
        loads.push_back({"preset", path, reversed});
        return {};
    }
    // Off by default, so tests that save and load real files get the real behaviour. A test that
    // wants the recording has to switch it on before its first click.
    bool recordLoads = false;
    std::vector<Load> loads;
};

// What the replaced chooser was shown, and what it answers.
struct ChooserScript
{
    // The runner is one static slot that CNewFileSelector keeps, and the lambda put there captures
    // this object's address. The script must therefore stay where it was built until its
    // destructor empties the slot. Tests make it a local variable and let one script end before
    // building the next, because the destructor clears whatever runner is set at that moment.
    ChooserScript()
    {
        CNewFileSelector::setRunner(
            [this](CNewFileSelector& s)
            {
                ++runs;
                title = s.getTitle();
                style = s.getStyle();
                folder = s.getInitialDirectory();
                saveName = s.getDefaultSaveName();
                // One script often answers several dialogs in a row. Without the clear, the file
                // types of earlier dialogs would pile up in front of those of the latest one.
                extensions.clear();
                for (const auto& e : s.getExtensions())
                    extensions.push_back(e.getDescription() + "|" + e.getExtension());
                for (const auto& p : answer)
                    s.addSelectedFile(p);
                // The return value tells the selector whether the user confirmed. An empty answer
                // gives false, a cancel; two paths still give true, so turning down a choice of
                // several files is left to the code that opened the dialog.
                return !answer.empty();
            });
    }
    ~ChooserScript() { CNewFileSelector::setRunner({}); }
    std::vector<std::string> answer; // empty: the user cancels
    int runs = 0;
    std::string title, folder, saveName;
    CNewFileSelector::Style style = CNewFileSelector::kSelectFile;
    std::vector<std::string> extensions;
};

// Gives each test its own controller with one open editor, and helpers that work the bar through
// its window and compare it with the controller. The fixture holds the reference to each editor
// made by openEditor() and releases it in TearDown, so test bodies must not release those editors
// themselves.
class ProgramBar : public testing::Test
{
  protected:
    // The process's current directory is noted before anything else and put back as the very last
    // step of TearDown, so a test that leaves it changed does not influence the next one.
    void SetUp() override
    {
        startDirectory = tev::CurrentDirectory::get();
        controller = new BarController;
        // A failure here skips the test body, but googletest still runs TearDown. That works
        // because the controller already exists and the list of editors is still empty.
        ASSERT_EQ(controller->initialize(nullptr), kResultOk);
        editor = openEditor();
    }
    // The order matters: each editor is first taken off the controller's list, so no notice can
    // reach it while it closes, then closed and released. The controller goes last because the
    // editors were built over it.
    void TearDown() override
    {
        for (TemplateEditor* e : editors)
        {
            controller->editorRemoved(e);
            e->close();
            e->release();
        }
        controller->terminate();
        controller->release();
        tev::CurrentDirectory::set(startDirectory);
    }

    // Another editor of the same instance, opened as the host's attach does.
    TemplateEditor* openEditor()
    {
        // The editor is opened before it is attached, so the first notice from the controller
        // finds a bar with controls. A failed open is reported but does not stop the test, since
        // EXPECT_TRUE carries on.
        auto* e = new TemplateEditor(static_cast<Steinberg::Vst::EditController*>(controller));
        EXPECT_TRUE(e->open(nullptr, kOffscreen));
        controller->editorAttached(e);
        editors.push_back(e);
        return e;
    }
    // The cast holds only for editors opened with kOffscreen, as openEditor() does. The frame is
    // looked up on each call instead of being stored, so the helpers still work after a test has
    // closed an editor and opened it again.
    static OffscreenFrame* window(TemplateEditor* e)
    {
        return static_cast<OffscreenFrame*>(e->getFrame()->getPlatformFrame());
    }
    // Tag 1012 is the program menu and 1000 the name field. The casts are unchecked, so both tags
    // must belong to controls of these classes.
    static COptionMenu* menu(TemplateEditor* e) { return static_cast<COptionMenu*>(e->barControl(1012)); }
    static CTEVTextEdit* field(TemplateEditor* e) { return static_cast<CTEVTextEdit*>(e->barControl(1000)); }
    // Selects program k as a host's chunk or another editor would: with the notice the bars follow.
    void selectShown(int k)
    {
        controller->selectProgram(k);
        // This call serves as the notice. Its value 0 does not choose program 0: after
        // selectShown(3) the tests still find program 3 current.
        controller->setParamNormalized(1012, 0);
    }
    std::string programName(int k)
    {
        // Room for 23 characters and the terminating zero, the longest name a program keeps.
        // Zeroing the array gives an empty string if nothing is written to it.
        char name[24] = {};
        controller->getProgramNameIndexed(name, k);
        return name;
    }
    // The menu's entry titles (all, or the current one's) and the field's text agree with the
    // controller's programs and current one.
    void expectBarShowsController(TemplateEditor* e, bool allEntries = true)
    {
        const int k = controller->getCurrentProgram();
        for (int i = 0; i < 24; ++i)
        {
            // With allEntries false only the current program's title is compared. That suits an
            // action which refreshes one entry and may leave the others showing older names.
            if (allEntries || i == k)
            {
                EXPECT_EQ(std::string(menu(e)->getEntry(i)->getTitle()), programName(i)) << "entry " << i;
            }
        }
        EXPECT_EQ(menu(e)->getCurrentIndex(), k);
        EXPECT_EQ(std::string(field(e)->getText()), programName(k));
        // The field's value counts programs from one: program 0 gives 1/24, program 5 gives 6/24
        // and program 23 gives exactly 1. It never is 0.
        EXPECT_FLOAT_EQ(field(e)->getValue(), static_cast<float>(k + 1) / 24.f);
    }
    // Sends the text as key presses and ends with Return, which commits the name. The field must
    // already be in editing mode through a click. Each byte goes out as one character, so this
    // suits ASCII only; the test with accents sends whole code points itself. The cast to unsigned
    // char keeps a byte above 127 from turning into a negative character.
    void type(TemplateEditor* e, const std::string& text)
    {
        for (char ch : text)
        {
            VstKeyCode k;
            k.character = static_cast<unsigned char>(ch);
            window(e)->keyDown(k);
        }
        VstKeyCode enter;
        enter.virt = VKEY_RETURN;
        window(e)->keyDown(enter);
    }
    // XDG_CONFIG_HOME must be set when this runs, because a std::string cannot be built from the
    // null pointer that getenv returns for a missing variable.
    static std::string settingsFile(const char* name)
    {
        return std::string(std::getenv("XDG_CONFIG_HOME")) + "/Tevarion-soft/TEVOro/" + name;
    }

    std::string startDirectory;
    BarController* controller = nullptr;
    TemplateEditor* editor = nullptr;
    std::vector<TemplateEditor*> editors;
};
} // namespace

TEST_F(ProgramBar, OpensShowingTheProgramsAndTheCurrentOne)
{
    // The program changes without a notice and before the second editor opens. What that editor
    // shows must therefore come from the controller's state at opening, not from an update
    // received later.
    controller->selectProgram(6);
    TemplateEditor* second = openEditor();
    ASSERT_NE(menu(second), nullptr);
    EXPECT_EQ(menu(second)->getNbEntries(), 24);
    EXPECT_EQ(menu(second)->getNbItemsPerColumn(), 12);
    expectBarShowsController(second);
    for (int tag : {1000, 1001, 1002, 1003, 1004, 1005, 1012, 1013, 1014, 1015, 1016, 1017, 1018, 1020})
        EXPECT_NE(second->barControl(tag), nullptr) << tag;
    EXPECT_TRUE(static_cast<CTVKickButton*>(second->barControl(1013))->isDoubleClickOnly());
    EXPECT_FALSE(static_cast<CTVKickButton*>(second->barControl(1017))->isDoubleClickOnly());
}

TEST_F(ProgramBar, DefaultButtonsStoreOnADoubleClickDeleteOnACtrlDoubleClickAndIgnoreASingleClick)
{
    // The table pairs each gesture with the setting's state before and after. The single clicks
    // start once from an absent setting and once from a stored one, so they show that a click
    // neither stores nor deletes. Both double clicks, with and without Ctrl, also refresh the bar.
    struct Case
    {
        const char* name; // also the program's new name: at most 23 characters
        CPoint button;
        const char* setting;
        bool storedBefore;
        int clicks;
        int32 modifiers;
        bool storedAfter;
        bool refreshed;
    } cases[] = {
        {"bank, click", kDefaultBank, "DefaultBank", false, 1, 0, false, false},
        {"bank, double", kDefaultBank, "DefaultBank", false, 2, 0, true, true},
        {"bank, Ctrl double", kDefaultBank, "DefaultBank", true, 2, kControl, false, true},
        {"preset, click", kDefaultPreset, "DefaultPreset", true, 1, 0, true, false},
        {"preset, double", kDefaultPreset, "DefaultPreset", false, 2, 0, true, true},
        {"preset, Ctrl double", kDefaultPreset, "DefaultPreset", true, 2, kControl, false, true},
    };
    toolkit_test::ManualClock clock;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case sets the stored state anew, so the result does not depend on the case before.
        // The single byte is mere filler: the check further down asks only whether the setting's
        // file exists.
        tev::SettingsStore store = tev::SettingsStore::forUser();
        store.remove(c.setting);
        if (c.storedBefore)
        {
            ASSERT_TRUE(store.storeBinary(c.setting, "x", 1));
        }
        // A rename the bar has not heard of: a refresh of all entries shows it.
        controller->setProgramName(c.name);
        for (int i = 0; i < c.clicks; ++i)
        {
            // The clock moves 1000 before the first click of a case, 0 before the second, and 100
            // after every click. The two clicks of a pair are thus 100 apart, while the first
            // click of a case comes 1100 after the last one of the previous case and cannot pair
            // up with it.
            clock.advance(1000 * (i == 0)); // far from the previous case's clicks, near each other
            window(editor)->click(c.button, kLButton | c.modifiers);
            clock.advance(100);
        }
        EXPECT_EQ(std::filesystem::exists(settingsFile(c.setting)), c.storedAfter);
        // The case name doubles as the program name. As all the case names differ, a title left
        // over from an earlier case cannot pass for a refresh, and after a single click the title
        // must still be an older one.
        const std::string shown = menu(editor)->getEntry(controller->getCurrentProgram())->getTitle();
        EXPECT_EQ(shown == c.name, c.refreshed) << shown;
    }
}

TEST_F(ProgramBar, LoadButtonsAskForTheEndianReversedLoadOnARightClick)
{
    struct Case
    {
        const char* name;
        CPoint button;
        // The reversed load needs the right button alone. With kRButton | kShift the dialog has
        // the plain title and the load arrives with reversed false, just as for the left button.
        int32 buttons;
        const char* title;
        const char* fileType;
        const char* what;
        bool reversed;
    } cases[] = {
        {"bank, left", kLoadBank, kLButton, "Load bank", "TEV Bank|teb", "bank", false},
        {"bank, right", kLoadBank, kRButton, "Load bank (endian-reversed)", "TEV Bank|teb", "bank", true},
        {"bank, right with Shift", kLoadBank, kRButton | kShift, "Load bank", "TEV Bank|teb", "bank", false},
        {"preset, left", kLoadPreset, kLButton, "Load preset", "TEV Preset|tev", "preset", false},
        {"preset, right", kLoadPreset, kRButton, "Load preset (endian-reversed)", "TEV Preset|tev", "preset",
         true},
    };
    // Writes straight into the controller's own directory buffer. The dialog is expected to start
    // in this folder, which need not exist because both the chooser and the loads are replaced.
    std::strcpy(controller->getCurrentDirectory(), "/data/presets/");
    controller->recordLoads = true;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ChooserScript chooser;
        chooser.answer = {"/data/presets/chosen"};
        controller->loads.clear();
        window(editor)->click(c.button, c.buttons);
        EXPECT_EQ(chooser.title, c.title);
        EXPECT_EQ(chooser.style, CNewFileSelector::kSelectFile);
        EXPECT_EQ(chooser.folder, "/data/presets/");
        EXPECT_EQ(chooser.extensions, std::vector<std::string>{c.fileType});
        // Fatal on purpose: the next lines index the first element, which would be out of bounds
        // if no load had been recorded.
        ASSERT_EQ(controller->loads.size(), 1u);
        EXPECT_EQ(controller->loads[0].what, c.what);
        EXPECT_EQ(controller->loads[0].path, "/data/presets/chosen");
        EXPECT_EQ(controller->loads[0].reversed, c.reversed);

        // A cancel, or more than one file, loads nothing.
        controller->loads.clear();
        chooser.answer = {};
        window(editor)->click(c.button, c.buttons);
        chooser.answer = {"/a", "/b"};
        window(editor)->click(c.button, c.buttons);
        // One answered dialog, one cancelled and one with two files. The count shows that the last
        // two clicks really opened the chooser, so the empty list of loads is not due to a click
        // that missed.
        EXPECT_EQ(chooser.runs, 3);
        EXPECT_TRUE(controller->loads.empty());
    }
}

TEST_F(ProgramBar, TheRockerStepsWithinTheProgramsAndDoesNothingAtExactlyOneHalf)
{
    struct Case
    {
        const char* name;
        int from;
        float value; // -1: a click on the left half, 2: on the right half
        int to;
        bool reselected; // the program's values pushed to the host again and the bars notified
    } cases[] = {
        {"right half on program 5", 5, 2.f, 6, true},
        {"left half on program 5", 5, -1.f, 4, true},
        {"right half on the last program", 23, 2.f, 23, true},
        {"left half on the first program", 0, -1.f, 0, true},
        {"exactly one half", 5, 0.5f, 5, false},
    };
    auto* notices = new FakeEditor(controller);
    controller->editorAttached(notices);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The starting program is chosen before recording begins and before the lists are emptied,
        // so that only calls and notices caused by the rocker are counted.
        controller->selectProgram(c.from);
        controller->recording = true;
        controller->calls.clear();
        notices->updates.clear();
        if (c.value == 2.f)
            window(editor)->click(kRockerRight);
        else if (c.value == -1.f)
            window(editor)->click(kRockerLeft);
        else
        {
            // The clicks supply only the two outer values. The middle value is put into the
            // control by hand, and valueChanged is then called as the control would do it after a
            // user's action.
            auto* rocker = static_cast<CTVRockerSwitch*>(editor->barControl(1001));
            rocker->setValue(c.value);
            editor->valueChanged(rocker);
        }
        controller->recording = false;
        EXPECT_EQ(controller->getCurrentProgram(), c.to);
        bool performed = false;
        for (const auto& call : controller->calls)
            performed = performed || call.what == "perform";
        EXPECT_EQ(performed, c.reselected);
        // A step at either end stays on its program, 23 or 0, yet still has to push the values and
        // send its notice. Exactly one notice with the rocker's tag is expected, so a double
        // refresh would fail here too.
        int rockerNotices = 0;
        for (const auto& u : notices->updates)
            rockerNotices += u.first == 1001;
        EXPECT_EQ(rockerNotices, c.reselected ? 1 : 0);
        // The bar catches up with the controller through a notice. At exactly one half none is
        // sent, so the bar may still show the program of the case before and is not compared.
        if (c.reselected) expectBarShowsController(editor);
    }
    controller->editorRemoved(notices);
    notices->release();
}

TEST_F(ProgramBar, ATypedNameIsKeptAs23CharactersInTheProgramTheMenuAndTheField)
{
    selectShown(3);
    window(editor)->click(kNameField);
    ASSERT_TRUE(field(editor)->isEditingName());
    type(editor, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"); // 30 characters
    EXPECT_FALSE(field(editor)->isEditingName());
    // The 23 letters A to W remain of the 30 typed; X, Y, Z and the digits are dropped. The menu
    // title and the field must show the shortened name as well, not the text as typed.
    EXPECT_EQ(programName(3), "ABCDEFGHIJKLMNOPQRSTUVW");
    EXPECT_EQ(controller->getCurrentProgram(), 3);
    expectBarShowsController(editor);
}

namespace
{
// Every pixel of an editor's window, drawn afresh: the surface's words, row by row.
using Pixels = std::vector<uint32_t>;
Pixels pixelsOf(TemplateEditor* e)
{
    e->applyPendingUpdates(); // a layout a program asks for comes at the next idle
    auto* w = static_cast<OffscreenFrame*>(e->getFrame()->getPlatformFrame());
    w->renderAll();
    cairo_surface_t* surface = w->getSurface();
    // Cairo may hold back drawing operations. The flush is required before the surface's memory is
    // read directly.
    cairo_surface_flush(surface);
    const CRect size = e->getFrame()->getViewSize();
    // The smaller of the view and the surface is taken in both directions, so the copy below never
    // reads beyond the surface's last column or row.
    const int width = std::min(static_cast<int>(size.getWidth()), cairo_image_surface_get_width(surface));
    const int height = std::min(static_cast<int>(size.getHeight()), cairo_image_surface_get_height(surface));
    Pixels pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    // Rows are copied one at a time because Cairo's stride, the distance in bytes between two
    // rows, can be larger than width times four. One copy of the whole block would carry padding
    // into the picture and shift later rows.
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels.data() + static_cast<size_t>(y) * width,
                    cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface),
                    sizeof(uint32_t) * static_cast<size_t>(width));
    return pixels;
}

// How many pixels differ, and how many of those lie outside the name field.
std::pair<size_t, size_t> differences(TemplateEditor* e, const Pixels& a, const Pixels& b)
{
    // An index is turned back into a point by the row width: if a row had 800 pixels, index 1605
    // would be x 5, y 2. Both pictures must therefore come from this editor at its present width.
    const int width = static_cast<int>(e->getFrame()->getViewSize().getWidth());
    const CRect field(139, 488, 255, 504);
    size_t all = 0, outside = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    {
        if (a[i] == b[i]) continue;
        ++all;
        outside += !field.pointInside(CPoint(static_cast<CCoord>(i % width), static_cast<CCoord>(i / width)));
    }
    // Pixels that only the longer picture has count as differing, so a changed window size cannot
    // yield a total of 0. They are not added to the second number, which covers the common part
    // only.
    return {all + (a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()), outside};
}
} // namespace

// A name that is no UTF-8 (cut inside a character, a bank from Windows, bytes that are no text)
// once stopped all drawing after the name field, on every paint and every reopening.
TEST_F(ProgramBar, NamesFromOtherSystemsLeaveTheEditorWholeAndShowAsTheCodePageReadsThem)
{
    // Valid UTF-8 is shown unchanged; a name that is not valid is read byte by byte. In the first
    // case 22 letters are followed by C3, the first half of a two-byte character. Read alone it is
    // U+00C3, whose UTF-8 form is C3 83, hence the expected text. In the last case the byte 81 has
    // no character and appears as the replacement character EF BF BD.
    struct Case
    {
        const char* name;
        const char* bytes;
        const char* shownAs; // UTF-8 whose drawing must give the same pixels
    } cases[] = {
        {"cut inside a character", "ABCDEFGHIJKLMNOPQRSTUV\xC3", "ABCDEFGHIJKLMNOPQRSTUV\xC3\x83"},
        {"Windows code page", "Gr\xFC\xDF\x65", "Gr\xC3\xBC\xC3\x9F\x65"},
        {"UTF-8 with accents", "Gr\xC3\xBC\xC3\x9F\x65", "Gr\xC3\xBC\xC3\x9F\x65"},
        {"bytes that are no text", "\xFF\xFE\x80\x81", "\xC3\xBF\xC3\xBE\xE2\x82\xAC\xEF\xBF\xBD"},
    };
    // The host restores a session whose current program 5 carries the name.
    auto restore = [&](const char* name)
    {
        controller->selectProgram(5);
        controller->setProgramName(name);
        void* data = nullptr;
        const Steinberg::int32 size = controller->getChunk(&data, false);
        // The bytes are copied out at once because the pointer leads into memory the controller
        // manages, and the controller is changed before the chunk is handed back to it.
        const std::vector<char> chunk(static_cast<char*>(data), static_cast<char*>(data) + size);
        // Overwriting the name first proves that the name found afterwards came out of the chunk
        // and was not simply still there.
        controller->setProgramName("Plain");
        controller->setChunk(const_cast<char*>(chunk.data()), size, false);
        ASSERT_EQ(programName(5), name) << "stored byte for byte";
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The reference: the bar shows the UTF-8 text in place of the name.
        restore("Plain");
        const Pixels plain = pixelsOf(editor);
        // The reference text is written directly into the two controls, past the controller. The
        // picture thus shows how correct UTF-8 is drawn, independent of how the bar converts a
        // program's bytes.
        field(editor)->setText(c.shownAs);
        menu(editor)->getEntry(5)->setTitle(c.shownAs);
        const Pixels want = pixelsOf(editor);
        // First check on the reference itself: a new name may alter pixels inside the field only.
        // The next line makes sure it alters some, as otherwise the comparisons below would hold
        // even if no name were drawn.
        EXPECT_EQ(differences(editor, plain, want).second, 0u) << "the reference draws whole";
        EXPECT_GT(differences(editor, plain, want).first, 0u) << "the field shows the name";
        // Opens the program menu, so that its entries are in the picture too. The click in the far
        // corner closes it again; it must be shut before the next picture of the plain bar.
        window(editor)->click(CPoint(264, 494));
        ASSERT_TRUE(menu(editor)->isPoppedUp());
        const Pixels wantMenu = pixelsOf(editor);
        window(editor)->click(CPoint(5, 5));

        restore(c.bytes);
        EXPECT_EQ(differences(editor, want, pixelsOf(editor)).first, 0u);
        EXPECT_EQ(differences(editor, want, pixelsOf(editor)).first, 0u) << "and on the next paint";
        window(editor)->click(CPoint(264, 494));
        ASSERT_TRUE(menu(editor)->isPoppedUp());
        EXPECT_EQ(differences(editor, wantMenu, pixelsOf(editor)).first, 0u) << "with the menu open";
        window(editor)->click(CPoint(5, 5));
        EXPECT_EQ(differences(editor, want, pixelsOf(editor)).first, 0u) << "after the menu";

        // Closed and opened again, as the host does with its window.
        controller->editorRemoved(editor);
        // The editor object outlives its window, so the same pointer is opened and attached again.
        // It stays in the fixture's list and TearDown handles it like the others.
        editor->close();
        ASSERT_TRUE(editor->open(nullptr, kOffscreen));
        controller->editorAttached(editor);
        const Pixels reopened = pixelsOf(editor);
        EXPECT_EQ(differences(editor, want, reopened).first, 0u) << "reopened";
        // Converting the name for display must not write back: the program still holds the
        // original bytes after all the drawing and reopening.
        EXPECT_EQ(programName(5), c.bytes);
    }
}

// The steps: 24 characters typed, the last two accented, make a name cut before them.
TEST_F(ProgramBar, ATypedNameWithAccentsIsCutOnACharacterBoundaryAndDrawsWhole)
{
    selectShown(2);
    window(editor)->click(kNameField);
    ASSERT_TRUE(field(editor)->isEditingName());
    // Whole code points are sent because type() would split an accented letter into bytes. The 22
    // letters take 22 bytes and each accented one takes 2, so a cut at 23 bytes would fall inside
    // the first of them. The name has to end before it, at 22 bytes.
    for (char32_t c : std::u32string(U"ABCDEFGHIJKLMNOPQRSTUV\u00FC\u00FC"))
    {
        VstKeyCode k;
        k.character = static_cast<int32>(c);
        window(editor)->keyDown(k);
    }
    VstKeyCode enter;
    enter.virt = VKEY_RETURN;
    window(editor)->keyDown(enter);
    EXPECT_EQ(programName(2), "ABCDEFGHIJKLMNOPQRSTUV");
    expectBarShowsController(editor);
    const Pixels typed = pixelsOf(editor);

    // The same name is now set directly and announced under the field's tag. Equal pixels show
    // that the typed version left no trace of the two accented letters in the field.
    controller->setProgramName("ABCDEFGHIJKLMNOPQRSTUV");
    controller->setParamNormalized(1000, field(editor)->getValue());
    EXPECT_EQ(differences(editor, typed, pixelsOf(editor)).first, 0u);
}

TEST_F(ProgramBar, TheWheelOverTheNameFieldStepsOneProgramAtATime)
{
    selectShown(21);
    // From 21 the steps lead to 22 and 23, and the third stays at 23: the wheel stops at the last
    // program and does not wrap round to the first.
    for (int expected : {22, 23, 23})
    {
        window(editor)->wheel(kNameField, 1.f);
        EXPECT_EQ(controller->getCurrentProgram(), expected);
        expectBarShowsController(editor);
    }
    // One step back leads to 22 immediately. The step that went nowhere at the end must not have
    // been stored up, or this one would only cancel it.
    window(editor)->wheel(kNameField, -1.f);
    EXPECT_EQ(controller->getCurrentProgram(), 22);
    // A rename after wheel steps still renames the program shown.
    window(editor)->click(kNameField);
    type(editor, "Stepped");
    EXPECT_EQ(programName(22), "Stepped");
    EXPECT_EQ(controller->getCurrentProgram(), 22);
    selectShown(1);
    window(editor)->wheel(kNameField, -1.f);
    window(editor)->wheel(kNameField, -1.f);
    EXPECT_EQ(controller->getCurrentProgram(), 0);
    expectBarShowsController(editor);
}

TEST_F(ProgramBar, SaveDialogsGiveTheStoredFileNameItsExtensionEvenWhenCancelled)
{
    // A stored file name wins over the program's name, which is used only when the former is
    // empty. In the third case the blanks, dot and dash at the front and the dot and blank at the
    // end go, and the slash, colon and question mark become underscores, giving "Kick_Snare_ 2_".
    // If nothing remains, as with "...", the name is "Program". A repeated extension shrinks to
    // one: "Live.teb.teb" becomes "Live.teb".
    struct Case
    {
        const char* name;
        CPoint button;
        char* (TEVPresetSystemController3::*storedName)();
        const char* before;
        const char* program; // the current program's name
        const char* title;
        const char* after;
    } cases[] = {
        {"preset", kSavePreset, &TEVPresetSystemController3::getPresetFileName, "Kick", "Default",
         "Save preset", "Kick.tev"},
        {"no earlier preset: the program's name", kSavePreset, &TEVPresetSystemController3::getPresetFileName,
         "", "Default", "Save preset", "Default.tev"},
        {"no earlier bank: the program's name, safe as a file name", kSaveBank,
         &TEVPresetSystemController3::getBankFileName, "", " .-Kick/Snare: 2?. ", "Save bank",
         "Kick_Snare_ 2_.teb"},
        {"a name with nothing usable", kSavePreset, &TEVPresetSystemController3::getPresetFileName, "", "...",
         "Save preset", "Program.tev"},
        {"bank", kSaveBank, &TEVPresetSystemController3::getBankFileName, "Live.teb.teb", "Default",
         "Save bank", "Live.teb"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ChooserScript chooser; // answers nothing: the user cancels
        // The accessor is a member pointer, so the table can serve both buffers. It returns the
        // controller's own writable text, which is set here and read again after the dialog.
        std::strcpy((controller->*c.storedName)(), c.before);
        controller->setProgramName(c.program);
        window(editor)->click(c.button);
        EXPECT_EQ(chooser.runs, 1);
        EXPECT_EQ(chooser.style, CNewFileSelector::kSelectSaveFile);
        EXPECT_EQ(chooser.title, c.title);
        EXPECT_EQ(chooser.saveName, c.after);
        // Nothing was saved, yet the tidied name is already in the controller's buffer: it is
        // written there when the dialog is prepared, not after a successful save.
        EXPECT_STREQ((controller->*c.storedName)(), c.after);
    }
}

TEST_F(ProgramBar, SavedFilesTakeTheExtensionAndLoadBackThroughTheBar)
{
    TemporaryFolder folder;
    controller->selectProgram(2);
    controller->setProgramName("Saved");
    // A recognisable value beside the name. Finding 0.25 again in another program later shows that
    // the parameters came back from the file as well.
    controller->setParamNormalized(14, 0.25);
    {
        ChooserScript chooser;
        chooser.answer = {folder / "mine"};
        window(editor)->click(kSavePreset);
        chooser.answer = {folder / "all.teb"};
        window(editor)->click(kSaveBank);
        EXPECT_EQ(chooser.extensions, std::vector<std::string>{"TEV Bank|teb"});
    }
    ASSERT_TRUE(std::filesystem::exists(folder / "mine.tev"));
    ASSERT_TRUE(std::filesystem::exists(folder / "all.teb"));
    EXPECT_FALSE(std::filesystem::exists(folder / "all.teb.teb"));

    // Moves to a different program before loading, so that the name and value checked below can
    // only have come from the file. A preset loads into the current program, here 4.
    selectShown(4);
    ChooserScript chooser;
    chooser.answer = {folder / "mine.tev"};
    window(editor)->click(kLoadPreset);
    EXPECT_EQ(programName(4), "Saved");
    EXPECT_DOUBLE_EQ(controller->getParamNormalized(14), 0.25);
    expectBarShowsController(editor, false); // a load renames the current entry only
}

namespace
{
// Reads the bytes unchanged. A file that cannot be opened gives an empty string, which none of the
// expected contents or sizes equals.
std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator delivers entries in no particular order, so they are sorted before
    // being compared with a sorted list.
    std::sort(names.begin(), names.end());
    return names;
}

// A bank name of the table as the same case has it for presets.
std::string asKind(std::string name, bool bank)
{
    if (bank) return name;
    // "twice.teb.teb" becomes "twice.tev.tev" and "Upper.TEB" becomes "Upper.TEV"; an empty name
    // stays empty, which keeps its meaning in the table. The letters are replaced anywhere in a
    // name, not just at its end, so the table's names must not contain them elsewhere. The search
    // ends because the replacement never contains the text sought.
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"teb", "tev"}, {"TEB", "TEV"}})
        for (std::size_t at = name.find(from); at != std::string::npos; at = name.find(from, at))
            name.replace(at, from.size(), to);
    return name;
}
} // namespace

TEST_F(ProgramBar, ASaveNeverReplacesAFileTheUserDidNotConfirm)
{
    using Desktop = StandInFileDialog::Desktop;
    // The capital extension and the case "upper.teb" rely on a file system that distinguishes
    // upper and lower case, where both names can exist side by side.
    const std::vector<std::string> existing = {"Upper.TEB", "mybank.teb", "twice.teb"};
    const struct
    {
        const char* name;
        Desktop desktop;
        // With two entries the dialog has to come up again: after a No to replacing "mybank.teb"
        // the user types "other", and that is what gets saved.
        std::vector<std::string> typed; // one per dialog shown; then Cancel
        // Two separate questions. A dialog can ask only about the name it knows: typing "mybank"
        // under zenity gives it no reason to, and only adding ".teb" hits an existing file, so the
        // program must ask. Under Windows the dialog adds the extension and asks itself. In the
        // case where it gets a No, programYes is true, so a second question from the program would
        // wrongly lead to a write.
        bool dialogYes, programYes;
        std::string written; // empty: nothing
        std::string asked;   // the file the program asks about; empty: no question of its own
    } cases[] = {
        {"no extension: the program asks, No", Desktop::zenity, {"mybank"}, false, false, "", "mybank.teb"},
        {"no extension: the program asks, Yes",
         Desktop::zenity,
         {"mybank"},
         false,
         true,
         "mybank.teb",
         "mybank.teb"},
        {"No, then another name",
         Desktop::zenity,
         {"mybank", "other"},
         false,
         false,
         "other.teb",
         "mybank.teb"},
        {"the extension typed: the dialog asks, Yes",
         Desktop::zenity,
         {"mybank.teb"},
         true,
         false,
         "mybank.teb",
         ""},
        {"the extension typed: the dialog asks, No", Desktop::zenity, {"mybank.teb"}, false, false, "", ""},
        {"an extension in capitals is the user's",
         Desktop::zenity,
         {"Upper.TEB"},
         true,
         false,
         "Upper.TEB",
         ""},
        {"another case is another file here", Desktop::zenity, {"upper.teb"}, false, false, "upper.teb", ""},
        {"a doubled extension: the program asks, No",
         Desktop::zenity,
         {"twice.teb.teb"},
         true,
         false,
         "",
         "twice.teb"},
        {"a doubled extension: the program asks, Yes",
         Desktop::zenity,
         {"twice.teb.teb"},
         true,
         true,
         "twice.teb",
         "twice.teb"},
        {"a new name", Desktop::zenity, {"fresh"}, false, false, "fresh.teb", ""},
        {"Cancel", Desktop::zenity, {}, true, true, "", ""},
        {"Windows adds the extension and asks, Yes",
         Desktop::windows,
         {"mybank"},
         true,
         false,
         "mybank.teb",
         ""},
        {"Windows adds the extension and asks, No", Desktop::windows, {"mybank"}, false, true, "", ""},
        {"Windows: a doubled extension, the program asks, No",
         Desktop::windows,
         {"twice.teb.teb"},
         true,
         false,
         "",
         "twice.teb"},
        {"Windows: another extension", Desktop::windows, {"mybank.bak"}, false, false, "mybank.bak.teb", ""},
    };
    // The whole table runs once for banks and once for presets, with asKind translating the names.
    // Each case gets a fresh folder, so a file written by one cannot count as existing in the
    // next.
    for (const bool bank : {true, false})
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(bank ? "bank: " : "preset: ") + c.name);
            TemporaryFolder folder;
            // The old text uses the table's bank name in both runs, even where the file itself is
            // named for a preset. The comparison below uses the same untranslated name.
            for (const std::string& name : existing)
                std::ofstream(folder / asKind(name, bank)) << "old " << name;
            StandInFileDialog user(c.desktop, folder.path());
            for (const std::string& name : c.typed)
                user.typed.push_back(asKind(name, bank));
            user.replaceWhenTheDialogAsks = c.dialogYes;
            user.replaceWhenTheProgramAsks = c.programYes;
            window(editor)->click(bank ? kSaveBank : kSavePreset);

            const std::string written = asKind(c.written, bank);
            const std::vector<std::string> asked =
                c.asked.empty() ? std::vector<std::string>{}
                                : std::vector<std::string>{"\"" + asKind(c.asked, bank) +
                                                           "\" already exists.\nDo you want to replace it?"};
            EXPECT_EQ(user.questions, asked);
            // Builds the exact listing the folder should have: the old files, plus the saved one
            // if its name is new.
            std::vector<std::string> expected;
            for (const std::string& name : existing)
            {
                const std::string file = asKind(name, bank);
                expected.push_back(file);
                // The old files hold only a few bytes, so the full length of a saved bank or
                // preset shows that the file was really replaced. Every other file must still have
                // its old text.
                if (file == written)
                    EXPECT_EQ(fileText(folder / file).size(), bank ? 48617u : 2065u) << file;
                else
                    EXPECT_EQ(fileText(folder / file), "old " + name) << file;
            }
            if (!written.empty() && std::find(expected.begin(), expected.end(), written) == expected.end())
            {
                expected.push_back(written);
                EXPECT_EQ(fileText(folder / written).size(), bank ? 48617u : 2065u);
            }
            std::sort(expected.begin(), expected.end());
            // Comparing the complete listing also catches strays, such as a copy saved without its
            // extension or something left behind by an abandoned save.
            EXPECT_EQ(namesIn(folder.path()), expected);
        }
}

TEST_F(ProgramBar, AFailedLoadOrSaveTellsTheUserWhy)
{
    TemporaryFolder folder;
    std::ofstream(folder / "Bank.teb") << "old";
    // One character of three bytes, 85 times, makes 255 bytes, the usual limit for a file name on
    // Linux. The name alone would just fit; the four bytes of ".tev" take it to 259.
    std::string longName;
    for (int i = 0; i < 85; ++i)
        longName += "\xE9\x9F\xB3";
    const struct
    {
        const char* name;
        CPoint button;
        std::string chosen;
        std::string text; // empty: no message
        const char* caption;
    } cases[] = {
        {"a folder that is gone", kSaveBank, folder / "gone/x",
         "\"x.teb\" could not be saved.\nThe folder does not exist (any more).", "Save bank"},
        {"a name too long for the file system", kSavePreset, folder / longName,
         "\"" + longName +
             ".tev\" could not be saved.\nThe name or the folder path is longer than the file system allows.",
         "Save preset"},
        {"a missing file", kLoadBank, folder / "none.teb",
         "\"none.teb\" could not be loaded.\nThe file does not exist (any more).", "Load bank"},
        {"no preset", kLoadPreset, folder / "Bank.teb",
         "\"Bank.teb\" could not be loaded.\nIt is not a TEV preset file.", "Load preset"},
        {"a save that works", kSavePreset, folder / "fine", "", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ChooserScript chooser;
        chooser.answer = {c.chosen};
        std::vector<std::pair<std::string, std::string>> messages;
        // The recorder takes the place of the message box and refers to the local list, so it is
        // removed right after the click, before that list goes out of scope.
        tev::MessageDialog::setRecorder([&](void*, const std::string& text, const std::string& caption)
                                        { messages.emplace_back(text, caption); });
        window(editor)->click(c.button);
        tev::MessageDialog::setRecorder({});
        decltype(messages) expected;
        if (!c.text.empty()) expected.emplace_back(c.text, c.caption);
        EXPECT_EQ(messages, expected);
    }
    // The existing bank was offered to the preset loader in one case. A refused load must leave
    // the file as it was.
    EXPECT_EQ(fileText(folder / "Bank.teb"), "old");
}

TEST_F(ProgramBar, EveryOpenEditorShowsTheProgramChosenInAny)
{
    TemplateEditor* second = openEditor();
    // The steps build on each other: the menu leads to 7, the rocker in the other window to 8, and
    // the last two work on program 8. Changing their order would change the expected numbers.
    struct Step
    {
        const char* name;
        std::function<void()> act;
        int program;
    } steps[] = {
        {"menu entry 7 in the first",
         [&]
         {
             menu(editor)->setValue(7.f);
             editor->valueChanged(menu(editor));
         },
         7},
        {"rocker in the second", [&] { window(second)->click(kRockerRight); }, 8},
        {"a rename in the second",
         [&]
         {
             window(second)->click(kNameField);
             type(second, "Both");
         },
         8},
        {"memo recalled in the first",
         [&]
         {
             // The name is altered after storing, without a notice to the bars. Recalling must
             // bring "Both" back, which the final check confirms, and both bars have to show it.
             window(editor)->click(CPoint(310, 496)); // store A
             controller->setProgramName("Changed");
             window(editor)->click(CPoint(333, 496)); // recall A
         },
         8},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(controller->getCurrentProgram(), s.program);
        expectBarShowsController(editor);
        expectBarShowsController(second);
    }
    EXPECT_EQ(programName(8), "Both");
}

TEST_F(ProgramBar, AChunkRestoredByTheHostRenamesAllEntriesOfEveryOpenBar)
{
    // The host restores a session saved by another instance whose programs all have other names.
    auto* other = new RecordingController;
    ASSERT_EQ(other->initialize(nullptr), kResultOk);
    for (int k = 0; k < 24; ++k)
    {
        other->selectProgram(k);
        other->setProgramName(("Song part " + std::to_string(k)).c_str());
    }
    other->selectProgram(9);
    void* data = nullptr;
    const Steinberg::int32 size = other->getChunk(&data, false);
    // The copy has to be made before the other controller is terminated and released, because the
    // pointer from getChunk leads into that controller's memory.
    std::vector<char> chunk(static_cast<char*>(data), static_cast<char*>(data) + size);
    other->terminate();
    other->release();

    struct Case
    {
        const char* name;
        bool fromHostThread;
    } cases[] = {{"on the window's thread", false}, {"from a host thread", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Puts the instance on a program and name that the chunk will replace, so the second case
        // has a visible change to make although the first has already restored the same chunk.
        controller->selectProgram(0);
        controller->setProgramName("Before");
        TemplateEditor* second = openEditor();
        if (c.fromHostThread)
        {
            // The thread is joined before anything is checked, so the chunk is completely in
            // place. Bars are not redrawn from a foreign thread: the refresh waits until
            // applyPendingUpdates runs on the window's thread. In the other case the bars must be
            // right straight after setChunk, without that call.
            std::thread host([&] { controller->setChunk(chunk.data(), size, false); });
            host.join();
            editor->applyPendingUpdates(); // the next timer tick
            second->applyPendingUpdates();
        }
        else
            controller->setChunk(chunk.data(), size, false);
        EXPECT_EQ(controller->getCurrentProgram(), 9);
        EXPECT_EQ(programName(23), "Song part 23");
        expectBarShowsController(editor);
        expectBarShowsController(second);
    }
}

TEST_F(ProgramBar, TheManualButtonOpensTheManualOrTellsWhyNot)
{
    struct Case
    {
        const char* name;
        const char* manualPath; // null: none stored
        tev::DocumentOpener::Result result;
        const char* message; // empty: none
    } cases[] = {
        {"stored and opened", "/opt/tev/TEV Oro manual.pdf", tev::DocumentOpener::Result::opened, ""},
        {"no reader", "/opt/tev/TEV Oro manual.pdf", tev::DocumentOpener::Result::noApplication,
         "Make sure Acrobat Reader is installed"},
        {"not stored", nullptr, tev::DocumentOpener::Result::failed, "Could not open user manual"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Removes the path left by the previous case; the last one depends on finding none.
        tev::SettingsStore store = tev::SettingsStore::forUser();
        store.remove("ManualPath");
        if (c.manualPath) store.storeText("ManualPath", c.manualPath);
        std::vector<std::string> opened, messages;
        tev::DocumentOpener::setLauncher(
            [&](void*, const std::string& path)
            {
                opened.push_back(path);
                return c.result;
            });
        tev::MessageDialog::setRecorder([&](void*, const std::string& text, const std::string&)
                                        { messages.push_back(text); });
        auto* manual = static_cast<CTVKickButton*>(editor->barControl(1020));
        window(editor)->mouseDown(CPoint(384, 496), kLButton); // a message box would take the release
        EXPECT_FALSE(manual->isPressed()) << "the bar clears the press itself";
        tev::DocumentOpener::setLauncher({});
        tev::MessageDialog::setRecorder({});
        // The launcher is called even when no path is stored, and then receives an empty string.
        // The message follows from the result it returns, not from a check made beforehand.
        EXPECT_EQ(opened, std::vector<std::string>{c.manualPath ? c.manualPath : ""});
        EXPECT_EQ(messages, *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        // The press above was sent without its release. Sending it now lets the next case start
        // with the mouse button up.
        window(editor)->mouseUp(CPoint(384, 496), kLButton);
    }
}
