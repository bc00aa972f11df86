/*
 * Moves pictures between RgbaImage and PNG bytes wholly in memory: callbacks that append to a
 * vector or read from one take the place of libpng's file access. Both directions work row by row
 * from the top. A libpng error jumps back to the setjmp point of the running call, which frees the
 * libpng structures and reports the failure as an empty vector or as false.
 */
#include "tools/imagegen/PngCodec.h"

#include <png.h>

#include <cstring>

namespace
{
struct ReadCursor
{
    const std::vector<std::uint8_t>* bytes;
    size_t offset;
};

void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp) {}

void readBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* cursor = static_cast<ReadCursor*>(png_get_io_ptr(png));
    // png_error does not return but jumps to the setjmp in decode, so the copy runs only when
    // enough bytes remain. With 100 bytes and offset 96, a request for 8 ends here.
    if (cursor->offset + length > cursor->bytes->size()) png_error(png, "truncated");
    std::memcpy(data, cursor->bytes->data() + cursor->offset, length);
    cursor->offset += length;
}
} // namespace

std::vector<std::uint8_t> PngCodec::encode(const RgbaImage& image)
{
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const int channels = image.alpha ? 4 : 3;
    std::vector<std::uint8_t> row(static_cast<size_t>(image.width) * channels);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    png_set_IHDR(png, info, image.width, image.height, 8,
                 image.alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y)
    {
        // Pixels are stored with four bytes each, so copying three drops the alpha byte of an
        // opaque image: 125 pixels make a row of 375 bytes instead of 500.
        for (int x = 0; x < image.width; ++x)
            std::memcpy(&row[static_cast<size_t>(x) * channels], image.at(x, y), channels);
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The image is filled as decoding proceeds, so after a failure past the signature check it may
// already hold the new size and some rows.
bool PngCodec::decode(const std::vector<std::uint8_t>& bytes, RgbaImage& image)
{
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    ReadCursor cursor{&bytes, 0};
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &cursor, readBytes);
    png_read_info(png, info);
    const int colourType = png_get_color_type(png, info);
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    // Taken before the conversions below, which give opaque pictures a fourth byte too. A tRNS
    // chunk counts because png_set_expand turns it into an alpha channel.
    image.alpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    image.pixels.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
    for (int y = 0; y < image.height; ++y)
        png_read_row(png, &image.pixels[static_cast<size_t>(y) * image.width * 4], nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}
