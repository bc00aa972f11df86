// Drawing through the cairo backend: film-strip frames at their source offsets with alpha, opaque
// PNGs without alpha, undecodable bytes, centred text, and the PNG screenshot.
#include "tests/platform/vstgui/ToolkitFixtures.h"
#include "platform/vstgui/linux/CairoDrawContext.h"
#include <cairo.h>
#include <cstdio>
#include <gtest/gtest.h>

using namespace VSTGUI;
using namespace toolkit_test;

namespace
{
const CColor kRed(255, 0, 0), kGreen(0, 200, 0), kBlue(0, 0, 255);

// All four channels are compared, so a wanted CColor(0, 0, 0, 0) also demands a transparent pixel.
// The default tolerance of 2 absorbs the rounding of 8-bit alpha arithmetic. The checks do not
// stop the test, which lets a loop report further cases.
void expectNear(const CColor& got, const CColor& want, int tolerance = 2)
{
    EXPECT_NEAR(got.red, want.red, tolerance);
    EXPECT_NEAR(got.green, want.green, tolerance);
    EXPECT_NEAR(got.blue, want.blue, tolerance);
    EXPECT_NEAR(got.alpha, want.alpha, tolerance);
}
} // namespace

TEST(Drawing, AMovieBitmapDrawsTheFrameOfItsValueFromTheRightSourceOffset)
{
    // The frame gets no background colour here, so a pixel that nothing has drawn on reads as
    // transparent black.
    OffscreenFixture fx(CRect(0, 0, 40, 20));
    CBitmap* strip = bitmapFromPng(filmStripPng(10, 10, {kRed, kGreen, kBlue}));
    ASSERT_EQ(strip->getWidth(), 10);
    ASSERT_EQ(strip->getHeight(), 30);
    auto* movie = new CMovieBitmap(CRect(5, 5, 15, 15), nullptr, 0, strip);
    // The test gives up its own reference here. From now on the strip lives through the control,
    // which still has to draw from it.
    strip->forget();
    EXPECT_EQ(movie->getNumSubPixmaps(), 3);
    fx.frame->addView(movie);

    // The expected colours fit value * 2 rounded to the nearest frame: 0.26 gives 0.52 and so
    // frame 1, 0.76 gives 1.52 and so frame 2. Scaling by the three frames and truncating would
    // fail, since 0.26 * 3 = 0.78 would still pick the red frame 0.
    struct Case
    {
        float value;
        CColor colour;
    } cases[] = {{0.f, kRed}, {0.26f, kGreen}, {0.5f, kGreen}, {0.76f, kBlue}, {1.f, kBlue}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        movie->setValue(c.value);
        // Puts the control's rectangle into the window's invalid area, so that render() repaints
        // it whether or not the changed value has already asked for a redraw.
        movie->invalid();
        fx.window->render();
        // (5, 5) and (14, 14) are the first and last pixels of the control, whose right and bottom
        // edges are exclusive. A source offset that is off by a few rows would show a neighbouring
        // frame's colour at one of them.
        expectNear(fx.window->getPixel(5, 5), c.colour);
        expectNear(fx.window->getPixel(14, 14), c.colour);
        expectNear(fx.window->getPixel(15, 15), CColor(0, 0, 0, 0)); // nothing outside the control
    }
}

TEST(Drawing, BitmapsBlendWithAlphaAndPngsWithoutAlphaDrawOpaque)
{
    OffscreenFixture fx(CRect(0, 0, 30, 10));
    fx.frame->setBackgroundColor(CColor(0, 0, 255, 255));
    CBitmap* translucent = bitmapFromPng(filmStripPng(10, 10, {CColor(255, 0, 0, 128)}));
    // The false makes filmStripPng draw on an RGB24 surface, which cairo writes as a PNG without
    // an alpha channel.
    CBitmap* opaque = bitmapFromPng(filmStripPng(10, 10, {CColor(0, 255, 0, 255)}, false));
    EXPECT_TRUE(translucent->getPlatformBitmap()->hasAlpha());
    EXPECT_FALSE(opaque->getPlatformBitmap()->hasAlpha());

    // A view that draws a bitmap at a given opacity, as the LED buttons do.
    struct AlphaView : CView
    {
        AlphaView(const CRect& r, CBitmap* b, float a) : CView(r), bmp(b), alpha(a) {}
        void draw(CDrawContext* context) override { bmp->draw(context, size, CPoint(0, 0), alpha); }
        // A plain pointer without a reference of its own, so the bitmap must outlive the drawing
        // of this view.
        CBitmap* bmp;
        float alpha;
    };
    fx.frame->addView(new AlphaView(CRect(0, 0, 10, 10), translucent, 1.f));
    fx.frame->addView(new AlphaView(CRect(10, 0, 20, 10), translucent, 0.5f));
    fx.frame->addView(new AlphaView(CRect(20, 0, 30, 10), opaque, 1.f));
    fx.window->renderAll();
    // Alpha 128 covers 128/255, about half: red 255 * 0.502 = 128, and the blue behind it keeps
    // 255 * 0.498 = 127.
    expectNear(fx.window->getPixel(5, 5), CColor(128, 0, 127, 255));
    // The view's opacity multiplies the bitmap's alpha: 0.5 * 0.502 = 0.251, so red is 64 and 191
    // of the blue remains.
    expectNear(fx.window->getPixel(15, 5), CColor(64, 0, 191, 255));
    expectNear(fx.window->getPixel(25, 5), CColor(0, 255, 0, 255)); // no alpha: the blue is covered
    // Released after renderAll() because the AlphaViews hold no reference. Forgetting the bitmaps
    // any earlier would leave draw() with dangling pointers.
    translucent->forget();
    opaque->forget();
}

TEST(Drawing, BytesThatAreNoPngGiveNoPlatformBitmapAndAnEmptyBitmapDrawsNothing)
{
    // Starts like the PNG signature and then departs from it, so a look at the first four bytes is
    // not enough to reject it.
    const unsigned char junk[] = {0x89, 'P', 'N', 'G', 0, 1, 2, 3};
    EXPECT_EQ(IPlatformBitmap::createFromMemory(junk, sizeof(junk)), nullptr);
    EXPECT_EQ(IPlatformBitmap::createFromMemory(nullptr, 0), nullptr);
    // Half of a valid file has a good signature and header, so the failure shows up during
    // decoding and must still give null instead of a partly filled bitmap.
    auto png = filmStripPng(8, 8, {kRed});
    EXPECT_EQ(IPlatformBitmap::createFromMemory(png.data(), static_cast<uint32_t>(png.size() / 2)), nullptr)
        << "a cut-off file";

    OffscreenFixture fx(CRect(0, 0, 10, 10));
    auto* empty = new CBitmap(CResourceDescription(994));
    EXPECT_EQ(empty->getWidth(), 0);
    EXPECT_EQ(empty->getHeight(), 0);
    // Drawing a control whose bitmap is 0 by 0 has to leave the frame untouched. The pixel read
    // below therefore stays transparent.
    fx.frame->addView(new CMovieBitmap(CRect(0, 0, 10, 10), nullptr, 0, empty));
    empty->forget();
    fx.window->renderAll();
    expectNear(fx.window->getPixel(5, 5), CColor(0, 0, 0, 0));

    // A bitmap made from a size alone reports that size. This one lives on the stack, so it is not
    // released with forget().
    CBitmap blank(400, 350);
    EXPECT_EQ(blank.getWidth(), 400);
    EXPECT_EQ(blank.getHeight(), 350);
}

TEST(Drawing, CentredTextSitsInTheMiddleOfItsRectangleInAnArialMetricFont)
{
    OffscreenFixture fx(CRect(0, 0, 200, 40));
    auto* label = new CTextLabel(CRect(0, 0, 200, 40), "TEV Oro");
    label->setFont(kNormalFont);
    // White on black makes the red channel a measure of how far a glyph covers a pixel. The
    // transparent frame colour keeps the label's border out of the measured box.
    label->setFontColor(kWhiteCColor);
    label->setBackColor(kBlackCColor);
    label->setFrameColor(kTransparentCColor);
    fx.frame->addView(label);
    fx.window->renderAll();

    // The minimums start beyond the 200 x 40 area and the maximums below it, so the first lit
    // pixel replaces them all. A maxX still at -1 means that no pixel was lit.
    int minX = 1000, maxX = -1, minY = 1000, maxY = -1, grey = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
        {
            CColor c = fx.window->getPixel(x, y);
            // Leaves out the faintest edge pixels, which would widen the box by an amount that
            // depends on the rasteriser.
            if (c.red > 40)
            {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
                // Counts the partly covered pixels, with red from 41 to 214. Text drawn without
                // antialiasing would have none of them.
                grey += c.red < 215;
            }
        }
    ASSERT_GE(maxX, 0) << "no text drawn";
    EXPECT_NEAR((minX + maxX) / 2.0, 100, 2);
    EXPECT_NEAR((minY + maxY) / 2.0, 20, 2);
    // Arial (Liberation Sans) 12 sets "TEV Oro" about 43 pixels wide and 9 high.
    EXPECT_NEAR(maxX - minX + 1, 43, 4);
    // Both bounds are inclusive, hence the + 1: rows 16 to 24 would make a height of 9.
    EXPECT_NEAR(maxY - minY + 1, 9, 2);
    EXPECT_GT(grey, 10) << "edges are antialiased";
}

TEST(Drawing, TextOfAnyBytesLeavesTheRestOfThePaintDrawnAndShowsAsTheCodePageReadsIt)
{
    // A label, then a plain view drawn after it: cairo given bytes that are no UTF-8 stops drawing
    // for the rest of the paint, and the view after the label would stay blank.
    struct Case
    {
        const char* name;
        const char* bytes;
        // For bytes that are not UTF-8 this is each byte read in the Windows code page: FC becomes
        // C3 BC, a trailing C3 becomes C3 83, and the undefined 81 becomes U+FFFD. The final e is
        // written \x65 because a plain e would be swallowed by the hex escape before it.
        const char* sameAs; // the UTF-8 text that must give the same pixels
    } cases[] = {
        {"UTF-8 with accents", "Gr\xC3\xBC\xC3\x9F\x65", "Gr\xC3\xBC\xC3\x9F\x65"},
        {"Windows code page", "Gr\xFC\xDF\x65", "Gr\xC3\xBC\xC3\x9F\x65"},
        {"cut inside a character", "ABCDEFGHIJKLMNOPQRSTUV\xC3", "ABCDEFGHIJKLMNOPQRSTUV\xC3\x83"},
        {"bytes that are no text", "\xFF\xFE\x80\x81", "\xC3\xBF\xC3\xBE\xE2\x82\xAC\xEF\xBF\xBD"},
    };
    struct Filled : CView
    {
        explicit Filled(const CRect& r) : CView(r) {}
        void draw(CDrawContext* context) override
        {
            context->setFillColor(CColor(0, 200, 0, 255));
            context->drawRect(size, kDrawFilled);
        }
    };
    // Each call uses a fresh fixture, so the pixels of one text cannot leak into the next. It
    // hands back the label's pixels row by row and the width measured for the same bytes.
    auto render = [](const char* text, std::vector<CColor>& textPixels, CCoord& width)
    {
        OffscreenFixture fx(CRect(0, 0, 200, 40));
        auto* label = new CTextLabel(CRect(0, 0, 200, 20), text);
        label->setFontColor(kWhiteCColor);
        label->setBackColor(kBlackCColor);
        label->setFrameColor(kTransparentCColor);
        fx.frame->addView(label);
        // Added after the label and so painted after it. The green pixel checked below shows that
        // drawing still worked once the text was done.
        fx.frame->addView(new Filled(CRect(0, 20, 200, 40)));
        fx.window->renderAll();
        expectNear(fx.window->getPixel(100, 30), CColor(0, 200, 0, 255));
        textPixels.clear();
        // Reads just the label's 20 rows, leaving the green view out of the comparison.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 200; ++x)
                textPixels.push_back(fx.window->getPixel(x, y));
        // Measuring needs a context but draws nothing, so a tiny surface is enough even for text
        // wider than 10 pixels.
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 10);
        CairoDrawContext context(surface);
        context.setFont(kNormalFontSmall);
        width = context.getStringWidth(text);
        cairo_surface_destroy(surface);
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<CColor> got, want;
        CCoord gotWidth = 0, wantWidth = 0;
        render(c.bytes, got, gotWidth);
        render(c.sameAs, want, wantWidth);
        // Rules out that the two widths agree because both are zero.
        EXPECT_GT(gotWidth, 10);
        EXPECT_EQ(gotWidth, wantWidth);
        size_t differing = 0, lit = 0;
        for (size_t i = 0; i < got.size(); ++i)
        {
            // The text is white on black, so comparing the red channel is enough to find a glyph
            // that differs.
            differing += got[i].red != want[i].red;
            lit += got[i].red > 100;
        }
        EXPECT_EQ(differing, 0u);
        EXPECT_GT(lit, 20u) << "the text is drawn";
    }
}

TEST(Drawing, TheOffscreenFrameWritesAScreenshot)
{
    OffscreenFixture fx(CRect(0, 0, 16, 8));
    fx.frame->setBackgroundColor(CColor(10, 20, 30, 255));
    fx.window->renderAll();
    const std::string path = testing::TempDir() + "toolkit_screenshot.png";
    ASSERT_TRUE(fx.window->writePNG(path));
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    // On failure cairo returns an error surface, not null, so the status has to be checked before
    // the size means anything.
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(s), 16);
    EXPECT_EQ(cairo_image_surface_get_height(s), 8);
    cairo_surface_destroy(s);
    std::remove(path.c_str());
}
