/*
 * Ties an image id to two things: a row of facts about the stored image, and the painting call
 * that produces its pixels. catalogue() and find() serve the facts, while render() goes straight
 * to PanelArt, ControlArt or KnobArt through a switch and does not look at the table. An id
 * therefore has to be kept in both places, with the painted size and frame count matching its row.
 * Some button sizes come from EditorLayout, so a layout change can also call for a change to the
 * table.
 */
#include "tools/imagegen/ArtRenderer.h"

#include "editor/EditorLayout.h"
#include "tools/imagegen/ControlArt.h"
#include "tools/imagegen/KnobArt.h"
#include "tools/imagegen/PanelArt.h"

namespace L = EditorLayout;

const std::vector<ArtRenderer::Entry>& ArtRenderer::catalogue()
{
    // Fields follow the order of Entry: id, width, full film height, frames, alpha, description.
    // The height has to divide evenly by the frame count: 10002 is 9159 rows in 129 frames, so a
    // frame is 71 rows. The table is built on the first call and then lives until the program
    // ends.
    static const std::vector<Entry> entries = {
        {988, 394, 16, 1, true, "program-bar strip"},
        {989, 12, 45, 3, true, "manual button"},
        {990, 12, 42, 3, true, "load and recall button"},
        {991, 12, 42, 3, true, "save and store button"},
        {992, 36, 45, 3, true, "default-bank button"},
        {993, 42, 45, 3, true, "default-program button"},
        {995, 31, 70, 5, true, "program rocker"},
        {10000, 125, 448, 1, false, "equaliser strip"},
        {10001, 71, 1704, 24, true, "band knob frequency ring"},
        {10002, 71, 9159, 129, true, "band knob gain cap"},
        {10003, 36, 162, 3, true, "equaliser on button"},
        {10004, 37, 162, 3, true, "low shelf button"},
        {10005, 35, 162, 3, true, "high shelf button"},
        {10006, 21, 44, 2, true, "LED"},
        {10007, 940, 505, 1, true, "editor background"},
        {10008, 125, 448, 1, true, "blank strip plate"},
        {10009, 125, 448, 1, true, "drive strip"},
        {10010, 42, 102, 3, true, "28 kHz button"},
        {10011, 42, 102, 3, true, "polarity button"},
        {10012, 42, 102, 3, true, "amplifier-model button"},
        {10013, 121, 101, 1, true, "high band lit legends"},
        {10014, 121, 101, 1, true, "mid band lit legends"},
        {10015, 121, 101, 1, true, "low band lit legends"},
        {10016, 82, 8282, 101, true, "drive and output knob"},
        {10017, 82, 984, 12, true, "high-pass knob"},
        {10018, 49, 152, 2, true, "power switch"},
        {10019, 47, 460, 5, true, "channel-mode switch"},
        {10020, 44, 72, 2, true, "main-panel button"},
        {10021, 112, 112, 1, true, "high-pass lit legends"},
        {10022, 89, 487, 1, true, "main panel"},
        {10023, 771, 192, 6, true, "channel label"},
        {10024, 13, 448, 1, true, "channel separator"},
        {10025, 46, 57, 3, true, "info button"},
        {10026, 42, 102, 3, true, "transformer-model button"},
        {10107, 394, 480, 1, true, "spare editor background"},
        {10122, 89, 462, 1, true, "spare main panel"},
        {10125, 19, 297, 1, true, "side lettering"},
    };
    return entries;
}

// The pointer refers into the static table, so it stays valid for the whole run and the caller
// must not free it.
const ArtRenderer::Entry* ArtRenderer::find(int id)
{
    for (const Entry& e : catalogue())
        if (e.id == id) return &e;
    return nullptr;
}

// Paints afresh on each call and keeps no copy, so a caller that needs an image repeatedly should
// hold on to the result.
RgbaImage ArtRenderer::render(int id)
{
    namespace D = L::DriveStrip;
    namespace E = L::EqStrip;
    // The cast drops any fraction. The drive buttons' rows list 102 pixels for three frames, so
    // this has to come out as 34; the equaliser buttons list 162, which needs 54 below.
    const int driveButtonHeight = static_cast<int>(D::kAirButton.height());
    const int eqButtonHeight = static_cast<int>(E::kModuleButton.height());
    switch (id)
    {
    case 988:
        return PanelArt::programBarStrip();
    case 989:
        // The program-bar painters take the height of the whole film (45 here, for frames of 15),
        // whereas stripButton() takes the height of a single frame.
        return ControlArt::barGlyphButton(12, 45, ControlArt::Glyph::Manual);
    case 990:
        return ControlArt::barGlyphButton(12, 42, ControlArt::Glyph::Load);
    case 991:
        return ControlArt::barGlyphButton(12, 42, ControlArt::Glyph::Save);
    case 992:
        return ControlArt::barTextButton(36, 45, "BANK");
    case 993:
        return ControlArt::barTextButton(42, 45, "PRESET");
    case 995:
        return ControlArt::programRocker();
    case 10000:
        return PanelArt::eqStrip();
    case 10001:
        return KnobArt::bandRing();
    case 10002:
        return KnobArt::bandGain();
    case 10003:
        // The equaliser buttons pass their image width as the cap width too, so the cap fills the
        // tile.
        return ControlArt::stripButton(36, eqButtonHeight, 36, "EQ", "IN");
    case 10004:
        return ControlArt::stripButton(37, eqButtonHeight, 37, "LOW", "SHELF");
    case 10005:
        return ControlArt::stripButton(35, eqButtonHeight, 35, "HIGH", "SHELF");
    case 10006:
        return ControlArt::led();
    case 10007:
        return PanelArt::editorBackground();
    case 10008:
        return PanelArt::blankStrip();
    case 10009:
        return PanelArt::driveStrip();
    case 10010:
        // The image is 42 wide, but the cap is drawn to the width of the control, starting from
        // the left edge. Columns to the right of the control's width are not covered by the cap or
        // its well.
        return ControlArt::stripButton(42, driveButtonHeight, static_cast<int>(D::kAirButton.width()), "28k",
                                       "AIR");
    case 10011:
        return ControlArt::stripButton(42, driveButtonHeight, static_cast<int>(D::kPolarityButton.width()),
                                       "\xc3\x98", "");
    case 10012:
        return ControlArt::stripButton(42, driveButtonHeight, static_cast<int>(D::kAmplifierButton.width()),
                                       "NO", "AMP");
    case 10013:
        // The three band overlays share one size, taken from the high knob's rectangle, which is
        // why their rows are equal.
        return KnobArt::bandLabels(KnobArt::Band::High);
    case 10014:
        return KnobArt::bandLabels(KnobArt::Band::Mid);
    case 10015:
        return KnobArt::bandLabels(KnobArt::Band::Low);
    case 10016:
        return KnobArt::gainKnob();
    case 10017:
        return KnobArt::highPassKnob();
    case 10018:
        return ControlArt::powerRocker();
    case 10019:
        return ControlArt::channelModeSwitch();
    case 10020:
        return ControlArt::panelLamp();
    case 10021:
        return KnobArt::highPassLabels();
    case 10022:
        return PanelArt::mainPanel();
    case 10023:
        return PanelArt::channelLabel();
    case 10024:
        return PanelArt::separator();
    case 10025:
        return ControlArt::infoButton();
    case 10026:
        // Shown in a control two pixels narrower than the image.
        return ControlArt::stripButton(42, driveButtonHeight, static_cast<int>(D::kTransformerButton.width()),
                                       "NO", "TRAFO");
    case 10107:
        return PanelArt::spareEditorBackground();
    case 10122:
        return PanelArt::spareMainPanel();
    case 10125:
        return PanelArt::lettering();
    // An id added to the table but not to this switch lands here: find() succeeds for it while
    // render() returns an empty image.
    default:
        return {};
    }
}
