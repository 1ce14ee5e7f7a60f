/*
 * Supplies in-memory pictures and ready request records to the engine tests. TestPicture owns the
 * pixel bytes, and the request builders store plain pointers to them and to the vectors passed in,
 * so pictures and vectors must outlive the request and a vector must not grow after it is built. A
 * test fills its pictures, builds a request, changes single fields and then runs the operation.
 */
#pragma once
// Pictures and requests for the engine tests, built the way the program builds them.

#include "tintcore.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace enginetest {

using Px = std::array<uint8_t, 4>; // blue, green, red, fourth

// "(b, g, r, x)", for the names of test cases.
inline std::string describe(const Px& p) {
    // The casts matter: a uint8_t would be streamed as a character, not as a number.
    std::ostringstream out;
    out << '(' << int(p[0]) << ", " << int(p[1]) << ", " << int(p[2]) << ", " << int(p[3]) << ')';
    return out.str();
}

// A pixel buffer with rows padded to 4 bytes, addressed from the top whatever the orientation.
class TestPicture {
public:
    // Width 5 at 3 bytes gives 15 bytes, rounded up to a stride of 16. The buffer size uses
    // stride_, which works because stride_ is declared before bytes_.
    TestPicture(int32_t width, int32_t height, int32_t bpp = 3, int32_t orientation = 0)
        : width_(width), height_(height), bpp_(bpp), orientation_(orientation),
          stride_(((width * bpp + 3) / 4) * 4), bytes_(static_cast<size_t>(stride_) * height, 0) {}

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    int32_t bpp() const { return bpp_; }
    int32_t stride() const { return stride_; }
    int32_t orientation() const { return orientation_; }
    uint8_t* pixels() { return bytes_.data(); }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

    uint8_t* at(int32_t x, int32_t y) {
        // Orientation 0 stores the bottom row first: at height 5, y = 0 is row 4 of the buffer.
        // Coordinates are not checked and must lie inside the picture.
        const int32_t row = orientation_ == 0 ? height_ - 1 - y : y;
        return bytes_.data() + static_cast<size_t>(row) * stride_ + static_cast<size_t>(x) * bpp_;
    }
    Px get(int32_t x, int32_t y) {
        // With 3 bytes per pixel the fourth value stays 0, so expected colours need 0 there.
        Px p{0, 0, 0, 0};
        std::memcpy(p.data(), at(x, y), static_cast<size_t>(bpp_));
        return p;
    }
    void set(int32_t x, int32_t y, Px p) {
        std::memcpy(at(x, y), p.data(), static_cast<size_t>(bpp_));
    }
    void fill(Px p) {
        for (int32_t y = 0; y < height_; ++y)
            for (int32_t x = 0; x < width_; ++x)
                set(x, y, p);
    }
    void fillRect(int32_t l, int32_t t, int32_t r, int32_t b, Px p) {
        // The right and bottom edges are exclusive: (0, 0, 4, 4) sets 16 pixels.
        for (int32_t y = t; y < b; ++y)
            for (int32_t x = l; x < r; ++x)
                set(x, y, p);
    }
    void randomize(uint32_t seed) {
        std::mt19937 rng(seed);
        // Fills the padding too. The same seed gives the same bytes on every run.
        for (uint8_t& b : bytes_)
            b = static_cast<uint8_t>(rng());
    }
    TImageDesc desc() { return {width_, height_, stride_, orientation_, bpp_, bytes_.data()}; }

private:
    int32_t width_, height_, bpp_, orientation_, stride_;
    std::vector<uint8_t> bytes_;
};

inline TReference reference(int32_t kind, int32_t l, int32_t t, int32_t r, int32_t b) {
    return {l, t, r, b, 0, kind, 0};
}

// A request of any of the records that start with size and the two pictures, those filled in.
template <typename Request> Request pictureRequest(TestPicture& src, TestPicture& dst) {
    // Starts from zeros, so fields not set here or by the caller are null or 0.
    Request p{};
    p.Size = sizeof p;
    // The layout comes from the source alone; the destination must have the same size, pixel
    // format and orientation.
    p.Width = src.width();
    p.Height = src.height();
    p.Stride = src.stride();
    p.Orientation = src.orientation();
    p.BytesPerPixel = src.bpp();
    p.Source = src.pixels();
    p.Destination = dst.pixels();
    return p;
}

// A correction request with the program's defaults: modes 2, no light or dark region.
inline TCorrectionParams correction(TestPicture& src, TestPicture& dst,
                                    std::vector<TReference>* refs = nullptr) {
    auto p = pictureRequest<TCorrectionParams>(src, dst);
    p.References = refs ? refs->data() : nullptr;
    p.ReferenceCount = refs ? static_cast<int32_t>(refs->size()) : 0;
    p.WhiteMode = 2;
    p.BlackMode = 2;
    std::memset(p.LightValue, 255, 4);
    std::memset(p.DarkValue, 0, 4);
    p.WhiteTargetMode = 1;
    p.BlackTargetMode = 1;
    p.ColorMode = 1;
    p.Tone = 1.0;
    return p;
}

inline TLayerRegion layerRegion(TestPicture& pic, int32_t l, int32_t t, int32_t r, int32_t b,
                                int32_t range, TRegionHandle region = nullptr) {
    return {l, t, r, b, region, pic.desc(), range};
}

inline TLayerParams layerRequest(TestPicture& src, TestPicture& dst,
                                 std::vector<TLayerRegion>& regions) {
    auto p = pictureRequest<TLayerParams>(src, dst);
    p.LayerRegions = regions.data();
    p.LayerRegionCount = static_cast<int32_t>(regions.size());
    return p;
}

inline TRepeatParams repeatRequest(TestPicture& src, TestPicture& dst, TArea* area = nullptr) {
    auto p = pictureRequest<TRepeatParams>(src, dst);
    p.Area = area;
    return p;
}

} // namespace enginetest
