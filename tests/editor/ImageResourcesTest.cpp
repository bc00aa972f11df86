/*
 * Checks the images compiled into the library against a table of ids, sizes, frame counts and
 * colour types. For each table row it asks imageResourceData() for the bytes, reads the PNG header
 * by hand, lets cairo decode the whole picture through a small memory reader, and compares the
 * bytes with the file in TEV_IMAGES_DIR. The other tests cover ids without an image and hold the
 * folder's file names against the same table, so adding or removing an image means changing the
 * table too.
 */
#include "editor/ImageResources.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

namespace
{
// The editor's image table: id, width, height, stacked frames, alpha channel.
struct TabledImage
{
    int id, width, height, frames;
    bool alpha;
};

const TabledImage kTable[] = {
    {988, 394, 16, 1, true},      {989, 12, 45, 3, true},      {990, 12, 42, 3, true},
    {991, 12, 42, 3, true},       {992, 36, 45, 3, true},      {993, 42, 45, 3, true},
    {995, 31, 70, 5, true},       {10000, 125, 448, 1, false}, {10001, 71, 1704, 24, true},
    {10002, 71, 9159, 129, true}, {10003, 36, 162, 3, true},   {10004, 37, 162, 3, true},
    {10005, 35, 162, 3, true},    {10006, 21, 44, 2, true},    {10007, 940, 505, 1, true},
    {10008, 125, 448, 1, true},   {10009, 125, 448, 1, true},  {10010, 42, 102, 3, true},
    {10011, 42, 102, 3, true},    {10012, 42, 102, 3, true},   {10013, 121, 101, 1, true},
    {10014, 121, 101, 1, true},   {10015, 121, 101, 1, true},  {10016, 82, 8282, 101, true},
    {10017, 82, 984, 12, true},   {10018, 49, 152, 2, true},   {10019, 47, 460, 5, true},
    {10020, 44, 72, 2, true},     {10021, 112, 112, 1, true},  {10022, 89, 487, 1, true},
    {10023, 771, 192, 6, true},   {10024, 13, 448, 1, true},   {10025, 46, 57, 3, true},
    {10026, 42, 102, 3, true},    {10107, 394, 480, 1, true},  {10122, 89, 462, 1, true},
    {10125, 19, 297, 1, true},
};

std::uint32_t bigEndian(const unsigned char* p)
{
    // PNG stores numbers with the high byte first: 00 00 01 8A gives 256 + 138 = 394. The casts
    // come before the shifts because a byte of 0x80 or more, promoted to int and shifted by 24,
    // would run into the sign bit.
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

struct Reader
{
    const unsigned char* data;
    std::size_t size, offset;
};

cairo_status_t readChunk(void* closure, unsigned char* out, unsigned int length)
{
    auto* r = static_cast<Reader*>(closure);
    // Refusing a request that runs past the end turns a cut-off image into a failed decode instead
    // of a read beyond the array.
    if (r->offset + length > r->size) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, r->data + r->offset, length);
    r->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

std::vector<unsigned char> committedFile(int id)
{
    std::ifstream in(std::string(TEV_IMAGES_DIR) + "/" + std::to_string(id) + ".png", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
} // namespace

TEST(ImageResources, EveryImageIsAPngOfItsTabledSizeAndFrameLayout)
{
    for (const TabledImage& t : kTable)
    {
        SCOPED_TRACE(t.id);
        std::size_t length = 0;
        const unsigned char* data = imageResourceData(t.id, &length);
        ASSERT_NE(data, nullptr);
        // The signature's 8 bytes and the IHDR chunk's 25 (length, type, 13 bytes of data,
        // checksum) make 33; the fixed offsets read below, up to 25, rely on this check.
        ASSERT_GT(length, 33u);
        const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        ASSERT_EQ(std::memcmp(data, signature, 8), 0);
        ASSERT_EQ(std::memcmp(data + 12, "IHDR", 4), 0);
        EXPECT_EQ(bigEndian(data + 16), std::uint32_t(t.width));
        EXPECT_EQ(bigEndian(data + 20), std::uint32_t(t.height));
        EXPECT_EQ(data[24], 8) << "bit depth";
        EXPECT_EQ(data[25], t.alpha ? 6 : 2) << "colour type (6 RGBA, 2 RGB)";
        // Frames are cut at equal steps down the picture, so no row may be left over: image 10002
        // has 9159 / 129 = 71 rows per frame.
        EXPECT_EQ(t.height % t.frames, 0) << "frames of equal height";

        // The bytes decode in full to the same size.
        Reader reader{data, length, 0};
        cairo_surface_t* s = cairo_image_surface_create_from_png_stream(readChunk, &reader);
        ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
        EXPECT_EQ(cairo_image_surface_get_width(s), t.width);
        EXPECT_EQ(cairo_image_surface_get_height(s), t.height);
        cairo_surface_destroy(s);

        // The library carries the committed file unchanged.
        EXPECT_EQ(std::vector<unsigned char>(data, data + length), committedFile(t.id));
    }
}

TEST(ImageResources, IdsWithoutAnImageGiveNullAndZeroLength)
{
    // 994 is the gap between 993 and 995, and 988 + 65536 has the same low 16 bits as 988, so it
    // would find an image if ids were cut to 16 bits.
    for (int id : {994, 0, -1, 987, 996, 9999, 10027, 10106, 10108, 10121, 10126, 988 + 65536})
    {
        SCOPED_TRACE(id);
        // A non-zero start shows that the length is really written on failure.
        std::size_t length = 12345;
        EXPECT_EQ(imageResourceData(id, &length), nullptr);
        EXPECT_EQ(length, 0u);
    }
    EXPECT_EQ(imageResourceData(994, nullptr), nullptr);
    EXPECT_NE(imageResourceData(10007, nullptr), nullptr);
}

TEST(ImageResources, TheImageFolderHoldsExactlyTheTabledImages)
{
    // Every file in editor/images is compiled in, so a stray or missing file changes the library.
    std::set<std::string> files, expected;
    for (const auto& entry : std::filesystem::directory_iterator(TEV_IMAGES_DIR))
        files.insert(entry.path().filename().string());
    for (const TabledImage& t : kTable)
        expected.insert(std::to_string(t.id) + ".png");
    EXPECT_EQ(files, expected);
}
