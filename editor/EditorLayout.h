#pragma once

// Pixel positions of the editor's panels and controls. The panels place their controls with these
// constants and tools/imagegen paints the art from them, so that pictures and controls line up by
// construction. Coordinates are pixels; rectangles are (left, top, right, bottom), right and bottom
// exclusive. Panel rectangles are relative to the panel's top-left corner, knob label rectangles to
// the knob control's top-left corner, everything else to the editor window.
namespace EditorLayout
{

struct Point
{
    double x, y;
};

struct Rect
{
    double left, top, right, bottom;

    constexpr double width() const { return right - left; }
    constexpr double height() const { return bottom - top; }
    constexpr Point centre() const { return {(left + right) / 2, (top + bottom) / 2}; }
    // The rectangle moved by (dx, dy).
    constexpr Rect offset(double dx, double dy) const
    {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }
    // The rectangle shrunk by the given margins.
    constexpr Rect inset(double l, double t, double r, double b) const
    {
        return {left + l, top + t, right - r, bottom - b};
    }
};

// Window and panel sizes.
constexpr int kEditorHeight = 505;
constexpr int kEditorMaxWidth = 940; // width of the editor background image
constexpr int kStripWidth = 125;
constexpr int kStripHeight = 448;
constexpr int kSeparatorWidth = 13;
constexpr int kMainPanelWidth = 89;
constexpr int kMainPanelHeight = 487;
constexpr int kPanelTop = 7; // strips and separator are attached at this y; the main panel at 0

// Layout code = (drive strips shown ? 1 : 0) + (second equaliser strips shown ? 2 : 0).
constexpr int kLayoutCount = 4;
constexpr int kEditorWidth[kLayoutCount] = {394, 644, 644, 894};

enum class Panel
{
    DriveLeft,
    EqLeft,
    Eq2Left,
    Separator,
    DriveRight,
    EqRight,
    Eq2Right
};

struct PanelPlacement
{
    Panel panel;
    int x;
};

// The panels each layout shows, left to right, with the x of their left edge (y = kPanelTop).
constexpr int kMaxPlacements = 7;
constexpr int kPlacementCount[kLayoutCount] = {3, 5, 5, 7};
constexpr PanelPlacement kPlacements[kLayoutCount][kMaxPlacements] = {
    {{Panel::EqLeft, 42}, {Panel::Separator, 167}, {Panel::EqRight, 180}},
    {{Panel::DriveLeft, 42},
     {Panel::EqLeft, 167},
     {Panel::Separator, 292},
     {Panel::DriveRight, 305},
     {Panel::EqRight, 430}},
    {{Panel::EqLeft, 42},
     {Panel::Eq2Left, 167},
     {Panel::Separator, 292},
     {Panel::EqRight, 305},
     {Panel::Eq2Right, 430}},
    {{Panel::DriveLeft, 42},
     {Panel::EqLeft, 167},
     {Panel::Eq2Left, 292},
     {Panel::Separator, 417},
     {Panel::DriveRight, 430},
     {Panel::EqRight, 555},
     {Panel::Eq2Right, 680}},
};

// x of the main panel's left edge for a layout (it is attached at y 0).
constexpr int mainPanelX(int layout)
{
    return kEditorWidth[layout] - kMainPanelWidth;
}

// Main panel controls (panel coordinates).
namespace MainPanel
{
constexpr Rect kPowerButton{3, 387, 52, 463};
constexpr Rect kPowerLed{17, 353, 38, 375};
constexpr Rect kChannelModeSwitch{6, 172, 53, 264};
constexpr int kChannelModePositions = 5;
constexpr Rect kMidSideButton{5, 123, 49, 159};
constexpr Rect kSoraButton{5, 86, 49, 122};
constexpr Rect kLinkButton{5, 12, 49, 48};
constexpr Rect kSecondEqButton{5, 49, 49, 85};
constexpr Rect kBypassRight{5, 305, 49, 327};
constexpr Rect kBypassLeft{5, 286, 49, 308};
constexpr Rect kBypassBoth{5, 329, 49, 344};
constexpr Rect kInfoButton{5, 462, 51, 481};
} // namespace MainPanel

// Drive strip ("Sora") controls (panel coordinates).
namespace DriveStrip
{
constexpr Rect kDriveKnob{7, 29, 119, 141};
constexpr Rect kHighPassKnob{7, 128, 119, 240};
constexpr Rect kOutputKnob{7, 230, 119, 342};
constexpr double kKnobMargin = 15; // on every side around the 82 x 82 sprite
constexpr double kGainKnobRadius = 31;
constexpr double kHighPassKnobRadius = 50;
constexpr int kHighPassPositions = 12;
constexpr Rect kAirButton{20, 345, 62, 379};
constexpr Rect kTransformerButton{21, 381, 61, 415};
constexpr Rect kAmplifierButton{61, 381, 103, 415};
constexpr Rect kPolarityButton{62, 345, 104, 379};

// Where a knob's film is drawn inside its control rectangle.
constexpr Rect spriteRect(const Rect& knob)
{
    return knob.inset(kKnobMargin, kKnobMargin, kKnobMargin, kKnobMargin);
}

// Clickable frequency labels of the high-pass knob, index = position (knob coordinates).
constexpr Rect kHighPassLabels[kHighPassPositions] = {
    {44, 0, 67, 22},   {70, 7, 103, 31},   {85, 32, 113, 48}, {88, 48, 111, 69},
    {83, 71, 110, 85}, {69, 86, 102, 108}, {45, 85, 68, 107}, {14, 85, 42, 107},
    {7, 67, 30, 84},   {1, 48, 24, 65},    {1, 32, 34, 49},   {10, 14, 43, 32},
};
} // namespace DriveStrip

// Equaliser strip ("Oro") controls (panel coordinates).
namespace EqStrip
{
constexpr Rect kHighKnob{2, 36, 123, 137};
constexpr Rect kMidKnob{2, 138, 123, 239};
constexpr Rect kLowKnob{2, 240, 123, 341};
constexpr double kKnobMarginLeft = 25, kKnobMarginTop = 12, kKnobMarginRight = 25, kKnobMarginBottom = 18;
constexpr double kKnobRadius = 21; // inner disc; farther out is the frequency ring
constexpr int kBandPositions = 10;
constexpr int kRingFrames = 24; // the ring film; position k shows frame 2k
constexpr int kGainFrames = 129;
constexpr Rect kLowShelfButton{9, 372, 46, 426};
constexpr Rect kHighShelfButton{45, 372, 80, 426};
constexpr Rect kModuleButton{80, 372, 116, 426};
constexpr Rect kModuleLed{86, 346, 107, 368};

// Where a band knob's films are drawn inside its control rectangle.
constexpr Rect spriteRect(const Rect& knob)
{
    return knob.inset(kKnobMarginLeft, kKnobMarginTop, kKnobMarginRight, kKnobMarginBottom);
}

// Clickable frequency labels of a band knob, index = ring position (knob coordinates).
constexpr Rect kBandLabels[kBandPositions] = {
    {47, 0, 74, 13},   {81, 0, 109, 15},  {95, 18, 121, 35}, {98, 40, 120, 57}, {92, 64, 119, 81},
    {78, 83, 106, 99}, {51, 86, 70, 100}, {18, 82, 44, 99},  {0, 63, 26, 80},   {0, 40, 23, 57},
};
} // namespace EqStrip

// Channel label under the strips (editor coordinates): one row of kRowHeight per layout class, the
// same rows kMidSideRowOffset lower while mid/side is on.
namespace ChannelLabel
{
constexpr Rect kRect{33, 455, 804, 487};        // the widest; setLayout sets right to kRight[layout]
constexpr Rect kInitialRect{33, 455, 791, 487}; // as the editor's open creates it
constexpr int kRowHeight = 32;
constexpr int kMidSideRowOffset = 96;
constexpr int kRows = 6;
constexpr double kRight[kLayoutCount] = {304, 554, 554, 804};
// Row of the label image for a layout, without the mid/side offset.
constexpr int row(int layout)
{
    return layout == 0 ? 0 : (layout == 3 ? 2 : 1);
}
} // namespace ChannelLabel

// Program bar along the bottom of the window (editor coordinates).
namespace ProgramBar
{
constexpr Rect kNameField{139, 488.5, 255, 503.5};
constexpr Rect kProgramMenu{258, 488, 270, 500};
constexpr Rect kRocker{271, 489, 302, 503};
constexpr Rect kLoadBank{53, 489, 65, 503};
constexpr Rect kSaveBank{2, 489, 14, 503};
constexpr Rect kDefaultBank{15, 488, 51, 503};
constexpr Rect kLoadPreset{120, 489, 132, 503};
constexpr Rect kSavePreset{68, 489, 80, 503};
constexpr Rect kDefaultPreset{79, 488, 121, 503};
constexpr Rect kRecallMemoA{327, 489, 339, 503};
constexpr Rect kStoreMemoA{304, 489, 316, 503};
constexpr Rect kRecallMemoB{366, 489, 378, 503};
constexpr Rect kStoreMemoB{344, 489, 356, 503};
constexpr Rect kManual{378, 488, 390, 503}; // at width 394; else (width - 22, 488, width - 10, 503)
constexpr Rect kStatusLine{395, 488, 610, 504};
constexpr Rect kStatusLineWide{520, 488, 735, 504}; // both optional modules shown
constexpr double kTop = 487;                        // the bar's art starts below the main panel
} // namespace ProgramBar

} // namespace EditorLayout
