// CTEVBitmap decodes the compiled-in images through the toolkit's platform bitmap.
#include "editor/CTEVBitmap.h"
#include "platform/vstgui/IPlatformBitmap.h"

#include <gtest/gtest.h>

using VSTGUI::CColor;

// Each image is decoded into a new bitmap and must report the width, height and alpha listed for
// its id. The tall ones are strips of frames stacked downwards: 10002 is 71 x 9159, which makes
// 129 square frames of 71, and 10016 is 82 x 8282, or 101 frames of 82.
TEST(CTEVBitmap, TakesTheSizeAndAlphaOfItsImage)
{
    struct Case
    {
        int id, width, height;
        bool alpha;
    };
    const Case cases[] = {
        {988, 394, 16, true},    {995, 31, 70, true},     {10000, 125, 448, false},
        {10002, 71, 9159, true}, {10006, 21, 44, true},   {10007, 940, 505, true},
        {10016, 82, 8282, true}, {10023, 771, 192, true}, {10125, 19, 297, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        auto* bitmap = new CTEVBitmap(c.id);
        // The bitmap starts with one reference, held by the test, so the single forget() at the
        // end of the pass gives it up.
        EXPECT_EQ(bitmap->getNbReference(), 1);
        ASSERT_TRUE(bitmap->isLoaded());
        EXPECT_EQ(bitmap->getWidth(), c.width);
        EXPECT_EQ(bitmap->getHeight(), c.height);
        EXPECT_EQ(bitmap->getPlatformBitmap()->hasAlpha(), c.alpha);
        EXPECT_EQ(bitmap->getResourceDescription().id, c.id);
        bitmap->forget();
    }
}

TEST(CTEVBitmap, DecodesThePicturesFramesInOrder)
{
    // The LED's second frame (lit) is bright at its centre, the first (dark) is not; the equaliser
    // strip is opaque; the lit legends are transparent away from their labels.
    auto* led = new CTEVBitmap(10006);
    const CColor dark = led->getPlatformBitmap()->getPixel(10, 11);
    // The LED image is 21 x 44, two frames of 22 rows, so adding 22 lands on the same spot of the
    // second frame.
    const CColor lit = led->getPlatformBitmap()->getPixel(10, 22 + 11);
    EXPECT_GT(lit.red, 220);
    EXPECT_GT(lit.green, 120);
    EXPECT_LT(dark.red, 150);
    EXPECT_EQ(dark.alpha, 255);
    led->forget();

    auto* strip = new CTEVBitmap(10000);
    // Row 447 is the last of the strip's 448.
    for (int y : {0, 100, 447})
        EXPECT_EQ(strip->getPlatformBitmap()->getPixel(60, y).alpha, 255);
    strip->forget();

    auto* legends = new CTEVBitmap(10013);
    EXPECT_EQ(legends->getPlatformBitmap()->getPixel(60, 50).alpha, 0);
    legends->forget();
}

TEST(CTEVBitmap, AnIdWithoutAnImageGivesABlank400By350Bitmap)
{
    for (int id : {994, 0, 10027})
    {
        SCOPED_TRACE(id);
        auto* bitmap = new CTEVBitmap(id);
        // isLoaded() is true for the blank too, so a caller cannot use it to find out that an id
        // has no image.
        ASSERT_TRUE(bitmap->isLoaded());
        EXPECT_EQ(bitmap->getWidth(), 400);
        EXPECT_EQ(bitmap->getHeight(), 350);
        for (int y = 0; y < 350; y += 7)
            for (int x = 0; x < 400; x += 9)
                ASSERT_EQ(bitmap->getPlatformBitmap()->getPixel(x, y).alpha, 0) << x << "," << y;
        bitmap->forget();
    }
}
