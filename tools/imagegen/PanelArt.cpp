/*
 * Paints the editor's plates, strips, labels and backgrounds, taking positions from EditorLayout
 * and colours from Palette. The public methods create a Painter of the wanted size, run helpers
 * that draw from back to front, and return the pixels as an RgbaImage. Knob legends and button
 * parts come from KnobArt and ControlArt, so the static art and the moving parts share one
 * geometry. The helpers lay things out by the layout constants and not by the surface size, so a
 * method can use a smaller Painter to cut a piece out of a larger picture. The fixed seeds make
 * the metal grain repeatable.
 */
#include "tools/imagegen/PanelArt.h"

#include "editor/EditorLayout.h"
#include "tools/imagegen/ControlArt.h"
#include "tools/imagegen/KnobArt.h"
#include "tools/imagegen/Palette.h"

#include <string>

namespace L = EditorLayout;

namespace
{
// The bevel goes on after the brushed plate, which would otherwise paint over it.
void plate(Painter& p, double x, double y, double w, double h, std::uint32_t seed)
{
    p.brushedPlate(x, y, w, h, Palette::kPlateTop, Palette::kPlateBottom, seed, 0.035);
    p.bevel(x, y, w, h, Palette::kBevelLight, Palette::kBevelDark);
}

// Covers a whole strip surface, so it has to be the first thing drawn. The seed sets the grain;
// the strips pass different seeds and so do not show the same streaks side by side.
void stripPlate(Painter& p, std::uint32_t seed)
{
    plate(p, 0, 0, L::kStripWidth, L::kStripHeight, seed);
    p.screw(8.5, 8.5, 20);
    p.screw(L::kStripWidth - 8.5, 8.5, 65);
    p.screw(8.5, L::kStripHeight - 8.5, 110);
    p.screw(L::kStripWidth - 8.5, L::kStripHeight - 8.5, 35);
}

// A module title with hairlines either side, centred at (cx, cy).
void title(Painter& p, const std::string& text, double cx, double cy, double halfWidth)
{
    const double w = p.textWidth(text, 12, Font::Bold);
    p.text(text, cx, cy, 12, Font::Bold, Palette::kGold);
    // Each hairline runs from halfWidth away to 5 pixels short of the text: with halfWidth 40 and
    // a text 30 wide it is 40 - 15 - 5 = 20 pixels long. The text must stay narrower than 2 *
    // (halfWidth - 5), or the line width turns negative.
    p.fillRect(cx - halfWidth, cy - 0.5, halfWidth - w / 2 - 5, 1, Palette::kGold.withAlpha(0.55));
    p.fillRect(cx + w / 2 + 5, cy - 0.5, halfWidth - w / 2 - 5, 1, Palette::kGold.withAlpha(0.55));
}

// A small caption.
void caption(Painter& p, const std::string& text, double cx, double cy)
{
    p.text(text, cx, cy, 8, Font::Bold, Palette::kLegendDim);
}

void recess(Painter& p, const L::Rect& r)
{
    p.fillRoundRect(r.left, r.top, r.width(), r.height(), 4, Colour{0, 0, 0, 0.25});
}

void drawEqStrip(Painter& p)
{
    stripPlate(p, 10000);
    title(p, "ORO", L::kStripWidth / 2.0, 20, 40);
    struct Knob
    {
        L::Rect rect;
        KnobArt::Band band;
        const char* name;
    };
    const Knob knobs[] = {{L::EqStrip::kHighKnob, KnobArt::Band::High, "HIGH"},
                          {L::EqStrip::kMidKnob, KnobArt::Band::Mid, "MID"},
                          {L::EqStrip::kLowKnob, KnobArt::Band::Low, "LOW"}};
    for (const Knob& k : knobs)
    {
        // The band name sits in the quarter the ring never points to (upper left).
        p.textLeft(k.name, k.rect.left + 3, k.rect.top + 8, 8, Font::Bold, Palette::kGold);
        // Only the unlit legends belong to the background; KnobArt has the lit ones as separate
        // pictures of the control rectangle's size.
        KnobArt::drawBandLegends(p, k.rect.left, k.rect.top, k.band, false);
    }
    // Wells behind the three buttons and a caption for the module LED.
    const L::Rect buttons{L::EqStrip::kLowShelfButton.left - 2, L::EqStrip::kLowShelfButton.top - 2,
                          L::EqStrip::kModuleButton.right + 2, L::EqStrip::kModuleButton.bottom + 2};
    recess(p, buttons);
    caption(p, "ACTIVE", (L::EqStrip::kModuleLed.left + buttons.left) / 2 + 2,
            L::EqStrip::kModuleLed.centre().y);
}

void drawDriveStrip(Painter& p)
{
    stripPlate(p, 10009);
    title(p, "SORA", L::kStripWidth / 2.0, 20, 40);
    KnobArt::drawGainScale(p, L::DriveStrip::kDriveKnob);
    KnobArt::drawGainScale(p, L::DriveStrip::kOutputKnob);
    KnobArt::drawHighPassLegends(p, L::DriveStrip::kHighPassKnob.left, L::DriveStrip::kHighPassKnob.top,
                                 false);
    // The names are placed from the centre of the sprite rectangle, not of the control rectangle.
    // They sit straight below the knob, in the 60-degree gap that its sweep from -150 to +150
    // degrees leaves free.
    const auto drive = L::DriveStrip::spriteRect(L::DriveStrip::kDriveKnob).centre();
    const auto output = L::DriveStrip::spriteRect(L::DriveStrip::kOutputKnob).centre();
    p.text("DRIVE", drive.x, drive.y + 38, 8, Font::Bold, Palette::kGold);
    p.text("OUTPUT", output.x, output.y + 38, 8, Font::Bold, Palette::kGold);
    const auto& hp = L::DriveStrip::kHighPassKnob;
    p.textLeft("HPF", hp.left - 3, hp.top + 2, 8, Font::Bold, Palette::kGold);
    // Three buttons fix the corners: the air button gives the left and top, the polarity button
    // the right and the amplifier button the bottom.
    const L::Rect buttons{L::DriveStrip::kAirButton.left - 2, L::DriveStrip::kAirButton.top - 2,
                          L::DriveStrip::kPolarityButton.right + 2,
                          L::DriveStrip::kAmplifierButton.bottom + 2};
    recess(p, buttons);
}

void drawMainPanel(Painter& p)
{
    namespace M = L::MainPanel;
    plate(p, 0, 0, L::kMainPanelWidth, L::kMainPanelHeight, 10022);
    // All the button legends share this left edge, taken from the link button, so they line up in
    // a column.
    const double labelX = M::kLinkButton.right + 1;
    struct Named
    {
        L::Rect rect;
        const char* text;
    };
    // Two-state buttons: the legend sits right of the lamp.
    const Named buttons[] = {{M::kLinkButton, "LINK"}, {M::kSecondEqButton, "ORO 2"},
                             {M::kSoraButton, "SORA"}, {M::kMidSideButton, "M/S"},
                             {M::kBypassLeft, "LEFT"}, {M::kBypassRight, "RIGHT"}};
    for (const Named& b : buttons)
        p.textLeft(b.text, labelX, b.rect.top + ControlArt::kTileLampTop + ControlArt::kTileLampHeight / 2,
                   8.5, Font::Bold, Palette::kLegend);
    caption(p, "OUTPUT", M::kChannelModeSwitch.centre().x, M::kChannelModeSwitch.top - 6);
    ControlArt::drawChannelModes(p, M::kChannelModeSwitch.left, M::kChannelModeSwitch.top, -1);
    caption(p, "BYPASS", M::kBypassLeft.centre().x + 18, M::kBypassLeft.top - 8);
    // The click area that bypasses both channels reads as a small legend with a bracket.
    const auto& both = M::kBypassBoth;
    // The bracket opens upwards: two ticks cover the rows from top + 2 to top + 5, and the bar
    // lies on the last of these rows, so the corners close.
    p.fillRect(both.left + 4, both.top + 2, 1, 4, Palette::kLegendDim);
    p.fillRect(both.left + 4, both.top + 5, both.width() - 8, 1, Palette::kLegendDim);
    p.fillRect(both.right - 5, both.top + 2, 1, 4, Palette::kLegendDim);
    caption(p, "BOTH", both.centre().x, both.top + 11);
    p.textLeft("POWER", M::kPowerLed.right + 3, M::kPowerLed.centre().y, 8.5, Font::Bold, Palette::kLegend);
    p.textLeft("ON", M::kPowerButton.right + 4, M::kPowerButton.top + 22, 8, Font::Bold, Palette::kLegendDim);
    p.textLeft("OFF", M::kPowerButton.right + 4, M::kPowerButton.top + 52, 8, Font::Bold,
               Palette::kLegendDim);
    p.screw(L::kMainPanelWidth - 9.5, 8.5, 50);
}

// Vertical product lettering, reading upwards, centred on (cx, cy).
void drawLettering(Painter& p, double cx, double cy)
{
    cairo_save(p.cr());
    // Moving the origin before rotating makes (cx, cy) the pivot. After the quarter turn
    // anticlockwise, local x points up the picture and local y points right, so the code below
    // lays the words out as an ordinary horizontal line.
    cairo_translate(p.cr(), cx, cy);
    cairo_rotate(p.cr(), -3.14159265358979323846 / 2);
    const std::string brand = "TEV", product = "ORO";
    const double wBrand = p.textWidth(brand, 13, Font::Regular),
                 wProduct = p.textWidth(product, 15, Font::Bold);
    // The words are treated as one block with a 6-pixel gap, centred on the origin. The rules
    // outside it are 50 long with a gap of 10, so the whole piece is total + 120 long.
    const double total = wBrand + 6 + wProduct;
    p.textLeft(brand, -total / 2, 0, 13, Font::Regular, Palette::kLegendDim);
    p.textLeft(product, -total / 2 + wBrand + 6, 0, 15, Font::Bold, Palette::kGold);
    p.fillRect(-total / 2 - 60, -0.5, 50, 1, Palette::kGold.withAlpha(0.4));
    p.fillRect(total / 2 + 10, -0.5, 50, 1, Palette::kGold.withAlpha(0.4));
    cairo_restore(p.cr());
}

void drawProgramBar(Painter& p, double width)
{
    namespace B = L::ProgramBar;
    const double top = B::kTop;
    // This fill is opaque and hides whatever the background drew below the bar's top edge, so the
    // bar must be drawn after it.
    p.fillRect(0, top, width, L::kEditorHeight - top, Colour::hex(0x131211));
    p.fillRect(0, top, width, 1, Colour{1, 1, 1, 0.07});
    // Name field: a backlit display; the text entry draws the name over it.
    const auto& n = B::kNameField;
    // A dark shape one pixel larger on every side goes first; the display covers its middle and
    // leaves a thin border.
    p.fillRoundRect(n.left - 1, n.top - 1, n.width() + 2, n.height() + 2, 2.5, Colour::hex(0x050505));
    // Mixing 15% towards white and 12% towards black turns the red component 209 into about 216 at
    // the top and 184 at the bottom.
    p.fillRoundRectGradient(n.left, n.top, n.width(), n.height(), 2,
                            Palette::kLcd.mix(Colour{1, 1, 1, 1}, 0.15),
                            Palette::kLcd.mix(Colour{0, 0, 0, 1}, 0.12));
    // Program menu: a drop-down mark.
    const auto& m = B::kProgramMenu;
    p.fillRoundRect(m.left, m.top + 1, m.width(), m.height(), 2, Colour::hex(0x35332f));
    const auto mc = m.centre();
    p.setColour(Palette::kLegend);
    // A downward triangle 6.4 wide and 3.5 high. It is built directly on the cairo context, so the
    // colour has to be set beforehand.
    cairo_move_to(p.cr(), mc.x - 3.2, mc.y - 0.5);
    cairo_line_to(p.cr(), mc.x + 3.2, mc.y - 0.5);
    cairo_line_to(p.cr(), mc.x, mc.y + 3);
    cairo_close_path(p.cr());
    cairo_fill(p.cr());
    // Compare memories: A and B between their store and recall buttons.
    p.text("A", (B::kStoreMemoA.right + B::kRecallMemoA.left) / 2, B::kStoreMemoA.centre().y, 9, Font::Bold,
           Palette::kGold);
    p.text("B", (B::kStoreMemoB.right + B::kRecallMemoB.left) / 2, B::kStoreMemoB.centre().y, 9, Font::Bold,
           Palette::kGold);
}

void drawEditorBackground(Painter& p, double width, double height)
{
    p.brushedPlate(0, 0, width, height, Palette::kFrameTop, Palette::kFrameBottom, 10007, 0.025);
    // The strips always start at the same x and end at the same y: they cast a soft shadow there.
    const double stripsLeft = L::kPlacements[0][0].x, stripsBottom = L::kPanelTop + L::kStripHeight;
    for (int i = 1; i <= 5; ++i)
    {
        // The opacity falls from 0.18 next to the strips (i = 1) to 0.036 five pixels away (i =
        // 5).
        const Colour shade{0, 0, 0, 0.09 * (6 - i) / 5.0 * 2};
        p.fillRect(stripsLeft - i, L::kPanelTop + 2, 1, L::kStripHeight, shade);
        // The bottom shadow is given the full editor width from an x inside it, so it runs past
        // the right edge, where the surface cuts it off.
        p.fillRect(stripsLeft - i + 1, stripsBottom + i - 1, width, 1, shade);
    }
    // Centres the lettering between the editor's left edge and a point 4 pixels before the strips,
    // which keeps it clear of most of their shadow.
    drawLettering(p, (stripsLeft - 4) / 2.0, L::kPanelTop + L::kStripHeight / 2.0);
    drawProgramBar(p, width);
}
} // namespace

RgbaImage PanelArt::blankStrip()
{
    Painter p(L::kStripWidth, L::kStripHeight);
    stripPlate(p, 10008);
    return p.image(true);
}

RgbaImage PanelArt::eqStrip()
{
    Painter p(L::kStripWidth, L::kStripHeight);
    drawEqStrip(p);
    // The plate already covers every pixel with opaque colour, so marking the picture opaque
    // changes no colours.
    return p.image(false);
}

RgbaImage PanelArt::driveStrip()
{
    Painter p(L::kStripWidth, L::kStripHeight);
    drawDriveStrip(p);
    return p.image(true);
}

RgbaImage PanelArt::separator()
{
    Painter p(L::kSeparatorWidth, L::kStripHeight);
    p.fillRect(0, 0, L::kSeparatorWidth, L::kStripHeight, Colour::hex(0x121110));
    // The edge lines are translucent and rely on the opaque base fill above them. The gold line is
    // centred and stops 24 pixels short of both ends.
    p.fillRect(0, 0, 1, L::kStripHeight, Colour{0, 0, 0, 0.6});
    p.fillRect(L::kSeparatorWidth - 1, 0, 1, L::kStripHeight, Colour{1, 1, 1, 0.06});
    p.fillRect(L::kSeparatorWidth / 2.0 - 0.5, 24, 1, L::kStripHeight - 48, Palette::kGold.withAlpha(0.35));
    return p.image(true);
}

RgbaImage PanelArt::mainPanel()
{
    Painter p(L::kMainPanelWidth, L::kMainPanelHeight);
    drawMainPanel(p);
    return p.image(true);
}

RgbaImage PanelArt::editorBackground()
{
    // Painted at the greatest editor width. The strips' shadow, lettering and program bar items
    // are placed from the left, so a narrower background has the same left part.
    Painter p(L::kEditorMaxWidth, L::kEditorHeight);
    drawEditorBackground(p, L::kEditorMaxWidth, L::kEditorHeight);
    return p.image(true);
}

RgbaImage PanelArt::programBarStrip()
{
    // The complete background is drawn first and the strip cut from it, so the gradient and grain
    // match that background exactly, which drawing a 16-pixel strip by itself would not give.
    Painter full(L::kEditorWidth[0], L::kEditorHeight);
    drawEditorBackground(full, L::kEditorWidth[0], L::kEditorHeight);
    Painter p(L::kEditorWidth[0], 16);
    // Shifting the picture up by 488 puts its row 488 on row 0, so the strip holds rows 488 to
    // 503.
    p.drawPainter(full, 0, -488);
    return p.image(true);
}

RgbaImage PanelArt::channelLabel()
{
    const int width = static_cast<int>(L::ChannelLabel::kRect.width());
    Painter p(width, L::ChannelLabel::kRowHeight * L::ChannelLabel::kRows);
    // One row for each of these layout indices, first with LEFT and RIGHT, then again with MID and
    // SIDE. The row is ms * 3 + r, so layout 3 with MID and SIDE is row 5. The loops fill rows 0
    // to 5, so kRows must be at least 6.
    const int layouts[] = {0, 1, 3};
    for (int ms = 0; ms < 2; ++ms)
    {
        for (int r = 0; r < 3; ++r)
        {
            const int layout = layouts[r];
            const double y = (ms * 3 + r) * L::ChannelLabel::kRowHeight;
            const auto* places = L::kPlacements[layout];
            const int count = L::kPlacementCount[layout];
            // The separator's position divides the two channels. It would stay 0 in a layout
            // without one and spoil both spans, so the layouts listed above need a separator
            // panel.
            double separator = 0;
            for (int i = 0; i < count; ++i)
                if (places[i].panel == L::Panel::Separator) separator = places[i].x;
            // The left span runs from the first panel to the separator, the right one from behind
            // the separator to the end of the last panel. This needs placements ordered from left
            // to right with a panel of strip width at the end.
            const double spans[2][2] = {
                {double(places[0].x), separator},
                {separator + L::kSeparatorWidth, double(places[count - 1].x + L::kStripWidth)}};
            const char* names[2] = {ms ? "MID" : "LEFT", ms ? "SIDE" : "RIGHT"};
            for (int side = 0; side < 2; ++side)
            {
                // Placements are in editor coordinates; subtracting the label's left edge converts
                // them to this picture. The 3-pixel inset keeps neighbouring brackets apart.
                const double x0 = spans[side][0] - L::ChannelLabel::kRect.left + 3;
                const double x1 = spans[side][1] - L::ChannelLabel::kRect.left - 3;
                const double cx = (x0 + x1) / 2, cy = y + 11;
                const double tw = p.textWidth(names[side], 9.5, Font::Bold);
                const Colour line = Palette::kLegendDim.withAlpha(0.8);
                // Draws a bracket that opens upwards, with its base line broken 6 pixels either
                // side of the name. For x0 = 3, x1 = 103 and a name 30 wide, the base runs from 3
                // to 32 and from 74 to 103.
                p.fillRect(x0, y + 3, 1, cy - y - 3, line);
                p.fillRect(x1 - 1, y + 3, 1, cy - y - 3, line);
                p.fillRect(x0, cy - 0.5, cx - tw / 2 - 6 - x0, 1, line);
                p.fillRect(cx + tw / 2 + 6, cy - 0.5, x1 - (cx + tw / 2 + 6), 1, line);
                p.text(names[side], cx, cy, 9.5, Font::Bold, ms ? Palette::kGold : Palette::kLegend);
            }
        }
    }
    return p.image(true);
}

RgbaImage PanelArt::spareMainPanel()
{
    // drawMainPanel() still lays out for kMainPanelHeight; anything below row 462 falls off the
    // surface.
    Painter p(L::kMainPanelWidth, 462);
    drawMainPanel(p);
    const RgbaImage led = ControlArt::led();
    const RgbaImage rocker = ControlArt::powerRocker();
    const auto& l = L::MainPanel::kPowerLed;
    const auto& r = L::MainPanel::kPowerButton;
    // Source offset (0, 0) with the control's own size takes just the top-left part of each
    // picture, so further frames stacked below it would not be drawn.
    p.drawImage(led, l.left, l.top, 0, 0, l.width(), l.height());
    p.drawImage(rocker, r.left, r.top, 0, 0, r.width(), r.height());
    return p.image(true);
}

RgbaImage PanelArt::spareEditorBackground()
{
    Painter p(L::kEditorWidth[0], 480);
    // Laid out for the full editor height on a surface 480 high: the gradient and lettering keep
    // their normal places and the rows below 480 are cut off.
    drawEditorBackground(p, L::kEditorWidth[0], L::kEditorHeight);
    const RgbaImage panel = spareMainPanel();
    const RgbaImage lamp = ControlArt::panelLamp();
    const double x = L::mainPanelX(0);
    p.drawImage(panel, x, 0, 0, 0, panel.width, panel.height);
    namespace M = L::MainPanel;
    // Button rectangles are relative to the main panel, so its x is added; y needs no offset
    // because the panel is drawn at 0. The lamps come after the panel, which would otherwise cover
    // them.
    for (const auto& b : {M::kLinkButton, M::kSecondEqButton, M::kSoraButton, M::kMidSideButton,
                          M::kBypassRight, M::kBypassLeft})
        p.drawImage(lamp, x + b.left, b.top, 0, 0, b.width(), b.height());
    return p.image(true);
}

RgbaImage PanelArt::lettering()
{
    Painter p(19, 297);
    // The centre of the 19 x 297 surface. Lettering and rules take total + 120 pixels along the
    // height, so the two words with their gap can be up to 177 long before the rules are cut.
    drawLettering(p, 9.5, 148.5);
    return p.image(true);
}
