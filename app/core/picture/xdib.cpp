/*
 * Gives one top-down view of a pixel buffer, whether it is allocated here or belongs to another
 * object. Create puts a header and pixels into a single block, while Wrap reads an existing header
 * and points into its pixels. Both start with Reset, so a refused request leaves the object empty.
 * The sign of rowStep_ hides the stored row order from callers of Row, and a wrapped buffer must
 * outlive this object because only its addresses are kept.
 */
#include "xdib.h"

#include "dib_image.h"

#include <cstring>
#include <new>

namespace varnell {

void TXDIB::Reset() {
    storage_.reset();
    bitCount_ = width_ = height_ = absHeight_ = rowSize_ = 0;
    header_ = nullptr;
    pixels_ = topRow_ = nullptr;
    rowStep_ = 0;
}

bool TXDIB::Create(int32_t width, int32_t height, int32_t bitCount, bool clear) {
    Reset();
    if (bitCount != 32)
        bitCount = 24;
    if (width <= 0 || height <= 0)
        return false;
    // Rows are padded to 4 bytes: width 5 at 24 bits gives (120 + 31) / 32 * 4 = 16.
    const int64_t rowSize = (int64_t(bitCount) * width + 31) / 32 * 4;
    // Dividing the limit avoids a product that could overflow 64 bits.
    if (rowSize > TBitmapInfoHeader::kMaxImageBytes / height)
        return false;
    const size_t bytes = TBitmapInfoHeader::kSize + size_t(rowSize) * size_t(height);
    storage_.reset(new (std::nothrow) uint8_t[bytes]);
    if (!storage_)
        return false;

    TBitmapInfoHeader header;
    header.Width = width;
    header.Height = -height; // rows top-down, so that they can be shown without a copy
    header.BitCount = uint16_t(bitCount);
    header.Write(storage_.get());
    header_ = storage_.get();
    pixels_ = topRow_ = storage_.get() + TBitmapInfoHeader::kSize;
    bitCount_ = bitCount;
    width_ = width;
    height_ = -height;
    absHeight_ = height;
    rowSize_ = int32_t(rowSize);
    rowStep_ = rowSize;
    if (clear) {
        std::memset(pixels_, 0, size_t(rowSize) * size_t(height));
        if (bitCount == 32)
            for (int32_t y = 0; y < height; ++y)
                for (int32_t x = 0; x < width; ++x)
                    Row(y)[x * 4 + 3] = 255;
    }
    return true;
}

bool TXDIB::Wrap(const uint8_t* header, const uint8_t* pixels) {
    Reset();
    if (!header || !pixels)
        return false;
    TBitmapInfoHeader info;
    TBitmapInfoHeader::Read({header, TBitmapInfoHeader::kSize}, info);
    // INT32_MIN is refused because negating it for absHeight_ would overflow.
    if (info.Width <= 0 || info.Height == 0 || info.Height == INT32_MIN ||
        (info.BitCount != 8 && info.BitCount != 24 && info.BitCount != 32))
        return false;
    header_ = header;
    pixels_ = const_cast<uint8_t*>(pixels); // the wrapped picture's own pixels
    bitCount_ = info.BitCount;
    width_ = info.Width;
    height_ = info.Height;
    absHeight_ = info.Height < 0 ? -info.Height : info.Height;
    rowSize_ = int32_t((int64_t(bitCount_) * width_ + 31) / 32 * 4);
    // With 3 rows of 16 bytes the top row starts at offset 32 and each step goes back 16.
    if (info.Height > 0) {
        topRow_ = pixels_ + int64_t(absHeight_ - 1) * rowSize_;
        rowStep_ = -int64_t(rowSize_);
    } else {
        topRow_ = pixels_;
        rowStep_ = rowSize_;
    }
    return true;
}

bool TXDIB::Wrap(const TDIBImage& image) {
    if (image.IsEmpty()) {
        Reset();
        return false;
    }
    return Wrap(image.Header(), image.Pixels());
}

} // namespace varnell
