/*
 * Builds the 24-bit DIB an import fills, whole or strip by strip, and checks the block an export
 * reads. A decoder calls allocate once it knows the size, then writes through row; reaching a row
 * below the current strip goes through moveStrip and handOn, which pass the full strip to the
 * consumer and take the next. finishStrips hands on the remaining rows, while release gives up a
 * whole DIB's block.
 */
#include "file_kit_p.h"

#include <cmath>
#include <cstring>

namespace varnell::kit {

namespace {

int32_t clampPpm(double ppm) {
    // The negated test also sends NaN to 0.
    if (!(ppm > 0))
        return 0;
    if (ppm > 2147483647.0)
        return 2147483647;
    return static_cast<int32_t>(std::nearbyint(ppm));
}

} // namespace

int32_t ppmFromDpi(double dpi) {
    return clampPpm(dpi / 0.0254);
}
int32_t ppmFromDpcm(double dpcm) {
    return clampPpm(dpcm * 100.0);
}
int32_t dpiFromPpm(int32_t ppm) {
    // 300 dpi becomes 11811 pixels per metre, and 11811 * 0.0254 = 299.9994 rounds back to 300.
    return ppm > 0 ? static_cast<int32_t>(std::nearbyint(ppm * 0.0254)) : 0;
}

int32_t DibOutput::allocate(int64_t width, int64_t height, int32_t ppmX, int32_t ppmY) {
    if (width <= 0 || height <= 0)
        return kKitDamaged;
    // With each side at most 2^20, the product stays within 2^40 and cannot overflow.
    if (width > kMaxSide || height > kMaxSide ||
        static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > kMaxPixels)
        return kKitTooLarge;
    // Rows are padded to a multiple of 4 bytes: 5 pixels need 15 bytes and take 16.
    const size_t rowSize = ((static_cast<size_t>(width) * 24 + 31) / 32) * 4;
    width_ = static_cast<int32_t>(width);
    height_ = static_cast<int32_t>(height);
    rowSize_ = rowSize;
    if (consumer_) {
        int32_t code = kKitOk;
        MemoryBlock* strip = consumer_->begin(width_, height_, ppmX, ppmY, code);
        DibInput geometry;
        if (!strip)
            return code != kKitOk ? code : kKitTooLarge;
        if (dibInputFromBlock(strip, geometry) != kKitOk || geometry.width != width_)
            return kKitCodecError;
        pixels_ = const_cast<uint8_t*>(geometry.pixels);
        stripTop_ = 0;
        stripRows_ = geometry.height;
        stripBottom_ = stripRows_ - 1;
        return kKitOk;
    }
    const size_t imageSize = rowSize * static_cast<size_t>(height);
    block_ = MemoryBlock::create(kDibHeaderSize + imageSize);
    if (!block_)
        return kKitTooLarge;
    uint8_t* h = block_->data();
    putU32(h + 0, kDibHeaderSize);
    putU32(h + 4, static_cast<uint32_t>(width));
    putU32(h + 8, static_cast<uint32_t>(height));
    putU16(h + 12, 1);
    putU16(h + 14, 24);
    putU32(h + 16, 0);
    putU32(h + 20, static_cast<uint32_t>(imageSize));
    putU32(h + 24, static_cast<uint32_t>(ppmX > 0 ? ppmX : 0));
    putU32(h + 28, static_cast<uint32_t>(ppmY > 0 ? ppmY : 0));
    pixels_ = h + kDibHeaderSize;
    stripTop_ = 0;
    stripRows_ = height_;
    stripBottom_ = height_ - 1;
    return kKitOk;
}

int32_t DibOutput::moveStrip(int32_t y) {
    if (y < stripTop_) {
        stripCode_ = kKitCodecError;
        return stripTop_;
    }
    while (y >= stripTop_ + stripRows_) {
        // After a failure nothing more is handed on, but the range still moves, so the row
        // returned lies inside the strip last held.
        if (stripCode_ == kKitOk)
            stripCode_ = handOn(stripRows_);
        stripTop_ += stripRows_;
        // With 64-row strips, asking for row 64 moves the range to 64..127; stripBottom_ 127 then
        // puts that row at stored index 63, the strip's top row.
        stripBottom_ += stripRows_;
    }
    return y;
}

int32_t DibOutput::finishStrips() {
    if (consumer_ && stripCode_ == kKitOk && stripTop_ < height_) {
        // The last strip may be partly filled: 150 rows in strips of 64 leave 22. Setting
        // stripTop_ to the height keeps a second call from handing them on again.
        stripCode_ = handOn(std::min(stripRows_, height_ - stripTop_));
        stripTop_ = height_;
    }
    return stripCode_;
}

int32_t DibOutput::handOn(int32_t rows) {
    MemoryBlock* next = nullptr;
    const int32_t code = consumer_->take(stripTop_, rows, next);
    if (code != kKitOk)
        return code;
    DibInput geometry;
    // Each strip must match the first in width and height, because the row range advances by a
    // fixed stripRows_.
    if (!next || dibInputFromBlock(next, geometry) != kKitOk || geometry.width != width_ ||
        geometry.height != stripRows_)
        return kKitCodecError;
    pixels_ = const_cast<uint8_t*>(geometry.pixels);
    return kKitOk;
}

void DibOutput::fill(uint8_t b, uint8_t g, uint8_t r) {
    for (int32_t y = 0; y < height_; ++y) {
        uint8_t* p = storedRow(y);
        for (int32_t x = 0; x < width_; ++x, p += 3) {
            p[0] = b;
            p[1] = g;
            p[2] = r;
        }
    }
}

std::unique_ptr<MemoryBlock> DibOutput::release() {
    pixels_ = nullptr;
    width_ = height_ = 0;
    rowSize_ = 0;
    return std::move(block_);
}

int32_t dibInputFromBlock(const MemoryBlock* block, DibInput& out) {
    if (!block || block->size() < kDibHeaderSize)
        return kKitBadRequest;
    const uint8_t* h = block->data();
    const uint32_t headerSize = getU32(h);
    const int32_t width = static_cast<int32_t>(getU32(h + 4));
    const int32_t height = static_cast<int32_t>(getU32(h + 8));
    const uint16_t bitCount = getU16(h + 14);
    const uint32_t compression = getU32(h + 16);
    const uint32_t coloursUsed = getU32(h + 32);
    if (headerSize != kDibHeaderSize || bitCount != 24 || compression != 0 || width <= 0 ||
        height <= 0)
        return kKitUnsupported;
    const uint64_t rowSize = ((static_cast<uint64_t>(width) * 24 + 31) / 32) * 4;
    const uint64_t tableSize = uint64_t{coloursUsed} * 4;
    // The sum is made in 64 bits, which hold even the largest width and height the header can
    // state.
    if (kDibHeaderSize + tableSize + rowSize * static_cast<uint64_t>(height) > block->size())
        return kKitBadRequest;
    out.width = width;
    out.height = height;
    out.ppmX = static_cast<int32_t>(getU32(h + 24));
    out.ppmY = static_cast<int32_t>(getU32(h + 28));
    out.rowSize = static_cast<size_t>(rowSize);
    out.pixels = h + kDibHeaderSize + tableSize;
    return kKitOk;
}

} // namespace varnell::kit
