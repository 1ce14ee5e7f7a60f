/*
 * Moves whole pictures between files and memory by plain library calls, one function for each
 * format and direction. A decoder reads the size from the header, allocates the pixels and lets
 * the library write every row straight to its place through row(), so no copy is timed. The
 * encoder reads rows the same way. A file that cannot be opened gives a picture with null pixels
 * and size 0, or false from the encoder.
 */
#pragma once
// The floors of the benchmarks: libjpeg-turbo, libpng and libtiff called directly, decoding a
// file into a fresh buffer of blue-green-red rows (or red-green-blue for TIFF) and encoding
// such rows, with nothing of the program between.

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace varnell::bench {

// Pixel rows of a decoded picture, top row first, 3 bytes a pixel without padding.
struct BarePicture {
    std::unique_ptr<uint8_t[]> pixels;
    uint32_t width = 0;
    uint32_t height = 0;
    // size_t comes first so that the product is not cut to 32 bits: row 30000 at width 50000
    // starts at byte 4500000000.
    uint8_t* row(uint32_t y) const { return pixels.get() + size_t(y) * width * 3; }
};

inline BarePicture bareDecodeJpeg(const std::string& path) {
    BarePicture picture;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return picture;
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    // The standard error manager prints a message and exits the process on a fatal error.
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    // Must stand between jpeg_read_header, which sets a default, and jpeg_start_decompress, which
    // fixes the output format.
    info.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&info);
    picture.width = info.output_width;
    picture.height = info.output_height;
    // A plain new leaves the bytes unset, so the time to zero them is not measured.
    picture.pixels.reset(new uint8_t[size_t(picture.width) * picture.height * 3]);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[16];
        JDIMENSION n = 0;
        // Offers up to 16 rows, fewer at the end: at row 40 of 50, n is 10. The library may fill
        // fewer than offered, so the next pass starts from output_scanline.
        for (; n < 16 && info.output_scanline + n < info.output_height; ++n)
            rows[n] = picture.row(info.output_scanline + n);
        jpeg_read_scanlines(&info, rows, n);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return picture;
}

inline bool bareEncodeJpeg(const BarePicture& picture, const std::string& path, int quality) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = picture.width;
    info.image_height = picture.height;
    info.input_components = 3;
    // jpeg_set_defaults derives its settings from the input colour space, so this comes first; the
    // quality comes after, or the defaults would replace it.
    info.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = picture.row(info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Closing writes out what is still buffered, so its result counts as the success of the
    // encoding.
    return std::fclose(file) == 0;
}

inline BarePicture bareDecodePng(const std::string& path) {
    BarePicture picture;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return picture;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_read_info(png, info);
    // Must precede png_read_update_info, which puts the requested conversion into effect for the
    // rows.
    png_set_bgr(png);
    png_read_update_info(png, info);
    picture.width = png_get_image_width(png, info);
    picture.height = png_get_image_height(png, info);
    picture.pixels.reset(new uint8_t[size_t(picture.width) * picture.height * 3]);
    for (uint32_t y = 0; y < picture.height; ++y)
        png_read_row(png, picture.row(y), nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return picture;
}

// The samples arrive as the file stores them, hence red first. Rows of 3 bytes a pixel suit files
// with interleaved 8-bit RGB.
inline BarePicture bareDecodeTiff(const std::string& path) {
    BarePicture picture;
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (!tif)
        return picture;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &picture.width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &picture.height);
    picture.pixels.reset(new uint8_t[size_t(picture.width) * picture.height * 3]);
    for (uint32_t y = 0; y < picture.height; ++y)
        TIFFReadScanline(tif, picture.row(y), y, 0);
    TIFFClose(tif);
    return picture;
}

} // namespace varnell::bench
