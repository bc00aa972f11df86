/*
 * Turns the artwork, a map from image id to picture, into preview PNGs. write drives the rest: it
 * lays the frames of each image out with sheet, composes whole editors with editor and enlarges
 * parts of one with zoom. An editor is painted through Scene, which draws back to front:
 * background, strips, channel label, main panel, program bar. Frame counts come from
 * ArtRenderer::find and places from EditorLayout, so ids, layouts and frame numbers must fit those
 * tables.
 */
#include "tools/imagegen/ArtPreview.h"

#include "editor/EditorLayout.h"
#include "tools/imagegen/ArtRenderer.h"
#include "tools/imagegen/Painter.h"
#include "tools/imagegen/PngCodec.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace L = EditorLayout;

namespace
{
bool writeFile(const std::string& path, const RgbaImage& image)
{
    const auto bytes = PngCodec::encode(image);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A stream that did not open ignores the write and stays failed, so this one test covers both
    // cases.
    return static_cast<bool>(out);
}

// Draws frame `frame` of a film of `frames` frames into rectangle r, as the controls do.
void drawFrame(Painter& p, const RgbaImage& film, int frames, int frame, const L::Rect& r)
{
    // The frames of a film are stacked from top to bottom: with 10 frames in a height of 360,
    // frame 3 starts at row 108.
    const double frameHeight = film.height / frames;
    p.drawImage(film, r.left, r.top, 0, frame * frameHeight, r.width(), r.height());
}

// Holds references to the images and the painter, so both must outlive it. powered picks the lit
// or dark frames in the methods below.
struct Scene
{
    const std::map<int, RgbaImage>& images;
    Painter& p;
    bool powered;

    // Throws std::out_of_range when the image is not in the map.
    const RgbaImage& img(int id) const { return images.at(id); }
    // The result of find is used at once, so the id must be one it knows.
    int frames(int id) const { return ArtRenderer::find(id)->frames; }
    void frame(int id, int f, const L::Rect& r) { drawFrame(p, img(id), frames(id), f, r); }
    // A strip button (three frames) or a main-panel button (two frames) in its state.
    void button(int id, bool on, bool threeFrames, const L::Rect& r)
    {
        // With three frames, off is 0, on is 1, and on without power is 2. A two-frame button has
        // no such third picture and shows 0 when the power is off.
        if (threeFrames)
            frame(id, on ? (powered ? 1 : 2) : 0, r);
        else
            frame(id, on && powered ? 1 : 0, r);
    }
    void background(int id, double x, double y)
    {
        p.drawImage(img(id), x, y, 0, 0, img(id).width, img(id).height);
    }

    // variant runs from 0 to 2 and only varies the settings, so that neighbouring strips show
    // different knob positions.
    void eqStrip(double x, double y, int variant)
    {
        namespace E = L::EqStrip;
        background(10000, x, y);
        const L::Rect knobs[] = {E::kHighKnob, E::kMidKnob, E::kLowKnob};
        const int labels[] = {10013, 10014, 10015};
        for (int i = 0; i < 3; ++i)
        {
            const L::Rect k = knobs[i].offset(x, y);
            // Stays within 0..9, the index into the band labels. The three knobs get 3, 5, 7 for
            // variant 0, then 6, 8, 0 and 9, 1, 3.
            const int step = (3 + 2 * i + variant * 3) % 10;
            // Variant 0 gives 0.2, 0.5 and 0.8 for the three knobs; the highest value is 1.0, for
            // the first knob of variant 2.
            const double gain = 0.5 + 0.3 * ((i + variant) % 3 - 1) + 0.1 * variant;
            const L::Rect sprite = E::spriteRect(k);
            frame(10001, 2 * step, sprite);
            // Rounds the gain to a frame from 0 to 128: 0.2 gives 25.6 + 0.5, cut to 26. The film
            // therefore needs at least 129 frames.
            frame(10002, static_cast<int>(128 * std::clamp(gain, 0.0, 1.0) + 0.5), sprite);
            const L::Rect lr = E::kBandLabels[step];
            // lr is both the place relative to the knob and the part taken from the label picture,
            // so that picture must be laid out from the knob's top left corner.
            p.drawImage(img(labels[i]), k.left + lr.left, k.top + lr.top, lr.left, lr.top, lr.width(),
                        lr.height());
        }
        // Variant 2 lights neither of the two shelf buttons.
        button(10004, variant == 0, true, E::kLowShelfButton.offset(x, y));
        button(10005, variant == 1, true, E::kHighShelfButton.offset(x, y));
        button(10003, true, true, E::kModuleButton.offset(x, y));
        frame(10006, powered ? 1 : 0, E::kModuleLed.offset(x, y));
    }

    // variant is 0 or 1 here, as editor passes the result of a comparison.
    void driveStrip(double x, double y, int variant)
    {
        namespace D = L::DriveStrip;
        background(10009, x, y);
        frame(10016, variant ? 72 : 35, D::spriteRect(D::kDriveKnob.offset(x, y)));
        // One step picks both the knob's frame and the label beside it, so the two agree.
        const int hp = variant ? 7 : 3;
        const L::Rect hk = D::kHighPassKnob.offset(x, y);
        frame(10017, hp, D::spriteRect(hk));
        const L::Rect lr = D::kHighPassLabels[hp];
        p.drawImage(img(10021), hk.left + lr.left, hk.top + lr.top, lr.left, lr.top, lr.width(), lr.height());
        frame(10016, variant ? 50 : 62, D::spriteRect(D::kOutputKnob.offset(x, y)));
        button(10010, variant == 0, true, D::kAirButton.offset(x, y));
        button(10011, false, true, D::kPolarityButton.offset(x, y));
        button(10026, variant == 1, true, D::kTransformerButton.offset(x, y));
        button(10012, true, true, D::kAmplifierButton.offset(x, y));
    }

    // Reads layout as two bits: bit 0 lights kSoraButton and bit 1 kSecondEqButton, so layout 3
    // lights both and layout 0 neither.
    void mainPanel(double x, int layout)
    {
        namespace M = L::MainPanel;
        background(10022, x, 0);
        frame(10018, powered ? 1 : 0, M::kPowerButton.offset(x, 0));
        frame(10006, powered ? 1 : 0, M::kPowerLed.offset(x, 0));
        // Without power nothing is drawn here and the panel's background shows.
        if (powered) frame(10019, 2, M::kChannelModeSwitch.offset(x, 0));
        button(10020, false, false, M::kMidSideButton.offset(x, 0));
        button(10020, layout & 1, false, M::kSoraButton.offset(x, 0));
        button(10020, true, false, M::kLinkButton.offset(x, 0));
        button(10020, layout & 2, false, M::kSecondEqButton.offset(x, 0));
        frame(10020, 0, M::kBypassRight.offset(x, 0));
        if (powered)
            p.drawImage(img(10020), x + M::kBypassRight.left, M::kBypassRight.top, 0, 36,
                        M::kBypassRight.width(), M::kBypassRight.height(), 0.6);
        frame(10020, 0, M::kBypassLeft.offset(x, 0));
        frame(10025, 1, M::kInfoButton.offset(x, 0));
    }

    void programBar(int width)
    {
        namespace B = L::ProgramBar;
        struct Button
        {
            int id;
            L::Rect r;
        };
        // The pictures are shared: 990 serves loading and recalling, 991 saving and storing, for
        // banks, presets and memos alike.
        const Button buttons[] = {{990, B::kLoadBank},    {991, B::kSaveBank},   {992, B::kDefaultBank},
                                  {990, B::kLoadPreset},  {991, B::kSavePreset}, {993, B::kDefaultPreset},
                                  {990, B::kRecallMemoA}, {991, B::kStoreMemoA}, {990, B::kRecallMemoB},
                                  {991, B::kStoreMemoB}};
        for (const Button& b : buttons)
            frame(b.id, b.id == 993 ? 1 : 0, b.r);
        frame(995, 2, B::kRocker);
        // Layout 0 has a fixed place; wider editors keep the button 10 from the right edge. A
        // width of 600 puts it from 578 to 590.
        const L::Rect manual =
            width == L::kEditorWidth[0] ? B::kManual : L::Rect{width - 22.0, 488, width - 10.0, 503};
        frame(989, 0, manual);
        p.text("Tight Kick", B::kNameField.centre().x, B::kNameField.centre().y, 11, Font::Regular,
               Colour::hex(0x242420));
        const L::Rect status = layoutIsWide(width) ? B::kStatusLineWide : B::kStatusLine;
        p.textLeft("www.example.com", status.left, status.centre().y, 11, Font::Regular,
                   Colour::hex(0xdfdedf));
    }

    static bool layoutIsWide(int width) { return width == L::kEditorWidth[3]; }
};
} // namespace

// layout indexes the tables unchecked and must lie in 0..kLayoutCount - 1. What is drawn later
// covers what is already there, so the full background has to come first.
RgbaImage ArtPreview::editor(const std::map<int, RgbaImage>& images, int layout, bool powered)
{
    const int width = L::kEditorWidth[layout];
    Painter p(width, L::kEditorHeight);
    Scene scene{images, p, powered};
    scene.background(10007, 0, 0);
    for (int i = 0; i < L::kPlacementCount[layout]; ++i)
    {
        const auto& place = L::kPlacements[layout][i];
        switch (place.panel)
        {
        case L::Panel::DriveLeft:
        case L::Panel::DriveRight:
            scene.driveStrip(place.x, L::kPanelTop, place.panel == L::Panel::DriveRight);
            break;
        case L::Panel::EqLeft:
        case L::Panel::EqRight:
        case L::Panel::Eq2Left:
        case L::Panel::Eq2Right:
            // The variant follows the position in the placement list, not the kind of panel:
            // entries 0 to 3 get 0, 1, 2, 0.
            scene.eqStrip(place.x, L::kPanelTop, i % 3);
            break;
        case L::Panel::Separator:
            scene.background(10024, place.x, L::kPanelTop);
            break;
        }
    }
    const int row = L::ChannelLabel::row(layout);
    // Left, top and bottom are common to the layouts, while the right edge, and with it the width
    // copied from the label picture, depends on the layout.
    const L::Rect label{L::ChannelLabel::kRect.left, L::ChannelLabel::kRect.top,
                        L::ChannelLabel::kRight[layout], L::ChannelLabel::kRect.bottom};
    p.drawImage(images.at(10023), label.left, label.top, 0, row * L::ChannelLabel::kRowHeight, label.width(),
                label.height());
    scene.mainPanel(L::mainPanelX(layout), layout);
    scene.programBar(width);
    return p.image(true);
}

// Cuts the part out at its own size first, then enlarges it: 254 x 300 at scale 3 becomes 762 x
// 900.
RgbaImage ArtPreview::zoom(const RgbaImage& image, int x, int y, int w, int h, int scale)
{
    Painter crop(w, h);
    crop.drawImage(image, 0, 0, x, y, w, h);
    Painter p(w * scale, h * scale);
    cairo_scale(p.cr(), scale, scale);
    // The scale has to be set before the source, which takes its coordinates from the matrix in
    // force at this call. The filter belongs to the source and so comes after; nearest keeps each
    // pixel a sharp square.
    cairo_set_source_surface(p.cr(), cairo_get_target(crop.cr()), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(p.cr()), CAIRO_FILTER_NEAREST);
    cairo_paint(p.cr());
    return p.image(true);
}

// Lays the frames out in rows on a grey ground. frames must be at least 1, as it divides the
// height.
RgbaImage ArtPreview::sheet(const RgbaImage& image, int frames)
{
    const int fw = image.width, fh = image.height / frames;
    // Enlarges small frames towards 96 pixels on the longer side, by whole factors from 1 to 4: a
    // side of 40 gives 2, 20 gives 4, and 200 gives 0, raised to 1.
    const int scale = std::max(1, std::min(4, 96 / std::max(1, std::max(fw, fh))));
    // A cell is the scaled frame and a gap of 4. Frames 40 wide at scale 2 make cells of 84, so 16
    // fit into 1400; 129 frames then need (129 + 15) / 16 = 9 rows.
    const int columns = std::min(frames, std::max(1, 1400 / (fw * scale + 4)));
    const int rows = (frames + columns - 1) / columns;
    Painter p(columns * (fw * scale + 4) + 4, rows * (fh * scale + 4) + 4);
    p.fillRect(0, 0, p.width(), p.height(), Colour::hex(0x3a3936));
    for (int f = 0; f < frames; ++f)
    {
        const double x = 4 + (f % columns) * (fw * scale + 4), y = 4 + (f / columns) * (fh * scale + 4);
        // Without save and restore, each frame's shift and scale would add to those before it.
        cairo_save(p.cr());
        cairo_translate(p.cr(), x, y);
        cairo_scale(p.cr(), scale, scale);
        // The frame is copied alone first, so the enlarged source holds nothing of its neighbours
        // in the film.
        Painter one(fw, fh);
        one.drawImage(image, 0, 0, 0, f * fh, fw, fh);
        cairo_surface_t* s = cairo_get_target(one.cr());
        cairo_set_source_surface(p.cr(), s, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(p.cr()), CAIRO_FILTER_NEAREST);
        cairo_paint(p.cr());
        cairo_restore(p.cr());
    }
    return p.image(true);
}

// Each writeFile stands before && ok, so one failure does not stop the later files and still makes
// the result false. dir must already exist, since opening a file does not create it.
bool ArtPreview::write(const std::map<int, RgbaImage>& images, const std::string& dir)
{
    bool ok = true;
    for (const auto& [id, image] : images)
        ok =
            writeFile(dir + "/" + std::to_string(id) + ".png", sheet(image, ArtRenderer::find(id)->frames)) &&
            ok;
    for (int layout = 0; layout < L::kLayoutCount; ++layout)
        ok = writeFile(dir + "/editor-layout" + std::to_string(layout) + ".png",
                       editor(images, layout, true)) &&
             ok;
    // Layout 3 without power, to be held against editor-layout3.png, which has the same settings
    // with power.
    ok = writeFile(dir + "/editor-unpowered.png", editor(images, 3, false)) && ok;
    // Close-ups at three times the size: a drive and an equaliser strip, the main panel, the program bar.
    const RgbaImage full = editor(images, 3, true);
    ok = writeFile(dir + "/zoom-strips.png", zoom(full, 40, 0, 254, 300, 3)) && ok;
    // Starts at row 290, ten rows above the end of the previous crop, so nothing is lost at the
    // seam.
    ok = writeFile(dir + "/zoom-strips-lower.png", zoom(full, 40, 290, 254, 215, 3)) && ok;
    // This crop is enlarged two times, the others three.
    ok = writeFile(dir + "/zoom-main-panel.png",
                   zoom(full, L::mainPanelX(3), 0, L::kMainPanelWidth, 487, 2)) &&
         ok;
    ok = writeFile(dir + "/zoom-program-bar.png", zoom(full, 0, 470, 400, 35, 3)) && ok;
    return ok;
}
