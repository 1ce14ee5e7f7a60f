#pragma once
// Pictures for the tests: built from rows of pixels given top row first, from a function of
// the pixel's place or of one colour, read back the same way, with the row padding filled and
// checked separately.

#include "app/core/picture/dib_image.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace varnell::test {

using Pixel = std::array<uint8_t, 3>; // blue, green, red
using Rows = std::vector<std::vector<Pixel>>;

constexpr uint8_t kPadding = 0xA5;

// 72 dots an inch in pixels a metre: the resolution most pictures carry.
constexpr int32_t kPpm72Dpi = 2835;

// Pixel (x, y) of a picture being built, y counted from the top.
using PixelFunction = std::function<Pixel(int32_t x, int32_t y)>;

constexpr Pixel Gray(uint8_t value) {
    return {value, value, value};
}

// Bytes (x, y, 100): every pixel of a row and of a column differs from its neighbours.
inline Pixel Ramp(int32_t x, int32_t y) {
    return {uint8_t(x), uint8_t(y), 100};
}

inline TBitmapInfoHeader Header24(int32_t width, int32_t height, int32_t ppmX = 0,
                                  int32_t ppmY = 0) {
    TBitmapInfoHeader header;
    header.Width = width;
    header.Height = height;
    header.BitCount = 24;
    header.XPelsPerMeter = ppmX;
    header.YPelsPerMeter = ppmY;
    return header;
}

inline void FillPadding(TDIBImage& image, uint8_t value = kPadding) {
    const int64_t used = int64_t(image.Width()) * image.BytesPerPixel();
    for (int32_t y = 0; y < image.Height(); ++y)
        std::memset(image.StoredRow(y) + used, value, size_t(image.RowSize() - used));
}

inline bool PaddingIs(const TDIBImage& image, uint8_t value = kPadding) {
    const int64_t used = int64_t(image.Width()) * image.BytesPerPixel();
    for (int32_t y = 0; y < image.Height(); ++y)
        for (int64_t i = used; i < image.RowSize(); ++i)
            if (image.StoredRow(y)[i] != value)
                return false;
    return true;
}

// A 24-bit picture whose pixel (x, y) is pixel(x, y); pixel is called row by row from the top,
// each row from the left, so that a function drawing from a random stream gives the same
// picture every time. Padding filled with kPadding.
inline std::unique_ptr<TDIBImage> MakePicture(int32_t width, int32_t height,
                                              const PixelFunction& pixel, int32_t ppmX = 0,
                                              int32_t ppmY = 0) {
    auto image = std::make_unique<TDIBImage>();
    if (!image->CreateFromHeader(Header24(width, height, ppmX, ppmY)))
        return nullptr;
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = image->StoredRow(height - 1 - y);
        for (int32_t x = 0; x < width; ++x)
            std::memcpy(row + int64_t(x) * 3, pixel(x, y).data(), 3);
    }
    FillPadding(*image);
    return image;
}

// A 24-bit picture of the rows (top row first); padding filled with kPadding.
inline std::unique_ptr<TDIBImage> MakePicture(const Rows& rows, int32_t ppmX = 0,
                                              int32_t ppmY = 0) {
    return MakePicture(
        int32_t(rows.at(0).size()), int32_t(rows.size()),
        [&rows](int32_t x, int32_t y) { return rows.at(size_t(y)).at(size_t(x)); }, ppmX, ppmY);
}

// A 24-bit picture of one colour.
inline std::unique_ptr<TDIBImage> SolidPicture(int32_t width, int32_t height, Pixel colour,
                                               int32_t ppmX = 0, int32_t ppmY = 0) {
    return MakePicture(
        width, height, [colour](int32_t, int32_t) { return colour; }, ppmX, ppmY);
}

// A black picture with the header of image: what a result is written into.
inline std::unique_ptr<TDIBImage> BlankLike(const TDIBImage& image) {
    auto blank = std::make_unique<TDIBImage>();
    if (!blank->CreateLike(image))
        return nullptr;
    return blank;
}

// Pixel (x, y) of a 24-bit picture, y from the top: blue, green, red.
inline uint8_t* PixelAt(TDIBImage& image, int32_t x, int32_t y) {
    return image.StoredRow(image.Height() - 1 - y) + int64_t(x) * 3;
}
inline const uint8_t* PixelAt(const TDIBImage& image, int32_t x, int32_t y) {
    return image.StoredRow(image.Height() - 1 - y) + int64_t(x) * 3;
}

inline Rows ReadPicture(const TDIBImage& image) {
    Rows rows(size_t(image.Height()), std::vector<Pixel>(size_t(image.Width())));
    for (int32_t y = 0; y < image.Height(); ++y)
        for (int32_t x = 0; x < image.Width(); ++x)
            std::memcpy(rows[size_t(y)][size_t(x)].data(), PixelAt(image, x, y), 3);
    return rows;
}

// A picture whose pixel (x, y) has distinct bytes (x, y, x + 16 y).
inline Rows Numbered(int32_t width, int32_t height) {
    Rows rows(size_t(height), std::vector<Pixel>(size_t(width), Pixel{}));
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            rows[size_t(y)][size_t(x)] = {uint8_t(x), uint8_t(y), uint8_t(x + 16 * y)};
    return rows;
}

// The whole block: header, colour table and pixels.
inline std::vector<uint8_t> Bytes(const TDIBImage& image) {
    const uint8_t* start = image.Header();
    return {start, start + image.HeaderSize() + image.ImageSize()};
}

} // namespace varnell::test
