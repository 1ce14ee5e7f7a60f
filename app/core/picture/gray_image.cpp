// Gray conversion: g = Round(0.3 R + 0.59 G + 0.11 B) in 80-bit extended arithmetic.
//
// The decimal value (30 R + 59 G + 11 B) / 100 lies at least 0.01 away from a half unless
// the remainder is exactly 50, and the extended computation differs from it by far less, so
// outside those exact halves the gray value is the decimal value rounded; only the halves
// need the extended formula, whose rounding decides them.
#include "transform_support.h"

#include "cpu_features.h"
#include "shuffle_table.h"

#include <bit>
#include <cmath>
#include <immintrin.h>

namespace varnell {

namespace {

constexpr int kMaxWeighted = 100 * 255;

// Computed once: the rounded decimal gray value by weighted sum k = 30 R + 59 G + 11 B, a
// bit per k that marks the exact halves, and the extended products of every channel value
// with its weight (the very products the direct formula forms).
struct GrayTables {
    uint8_t gray[kMaxWeighted + 1];
    uint8_t half[kMaxWeighted / 8 + 1];
    long double red[256], green[256], blue[256];

    GrayTables() : half{} {
        for (int k = 0; k <= kMaxWeighted; ++k) {
            gray[k] = uint8_t((k + 50) / 100);
            if (k % 100 == 50)
                half[k >> 3] |= uint8_t(1 << (k & 7));
        }
        for (int v = 0; v < 256; ++v) {
            red[v] = 0.3L * v;
            green[v] = 0.59L * v;
            blue[v] = 0.11L * v;
        }
    }
};

const GrayTables& Tables() {
    static const GrayTables tables;
    return tables;
}

// An exact decimal half k / 100 = n + 0.5: the extended sum lies a hair above, below or on
// it, and rounds to n + 1, n or the even one of the two.
uint8_t GrayOfHalf(const GrayTables& t, int k, uint8_t red, uint8_t green, uint8_t blue) {
    const long double sum = t.red[red] + t.green[green] + t.blue[blue];
    const int n = k / 100;
    const long double half = n + 0.5L;
    if (sum > half)
        return uint8_t(n + 1);
    if (sum < half)
        return uint8_t(n);
    return uint8_t(n % 2 == 0 ? n : n + 1);
}

inline uint8_t GrayOf(const GrayTables& t, uint8_t red, uint8_t green, uint8_t blue) {
    const int k = 30 * red + 59 * green + 11 * blue;
    if (t.half[k >> 3] & (1 << (k & 7))) [[unlikely]]
        return GrayOfHalf(t, k, red, green, blue);
    return t.gray[k];
}

void GrayRowScalar(const uint8_t* from, uint8_t* to, int32_t width, const GrayTables& t) {
    for (int32_t x = 0; x < width; ++x, from += 3, to += 3) {
        const uint8_t g = GrayOf(t, from[2], from[1], from[0]);
        to[0] = to[1] = to[2] = g;
    }
}

// Channel c (0 blue, 1 green, 2 red) of 16 pixels from their 48 bytes: plane byte o is byte
// 3 (o % 16) + o / 16 of the pixels.
constexpr pixel::ShuffleTable kPlanes =
    pixel::MakeShuffleTable([](int o) { return 3 * (o % 16) + o / 16; });

// Bytes 0-7 (half 0) or 8-15 (half 1) as 16-bit lanes.
__attribute__((target("sse4.1"))) inline __m128i Widen(__m128i v, int half) {
    return _mm_cvtepu8_epi16(half ? _mm_srli_si128(v, 8) : v);
}

// Sixteen pixels at a time in 16-bit lanes: the weighted sum plus 50, divided by 100 through
// a multiplication (exact for sums up to 25550), and the exact halves, where the quotient
// times 100 gives the sum back, taken from the extended formula one by one before the
// pixels are written (the target may be the source).
__attribute__((target("sse4.1"))) void GrayRowSse41(const uint8_t* from, uint8_t* to, int32_t width,
                                                    const GrayTables& t) {
    // Each gray byte three times, for the 48 bytes of the result.
    const __m128i spread[3] = {
        _mm_setr_epi8(0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5),
        _mm_setr_epi8(5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10),
        _mm_setr_epi8(10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15)};
    const __m128i wBlue = _mm_set1_epi16(11), wGreen = _mm_set1_epi16(59),
                  wRed = _mm_set1_epi16(30), fifty = _mm_set1_epi16(50),
                  hundred = _mm_set1_epi16(100), magic = _mm_set1_epi16(5243);
    const pixel::ShuffleMasks masks = pixel::LoadShuffles(kPlanes);
    int32_t x = 0;
    for (; x + 16 <= width; x += 16, from += 48, to += 48) {
        __m128i in[3];
        for (int i = 0; i < 3; ++i)
            in[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16 * i));
        __m128i planes[3];
        pixel::Shuffle48(in, masks, planes);
        const __m128i blue = planes[0], green = planes[1], red = planes[2];
        __m128i quotient[2], halves[2];
        for (int h = 0; h < 2; ++h) {
            const __m128i sum =
                _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(Widen(red, h), wRed),
                                            _mm_mullo_epi16(Widen(green, h), wGreen)),
                              _mm_add_epi16(_mm_mullo_epi16(Widen(blue, h), wBlue), fifty));
            quotient[h] = _mm_srli_epi16(_mm_mulhi_epu16(sum, magic), 3);
            halves[h] = _mm_cmpeq_epi16(_mm_mullo_epi16(quotient[h], hundred), sum);
        }
        const __m128i gray = _mm_packus_epi16(quotient[0], quotient[1]);
        auto halfMask =
            static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(halves[0], halves[1])));
        uint8_t exact[16];
        for (uint32_t m = halfMask; m != 0; m &= m - 1) {
            const int i = std::countr_zero(m);
            const uint8_t* p = from + 3 * i;
            exact[i] = GrayOf(t, p[2], p[1], p[0]);
        }
        for (int i = 0; i < 3; ++i)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16 * i),
                             _mm_shuffle_epi8(gray, spread[i]));
        for (uint32_t m = halfMask; m != 0; m &= m - 1) {
            const int i = std::countr_zero(m);
            to[3 * i] = to[3 * i + 1] = to[3 * i + 2] = exact[i];
        }
    }
    GrayRowScalar(from, to, width - x, t);
}

void GrayRow(const uint8_t* from, uint8_t* to, int32_t width, const GrayTables& t) {
    if (cpu::hasSse41())
        GrayRowSse41(from, to, width, t);
    else
        GrayRowScalar(from, to, width, t);
}

} // namespace

uint8_t GrayValueDirect(uint8_t red, uint8_t green, uint8_t blue) {
    // x87 arithmetic: every product and sum is rounded to the 64-bit mantissa.
    long double sum = 0.3L * red;
    sum = sum + 0.59L * green;
    sum = sum + 0.11L * blue;
    const long double g = std::nearbyint(sum);
    return uint8_t(g < 0 ? 0 : g > 255 ? 255 : g);
}

uint8_t GrayValue(uint8_t red, uint8_t green, uint8_t blue) {
    return GrayOf(Tables(), red, green, blue);
}

bool GrayImage(const TDIBImage& source, TDIBImage& target, const TProgressFunc& progress) {
    if (!transform::SameGeometry(source, target))
        return false;
    target.SetStateFlag(source.StateFlag());
    if (source.BitCount() != 24)
        return true;
    const GrayTables& table = Tables();
    const int32_t height = source.Height();
    for (int32_t y = 0; y < height; ++y) {
        const int32_t stored = height - 1 - y;
        GrayRow(source.StoredRow(stored), target.StoredRow(stored), source.Width(), table);
        if (!transform::Report(progress, y + 1, height))
            return false;
    }
    return true;
}

} // namespace varnell
