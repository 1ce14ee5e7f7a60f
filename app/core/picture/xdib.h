#pragma once
// TXDIB: a pixel buffer addressed from the top row of the picture, either with storage of
// its own (24 or 32 bits per pixel, rows top-down) or wrapping the header and pixels of an
// existing packed bitmap without copying. A 32-bit pixel is blue, green, red, 255.

#include <cstdint>
#include <memory>

namespace varnell {

class TDIBImage;

class TXDIB {
public:
    TXDIB() = default;
    TXDIB(const TXDIB&) = delete;
    TXDIB& operator=(const TXDIB&) = delete;

    // Own storage of width x height; bit count 24 or 32 (any other request becomes 24);
    // pixels cleared to 0 (32 bits: blue, green, red 0, fourth byte 255) when clear is set.
    // False when the size is not positive or the memory cannot be had.
    bool Create(int32_t width, int32_t height, int32_t bitCount = 24, bool clear = true);
    // Wraps a packed bitmap: 40-byte header (height positive: rows bottom-up, negative:
    // top-down) and its pixels. False for a width or height of 0 or a bit count other than
    // 8, 24 or 32.
    bool Wrap(const uint8_t* header, const uint8_t* pixels);
    bool Wrap(const TDIBImage& image);

    int32_t BitCount() const { return bitCount_; }
    int32_t BytesPerPixel() const { return bitCount_ / 8; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; } // as in the header: negative for top-down
    int32_t AbsHeight() const { return absHeight_; }
    int32_t RowSize() const { return rowSize_; }
    bool OwnsMemory() const { return bool(storage_); }
    const uint8_t* Header() const { return header_; }
    uint8_t* Pixels() const { return pixels_; }

    // Picture row y counted from the top.
    uint8_t* Row(int32_t y) const { return topRow_ + int64_t(y) * rowStep_; }
    uint8_t* TopRow() const { return topRow_; }
    int64_t RowStep() const { return rowStep_; }

private:
    void Reset();

    int32_t bitCount_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t absHeight_ = 0;
    int32_t rowSize_ = 0;
    std::unique_ptr<uint8_t[]> storage_; // header, then pixels, when the buffer is its own
    const uint8_t* header_ = nullptr;
    uint8_t* pixels_ = nullptr;
    uint8_t* topRow_ = nullptr;
    int64_t rowStep_ = 0;
};

} // namespace varnell
