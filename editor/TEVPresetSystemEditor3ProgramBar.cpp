// The program bar of TEVPresetSystemEditor3: its controls, what they do through the controller, how
// every open bar follows the controller's notices, and the four file dialogs.
#include "editor/TEVPresetSystemEditor3.h"

#include "core/PresetPaths.h"
#include "core/TEVPresetSystemController3.h"
#include "core/UserManual.h"
#include "editor/CSaveLoadButton.h"
#include "editor/CTEVBitmap.h"
#include "editor/CTEVTextEdit.h"
#include "editor/CTVKickButton.h"
#include "editor/CTVRockerSwitch.h"
#include "editor/EditorLayout.h"
#include "editor/ImageIds.h"
#include "editor/ViewHelpers.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/MessageDialog.h"
#include "platform/vstgui/CFrame.h"
#include "platform/vstgui/CMenuItem.h"
#include "platform/vstgui/CNewFileSelector.h"
#include "platform/vstgui/COptionMenu.h"
#include "platform/vstgui/IPlatformFrame.h"
#include "platform/vstgui/CTextLabel.h"
#include "platform/vstgui/TextBytes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace VSTGUI;

namespace Steinberg
{
namespace Vst
{

namespace
{
constexpr int kPrograms = TEVPresetSystemController3::kNumPrograms;
constexpr int32 kMenuStyle = 7680; // no text, no frame: only the background shows

// The name field's value for program k: k + 1 twenty-fourths, in single precision.
float fieldValueFor(int32 k)
{
    // Program 0 gives 1/24, program 11 gives 0.5 and program 23 gives 1; valueChanged turns the
    // value back into k with trunc(value * 23).
    return static_cast<float>(k + 1) * 0.041666668f;
}

int32 clampProgram(int32 k)
{
    // A step past either end stays on the first or last program; nothing wraps round.
    return k < 0 ? 0 : k > kPrograms - 1 ? kPrograms - 1 : k;
}

} // namespace

TEVPresetSystemController3* TEVPresetSystemEditor3::presetController() const
{
    // The result is null both without a controller and with one of another class, so one test by
    // the caller covers both cases.
    return dynamic_cast<TEVPresetSystemController3*>(getController());
}

void TEVPresetSystemEditor3::notifyBar(int32 tag, double value)
{
    // The base controller is enough here, so the cast of presetController is not needed. The tag
    // travels as a parameter id, and the notice comes back through refreshPresetBar.
    if (auto* c = getController()) c->setParamNormalized(static_cast<ParamID>(tag), value);
}

void TEVPresetSystemEditor3::buildPresetBar(CFrame* frame)
{
    TEVPresetSystemController3* c = presetController();
    if (!frame || !c) return;
    namespace B = EditorLayout::ProgramBar;
    CBitmap* back = frame->getBackground();
    // One bitmap per image id, made on first use and shared: the load image alone serves the load
    // bank, load preset and both recall buttons.
    std::map<int, CBitmap*> images;
    auto image = [&images](int id)
    {
        CBitmap*& b = images[id];
        if (!b) b = new CTEVBitmap(id);
        return b;
    };
    // The image stacks its states as frames of equal height, three for the buttons and five for
    // the rocker; a fraction is cut off, so a height of 50 with 3 frames gives 16.
    auto frameHeight = [&](int id, int frames) { return std::trunc(image(id)->getHeight() / frames); };
    int added = 0;
    // Records each control's rectangle in the order of placing and hands the control to the frame,
    // which owns it from then on. The 14 calls below fill barRects exactly, so a further control
    // needs a larger array.
    auto place = [&](CControl* control)
    {
        barRects[added++] = control->getViewSize();
        frame->addView(control);
    };
    auto kick = [&](const EditorLayout::Rect& r, int32 tag, int id)
    { return new CTVKickButton(ViewHelpers::toCRect(r), this, tag, frameHeight(id, 3), image(id)); };
    auto saveLoad = [&](const EditorLayout::Rect& r, int32 tag, int id)
    { return new CSaveLoadButton(ViewHelpers::toCRect(r), this, tag, frameHeight(id, 3), image(id)); };
    const int32 current = c->getCurrentProgram();
    char name[ProgramRecord::kNameSize] = {};

    // The field's rectangle is centred on the font's height (11) about y 496.
    const CRect nameRect = ViewHelpers::toCRect(B::kNameField);
    nameField = new CTEVTextEdit(nameRect, this, kNameField, nullptr, back);
    // The field draws with the frame's own background, shifted by its position, so that it shows
    // the part of the picture that lies beneath it. The menu below does the same.
    nameField->setBackOffset(CPoint(nameRect.left, nameRect.top));
    nameField->setBackColor(CColor(209, 227, 238, 255));
    nameField->setFont(kNormalFontSmall);
    nameField->setFontColor(textColour);
    nameField->setFrameColor(textColour);
    nameField->setHoriAlign(kCenterText);
    nameField->setWheelSteps(kPrograms);
    nameField->setValue(fieldValueFor(current));
    c->getProgramName(name);
    nameField->setText(name);
    place(nameField);

    const CRect menuRect = ViewHelpers::toCRect(B::kProgramMenu);
    programMenu = new COptionMenu(menuRect, this, kProgramMenu, back, nullptr, kMenuStyle);
    programMenu->setBackOffset(CPoint(menuRect.left, menuRect.top));
    programMenu->setNbItemsPerColumn(12);
    // Entries go in by program number, so an entry's index is its program; showProgram and
    // valueChanged rely on this when they call getEntry(k).
    for (int32 k = 0; k < kPrograms; ++k)
    {
        c->getProgramNameIndexed(name, k);
        programMenu->addEntry(name);
    }
    programMenu->setCurrent(current);
    place(programMenu);

    place(programRocker = new CTVRockerSwitch(
              ViewHelpers::toCRect(B::kRocker), this, kRocker, frameHeight(ImageId::kProgramRocker, 5),
              image(ImageId::kProgramRocker), CPoint(0, 0), CRockerSwitch::kHorizontal));
    place(loadBankButton = saveLoad(B::kLoadBank, kLoadBank, ImageId::kLoadButton));
    place(saveBankButton = saveLoad(B::kSaveBank, kSaveBank, ImageId::kSaveButton));
    place(defaultBankButton = kick(B::kDefaultBank, kDefaultBank, ImageId::kDefaultBankButton));
    // This button stores or deletes the default bank, so it is set to answer double clicks only;
    // the default preset button is treated alike.
    defaultBankButton->setDoubleClickOnly(true);
    place(loadPresetButton = saveLoad(B::kLoadPreset, kLoadPreset, ImageId::kLoadButton));
    place(savePresetButton = saveLoad(B::kSavePreset, kSavePreset, ImageId::kSaveButton));
    place(defaultPresetButton = kick(B::kDefaultPreset, kDefaultPreset, ImageId::kDefaultPresetButton));
    defaultPresetButton->setDoubleClickOnly(true);
    place(recallMemoAButton = kick(B::kRecallMemoA, kRecallMemoA, ImageId::kLoadButton));
    place(storeMemoAButton = kick(B::kStoreMemoA, kStoreMemoA, ImageId::kSaveButton));
    place(recallMemoBButton = kick(B::kRecallMemoB, kRecallMemoB, ImageId::kLoadButton));
    place(storeMemoBButton = kick(B::kStoreMemoB, kStoreMemoB, ImageId::kSaveButton));
    place(manualButton = kick(B::kManual, kManual, ImageId::kManualButton));

    // Drops the reference each bitmap was created with. This must come last, as the controls built
    // above take their own references from the same pointers.
    for (auto& entry : images)
        entry.second->forget();
}

// Brings menu and field to program k without touching the controller's state. Either control may
// be missing, and the other is still updated.
void TEVPresetSystemEditor3::showProgram(int32 k, const char* name, bool renameAll)
{
    TEVPresetSystemController3* c = presetController();
    if (programMenu && c)
    {
        // When all entries are retitled their names come from the controller, and the name passed
        // in serves the field alone; otherwise only entry k takes it.
        if (renameAll)
        {
            char title[ProgramRecord::kNameSize] = {};
            for (int32 i = 0; i < kPrograms; ++i)
                if (CMenuItem* item = programMenu->getEntry(i))
                {
                    c->getProgramNameIndexed(title, i);
                    item->setTitle(title);
                }
        }
        else if (CMenuItem* item = programMenu->getEntry(k))
            item->setTitle(name);
        programMenu->setCurrent(k);
        // The menu's value is the plain program index, not a fraction as in the field;
        // valueChanged reads it back the same way.
        programMenu->setValue(static_cast<float>(k));
        programMenu->invalid();
    }
    if (nameField)
    {
        nameField->setValue(fieldValueFor(k));
        nameField->setText(name);
        nameField->invalid();
    }
}

// What is shown comes from the controller's current program, not from the notice, whose value
// matters for the name field alone. The controller must therefore have switched or loaded before
// the notice is sent.
void TEVPresetSystemEditor3::refreshPresetBar(int32 tag, double value)
{
    if (tag < kFirstBarTag) return;
    TEVPresetSystemController3* c = presetController();
    if (!c) return;
    const int32 k = c->getCurrentProgram();
    char name[ProgramRecord::kNameSize] = {};
    c->getProgramNameIndexed(name, k);
    switch (tag)
    {
    case kNameField:
        showProgram(k, name, false);
        // The value sent replaces the one showProgram has just derived from k, so every open field
        // stands at the same position as the one that was changed.
        if (nameField) nameField->setValue(static_cast<float>(value));
        break;
    case kRocker:
    case kProgramMenu:
        if (!programMenu) break;
        // For these two notices the menu's own title is shown in place of the controller's name;
        // snprintf cuts it to the size of the buffer and keeps it terminated.
        if (CMenuItem* item = programMenu->getEntry(k))
            std::snprintf(name, sizeof(name), "%s", item->getTitle());
        showProgram(k, name, false);
        break;
    case kLoadBank:
    case kDefaultBank:
    case kDefaultPreset:
        // These actions can change more names than the current one, so every menu entry is read
        // again.
        showProgram(k, name, true);
        break;
    case kLoadPreset:
    case kRecallMemoA:
    case kRecallMemoB:
        showProgram(k, name, false);
        break;
    default:
        break;
    }
}

void TEVPresetSystemEditor3::valueChanged(CControl* control)
{
    if (!control) return;
    const int32 tag = control->getTag();
    TEVPresetSystemController3* c = presetController();
    // Without a preset controller the bar ignores its controls; this test also lets the cases
    // below use c unchecked.
    if (tag < kFirstBarTag || tag > kLastBarTag || !c) return;
    const float value = control->getValue();
    const int32 current = c->getCurrentProgram();
    char name[ProgramRecord::kNameSize] = {};
    switch (tag)
    {
    case kNameField:
    {
        if (nameField && nameField->isWheelReport())
        {
            // The wheel steps one program per notch; the field's own positions are 23rds, which do
            // not fall on the programs' 24ths.
            const int32 step = nameField->getWheelDirection();
            // A report without a direction changes no program, so the field goes back to the value
            // of the current one.
            if (step == 0)
            {
                nameField->setValue(fieldValueFor(current));
                break;
            }
            const int32 k = clampProgram(current + step);
            // The program is selected before the notice, because refreshPresetBar asks the
            // controller for the current one. From program 5 a step of 1 selects 6 and sends 7/24.
            c->selectProgram(k);
            notifyBar(kNameField, fieldValueFor(k));
            break;
        }
        // A committed text: it names the program the field shows.
        const int32 k = static_cast<int32>(std::trunc(value * 23.f));
        // A value of 0.5 gives 11.5 and so program 11, and 1 gives 23, which undoes fieldValueFor.
        // If that is the current program the text becomes its name; if not, the program is
        // selected and no name is written.
        if (k == current)
        {
            if (auto* label = dynamic_cast<CTextLabel*>(control)) c->setProgramName(label->getText());
        }
        else
            c->selectProgram(clampProgram(k));
        notifyBar(kNameField, value);
        break;
    }
    case kRocker:
    {
        // The value 0.5 is the rocker's middle position and asks for no step; above it the next
        // program is taken, below it the previous one.
        if (value == 0.5f) break;
        const int32 k = clampProgram(value > 0.5f ? current + 1 : current - 1);
        if (programMenu) programMenu->setCurrent(k);
        c->getProgramNameIndexed(name, k);
        if (nameField) nameField->setText(name);
        // The name was read by index before the switch and is written after it, because
        // setProgramName takes no index and k has to be the current program by then.
        c->selectProgram(k);
        c->setProgramName(name);
        notifyBar(kRocker, 0);
        break;
    }
    case kLoadBank:
        // A value of exactly 0.5 asks for the byte-reversed load. The notice goes out even when
        // the dialog was cancelled, which only shows the current names again.
        loadBankDialog(value == 0.5f);
        notifyBar(kLoadBank, 0);
        break;
    case kSaveBank:
        // No notice follows a save, and refreshPresetBar has no case for this tag.
        saveBankDialog();
        break;
    case kLoadPreset:
        loadPresetDialog(value == 0.5f);
        notifyBar(kLoadPreset, 0);
        break;
    case kSavePreset:
        savePresetDialog();
        break;
    case kProgramMenu:
    {
        // Adding 0.5 before the cut rounds to the nearest entry, so 4.9999 still means program 5.
        const int32 k = clampProgram(static_cast<int32>(std::trunc(value + 0.5f)));
        if (programMenu)
        {
            programMenu->setCurrent(k);
            if (CMenuItem* item = programMenu->getEntry(k))
                std::snprintf(name, sizeof(name), "%s", item->getTitle());
        }
        // The name written here is the menu entry's title; it stays empty if there is no menu or
        // no such entry.
        c->selectProgram(k);
        c->setProgramName(name);
        if (nameField) nameField->setText(name);
        notifyBar(kProgramMenu, 0);
        break;
    }
    case kDefaultBank:
        // The button tells two requests apart by value: 1 stores the current state as the default,
        // 0.5 deletes the stored one.
        if (value >= 0.75f)
            c->storeDefaultBank();
        else
            c->deleteDefaultBank();
        notifyBar(kDefaultBank, 0);
        break;
    case kDefaultPreset:
        if (value >= 0.75f)
            c->storeDefaultPreset();
        else
            c->deleteDefaultPreset();
        notifyBar(kDefaultPreset, 0);
        break;
    case kStoreMemoA:
        // Storing a memo leaves the program on show as it is, so the bars get no notice; the
        // recalls below do send one.
        c->storeMemoA();
        break;
    case kStoreMemoB:
        c->storeMemoB();
        break;
    case kRecallMemoA:
        // The recall comes first, so that the bars read the recalled program's name when the
        // notice arrives.
        c->recallMemoA();
        notifyBar(kRecallMemoA, 0);
        break;
    case kRecallMemoB:
        c->recallMemoB();
        notifyBar(kRecallMemoB, 0);
        break;
    case kManual:
    {
        UserManual::open(nativeWindow());
        // The message box may have taken the button's release.
        if (manualButton)
        {
            manualButton->setPressed(false);
            manualButton->invalid();
        }
        break;
    }
    default:
        break;
    }
}

namespace
{
// path with the extension forced on, in a buffer with room for it; false when it cannot take it.
bool withExtension(std::string& path, const char* extension)
{
    // The copy has no terminator of its own; the resize adds at least 16 zero bytes, which end the
    // string and leave room for the extension. On failure path keeps its old content.
    std::vector<char> buffer(path.begin(), path.end());
    buffer.resize(std::max<size_t>(buffer.size() + 16, TEVPresetSystemController3::kPathBufferSize), 0);
    if (!PresetPaths::forceFileExtension(buffer.data(), extension, buffer.size())) return false;
    path = buffer.data();
    return true;
}

// Runs a one-file dialog; the chosen path, or empty when the user chose none or more than one.
std::string choose(CNewFileSelector* selector)
{
    // The selector is not released here, because runFileDialog may run the same one again.
    if (!selector->runModal() || selector->getNumSelectedFiles() != 1) return {};
    const char* path = selector->getSelectedFile(0);
    return path ? path : "";
}

// Where the name of a path starts: after its last separator (the dialogs give either kind on Windows).
std::size_t nameStart(const std::string& path)
{
    // For "C:\Banks\x.teb" the result is 9, the index of the x; a path without a separator is all
    // name and gives 0.
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? 0 : separator + 1;
}

// A file name for a program: what file systems refuse becomes '_', with no leading dot (a hidden
// file) or dash and no trailing dot or blank (which Windows drops).
std::string fileNameFor(const char* programName)
{
    // The name "..Lead/Pad. " first becomes "..Lead_Pad. ", then loses its leading dots and its
    // tail, and ends as "Lead_Pad".
    std::string name = TextBytes::forDisplay(programName);
    for (char& ch : name)
    {
        // Unsigned, since a byte from 0x80 up would be negative in a signed char and count as a
        // control character, which would spoil accented letters.
        const auto u = static_cast<unsigned char>(ch);
        if (u < 0x20 || u == 0x7F || std::strchr("/\\:*?\"<>|", ch)) ch = '_';
    }
    // If nothing but dots, blanks and dashes is found the whole name goes, and the last line
    // supplies "Program" instead.
    const std::size_t first = name.find_first_not_of(". -");
    name.erase(0, first == std::string::npos ? name.size() : first);
    while (!name.empty() && (name.back() == '.' || name.back() == ' '))
        name.pop_back();
    return name.empty() ? "Program" : name;
}
} // namespace

void* TEVPresetSystemEditor3::nativeWindow() const
{
    CFrame* f = getFrame();
    // Both the frame and its platform frame are tested, as a frame that is not open has no native
    // window yet.
    return f && f->getPlatformFrame() ? f->getPlatformFrame()->getPlatformRepresentation() : nullptr;
}

std::string TEVPresetSystemEditor3::runFileDialog(bool save, const char* title, const char* description,
                                                  const char* extension, char* fileName)
{
    // Without a controller or a frame the result is empty, just as for a cancelled dialog, so
    // callers need only one test.
    TEVPresetSystemController3* c = presetController();
    CFrame* f = getFrame();
    if (!c || !f) return {};
    CNewFileSelector* selector =
        CNewFileSelector::create(f, save ? CNewFileSelector::kSelectSaveFile : CNewFileSelector::kSelectFile);
    if (!selector) return {};
    selector->setTitle(title);
    const CFileExtension type(description, extension);
    // A save dialog gets the type as its default extension, an open dialog as a filter for the
    // files it lists.
    if (save)
        selector->setDefaultExtension(type);
    else
        selector->addFileExtension(type);
    selector->setInitialDirectory(c->getCurrentDirectory());
    if (save && fileName)
    {
        // Without a stored name the program's own is offered, rather than a bare (hidden) extension.
        if (!*fileName)
        {
            // The suggestion is written into the caller's buffer, which must hold kPathBufferSize
            // bytes; saveBankDialog and savePresetDialog pass the controller's own, so the name is
            // still there next time.
            char program[ProgramRecord::kNameSize] = {};
            c->getProgramName(program);
            const std::string name = fileNameFor(program);
            std::snprintf(fileName, TEVPresetSystemController3::kPathBufferSize, "%s", name.c_str());
        }
        // The stored name takes the extension before the dialog opens, whatever the user does next.
        PresetPaths::forceFileExtension(fileName, extension, TEVPresetSystemController3::kPathBufferSize);
        selector->setDefaultSaveName(fileName);
    }
    for (;;)
    {
        const std::string chosen = choose(selector);
        std::string path = chosen;
        // The order matters: withExtension alters path, and only then can it be compared with what
        // was chosen. If "mix.teb" was typed nothing changed and the path is returned; if "mix"
        // was typed and "mix.teb" exists, the question below is asked. Loads and cancelled dialogs
        // leave at the first two tests.
        if (!save || path.empty() || !withExtension(path, extension) || path == chosen ||
            !tev::AtomicFile::wouldReplace(path))
        {
            selector->forget();
            return path;
        }
        // The dialog asked about the name as typed; the extension made it name another file, which
        // is replaced only when the user says so.
        const std::string question =
            "\"" + path.substr(nameStart(path)) + "\" already exists.\nDo you want to replace it?";
        if (tev::MessageDialog::ask(nativeWindow(), question, title))
        {
            selector->forget();
            return path;
        }
        // No: the dialog again, where the user was.
        selector->setInitialDirectory(chosen.substr(0, nameStart(chosen)).c_str());
        // The name goes back as typed, without the added extension: "D:/banks/mix" reopens the
        // dialog in "D:/banks/" with "mix".
        selector->setDefaultSaveName(chosen.substr(nameStart(chosen)).c_str());
    }
}

void TEVPresetSystemEditor3::reportFileResult(const PresetFileResult& result, const std::string& path,
                                              const char* title, bool bank, bool saving)
{
    // Success is silent. A cancelled dialog never gets this far, because the callers skip the
    // report for an empty path.
    if (result.ok()) return;
    tev::MessageDialog::show(nativeWindow(),
                             "\"" + path.substr(nameStart(path)) + "\" could not be " +
                                 (saving ? "saved" : "loaded") + ".\n" + result.reason(bank, saving),
                             title);
}

// The flag changes the title and how the controller reads the file; the dialog offers the same
// file type either way.
void TEVPresetSystemEditor3::loadBankDialog(bool reversed)
{
    const char* title = reversed ? "Load bank (endian-reversed)" : "Load bank";
    const std::string path = runFileDialog(false, title, "TEV Bank", "teb", nullptr);
    // The controller needs no test of its own here, because runFileDialog returns an empty path
    // when there is none.
    if (!path.empty()) reportFileResult(presetController()->loadBank(path.c_str(), reversed), path, title, true, false);
}

void TEVPresetSystemEditor3::saveBankDialog()
{
    // The controller is tested before its file name buffer is asked for; without one the path
    // stays empty and c is not used again.
    TEVPresetSystemController3* c = presetController();
    const std::string path =
        c ? runFileDialog(true, "Save bank", "TEV Bank", "teb", c->getBankFileName()) : "";
    if (!path.empty()) reportFileResult(c->saveBank(path.c_str()), path, "Save bank", true, true);
}

void TEVPresetSystemEditor3::loadPresetDialog(bool reversed)
{
    const char* title = reversed ? "Load preset (endian-reversed)" : "Load preset";
    const std::string path = runFileDialog(false, title, "TEV Preset", "tev", nullptr);
    if (!path.empty())
        reportFileResult(presetController()->loadPreset(path.c_str(), reversed), path, title, false, false);
}

// Works as saveBankDialog does, with the preset's own file name buffer, so bank and preset names
// are remembered apart.
void TEVPresetSystemEditor3::savePresetDialog()
{
    TEVPresetSystemController3* c = presetController();
    const std::string path =
        c ? runFileDialog(true, "Save preset", "TEV Preset", "tev", c->getPresetFileName()) : "";
    if (!path.empty()) reportFileResult(c->savePreset(path.c_str()), path, "Save preset", false, true);
}

// Pointers are null before buildPresetBar and after dropPresetBar, so callers must test the result
// even for a valid tag.
CView* TEVPresetSystemEditor3::barControl(int32 tag) const
{
    switch (tag)
    {
    case kNameField:
        return nameField;
    case kRocker:
        return programRocker;
    case kLoadBank:
        return loadBankButton;
    case kSaveBank:
        return saveBankButton;
    case kLoadPreset:
        return loadPresetButton;
    case kSavePreset:
        return savePresetButton;
    case kProgramMenu:
        return programMenu;
    case kDefaultBank:
        return defaultBankButton;
    case kDefaultPreset:
        return defaultPresetButton;
    case kStoreMemoA:
        return storeMemoAButton;
    case kStoreMemoB:
        return storeMemoBButton;
    case kRecallMemoA:
        return recallMemoAButton;
    case kRecallMemoB:
        return recallMemoBButton;
    case kManual:
        return manualButton;
    // The tags 1006 to 1011 and 1019 lie in the bar's range but belong to no control, so they end
    // here too.
    default:
        return nullptr;
    }
}

} // namespace Vst
} // namespace Steinberg
