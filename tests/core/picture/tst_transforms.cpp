/*
 * Checks the picture transforms (gray, invert, flip, rotate, resize, crop) against hand-written
 * pixel tables and brute-force pixel rules. Pictures are built from rows listed top-down, run
 * through a transform and read back. Gray, invert and flip write into a target of equal size or in
 * place and return a bool, while rotate, resize and crop return a new image with a result code.
 * Later tests cover what the transforms share: the state flag, progress and cancelling, and failed
 * allocation, for which the process's address space is limited for a moment.
 */
#include "app/core/picture/image_transforms.h"
#include "tests/support/picture_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

using namespace varnell;
using namespace varnell::test;

namespace {

// The eighteen channel values all differ, so a swapped channel shows up in a comparison just as a
// misplaced pixel does.
const Pixel a{1, 2, 3}, b{4, 5, 6}, c{7, 8, 9}, d{10, 11, 12}, e{13, 14, 15}, f{16, 17, 18};
const Rows k3x2 = {{a, b, c}, {d, e, f}};

// Collects the fractions reported and cancels at the call numbered cancelAt (1-based).
struct ProgressLog {
    std::vector<double> fractions;
    // Zero means no cancelling: the fraction is stored before the comparison, so the count is at
    // least 1 and cannot equal 0.
    size_t cancelAt = 0;
    // The returned function keeps a pointer to this log, so the log must outlive the transform and
    // must not be moved or copied while the function is in use.
    TProgressFunc Func() {
        return [this](double fraction) {
            fractions.push_back(fraction);
            // With cancelAt = 3 the calls return true, true, false; false asks the transform to
            // stop.
            return fractions.size() != cancelAt;
        };
    }
};

// The fractions expected for n reports: Steps(4) is 0.25, 0.5, 0.75, 1. They are compared for
// exact equality, so a transform has to arrive at the same double as i / n, and adding up 1.0 / n
// could drift away from it.
std::vector<double> Steps(int n) {
    std::vector<double> steps;
    for (int i = 1; i <= n; ++i)
        steps.push_back(double(i) / n);
    return steps;
}

// ---- gray -------------------------------------------------------------------------------

TEST(GrayImage, GrayValuesOfKnownColours) {
    // Channels are listed red, green, blue, the argument order of GrayValue and GrayValueDirect. A
    // Pixel lists them the other way round, blue first.
    struct Case {
        uint8_t r, g, b, gray;
    };
    const Case cases[] = {
        {255, 0, 0, 76},      // exactly 76.5: the half goes to the even 76
        {0, 255, 0, 150},     // 150.45
        {0, 0, 255, 28},      // 28.05
        {100, 150, 200, 140}, // 140.5 in decimals; the extended sum decides
        {255, 255, 255, 255}, {128, 128, 128, 128}, {0, 0, 0, 0},
    };
    for (const Case& k : cases) {
        // The casts make the message show numbers, as a uint8_t would be printed as a character.
        EXPECT_EQ(GrayValueDirect(k.r, k.g, k.b), k.gray) << int(k.r) << " " << int(k.g);
        EXPECT_EQ(GrayValue(k.r, k.g, k.b), k.gray);
    }
}

// Every colour once in a 4096 x 4096 picture: the picture path (sixteen pixels at a time where
// the CPU allows) gives the extended formula's bytes, into a target and in place.
TEST(GrayImage, PictureGivesTheExtendedFormulaForEveryColour) {
    auto source = MakePicture(4096, 4096, [](int32_t x, int32_t y) {
        // Numbers the pixels 0 to 2^24 - 1 and splits the number into three bytes, so no colour is
        // missed or repeated. For example x = 4095, y = 1 gives 8191 = 0x1FFF, which is the pixel
        // {0, 31, 255}.
        const uint32_t colour = uint32_t(y) * 4096 + uint32_t(x);
        return Pixel{uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)};
    });
    ASSERT_TRUE(source);
    auto target = BlankLike(*source);
    ASSERT_TRUE(target);
    ASSERT_TRUE(GrayImage(*source, *target));
    int mismatches = 0;
    for (int32_t y = 0; y < 4096; ++y) {
        const uint8_t* from = source->StoredRow(y);
        const uint8_t* to = target->StoredRow(y);
        for (int32_t x = 0; x < 4096; ++x) {
            // Stored pixels are blue, green, red, hence the offsets 2, 1, 0 for the red, green,
            // blue arguments.
            const uint8_t g = GrayValueDirect(from[3 * x + 2], from[3 * x + 1], from[3 * x]);
            // Adds at most 1 per pixel, however many of its three bytes differ. Counting gives a
            // single failure at the end instead of up to 16 million messages.
            mismatches += to[3 * x] != g || to[3 * x + 1] != g || to[3 * x + 2] != g;
        }
    }
    EXPECT_EQ(mismatches, 0);
    // Has to come after the loop, which still needs the original colours in the source. The target
    // has been checked by now and serves as the reference for the in-place run.
    ASSERT_TRUE(GrayImage(*source, *source));
    EXPECT_EQ(Bytes(*source), Bytes(*target));
}

// Compares the two single-colour functions directly, without a picture, so a failure here points
// to GrayValue and not to the row handling. The counters are int because a uint8_t would wrap at
// 255 and the loops would not end.
TEST(GrayImage, TableGivesTheExtendedFormulaForEveryColour) {
    int mismatches = 0;
    for (int r = 0; r < 256; ++r)
        for (int g = 0; g < 256; ++g)
            for (int b = 0; b < 256; ++b)
                if (GrayValue(uint8_t(r), uint8_t(g), uint8_t(b)) !=
                    GrayValueDirect(uint8_t(r), uint8_t(g), uint8_t(b)))
                    ++mismatches;
    EXPECT_EQ(mismatches, 0);
}

TEST(GrayImage, GraysIntoTargetOrInPlaceLeavingPadding) {
    // Pixels are blue, green, red: {0, 0, 255} is pure red and becomes 76, and {200, 150, 100} has
    // red 100 and blue 200, so it becomes 140. Five pixels take 15 bytes, which leaves one padding
    // byte per row to watch.
    const Rows rows = {{{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {200, 150, 100}, {9, 9, 9}}};
    const Rows expected = {
        {{76, 76, 76}, {150, 150, 150}, {28, 28, 28}, {140, 140, 140}, {9, 9, 9}}};
    auto source = MakePicture(rows);
    source->SetStateFlag(true);
    TDIBImage target;
    ASSERT_TRUE(target.CreateLike(*source));
    // A marker in the target's padding reveals a transform that writes whole rows, including the
    // bytes after the last pixel.
    FillPadding(target, 0x3C);
    EXPECT_TRUE(GrayImage(*source, target));
    EXPECT_EQ(ReadPicture(target), expected);
    EXPECT_TRUE(PaddingIs(target, 0x3C));
    EXPECT_TRUE(target.StateFlag());
    EXPECT_EQ(ReadPicture(*source), rows);

    EXPECT_TRUE(GrayImage(*source, *source));
    EXPECT_EQ(ReadPicture(*source), expected);
    EXPECT_TRUE(PaddingIs(*source));
}

TEST(GrayImage, RefusesATargetOfOtherSize) {
    // A 3 x 2 and a 2 x 3 picture both have six pixels and both need 24 bytes (2 rows of 12, 3
    // rows of 8). Comparing pixel counts or buffer sizes would let this pair through; width and
    // height have to be compared.
    auto source = MakePicture(Numbered(3, 2));
    auto other = MakePicture(Numbered(2, 3));
    // One snapshot serves all three calls, so a refusal has to come before the first byte of the
    // target is written.
    const auto before = Bytes(*other);
    EXPECT_FALSE(GrayImage(*source, *other));
    EXPECT_FALSE(InvertImage(*source, *other));
    EXPECT_FALSE(FlipImage(*source, *other, TFlipMode::Vertical));
    EXPECT_EQ(Bytes(*other), before);
}

// ---- invert -----------------------------------------------------------------------------

TEST(InvertImage, EveryColourByteBecomesItsNegative) {
    const Rows rows = {{{0, 1, 2}, {253, 254, 255}, {128, 127, 0}, {9, 8, 7}, {0, 0, 0}},
                       {{255, 255, 255}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}}};
    auto source = MakePicture(rows);
    EXPECT_TRUE(InvertImage(*source, *source));
    EXPECT_TRUE(PaddingIs(*source));
    // Each byte v becomes 255 - v: {0, 1, 2} turns into {255, 254, 253} and {128, 127, 0} into
    // {127, 128, 255}.
    const Rows once = ReadPicture(*source);
    EXPECT_EQ(once[0][0], (Pixel{255, 254, 253}));
    EXPECT_EQ(once[0][2], (Pixel{127, 128, 255}));
    EXPECT_EQ(once[1][0], (Pixel{0, 0, 0}));
    TDIBImage target;
    ASSERT_TRUE(target.CreateLike(*source));
    FillPadding(target, 0x11);
    // The source already holds the negative from the in-place run, so inverting it a second time
    // must bring back the original rows.
    EXPECT_TRUE(InvertImage(*source, target));
    EXPECT_EQ(ReadPicture(target), rows);
    EXPECT_TRUE(PaddingIs(target, 0x11));
}

// ---- flip -------------------------------------------------------------------------------

TEST(FlipImage, BothModesIntoATargetAndInPlace) {
    // Three rows and three columns give both flips a middle that stays where it is: row d e f in
    // the vertical flip, column b, e, a in the horizontal one.
    const Rows rows = {{a, b, c}, {d, e, f}, {f, a, e}};
    const Rows vertical = {{f, a, e}, {d, e, f}, {a, b, c}};
    const Rows horizontal = {{c, b, a}, {f, e, d}, {e, a, f}};
    for (auto [mode, expected] :
         {std::pair{TFlipMode::Vertical, vertical}, std::pair{TFlipMode::Horizontal, horizontal}}) {
        // Made anew for each mode, because the in-place flip at the end of the pass changes it.
        auto source = MakePicture(rows);
        TDIBImage target;
        ASSERT_TRUE(target.CreateLike(*source));
        FillPadding(target, 0x22);
        EXPECT_TRUE(FlipImage(*source, target, mode));
        EXPECT_EQ(ReadPicture(target), expected);
        EXPECT_TRUE(PaddingIs(target, 0x22));
        EXPECT_EQ(ReadPicture(*source), rows);

        EXPECT_TRUE(FlipImage(*source, *source, mode));
        EXPECT_EQ(ReadPicture(*source), expected);
        EXPECT_TRUE(PaddingIs(*source));
    }
}

// With even sizes there is no middle row or column, so the swapping has to stop exactly between
// the two halves; one swap too many would undo the last one. The second flip works on the result
// of the first, and both together amount to a half turn.
TEST(FlipImage, EvenSizesInPlace) {
    const Rows rows = {{a, b, c, d}, {e, f, a, b}};
    auto source = MakePicture(rows);
    EXPECT_TRUE(FlipImage(*source, *source, TFlipMode::Horizontal));
    EXPECT_EQ(ReadPicture(*source), (Rows{{d, c, b, a}, {b, a, f, e}}));
    EXPECT_TRUE(FlipImage(*source, *source, TFlipMode::Vertical));
    EXPECT_EQ(ReadPicture(*source), (Rows{{b, a, f, e}, {d, c, b, a}}));
}

// Widths around the blocks of sixteen pixels that are reversed at once, into a target and in
// place.
TEST(FlipImage, HorizontalFlipAgreesWithThePixelRule) {
    // 15 is less than a block, 16 is exactly one and 17 is one with a pixel left over; 31 to 33 do
    // the same around two blocks, and 70 is four blocks and six pixels.
    for (int32_t w : {15, 16, 17, 31, 32, 33, 70}) {
        auto source = MakePicture(Numbered(w, 3));
        const auto before = ReadPicture(*source);
        TDIBImage target;
        ASSERT_TRUE(target.CreateLike(*source));
        ASSERT_TRUE(FlipImage(*source, target, TFlipMode::Horizontal));
        const auto flipped = ReadPicture(target);
        for (size_t y = 0; y < before.size(); ++y)
            for (int32_t x = 0; x < w; ++x)
                ASSERT_EQ(flipped[y][size_t(x)], before[y][size_t(w - 1 - x)]) << w << " " << x;
        // The flipped copy has just been checked pixel by pixel, so it can stand as the expected
        // result for the in-place run.
        ASSERT_TRUE(FlipImage(*source, *source, TFlipMode::Horizontal));
        EXPECT_EQ(ReadPicture(*source), flipped) << w;
    }
}

// ---- rotate -----------------------------------------------------------------------------

TEST(RotateImage, ThreeByTwoInEveryMode) {
    struct Case {
        TRotateMode mode;
        Rows expected;
        int32_t ppmX, ppmY;
    };
    // In a clockwise quarter turn the pixel at (x, y) from the top left goes to (h - 1 - y, x): a
    // at (0, 0) lands at (1, 0), the end of the first row d a. A quarter turn also exchanges the
    // horizontal and vertical resolution, 100 and 200, while a half turn keeps them.
    const Case cases[] = {
        {TRotateMode::Cw90, {{d, a}, {e, b}, {f, c}}, 200, 100},
        {TRotateMode::Cw180, {{f, e, d}, {c, b, a}}, 100, 200},
        {TRotateMode::Cw270, {{c, f}, {b, e}, {a, d}}, 200, 100},
    };
    for (const Case& k : cases) {
        auto source = MakePicture(k3x2, 100, 200);
        source->SetStateFlag(true);
        TTransformResult result = RotateImage(*source, k.mode);
        ASSERT_EQ(result.Code, kTransformDone);
        ASSERT_TRUE(result.Image);
        EXPECT_EQ(ReadPicture(*result.Image), k.expected);
        EXPECT_EQ(result.Image->XPelsPerMeter(), k.ppmX);
        EXPECT_EQ(result.Image->YPelsPerMeter(), k.ppmY);
        EXPECT_TRUE(result.Image->StateFlag());
        EXPECT_EQ(ReadPicture(*source), k3x2);
    }
}

// A round trip checks that no pixel is lost or overwritten, but errors can cancel out in it: with
// the two quarter turns exchanged it would still pass. The direction is checked by the tests with
// fixed rows and with the pixel rule.
TEST(RotateImage, FourQuarterTurnsGiveTheSameBytes) {
    // Larger than one cache tile in both directions, with odd sizes and row padding.
    for (auto [w, h] : {std::pair{1, 1}, std::pair{5, 1}, std::pair{1, 5}, std::pair{2, 7},
                        std::pair{67, 41}, std::pair{130, 131}}) {
        auto source = MakePicture(Numbered(w, h), 3000, 4000);
        const auto before = Bytes(*source);
        for (TRotateMode mode : {TRotateMode::Cw90, TRotateMode::Cw270}) {
            // The first of the four turns; the loop below makes the other three, each from the
            // result before it.
            TTransformResult turn = RotateImage(*source, mode);
            for (int i = 0; i < 3; ++i) {
                ASSERT_TRUE(turn.Image);
                FillPadding(*turn.Image);
                turn = RotateImage(*turn.Image, mode);
            }
            ASSERT_TRUE(turn.Image);
            // The comparison is on raw bytes, so the padding is set to the fixture's fill first.
            // None of the widths and heights used here is a multiple of 4, so rows have padding in
            // both orientations.
            FillPadding(*turn.Image);
            EXPECT_EQ(Bytes(*turn.Image), before) << w << "x" << h;
        }
        TTransformResult half = RotateImage(*source, TRotateMode::Cw180);
        FillPadding(*half.Image);
        half = RotateImage(*half.Image, TRotateMode::Cw180);
        FillPadding(*half.Image);
        EXPECT_EQ(Bytes(*half.Image), before);
    }
}

TEST(RotateImage, QuarterTurnsAgreeWithThePixelRule) {
    // Several bands of rows and tiles of columns, and widths where the last columns of a row
    // are too few for whole blocks.
    for (auto [w, h] : {std::pair{70, 37}, std::pair{131, 130}, std::pair{6, 9}, std::pair{7, 5},
                        std::pair{69, 68}}) {
        auto source = MakePicture(Numbered(w, h));
        for (TRotateMode mode : {TRotateMode::Cw90, TRotateMode::Cw270}) {
            TTransformResult result = RotateImage(*source, mode);
            ASSERT_TRUE(result.Image);
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x) {
                    // Both sides are addressed by stored rows, which run from the bottom up.
                    // Turned clockwise, column x becomes stored row w - 1 - x and stored row y
                    // becomes column y. In a 3 x 2 picture the top left pixel is x = 0, y = 1 and
                    // goes to stored row 2, column 1, the right end of the top row. The other
                    // direction mirrors both: stored row x, column h - 1 - y.
                    const uint8_t* to = mode == TRotateMode::Cw90
                                            ? result.Image->StoredRow(w - 1 - x) + y * 3
                                            : result.Image->StoredRow(x) + (h - 1 - y) * 3;
                    ASSERT_EQ(0, std::memcmp(to, source->StoredRow(y) + x * 3, 3))
                        << w << "x" << h << " " << int(mode) << " at " << x << "," << y;
                }
        }
    }
}

TEST(RotateImage, EightBitPicturesMoveOneBytePerPixelAndKeepTheirTable) {
    TBitmapInfoHeader header = Header24(3, 2);
    header.BitCount = 8;
    // Two colours make a table of 2 * 4 = 8 bytes. Behind the 40-byte header that gives the header
    // size of 48 expected below, and index 7 is the table's last byte.
    header.ClrUsed = 2;
    TDIBImage source;
    ASSERT_TRUE(source.CreateFromHeader(header));
    for (int i = 0; i < 8; ++i)
        source.ColorTable()[i] = uint8_t(50 + i);
    // Picture rows top-down: 1 2 3 / 4 5 6 (stored bottom row first).
    const uint8_t bottom[] = {4, 5, 6}, top[] = {1, 2, 3};
    std::memcpy(source.StoredRow(0), bottom, 3);
    std::memcpy(source.StoredRow(1), top, 3);
    TTransformResult result = RotateImage(source, TRotateMode::Cw90);
    ASSERT_TRUE(result.Image);
    EXPECT_EQ(result.Image->Width(), 2);
    EXPECT_EQ(result.Image->Height(), 3);
    EXPECT_EQ(result.Image->HeaderSize(), 48);
    EXPECT_EQ(result.Image->ColorTable()[7], 57);
    // Clockwise: top row 4 1, then 5 2, then 6 3; stored bottom-up.
    const uint8_t expected[3][2] = {{6, 3}, {5, 2}, {4, 1}};
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(0, std::memcmp(result.Image->StoredRow(r), expected[r], 2)) << r;
}

TEST(Transforms, EightBitResizeAndCropAndOtherDepthsWithoutPixels) {
    TBitmapInfoHeader header = Header24(3, 2, 5, 6);
    header.BitCount = 8;
    TDIBImage source;
    ASSERT_TRUE(source.CreateFromHeader(header));
    // The last byte of a full table of 256 entries of 4 bytes; finding it in the result shows that
    // the table was copied to its end.
    source.ColorTable()[1023] = 77;
    const uint8_t bottom[] = {4, 5, 6}, top[] = {1, 2, 3};
    std::memcpy(source.StoredRow(0), bottom, 3);
    std::memcpy(source.StoredRow(1), top, 3);

    // Stored row 0; columns Round(x2 / 2) with halves to even: 0, 0, 1, 2, 2, 2.
    TTransformResult resized = ResizeImage(source, 6, 1);
    ASSERT_TRUE(resized.Image);
    const uint8_t doubled[] = {4, 4, 5, 6, 6, 6};
    EXPECT_EQ(0, std::memcmp(resized.Image->StoredRow(0), doubled, 6));
    EXPECT_EQ(resized.Image->ColorTable()[1023], 77);
    // Six one-byte pixels are rounded up to the next multiple of 4.
    EXPECT_EQ(resized.Image->RowSize(), 8);

    TTransformResult cropped = CropImage(source, {1, 0, 3, 1}); // the top row's 2 and 3
    ASSERT_TRUE(cropped.Image);
    EXPECT_EQ(cropped.Image->StoredRow(0)[0], 2);
    EXPECT_EQ(cropped.Image->StoredRow(0)[1], 3);

    header.BitCount = 4; // other depths: the result is made, its pixels are not moved
    TDIBImage four;
    ASSERT_TRUE(four.CreateFromHeader(header));
    for (TRotateMode mode : {TRotateMode::Cw90, TRotateMode::Cw180}) {
        TTransformResult rotated = RotateImage(four, mode);
        ASSERT_TRUE(rotated.Image);
        EXPECT_EQ(rotated.Image->BitCount(), 4);
        // Four bits per pixel give 16 colours, so the table takes 16 * 4 = 64 bytes after the
        // 40-byte header.
        EXPECT_EQ(rotated.Image->HeaderSize(), 40 + 64);
    }
    // The quarter turn exchanges width and height even at a depth whose pixels are not moved.
    EXPECT_EQ(RotateImage(four, TRotateMode::Cw90).Image->Width(), 2);
}

// ---- resize -----------------------------------------------------------------------------

TEST(ResizeImage, NearestNeighbourFromTheBottomLeft) {
    struct Case {
        Rows source;
        int32_t width, height;
        Rows expected;
    };
    // Halving a b c d steps through columns 0 and 1 / 0.5 = 2, which gives a c. Widening the
    // single pixel a to three asks for column 2 / 3, which rounds to 1 and lies outside the row,
    // so the index has to be held at the last column. Going from three rows to two keeps the lower
    // two, b and c, and drops the top one.
    const Case cases[] = {
        // Columns 0, Round(1 / 1.5) = 1, Round(2 / 1.5) = 1.
        {{{a, b}}, 3, 1, {{a, b, b}}},
        {{{a, b, c, d}}, 2, 1, {{a, c}}},
        {{{a}}, 3, 2, {{a, a, a}, {a, a, a}}},
        // Rows from the bottom: target stored rows 0, 1 take source stored rows 0, 1.
        {{{a}, {b}, {c}}, 1, 2, {{b}, {c}}},
        {{{a, b, c}, {d, e, f}}, 5, 1, {{d, e, e, f, f}}}, // 0, 0.6, 1.2, 1.8, 2.4
    };
    for (const Case& k : cases) {
        auto source = MakePicture(k.source, 11, 12);
        TTransformResult result = ResizeImage(*source, k.width, k.height);
        ASSERT_TRUE(result.Image);
        EXPECT_EQ(ReadPicture(*result.Image), k.expected);
        // The resolution is carried over as it is and not scaled with the new size.
        EXPECT_EQ(result.Image->XPelsPerMeter(), 11);
        EXPECT_EQ(ReadPicture(*source), k.source);
    }
}

// A zero or negative size gives the same code as a failed allocation, so a caller cannot tell the
// two apart by the code.
TEST(ResizeImage, ZeroSizeIsRefused) {
    auto source = MakePicture(k3x2);
    EXPECT_EQ(ResizeImage(*source, 0, 2).Code, kTransformNoMemory);
    EXPECT_EQ(ResizeImage(*source, 2, -1).Code, kTransformNoMemory);
}

// ---- crop -------------------------------------------------------------------------------

TEST(CropImage, TakesTheRectangleInPictureCoordinates) {
    auto source = MakePicture(Numbered(5, 4), 3, 4);
    struct Case {
        TRect rect;
        Rows expected;
    };
    const Rows all = Numbered(5, 4);
    // Rectangles are left, top, right, bottom, with right and bottom excluded and rows counted
    // from the top: {1, 2, 3, 4} takes columns 1 and 2 of rows 2 and 3. Parts outside are cut off,
    // so {-2, -1, 1, 1} becomes {0, 0, 1, 1} and {3, 2, 9, 9} becomes {3, 2, 5, 4}.
    const Case cases[] = {
        {{1, 2, 3, 4}, {{all[2][1], all[2][2]}, {all[3][1], all[3][2]}}},
        {{0, 0, 5, 4}, all},
        {{4, 0, 5, 1}, {{all[0][4]}}},
        {{-2, -1, 1, 1}, {{all[0][0]}}}, // cut to the picture
        {{3, 2, 9, 9}, {{all[2][3], all[2][4]}, {all[3][3], all[3][4]}}},
    };
    for (const Case& k : cases) {
        TTransformResult result = CropImage(*source, k.rect);
        ASSERT_TRUE(result.Image);
        EXPECT_EQ(ReadPicture(*result.Image), k.expected);
        EXPECT_EQ(result.Image->YPelsPerMeter(), 4);
    }
    // The first rectangle has no width. The second begins at column 6 of a picture five wide, so
    // nothing remains after the cut.
    EXPECT_EQ(CropImage(*source, {2, 2, 2, 3}).Code, kTransformNoMemory);
    EXPECT_EQ(CropImage(*source, {6, 0, 8, 2}).Code, kTransformNoMemory);
}

// ---- one-pixel pictures -----------------------------------------------------------------

TEST(Transforms, OnePixelPictures) {
    const Rows one = {{{10, 20, 30}}};
    auto source = MakePicture(one);
    for (TRotateMode mode : {TRotateMode::Cw90, TRotateMode::Cw180, TRotateMode::Cw270}) {
        TTransformResult r = RotateImage(*source, mode);
        ASSERT_TRUE(r.Image);
        EXPECT_EQ(ReadPicture(*r.Image), one);
    }
    for (TFlipMode mode : {TFlipMode::Vertical, TFlipMode::Horizontal}) {
        TDIBImage target;
        ASSERT_TRUE(target.CreateLike(*source));
        EXPECT_TRUE(FlipImage(*source, target, mode));
        EXPECT_EQ(ReadPicture(target), one);
    }
    TDIBImage target;
    ASSERT_TRUE(target.CreateLike(*source));
    EXPECT_TRUE(InvertImage(*source, target));
    EXPECT_EQ(ReadPicture(target), (Rows{{{245, 235, 225}}}));
    // Reads the source again and overwrites the negative in the target, so leftovers of the
    // inversion would show in the result.
    EXPECT_TRUE(GrayImage(*source, target));
    EXPECT_EQ(ReadPicture(target), (Rows{{{22, 22, 22}}})); // 9 + 11.8 + 1.1 = 21.9
    EXPECT_TRUE(PaddingIs(*source));
}

// ---- the state flag ---------------------------------------------------------------------

// A transform as the commands run it, giving its result's state flag (none when it failed).
// A separate target starts with the other flag, so that only the transform can set it.
using FlagRun = std::function<std::optional<bool>(const TDIBImage& source)>;

// Creates the target, runs the transform and reads the flag. A failure gives an empty optional,
// which equals neither true nor false, so it cannot pass for a flag of false. The plain function
// pointer accepts lambdas without captures.
std::optional<bool> IntoTarget(const TDIBImage& source, bool (*run)(const TDIBImage&, TDIBImage&)) {
    TDIBImage target;
    if (!target.CreateLike(source))
        return std::nullopt;
    target.SetStateFlag(!source.StateFlag());
    return run(source, target) ? std::optional(target.StateFlag()) : std::nullopt;
}

// Reads the flag while the result is still alive, so a temporary can be passed straight from a
// transform.
std::optional<bool> Created(const TTransformResult& result) {
    if (result.Code != kTransformDone || !result.Image)
        return std::nullopt;
    return result.Image->StateFlag();
}

TEST(Transforms, EveryResultCarriesTheSourcesStateFlag) {
    const std::pair<const char*, FlagRun> transforms[] = {
        {"gray",
         [](const TDIBImage& s) {
             return IntoTarget(s, [](const TDIBImage& f, TDIBImage& t) { return GrayImage(f, t); });
         }},
        {"invert",
         [](const TDIBImage& s) {
             return IntoTarget(s,
                               [](const TDIBImage& f, TDIBImage& t) { return InvertImage(f, t); });
         }},
        {"flip horizontally",
         [](const TDIBImage& s) {
             return IntoTarget(s, [](const TDIBImage& f, TDIBImage& t) {
                 return FlipImage(f, t, TFlipMode::Horizontal);
             });
         }},
        {"flip vertically",
         [](const TDIBImage& s) {
             return IntoTarget(s, [](const TDIBImage& f, TDIBImage& t) {
                 return FlipImage(f, t, TFlipMode::Vertical);
             });
         }},
        {"rotate 90",
         [](const TDIBImage& s) { return Created(RotateImage(s, TRotateMode::Cw90)); }},
        {"rotate 180",
         [](const TDIBImage& s) { return Created(RotateImage(s, TRotateMode::Cw180)); }},
        {"rotate 270",
         [](const TDIBImage& s) { return Created(RotateImage(s, TRotateMode::Cw270)); }},
        {"resize", [](const TDIBImage& s) { return Created(ResizeImage(s, 5, 1)); }},
        {"crop",
         [](const TDIBImage& s) {
             return Created(CropImage(s, {1, 0, 3, 2}));
         }},
        {"copy",
         [](const TDIBImage& s) {
             TPPDIBImage copy;
             copy.SetStateFlag(!s.StateFlag());
             return copy.Assign(s) ? std::optional(copy.StateFlag()) : std::nullopt;
         }},
    };
    // Both depths and both flag values are needed: a transform that sets a constant flag would
    // pass with one of the values.
    for (int32_t bits : {24, 8})
        for (bool flag : {false, true}) {
            TBitmapInfoHeader header = Header24(3, 2);
            header.BitCount = bits;
            TDIBImage source;
            ASSERT_TRUE(source.CreateFromHeader(header));
            // Gives the pixels defined values before the transforms read them; their colours play
            // no part in this test.
            std::memset(source.Pixels(), 0, size_t(source.ImageSize()));
            source.SetStateFlag(flag);
            for (const auto& [name, run] : transforms)
                EXPECT_EQ(run(source), std::optional(flag))
                    << name << ", " << bits << " bits, flag " << flag;
        }
}

// ---- progress and cancel ----------------------------------------------------------------

TEST(Transforms, ProgressAfterEveryOutputRow) {
    // The clockwise turn of this picture has three rows, yet four reports are expected of it:
    // there the steps follow the rows of the source. Resize and crop below count the rows of the
    // result, 5 and 2.
    auto source = MakePicture(Numbered(3, 4)); // 4 rows, 3 columns
    TDIBImage target;
    ASSERT_TRUE(target.CreateLike(*source));
    const std::vector<std::pair<const char*, std::function<void(const TProgressFunc&)>>> runs = {
        {"gray", [&](auto& p) { GrayImage(*source, target, p); }},
        {"invert", [&](auto& p) { InvertImage(*source, target, p); }},
        {"flip", [&](auto& p) { FlipImage(*source, target, TFlipMode::Horizontal, p); }},
        {"rotate", [&](auto& p) { RotateImage(*source, TRotateMode::Cw90, p); }},
        {"crop",
         [&](auto& p) {
             CropImage(*source, {0, 0, 3, 4}, p);
         }},
    };
    for (const auto& [name, run] : runs) {
        ProgressLog log;
        run(log.Func());
        EXPECT_EQ(log.fractions, Steps(4)) << name;
    }
    ProgressLog resize;
    ResizeImage(*source, 2, 5, resize.Func());
    EXPECT_EQ(resize.fractions, Steps(5));
    ProgressLog crop;
    CropImage(*source, {1, 1, 3, 3}, crop.Func());
    EXPECT_EQ(crop.fractions, Steps(2));
}

TEST(Transforms, CancelStopsAndLeavesTheSourceAlone) {
    auto source = MakePicture(Numbered(5, 40));
    const auto before = Bytes(*source);
    const std::vector<std::pair<const char*, std::function<TTransformResult(const TProgressFunc&)>>>
        creating = {
            {"rotate 90", [&](auto& p) { return RotateImage(*source, TRotateMode::Cw90, p); }},
            {"rotate 180", [&](auto& p) { return RotateImage(*source, TRotateMode::Cw180, p); }},
            {"rotate 270", [&](auto& p) { return RotateImage(*source, TRotateMode::Cw270, p); }},
            {"resize", [&](auto& p) { return ResizeImage(*source, 9, 9, p); }},
            {"crop",
             [&](auto& p) {
                 return CropImage(*source, {1, 1, 4, 30}, p);
             }},
        };
    for (const auto& [name, run] : creating) {
        ProgressLog log;
        // Far enough from the end for the shortest of these runs, the nine rows of the resize.
        // Exactly three reports then prove that the work stopped at the refusal.
        log.cancelAt = 3;
        TTransformResult result = run(log.Func());
        EXPECT_EQ(result.Code, kTransformCancelled) << name;
        EXPECT_FALSE(result.Image) << name;
        EXPECT_EQ(log.fractions.size(), 3u) << name;
        EXPECT_EQ(Bytes(*source), before) << name;
    }
    TDIBImage target;
    ASSERT_TRUE(target.CreateLike(*source));
    for (int mode = 0; mode < 4; ++mode) {
        ProgressLog log;
        log.cancelAt = 2;
        // Modes 2 and 3 become the flip modes with the values 0 and 1. After a cancel nothing is
        // demanded of the target's content, as rows finished before the stop may already be in it;
        // only the source has to be unchanged.
        const bool done = mode == 0   ? GrayImage(*source, target, log.Func())
                          : mode == 1 ? InvertImage(*source, target, log.Func())
                                      : FlipImage(*source, target, TFlipMode(mode - 2), log.Func());
        EXPECT_FALSE(done);
        EXPECT_EQ(log.fractions.size(), 2u);
        EXPECT_EQ(Bytes(*source), before);
    }
}

// ---- memory -----------------------------------------------------------------------------

// Holds the address space to what the process uses now plus a little while it lives, so
// that a picture-sized allocation fails.
class AddressSpaceLimit {
public:
    AddressSpaceLimit() {
        getrlimit(RLIMIT_AS, &saved_);
        std::ifstream statm("/proc/self/statm");
        // Stays 0 when the file cannot be read, and then no limit is set and Active() is false.
        long pages = 0;
        statm >> pages;
        rlimit tight = saved_;
        // The first number in statm is the process's total size in pages. With 10000 pages of 4096
        // bytes the limit becomes 40960000 + 8388608 bytes. Only the soft limit is lowered; the
        // hard limit stays as copied from saved_, so the destructor may raise the soft one again
        // without special rights.
        tight.rlim_cur = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(8) << 20);
        active_ = pages > 0 && setrlimit(RLIMIT_AS, &tight) == 0;
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &saved_); }
    bool Active() const { return active_; }

private:
    rlimit saved_{};
    bool active_ = false;
};

TEST(Transforms, FailedAllocationGivesNoMemoryAndKeepsTheSource) {
    // More than twice the 8 MB of headroom under the limit. The picture and the copy in before are
    // both allocated while there is still no limit.
    auto source = MakePicture(Numbered(3000, 2000)); // 18 MB of pixels
    ASSERT_TRUE(source);
    const auto before = Bytes(*source);
    // Declared outside the block so that they can be examined after the limit is gone. The
    // expectations below need memory themselves: Bytes alone copies the whole picture once more.
    TTransformResult rotated, resized, cropped;
    // Starts as true so that the check below passes only if CreateLike really reported a failure.
    bool likeMade = true;
    {
        AddressSpaceLimit limit;
        // Skipping returns from the test, and the destructor of limit runs on that way out too.
        if (!limit.Active())
            GTEST_SKIP() << "the address space cannot be limited here";
        rotated = RotateImage(*source, TRotateMode::Cw90);
        resized = ResizeImage(*source, 3000, 2000);
        cropped = CropImage(*source, {0, 0, 3000, 2000});
        TDIBImage target;
        likeMade = target.CreateLike(*source);
    }
    EXPECT_EQ(rotated.Code, kTransformNoMemory);
    EXPECT_EQ(resized.Code, kTransformNoMemory);
    EXPECT_EQ(cropped.Code, kTransformNoMemory);
    EXPECT_FALSE(rotated.Image || resized.Image || cropped.Image);
    EXPECT_FALSE(likeMade);
    EXPECT_EQ(Bytes(*source), before);
}

} // namespace
