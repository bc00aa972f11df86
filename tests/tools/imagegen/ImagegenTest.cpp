/*
 * Renders the whole art catalogue once and checks the pictures both as files and as pixels. One
 * test compares them with the committed PNGs; others measure what a user reads from them: pointer
 * directions, lit and dark lamps, and legends in their label rectangles. A film is a single image
 * with its frames stacked from top to bottom, so row y of frame f is at f * h + y, with h the
 * height of one frame. The expected positions come from EditorLayout, which ties the artwork to
 * the layout constants, and the last test writes a preview.
 */
#include "editor/EditorLayout.h"
#include "tools/imagegen/ArtPreview.h"
#include "tools/imagegen/ArtRenderer.h"
#include "tools/imagegen/PngCodec.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

namespace L = EditorLayout;

namespace
{
constexpr double kPi = 3.14159265358979323846;

const std::map<int, RgbaImage>& rendered()
{
    // Rendered on the first call and shared by the tests after that, so the references handed out
    // stay valid for the whole run and nothing may modify the images. A lookup with at() throws
    // for an id that the catalogue lacks.
    static const std::map<int, RgbaImage> images = []
    {
        std::map<int, RgbaImage> m;
        for (const auto& e : ArtRenderer::catalogue())
            m[e.id] = ArtRenderer::render(e.id);
        return m;
    }();
    return images;
}

std::vector<std::uint8_t> committedFile(int id)
{
    // A missing file gives an empty vector rather than an error; the caller notices when decoding
    // fails.
    std::ifstream in(std::string(TEV_IMAGES_DIR) + "/" + std::to_string(id) + ".png", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double luminance(const std::uint8_t* p)
{
    // Scaled by alpha, so a fully transparent pixel counts as black whatever its colour. The
    // result runs from 0 to 255.
    return (0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2]) * p[3] / 255.0;
}

// Angle of a point seen from a centre, clockwise from straight up, in (-180, 180].
double angleOf(double dx, double dy)
{
    // Image rows grow downwards, hence the minus sign: (0, -1) is 0 degrees, (1, 0) is 90 and (0,
    // 1) is 180.
    return std::atan2(dx, -dy) * 180.0 / kPi;
}

double angleDifference(double a, double b)
{
    // fmod leaves a value between -360 and 360, and the two steps below fold it into (-180, 180].
    // For 179 and -179 the raw difference of 358 becomes -2, so directions on either side of
    // straight down count as close.
    double d = std::fmod(a - b, 360.0);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

// Mean direction of the pixels of one frame, between radii r0 and r1 of the frame centre, that pass
// `isPointer`; NAN when there are none.
double pointerAngle(const RgbaImage& film, int frames, int frame, double r0, double r1,
                    const std::function<bool(const std::uint8_t*)>& isPointer)
{
    const int h = film.height / frames;
    const double c = film.width / 2.0;
    double sx = 0, sy = 0;
    int count = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < film.width; ++x)
        {
            // Measured from the middle of the pixel, hence the 0.5.
            const double dx = x + 0.5 - c, dy = y + 0.5 - h / 2.0, r = std::hypot(dx, dy);
            // r0 has to be above 0: a pixel exactly at the centre has no direction, and the
            // division by r below would give NAN.
            if (r < r0 || r > r1 || !isPointer(film.at(x, frame * h + y))) continue;
            // Adds unit vectors instead of averaging angles, because pixels at 179 and -179
            // degrees would average to 0, the opposite direction. Each pixel weighs the same,
            // however far out it lies.
            sx += dx / r;
            sy += dy / r;
            ++count;
        }
    return count ? angleOf(sx, sy) : NAN;
}

bool cream(const std::uint8_t* p)
{
    return p[0] > 200 && p[1] > 200 && p[2] > 170 && p[3] > 200;
}
bool ink(const std::uint8_t* p)
{
    // The alpha test matters here: a transparent pixel may well be stored as black and would
    // otherwise pass for ink.
    return p[0] < 70 && p[1] < 70 && p[2] < 70 && p[3] > 250;
}

// Direction from a knob sprite's centre to the centre of one of its labels.
double labelAngle(const L::Rect& knob, const L::Rect& sprite, const L::Rect& label)
{
    (void)knob;
    // Both rectangles must be in the same coordinates, since only the difference of their centres
    // is used.
    const auto c = sprite.centre(), l = label.centre();
    return angleOf(l.x - c.x, l.y - c.y);
}
// Cairo and fontconfig keep font caches for the life of the process; releasing them at exit keeps
// the leak checker's report to our own allocations.
class ReleaseFontCaches : public ::testing::Environment
{
  public:
    void TearDown() override
    {
        // Cairo goes first, because its cached fonts still hold fontconfig objects that FcFini is
        // about to tear down.
        cairo_debug_reset_static_data();
        FcFini();
    }
};
// The variable exists for its initialiser, which registers the environment before main runs the
// tests. Googletest takes ownership of the object and deletes it.
const auto* const kReleaseFontCaches = ::testing::AddGlobalTestEnvironment(new ReleaseFontCaches);
} // namespace

TEST(Imagegen, CommittedImagesAreWhatTheGeneratorRenders)
{
    for (const auto& [id, image] : rendered())
    {
        SCOPED_TRACE(id);
        const auto* entry = ArtRenderer::find(id);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(image.width, entry->width);
        EXPECT_EQ(image.height, entry->height);
        const auto committed = committedFile(id);
        // Identical bytes settle the matter. Anything beyond this line ends in a failure, and the
        // decoding serves to say how large the difference is.
        if (PngCodec::encode(image) == committed) continue;
        RgbaImage decoded;
        ASSERT_TRUE(PngCodec::decode(committed, decoded))
            << "editor/images/" << id << ".png missing or broken";
        // The sizes must agree before the loop below, which uses the same index for both pixel
        // arrays.
        ASSERT_EQ(decoded.width, image.width);
        ASSERT_EQ(decoded.height, image.height);
        std::size_t differing = 0;
        // Pixels take four bytes each, with or without alpha; for an image without alpha the
        // fourth byte is left out of the comparison.
        for (std::size_t i = 0; i < image.pixels.size(); i += 4)
            differing +=
                !std::equal(&image.pixels[i], &image.pixels[i] + (image.alpha ? 4 : 3), &decoded.pixels[i]);
        // Reported even with 0 differing pixels, which means that the pictures agree but the PNG
        // bytes do not.
        ADD_FAILURE() << differing << " pixels differ; run the regenerate-images target";
    }
}

TEST(Imagegen, KnobPointersFollowTheirPositions)
{
    namespace E = L::EqStrip;
    namespace D = L::DriveStrip;
    // The label rectangles are relative to the knob's corner, so a knob placed at the origin puts
    // sprite and labels in the same coordinates.
    const L::Rect bandKnob{0, 0, E::kHighKnob.width(), E::kHighKnob.height()};
    const L::Rect hpKnob{0, 0, D::kHighPassKnob.width(), D::kHighPassKnob.height()};
    struct Case
    {
        // One film to check: its frame count, the ring between r0 and r1 pixels from the frame
        // centre in which the pointer is sought, the colour test that recognises it, and a
        // function that stores the expected angle for a frame.
        int id;
        int frames;
        double r0, r1;
        bool (*isPointer)(const std::uint8_t*);
        std::function<bool(int, double&)> expected; // false: frame not checked
    };
    const Case cases[] = {
        // Ring frame 2k points at frequency label k.
        {10001, 24, 24, 33, cream,
         [&](int f, double& a)
         {
             // Odd frames lie between two labels and are skipped, as are even ones past the last
             // label. Frame 6 is compared with label 3.
             if (f % 2 || f / 2 >= E::kBandPositions) return false;
             a = labelAngle(bandKnob, E::spriteRect(bandKnob), E::kBandLabels[f / 2]);
             return true;
         }},
        // Gain cap: 300 degrees from -16 dB to +16 dB, 0 dB straight up.
        {10002, 129, 6, 16, ink, [](int f, double& a) { return a = -150 + 300.0 * f / 128, true; }},
        {10016, 101, 22, 29, cream, [](int f, double& a) { return a = -150 + 3.0 * f, true; }},
        // High-pass frame n points at label n.
        {10017, 12, 16, 23, cream,
         [&](int f, double& a)
         { return a = labelAngle(hpKnob, D::spriteRect(hpKnob), D::kHighPassLabels[f]), true; }},
    };
    for (const Case& c : cases)
        for (int f = 0; f < c.frames; ++f)
        {
            double expected = 0;
            // The function returns false for frames that have no defined direction, and expected
            // is then meaningless.
            if (!c.expected(f, expected)) continue;
            const double got = pointerAngle(rendered().at(c.id), c.frames, f, c.r0, c.r1, c.isPointer);
            // Needed before the comparison, so that a frame without matching pixels is reported as
            // such and not as a wrong angle.
            ASSERT_FALSE(std::isnan(got)) << c.id << " frame " << f << " has no pointer";
            EXPECT_NEAR(angleDifference(got, expected), 0, 4.0) << c.id << " frame " << f;
        }
}

TEST(Imagegen, LampsReadAsLitOrDark)
{
    struct Case
    {
        // lit and dark are frame numbers within the same film, and x and y a point inside one
        // frame, cut down to a whole pixel when read: 10.5 reads column 10.
        int id, frames, lit, dark;
        double x, y;
    };
    const Case cases[] = {
        {10006, 2, 1, 0, 10.5, 11}, // LED
        {10020, 2, 1, 0, 22, 11},   // main-panel button lamp, within the 22 rows the bypass buttons show
        {10003, 3, 1, 0, 18, 9},    // strip button: on against off
        {10003, 3, 1, 2, 18, 9},    // on against on while the effect is off
        {10010, 3, 1, 0, 21, 9},    //
        {10010, 3, 1, 2, 21, 9},    //
        {10018, 2, 1, 0, 24.5, 45}, // power rocker
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        const RgbaImage& film = rendered().at(c.id);
        const int h = film.height / c.frames;
        const double on = luminance(film.at(int(c.x), c.lit * h + int(c.y)));
        const double off = luminance(film.at(int(c.x), c.dark * h + int(c.y)));
        // The two frames are compared with each other, so a lamp may have any colour as long as
        // the lit one is clearly brighter at that point.
        EXPECT_GT(on - off, 60) << "frame " << c.lit << " against frame " << c.dark;
    }
    // The channel-mode switch lights the lamp of its own row only.
    const RgbaImage& modes = rendered().at(10019);
    // Five rows share a frame 92 pixels high, 18.4 each, so the samples sit at the middle of a
    // row. Row 1 of frame 1 is read at 92 + int(18.4 + 9.2) = 119.
    const double row = 92.0 / 5;
    for (int f = 0; f < 5; ++f)
        for (int r = 0; r < 5; ++r)
        {
            const double l = luminance(modes.at(8, f * 92 + int(row * r + row / 2)));
            // The gap between the two limits keeps a half-lit row from passing as either state.
            if (r == f)
                EXPECT_GT(l, 180) << "frame " << f;
            else
                EXPECT_LT(l, 100) << "frame " << f << " row " << r;
        }
}

TEST(Imagegen, EveryLabelHasALitLegendInsideItsRectangle)
{
    struct Case
    {
        int id;
        const L::Rect* labels;
        int count;
    };
    const Case cases[] = {{10013, L::EqStrip::kBandLabels, L::EqStrip::kBandPositions},
                          {10014, L::EqStrip::kBandLabels, L::EqStrip::kBandPositions},
                          {10015, L::EqStrip::kBandLabels, L::EqStrip::kBandPositions},
                          {10021, L::DriveStrip::kHighPassLabels, L::DriveStrip::kHighPassPositions}};
    for (const Case& c : cases)
        for (int k = 0; k < c.count; ++k)
        {
            // Used without an offset, because the lit artwork has its origin at the knob's corner.
            const L::Rect& r = c.labels[k];
            int lit = 0;
            for (int y = int(r.top); y < int(r.bottom); ++y)
                for (int x = int(r.left); x < int(r.right); ++x)
                {
                    const std::uint8_t* p = rendered().at(c.id).at(x, y);
                    // Counts opaque amber pixels: strong red, fair green, little blue. White
                    // lettering fails on its blue part.
                    lit += p[3] > 200 && p[0] > 220 && p[1] > 150 && p[2] < 140;
                }
            EXPECT_GT(lit, 8) << c.id << " label " << k;
        }
}

TEST(Imagegen, LitLegendsSitOnTheirUnlitLegends)
{
    // The knob copies a label's rectangle from the lit artwork over the strip, so the lit text must
    // fall exactly on the strip's own printing of it.
    struct Case
    {
        int strip, lit;
        L::Rect knob;
        const L::Rect* labels;
        int count;
    };
    const Case cases[] = {
        {10000, 10013, L::EqStrip::kHighKnob, L::EqStrip::kBandLabels, L::EqStrip::kBandPositions},
        {10000, 10014, L::EqStrip::kMidKnob, L::EqStrip::kBandLabels, L::EqStrip::kBandPositions},
        {10000, 10015, L::EqStrip::kLowKnob, L::EqStrip::kBandLabels, L::EqStrip::kBandPositions},
        {10009, 10021, L::DriveStrip::kHighPassKnob, L::DriveStrip::kHighPassLabels,
         L::DriveStrip::kHighPassPositions},
    };
    for (const Case& c : cases)
        for (int k = 0; k < c.count; ++k)
        {
            // x and y stay relative to the knob in both pictures. Only the read from the strip
            // adds the knob's corner, so the two centres can be compared directly.
            const L::Rect& r = c.labels[k];
            // Ink-weighted centres: the light legend print on the plate (not the darker position dots),
            // the amber text (not its glow) in the artwork.
            double sx[2] = {0, 0}, sy[2] = {0, 0}, n[2] = {0, 0};
            for (int y = int(r.top); y < int(r.bottom); ++y)
                for (int x = int(r.left); x < int(r.right); ++x)
                {
                    const std::uint8_t* printed =
                        rendered().at(c.strip).at(int(c.knob.left) + x, int(c.knob.top) + y);
                    const std::uint8_t* lit = rendered().at(c.lit).at(x, y);
                    // Index 0 is the strip's print and index 1 the lit text. What lies below the
                    // threshold weighs nothing and the rest weighs by its excess: a printed
                    // luminance of 200 gives 30, and an opaque lit pixel with green 210 gives 50.
                    const double weight[2] = {std::max(0.0, luminance(printed) - 170),
                                              std::max(0, lit[1] - 160) * lit[3] / 255.0};
                    for (int i = 0; i < 2; ++i)
                        sx[i] += weight[i] * x, sy[i] += weight[i] * y, n[i] += weight[i];
                }
            // These two checks also protect the divisions below from a zero weight.
            ASSERT_GT(n[0], 200) << c.strip << " prints no legend in label " << k;
            ASSERT_GT(n[1], 200) << c.lit << " has no lit legend in label " << k;
            // The weighted sum over the total weight is the centre of the text; the two may lie up
            // to 1.5 pixels apart on each axis.
            EXPECT_NEAR(sx[0] / n[0], sx[1] / n[1], 1.5) << c.lit << " label " << k;
            EXPECT_NEAR(sy[0] / n[0], sy[1] / n[1], 1.5) << c.lit << " label " << k;
        }
}

TEST(Imagegen, FramesOfEveryFilmDiffer)
{
    for (const auto& e : ArtRenderer::catalogue())
    {
        const RgbaImage& film = rendered().at(e.id);
        // Stacked frames are contiguous in memory, so a frame is one run of bytes. Neighbouring
        // frames are compared, which means that each step of a control changes the picture; a film
        // with a single frame has nothing to compare.
        const std::size_t frameBytes = film.pixels.size() / e.frames;
        for (int f = 1; f < e.frames; ++f)
            EXPECT_FALSE(std::equal(film.pixels.begin() + (f - 1) * frameBytes,
                                    film.pixels.begin() + f * frameBytes,
                                    film.pixels.begin() + f * frameBytes))
                << e.id << " frames " << f - 1 << " and " << f << " are the same";
    }
}

TEST(Imagegen, WritesThePreview)
{
    // Creates parent directories as well and accepts a directory that already exists.
    std::filesystem::create_directories(TEV_ART_PREVIEW_DIR);
    ASSERT_TRUE(ArtPreview::write(rendered(), TEV_ART_PREVIEW_DIR));
    EXPECT_TRUE(std::filesystem::exists(std::string(TEV_ART_PREVIEW_DIR) + "/editor-layout3.png"));
    EXPECT_TRUE(std::filesystem::exists(std::string(TEV_ART_PREVIEW_DIR) + "/10002.png"));
}
