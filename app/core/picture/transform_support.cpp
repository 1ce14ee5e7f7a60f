/*
 * Prepares the new picture for transforms that create one, and writes rows of 3-byte pixels in
 * reverse order. MakeSized carries over header, colour table and state flag and leaves the pixels
 * for the caller to fill. ReverseRow3 picks a 16-pixel shuffle loop or a scalar loop, and the
 * first hands its remainder to the second. Source and target rows must not overlap, since the
 * target's front is written before the source's front is read.
 */
#include "transform_support.h"

#include "cpu_features.h"
#include "shuffle_table.h"

#include <array>
#include <immintrin.h>

namespace varnell::transform {

std::unique_ptr<TDIBImage> MakeSized(const TDIBImage& source, int32_t width, int32_t height,
                                     bool exchangeResolution) {
    if (source.IsEmpty())
        return nullptr;
    TBitmapInfoHeader header = source.Info();
    header.Width = width;
    header.Height = height;
    if (exchangeResolution)
        std::swap(header.XPelsPerMeter, header.YPelsPerMeter);
    // A size of zero stays zero; any other belongs to the old dimensions and is computed anew.
    if (header.SizeImage != 0)
        header.SizeImage = uint32_t(header.ImageSize());
    auto image = std::make_unique<TDIBImage>();
    if (!image->CreateFromHeader(header))
        return nullptr;
    std::memcpy(image->ColorTable(), source.ColorTable(),
                size_t(source.HeaderSize()) - TBitmapInfoHeader::kSize);
    image->SetStateFlag(source.StateFlag());
    return image;
}

} // namespace varnell::transform

namespace varnell::transform {

namespace {

void ReverseRow3Scalar(const uint8_t* from, uint8_t* to, int32_t width) {
    const uint8_t* src = from + int64_t(width - 1) * 3;
    int32_t x = 0;
    if (width > 1) {
        Copy3(to, src); // the row's last pixel may end the buffer: no four-byte read
        src -= 3;
        to += 3;
        x = 1;
    }
    // Width 6 takes pixel 5 by Copy3, 4 to 1 here and 0 in the last loop; the fourth byte read for
    // pixel 4 is the first of pixel 5.
    for (; x + 4 <= width; x += 4, src -= 12, to += 12)
        Pack4(to, src, src - 3, src - 6, src - 9);
    for (; x < width; ++x, src -= 3, to += 3)
        Copy3(to, src);
}

// Output byte o of a block of 16 reversed pixels is byte o % 3 of input pixel 15 - o / 3.
constexpr pixel::ShuffleTable kReverse =
    pixel::MakeShuffleTable([](int o) { return 3 * (15 - o / 3) + o % 3; });

__attribute__((target("ssse3"))) void ReverseRow3Ssse3(const uint8_t* from, uint8_t* to,
                                                       int32_t width) {
    const pixel::ShuffleMasks masks = pixel::LoadShuffles(kReverse);
    int32_t x = 0;
    for (; x + 16 <= width; x += 16, to += 48) {
        // Blocks come from the row's end: for width 20 this one holds pixels 4 to 19, and pixels 0
        // to 3 are left to the scalar code.
        const uint8_t* block = from + int64_t(width - x - 16) * 3;
        __m128i in[3];
        for (int r = 0; r < 3; ++r)
            in[r] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * r));
        __m128i out[3];
        pixel::Shuffle48(in, masks, out);
        for (int j = 0; j < 3; ++j)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16 * j), out[j]);
    }
    ReverseRow3Scalar(from, to, width - x);
}

} // namespace

void ReverseRow3(const uint8_t* from, uint8_t* to, int32_t width) {
    if (cpu::hasSsse3())
        ReverseRow3Ssse3(from, to, width);
    else
        ReverseRow3Scalar(from, to, width);
}

} // namespace varnell::transform
