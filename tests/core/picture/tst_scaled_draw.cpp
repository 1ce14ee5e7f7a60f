#include "app/core/picture/scaled_draw.h"
#include "tests/support/picture_fixture.h"

#include <gtest/gtest.h>

#include <random>

using namespace varnell;
using namespace varnell::test;

namespace {

// Collects what reaches the device: every buffer with its position, and a canvas of the
// device that counts how often each pixel was written.
class CollectingDevice : public TXDevice {
public:
    struct Tile {
        int32_t x, y, width, height;
    };
    // The size of hits_ is read from pixels_, so pixels_ must stay declared before it; members are
    // initialized in order of declaration.
    CollectingDevice(int32_t width, int32_t height)
        : width_(width), height_(height), pixels_(size_t(width) * height), hits_(pixels_.size()) {}

    // Logs the tile before clipping, then copies it pixel by pixel. It steps 3 bytes a pixel, so
    // it expects 24-bit buffers.
    void CopyBits(int32_t x, int32_t y, const TXDIB& bits) override {
        tiles.push_back({x, y, bits.Width(), bits.AbsHeight()});
        for (int32_t r = 0; r < bits.AbsHeight(); ++r)
            for (int32_t c = 0; c < bits.Width(); ++c) {
                const int32_t px = x + c, py = y + r;
                // Pixels off the canvas are counted and skipped; their index would point at
                // another pixel or past the vectors.
                if (px < 0 || py < 0 || px >= width_ || py >= height_) {
                    ++outside;
                    continue;
                }
                const uint8_t* p = bits.Row(r) + c * 3;
                pixels_[Index(px, py)] = {p[0], p[1], p[2]};
                ++hits_[Index(px, py)];
            }
    }
    // No range check here or in Hits(): callers must stay within the canvas.
    Pixel At(int32_t x, int32_t y) const { return pixels_[Index(x, y)]; }
    int Hits(int32_t x, int32_t y) const { return hits_[Index(x, y)]; }

    std::vector<Tile> tiles;
    int outside = 0;

private:
    size_t Index(int32_t x, int32_t y) const { return size_t(y) * size_t(width_) + size_t(x); }
    int32_t width_, height_;
    std::vector<Pixel> pixels_;
    std::vector<int> hits_;
};

// The generator's sequence is fixed by the C++ standard and braces evaluate left to right, so a
// seed gives the same picture on every run.
Rows RandomRows(int32_t width, int32_t height, unsigned seed) {
    std::mt19937 random(seed);
    Rows rows(size_t(height), std::vector<Pixel>(size_t(width), Pixel{}));
    for (auto& row : rows)
        for (Pixel& p : row)
            p = {uint8_t(random()), uint8_t(random()), uint8_t(random())};
    return rows;
}

// ---- drawing ----------------------------------------------------------------------------

TEST(DrawScaled, TwoByTwoIntoFourByFourDoublesEveryPixel) {
    const Pixel a{1, 2, 3}, b{4, 5, 6}, c{7, 8, 9}, d{10, 11, 12};
    auto image = MakePicture({{a, b}, {c, d}});
    CollectingDevice device(4, 4);
    ASSERT_TRUE(DrawScaled(device, 0, 0, 4, 4, 0, 0, 2, 2, *image));
    ASSERT_EQ(device.tiles.size(), 1u);
    // Column x takes source column x * 2 / 4, so 0 and 1 read column 0, while 2 and 3 read column
    // 1.
    const Pixel expected[4][4] = {{a, a, b, b}, {a, a, b, b}, {c, c, d, d}, {c, c, d, d}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(device.At(x, y), expected[y][x]) << x << "," << y;
}

TEST(DrawScaled, ThreeColumnsIntoTwoTakeColumnsZeroAndOne) {
    const Pixel a{1, 2, 3}, b{4, 5, 6}, c{7, 8, 9};
    auto image = MakePicture({{a, b, c}});
    CollectingDevice device(2, 1);
    ASSERT_TRUE(DrawScaled(device, 0, 0, 2, 1, 0, 0, 3, 1, *image));
    EXPECT_EQ(device.At(0, 0), a);
    // 1 * 3 / 2 truncates to 1, so the third column is not shown.
    EXPECT_EQ(device.At(1, 0), b);
}

// Nearest neighbour written directly from the rule, one pixel at a time.
Pixel Reference(const Rows& rows, int32_t x, int32_t y, int32_t dw, int32_t dh, int32_t sx,
                int32_t sy, int32_t sw, int32_t sh) {
    const int32_t height = int32_t(rows.size()), width = int32_t(rows[0].size());
    // The source's y counts from the bottom edge while rows count from the top. For a height of
    // 23, y = 5 and 7 rows, the first row is 23 - 5 - 7 = 11.
    const int32_t top = height - sy - sh;
    // Multiplies before dividing to keep the fraction, in 64 bits so the product can't overflow.
    // The offset is added after truncation.
    const int64_t col = int64_t(x) * sw / dw + sx;
    const int64_t row = int64_t(y) * sh / dh + top;
    if (col < 0 || row < 0 || col >= width || row >= height)
        return {0, 0, 0};
    return rows[size_t(row)][size_t(col)];
}

TEST(DrawScaled, MatchesNearestNeighbourAtEveryZoomAndOffset) {
    // An odd width makes 111-byte rows padded to 112, so a wrong stride would show.
    const Rows rows = RandomRows(37, 23, 5);
    auto image = MakePicture(rows);
    struct Case {
        int32_t dw, dh, sx, sy, sw, sh;
    };
    const Case cases[] = {
        {37, 23, 0, 0, 37, 23},   // one to one
        {74, 46, 0, 0, 37, 23},   // 2:1
        {148, 92, 0, 0, 37, 23},  // 4:1
        {12, 7, 0, 0, 37, 23},    // about 1:3
        {5, 3, 0, 0, 37, 23},     // 1:8 and worse
        {40, 30, 3, 5, 10, 7},    // a zoomed part away from the corner
        {16, 16, 33, 19, 4, 4},   // the top-right corner
        {30, 20, 30, 10, 15, 20}, // the source reaches past the right and top edges
        {20, 20, -5, -5, 10, 10}, // past the left and bottom edges
        {9, 13, 1, 2, 9, 13},     // equal sizes, offset
        {7, 9, 0, 0, 3, 2},
    };
    for (const Case& k : cases) {
        // The picture is drawn at 4, 3 on a canvas with just that margin, so an ignored target
        // offset shows up as wrong pixels.
        CollectingDevice device(k.dw + 4, k.dh + 3);
        ASSERT_TRUE(DrawScaled(device, 4, 3, k.dw, k.dh, k.sx, k.sy, k.sw, k.sh, *image));
        ASSERT_EQ(device.tiles.size(), 1u);
        EXPECT_EQ(device.tiles[0].width, k.dw); // the buffer is the visible size, no more
        EXPECT_EQ(device.tiles[0].height, k.dh);
        // Mismatches are counted, so a broken case reports one failure instead of one for each
        // pixel.
        int wrong = 0;
        for (int32_t y = 0; y < k.dh; ++y)
            for (int32_t x = 0; x < k.dw; ++x)
                wrong += device.At(x + 4, y + 3) !=
                         Reference(rows, x, y, k.dw, k.dh, k.sx, k.sy, k.sw, k.sh);
        EXPECT_EQ(wrong, 0) << k.dw << "x" << k.dh << " from " << k.sx << "," << k.sy;
    }
}

TEST(DrawScaled, NothingToDraw) {
    auto image = MakePicture(RandomRows(4, 4, 1));
    CollectingDevice device(8, 8);
    EXPECT_FALSE(DrawScaled(device, 0, 0, 0, 4, 0, 0, 4, 4, *image));
    EXPECT_FALSE(DrawScaled(device, 0, 0, 4, 4, 0, 0, 4, -1, *image));
    TDIBImage empty;
    EXPECT_FALSE(DrawScaled(device, 0, 0, 4, 4, 0, 0, 4, 4, empty));
    // Refused calls must not have touched the device.
    EXPECT_TRUE(device.tiles.empty());
    // A source entirely off the picture draws black.
    ASSERT_TRUE(DrawScaled(device, 0, 0, 4, 4, 10, 10, 4, 4, *image));
    EXPECT_EQ(device.At(2, 2), (Pixel{0, 0, 0}));
}

TEST(NearestResample, IntoAThirtyTwoBitBuffer) {
    auto image = MakePicture({{{1, 2, 3}, {4, 5, 6}}});
    TXDIB source, dest;
    ASSERT_TRUE(source.Wrap(*image));
    ASSERT_TRUE(dest.Create(4, 1, 32, true));
    NearestResample(source, {0, 0, 2, 1}, dest, {0, 0, 4, 1});
    // The 24-bit source has no fourth byte, so it is filled with 255.
    const uint8_t expected[] = {1, 2, 3, 255, 1, 2, 3, 255, 4, 5, 6, 255, 4, 5, 6, 255};
    EXPECT_EQ(0, std::memcmp(dest.Row(0), expected, sizeof expected));
}

TEST(XDIB, RowsAreAddressedFromTheTop) {
    auto image = MakePicture({{{1, 1, 1}}, {{2, 2, 2}}, {{3, 3, 3}}});
    TXDIB wrapped;
    ASSERT_TRUE(wrapped.Wrap(*image));
    EXPECT_FALSE(wrapped.OwnsMemory());
    EXPECT_EQ(wrapped.Row(0)[0], 1);
    EXPECT_EQ(wrapped.Row(2)[0], 3);
    // Stored bottom-up: a one-pixel row takes 3 bytes padded to 4, and the next row down lies 4
    // bytes earlier in memory. Pixels() is therefore the bottom row.
    EXPECT_EQ(wrapped.RowStep(), -4);
    EXPECT_EQ(wrapped.Pixels(), image->Pixels());

    TXDIB own;
    ASSERT_TRUE(own.Create(5, 3, 17, true)); // any depth but 32 becomes 24
    EXPECT_EQ(own.BitCount(), 24);
    EXPECT_EQ(own.RowSize(), 16);
    // A negative height marks rows stored from the top, so here row 1 follows row 0 in memory.
    EXPECT_EQ(own.Height(), -3);
    EXPECT_EQ(own.Row(1), own.Pixels() + 16);
    EXPECT_EQ(ReadLE32(own.Header()), 40u);
    EXPECT_FALSE(own.Create(0, 3));
    EXPECT_FALSE(own.Create(1 << 20, 1 << 20)); // past the largest picture
}

// ---- printing ---------------------------------------------------------------------------

TEST(PrintScaled, LargeAreaGoesOutInTiles) {
    auto image = MakePicture(RandomRows(2500, 1100, 2));
    CollectingDevice device(2500, 1100);
    ASSERT_TRUE(PrintScaled(device, 0, 0, 2500, 1100, 0, 0, 2500, 1100, *image));
    ASSERT_EQ(device.tiles.size(), 6u);
    // 2500 splits into 1024 + 1024 + 452 and 1100 into 1024 + 76. Tiles go out left to right, then
    // down.
    const int32_t widths[] = {1024, 1024, 452, 1024, 1024, 452};
    const int32_t heights[] = {1024, 1024, 1024, 76, 76, 76};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(device.tiles[i].width, widths[i]) << i;
        EXPECT_EQ(device.tiles[i].height, heights[i]) << i;
    }
    // This point lies in the fifth tile, away from both origins, so a wrong source offset for a
    // later tile would be noticed.
    EXPECT_EQ(device.At(1500, 1050), image ? ReadPicture(*image)[1050][1500] : Pixel{});
}

TEST(PrintScaled, BoxAverages) {
    // 4 x 4 into 2 x 2: each 2 x 2 block averaged, truncating.
    const Rows rows = {{{0, 0, 0}, {1, 10, 255}, {8, 8, 8}, {8, 8, 8}},
                       {{2, 20, 255}, {2, 21, 254}, {8, 8, 8}, {9, 9, 9}},
                       {{100, 0, 0}, {100, 0, 0}, {1, 1, 1}, {2, 2, 2}},
                       {{100, 0, 0}, {101, 0, 0}, {3, 3, 3}, {4, 4, 4}}};
    auto image = MakePicture(rows);
    CollectingDevice device(2, 2);
    ASSERT_TRUE(PrintScaled(device, 0, 0, 2, 2, 0, 0, 4, 4, *image));
    EXPECT_EQ(device.At(0, 0), (Pixel{1, 12, 191})); // 5/4, 51/4, 764/4
    EXPECT_EQ(device.At(1, 0), (Pixel{8, 8, 8}));    // 33/4
    EXPECT_EQ(device.At(0, 1), (Pixel{100, 0, 0}));  // 401/4
    EXPECT_EQ(device.At(1, 1), (Pixel{2, 2, 2}));    // 10/4

    // A single column reduced in height keeps one column per block.
    auto column = MakePicture({{{10, 0, 0}}, {{20, 0, 0}}, {{31, 0, 0}}, {{40, 0, 0}}});
    CollectingDevice narrow(1, 2);
    ASSERT_TRUE(PrintScaled(narrow, 0, 0, 1, 2, 0, 0, 1, 4, *column));
    // (10 + 20) / 2 = 15, and below it (31 + 40) / 2 = 35.5 truncates to 35.
    EXPECT_EQ(narrow.At(0, 0), (Pixel{15, 0, 0}));
    EXPECT_EQ(narrow.At(0, 1), (Pixel{35, 0, 0}));
}

// Picture size, then the target rectangle on the device, then the source rectangle.
struct PrintCase {
    int32_t pictureWidth, pictureHeight;
    int32_t x, y, dw, dh;
    int32_t sx, sy, sw, sh;
};

class PrintTiles : public testing::TestWithParam<PrintCase> {};

// Every tile is at most 1024 x 1024 and the tiles cover the printed area exactly once.
TEST_P(PrintTiles, CoverTheAreaExactlyOnce) {
    const PrintCase k = GetParam();
    auto image = MakePicture(RandomRows(k.pictureWidth, k.pictureHeight, 3));
    // The canvas ends where the print area ends, so a tile reaching further right or down raises
    // the outside count.
    CollectingDevice device(k.x + k.dw, k.y + k.dh);
    ASSERT_TRUE(PrintScaled(device, k.x, k.y, k.dw, k.dh, k.sx, k.sy, k.sw, k.sh, *image));
    for (const auto& t : device.tiles) {
        EXPECT_LE(t.width, kPrintTileSize);
        EXPECT_LE(t.height, kPrintTileSize);
    }
    EXPECT_EQ(device.outside, 0);
    // Finds the bounding box of the tiles. Inside it each pixel must be written once, and outside
    // it not at all: 0 hits inside is a gap, 2 an overlap.
    int32_t left = INT32_MAX, top = INT32_MAX, right = 0, bottom = 0;
    for (const auto& t : device.tiles) {
        left = std::min(left, t.x);
        top = std::min(top, t.y);
        right = std::max(right, t.x + t.width);
        bottom = std::max(bottom, t.y + t.height);
    }
    int wrong = 0;
    for (int32_t y = 0; y < k.y + k.dh; ++y)
        for (int32_t x = 0; x < k.x + k.dw; ++x) {
            const bool inside = x >= left && x < right && y >= top && y < bottom;
            wrong += device.Hits(x, y) != (inside ? 1 : 0);
        }
    EXPECT_EQ(wrong, 0);
    // Without tiles the box stays inverted and the hit count finds nothing wrong, so these two
    // checks catch an empty print.
    EXPECT_LT(left, right);
    EXPECT_LT(top, bottom);
}

// In the 3 x 2 case one source pixel is 2500 / 2 = 1250 device rows high, more than a tile, so
// tiles must be able to begin and end inside a pixel.
INSTANTIATE_TEST_SUITE_P(
    Areas, PrintTiles,
    testing::Values(PrintCase{2500, 1100, 0, 0, 2500, 1100, 0, 0, 2500, 1100},
                    PrintCase{300, 200, 10, 20, 3000, 2000, 0, 0, 300, 200},     // 10:1
                    PrintCase{301, 203, 5, 7, 3100, 2090, 0, 0, 301, 203},       // about 10.3:1
                    PrintCase{3, 2, 0, 0, 3001, 2500, 0, 0, 3, 2},               // > 1024 per pixel
                    PrintCase{5000, 3000, 0, 0, 1250, 750, 0, 0, 5000, 3000},    // 1:4
                    PrintCase{2000, 1500, 40, 30, 2100, 1300, 0, 0, 2000, 1500}, // almost 1:1
                    PrintCase{400, 300, 0, 0, 2000, 2000, 300, 200, 200, 200})); // past the edge

TEST(PrintScaled, TiledHalvingEqualsTheWholeBoxAverage) {
    const Rows rows = RandomRows(4100, 2050, 4);
    auto image = MakePicture(rows);
    // 2050 x 1025 is just over the tile size both ways, leaving strips 2 columns wide and 1 row
    // high. Tiles must start on even source positions to match the average of the whole.
    CollectingDevice device(2050, 1025);
    ASSERT_TRUE(PrintScaled(device, 0, 0, 2050, 1025, 0, 0, 4100, 2050, *image));
    EXPECT_GT(device.tiles.size(), 1u);
    int wrong = 0;
    for (int32_t y = 0; y < 1025; y += 7)
        for (int32_t x = 0; x < 2050; x += 3) {
            Pixel expected;
            for (int ch = 0; ch < 3; ++ch) {
                // Target pixel x, y averages source columns 2x and 2x + 1 of rows 2y and 2y + 1.
                // The sum is at most 1020, and the division truncates.
                const int sum = rows[2 * y][2 * x][ch] + rows[2 * y][2 * x + 1][ch] +
                                rows[2 * y + 1][2 * x][ch] + rows[2 * y + 1][2 * x + 1][ch];
                expected[ch] = uint8_t(sum / 4);
            }
            wrong += device.At(x, y) != expected;
        }
    EXPECT_EQ(wrong, 0);
}

TEST(PrintScaled, EnlargedTilesShowWholeSourcePixels) {
    const Rows rows = RandomRows(250, 120, 6);
    auto image = MakePicture(rows);
    CollectingDevice device(2500, 1200);
    // The scale is 10, and a tile edge at 1024 would cut source column 102, which spans 1020 to
    // 1029. Both sides of the cut must still show that column.
    ASSERT_TRUE(PrintScaled(device, 0, 0, 2500, 1200, 0, 0, 250, 120, *image));
    int wrong = 0;
    // Steps of 3 still sample each 10-pixel block three or four times each way.
    for (int32_t y = 0; y < 1200; y += 3)
        for (int32_t x = 0; x < 2500; x += 3)
            wrong += device.At(x, y) != rows[size_t(y / 10)][size_t(x / 10)];
    EXPECT_EQ(wrong, 0);
}

} // namespace
