/*
 * Exercises a picture kept as one packed memory block: a 40-byte header, an optional colour table,
 * then rows padded to four bytes. A picture gets its block by creating it from a header, by
 * imitating another picture or by attaching a ready block, and gives it up through Detach or
 * Release. Sizes are derived from the header. A refused header or block must leave the picture
 * that was there unchanged, which the tests check by comparing its bytes before and after.
 */
#include "app/core/picture/dib_image.h"
#include "tests/support/picture_fixture.h"

#include <gtest/gtest.h>

using namespace varnell;
using namespace varnell::test;

namespace {

// One header and the sizes it must lead to; a colorsUsed of 0 asks for the full table of the
// depth.
struct SizeCase {
    int32_t width;
    int32_t height;
    uint16_t bits;
    uint32_t colorsUsed;
    int32_t headerSize;
    int32_t rowSize;
};

class DerivedSizes : public testing::TestWithParam<SizeCase> {};

TEST_P(DerivedSizes, FollowTheHeader) {
    const SizeCase c = GetParam();
    // The helper builds a 24-bit header, so depth and colour count are replaced before the picture
    // is created.
    TBitmapInfoHeader header = Header24(c.width, c.height);
    header.BitCount = c.bits;
    header.ClrUsed = c.colorsUsed;
    TDIBImage image;
    ASSERT_TRUE(image.CreateFromHeader(header));
    EXPECT_EQ(image.HeaderSize(), c.headerSize);
    // Rows are rounded up to 32 bits: 5 pixels of 24 bits are 120 bits, giving 128 bits or 16
    // bytes, and 33 pixels of 1 bit take 64 bits or 8 bytes.
    EXPECT_EQ(image.RowSize(), c.rowSize);
    EXPECT_EQ(image.ImageSize(), c.rowSize * c.height);
    EXPECT_EQ(image.Width(), c.width);
    EXPECT_EQ(image.Height(), c.height);
    EXPECT_EQ(image.BitCount(), c.bits);
    // Header, table and pixels share one block without gaps, which is what lets Attach and Detach
    // pass a picture as a single piece.
    EXPECT_EQ(image.Block()->size(), size_t(c.headerSize + c.rowSize * c.height));
    EXPECT_EQ(image.Pixels(), image.Header() + c.headerSize);
}

// Table entries take 4 bytes: 40 + 256 * 4 = 1064, and with 16 colours used 40 + 16 * 4 = 104.
INSTANTIATE_TEST_SUITE_P(Header, DerivedSizes,
                         testing::Values(SizeCase{1, 1, 24, 0, 40, 4},   // width 1: padded
                                         SizeCase{5, 2, 24, 0, 40, 16},  // width 5: 15 + 1
                                         SizeCase{4, 3, 24, 0, 40, 12},  // no padding
                                         SizeCase{3, 2, 8, 0, 1064, 4},  // 256 entries
                                         SizeCase{3, 2, 8, 16, 104, 4},  // colours used
                                         SizeCase{33, 1, 1, 0, 48, 8},   // two entries
                                         SizeCase{7, 1, 4, 0, 104, 4},   // 16 entries
                                         SizeCase{3, 1, 32, 0, 40, 12},  // no table
                                         SizeCase{3, 1, 16, 0, 40, 8})); // no table

TEST(DIBImage, EmptyPictureHasNoSizes) {
    // Every size query must work without a block and answer 0.
    TDIBImage image;
    EXPECT_TRUE(image.IsEmpty());
    EXPECT_EQ(image.Width(), 0);
    EXPECT_EQ(image.Height(), 0);
    EXPECT_EQ(image.BitCount(), 0);
    EXPECT_EQ(image.HeaderSize(), 0);
    EXPECT_EQ(image.RowSize(), 0);
    EXPECT_EQ(image.ImageSize(), 0);
    EXPECT_FALSE(image.StateFlag());
    EXPECT_EQ(image.Pixels(), nullptr);
}

TEST(DIBImage, HeaderIsWrittenLittleEndianFieldByField) {
    TDIBImage image;
    // Width 0x0102 has two different bytes, so a swapped byte order would show.
    ASSERT_TRUE(image.CreateFromHeader(Header24(0x0102, 3, 0x0A0B0C0D, 2835)));
    const uint8_t* h = image.Header();
    // The first 32 bytes, up to the vertical resolution: 2835 is 0x0B13 and is stored as 13 0B.
    const uint8_t expected[] = {40, 0, 0,    0,    0x02, 0x01, 0,    0,    3, 0, 0,
                                0,  1, 0,    24,   0,    0,    0,    0,    0, 0, 0,
                                0,  0, 0x0D, 0x0C, 0x0B, 0x0A, 0x13, 0x0B, 0, 0};
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), h));
    EXPECT_EQ(image.XPelsPerMeter(), 0x0A0B0C0D);
    EXPECT_EQ(image.YPelsPerMeter(), 2835);
    image.SetPelsPerMeter(3937, 1);
    EXPECT_EQ(image.Info().XPelsPerMeter, 3937);
    EXPECT_EQ(image.Info().YPelsPerMeter, 1);
}

TEST(DIBImage, BadHeadersAreRefusedAndThePictureKept) {
    std::vector<TBitmapInfoHeader> bad;
    // Starts from a valid 4 x 4 header, so the change passed in is the sole reason for the
    // refusal.
    auto add = [&](auto change) {
        TBitmapInfoHeader h = Header24(4, 4);
        change(h);
        bad.push_back(h);
    };
    add([](TBitmapInfoHeader& h) { h.Width = 0; });
    add([](TBitmapInfoHeader& h) { h.Height = 0; });
    add([](TBitmapInfoHeader& h) { h.Width = -3; });
    add([](TBitmapInfoHeader& h) { h.Height = -3; }); // top-down rows are not kept
    add([](TBitmapInfoHeader& h) { h.BitCount = 7; });
    add([](TBitmapInfoHeader& h) { h.BitCount = 0; });
    add([](TBitmapInfoHeader& h) { h.Compression = 1; });
    // The header size field must be 40; longer header variants are refused.
    add([](TBitmapInfoHeader& h) { h.Size = 124; });
    // Eight bits can address 256 colours, so 257 entries are one too many.
    add([](TBitmapInfoHeader& h) {
        h.BitCount = 8;
        h.ClrUsed = 257;
    });
    // At 4 bytes an entry, this table size would overflow 32 bits.
    add([](TBitmapInfoHeader& h) { h.ClrUsed = 0xFFFFFFFF; });
    // A row takes 65536 * 3 = 196608 bytes; times 10923 rows that is 2147549184, which is 65536
    // above 2^31.
    add([](TBitmapInfoHeader& h) { // 2^31 + row bytes of pixels
        h.Width = 0x10000;
        h.Height = 0x2AAB;
    });
    // The byte count comes close to 2^64. A signed 64-bit product would wrap to a negative number
    // and slip under an upper limit.
    add([](TBitmapInfoHeader& h) {
        h.Width = 0x7FFFFFFF;
        h.Height = 0x7FFFFFFF;
        h.BitCount = 32;
    });

    auto kept = MakePicture(Numbered(3, 2));
    const auto before = Bytes(*kept);
    for (const TBitmapInfoHeader& header : bad) {
        // The pointer difference prints the index of the header that failed.
        EXPECT_FALSE(header.IsValid()) << &header - bad.data();
        EXPECT_FALSE(kept->CreateFromHeader(header));
        EXPECT_EQ(Bytes(*kept), before);
    }
}

TEST(DIBImage, LargestAcceptedPictureIsTwoGigabytes) {
    // One row fewer than the refused header above: 196608 * 10922 = 2147352576, just below 2^31.
    // Only the header is asked, so no such block is allocated.
    TBitmapInfoHeader header = Header24(0x10000, 0x2AAA); // row 196608 bytes
    EXPECT_TRUE(header.IsValid());
    EXPECT_LE(header.ImageSize(), TBitmapInfoHeader::kMaxImageBytes);
}

TEST(DIBImage, CreateLikeCopiesHeaderAndColourTable) {
    TBitmapInfoHeader header = Header24(3, 2, 100, 200);
    header.BitCount = 8;
    // Four colours make a 16-byte table, filled below with 1 to 16.
    header.ClrUsed = 4;
    TDIBImage source;
    ASSERT_TRUE(source.CreateFromHeader(header));
    for (int i = 0; i < 16; ++i)
        source.ColorTable()[i] = uint8_t(i + 1);
    TDIBImage copy;
    ASSERT_TRUE(copy.CreateLike(source));
    // Header and table are compared up to HeaderSize(); the pixels are not part of what CreateLike
    // must copy.
    EXPECT_TRUE(std::equal(source.Header(), source.Header() + source.HeaderSize(), copy.Header()));
    EXPECT_EQ(copy.ImageSize(), source.ImageSize());

    ASSERT_TRUE(copy.CreateLike(copy)); // like itself: the header survives
    EXPECT_EQ(copy.Width(), 3);
    EXPECT_EQ(copy.ColorTable()[15], 16);

    TDIBImage empty;
    // An empty source has no header to follow, so the call fails and the target stays 3 wide.
    EXPECT_FALSE(copy.CreateLike(empty));
    EXPECT_EQ(copy.Width(), 3);
}

TEST(DIBImage, AttachTakesAPackedBlock) {
    auto source = MakePicture(Numbered(5, 3));
    auto block = MemoryBlock::create(source->Block()->size());
    // The header lies at the start of the block, so copying the block's full size from there takes
    // the table and pixels too.
    std::memcpy(block->data(), source->Header(), block->size());
    TDIBImage image;
    ASSERT_TRUE(image.Attach(std::move(block)));
    // The picture holds one lock on its block while attached, and Detach must drop it before
    // handing the block over.
    EXPECT_EQ(image.Block()->lockCount(), 1);
    EXPECT_EQ(ReadPicture(image), Numbered(5, 3));

    auto detached = image.Detach();
    ASSERT_TRUE(detached);
    EXPECT_EQ(detached->lockCount(), 0);
    EXPECT_TRUE(image.IsEmpty());
}

TEST(DIBImage, AttachRefusesBlocksThatDoNotHoldTheirHeader) {
    auto kept = MakePicture(Numbered(2, 2));
    const auto before = Bytes(*kept);
    const auto full = Bytes(*MakePicture(Numbered(5, 3)));

    // The full block is 40 + 3 * 16 = 88 bytes; this one has 87.
    auto truncated = MemoryBlock::create(full.size() - 1); // last row's padding missing
    std::memcpy(truncated->data(), full.data(), full.size() - 1);
    EXPECT_FALSE(kept->Attach(std::move(truncated)));
    EXPECT_FALSE(kept->Attach(MemoryBlock::create(20))); // shorter than a header
    EXPECT_FALSE(kept->Attach(nullptr));
    auto wrongDepth = MemoryBlock::create(full.size());
    std::memcpy(wrongDepth->data(), full.data(), full.size());
    // Byte 14 is the low byte of the bit count, and 12 bits is not an accepted depth.
    wrongDepth->data()[14] = 12;
    EXPECT_FALSE(kept->Attach(std::move(wrongDepth)));
    EXPECT_EQ(Bytes(*kept), before);
}

TEST(DIBImage, ReleaseEmptiesThePicture) {
    auto image = MakePicture(Numbered(2, 2));
    image->Release();
    EXPECT_TRUE(image->IsEmpty());
    EXPECT_EQ(image->Block(), nullptr);
    // Releasing an already empty picture must do no harm.
    image->Release();
    EXPECT_TRUE(image->IsEmpty());
}

TEST(DIBImage, ColourRequestDescribesTheRows) {
    auto image = MakePicture(Numbered(5, 3));
    TRect rect{1, 0, 4, 2};
    const TImageColorParams request = image->ColorRequest(&rect);
    EXPECT_EQ(request.Size, int32_t(sizeof(TImageColorParams)));
    EXPECT_EQ(request.Width, 5);
    EXPECT_EQ(request.Height, 3);
    // Five pixels take 15 bytes, padded to 16.
    EXPECT_EQ(request.Stride, 16);
    EXPECT_EQ(request.Orientation, 0);
    EXPECT_EQ(request.BytesPerPixel, 3);
    EXPECT_EQ(request.Pixels, image->Pixels());
    // The request keeps the caller's pointer, so the rectangle must outlive the request.
    EXPECT_EQ(request.Rect, &rect);
}

TEST(DIBImage, ExtractColorAsksTheEngineForTheRectangle) {
    // Left three columns one colour, right two another, with row padding in between.
    const Pixel left{10, 120, 230}, right{200, 40, 7};
    Rows rows(4, std::vector<Pixel>{left, left, left, right, right});
    auto image = MakePicture(rows);
    // Right and bottom are exclusive: this covers columns 0 to 2. One column further would take in
    // the other colour.
    EXPECT_EQ(image->ExtractColor({0, 0, 3, 4}), left);
    EXPECT_EQ(image->ExtractColor({3, 1, 5, 3}), right);
    EXPECT_EQ(image->ExtractColor({4, 3, 5, 4}), right);
}

TEST(DIBImage, ExtractColorOfAnEmptyPictureIsBlack) {
    TDIBImage empty;
    EXPECT_EQ(empty.ExtractColor({0, 0, 1, 1}), (std::array<uint8_t, 3>{0, 0, 0}));
}

TEST(DIBImage, CopyRectToBlockHandsOutACroppedPicture) {
    auto image = MakePicture(Numbered(5, 4), 10, 20);
    auto block = image->CopyRectToBlock({1, 1, 4, 3});
    ASSERT_TRUE(block);
    EXPECT_EQ(block->lockCount(), 0);
    TDIBImage copy;
    ASSERT_TRUE(copy.Attach(std::move(block)));
    // Columns 1 to 3 of rows 1 and 2. The third byte of a pixel is 16 * row + column, so 17 stands
    // for row 1, column 1.
    const Rows expected = {{{1, 1, 17}, {2, 1, 18}, {3, 1, 19}},
                           {{1, 2, 33}, {2, 2, 34}, {3, 2, 35}}};
    EXPECT_EQ(ReadPicture(copy), expected);
    EXPECT_EQ(copy.XPelsPerMeter(), 10);
    EXPECT_EQ(copy.YPelsPerMeter(), 20);
    EXPECT_FALSE(image->CopyRectToBlock({3, 3, 3, 4})); // empty rectangle
}

TEST(PPDIBImage, AssignCopiesPicturesAndTheirFlag) {
    auto source = MakePicture(Numbered(5, 3), 7, 9);
    source->SetStateFlag(true);
    TPPDIBImage preview;
    ASSERT_TRUE(preview.Assign(*source));
    EXPECT_EQ(ReadPicture(preview), Numbered(5, 3));
    EXPECT_TRUE(std::equal(source->Header(), source->Header() + 40, preview.Header()));
    EXPECT_TRUE(preview.StateFlag());
    // The preview must own a copy of the pixels, not share the source's block.
    EXPECT_NE(preview.Pixels(), source->Pixels());

    TDIBImage empty;
    // Assigning an empty picture succeeds and clears the preview's old content.
    ASSERT_TRUE(preview.Assign(empty));
    EXPECT_TRUE(preview.IsEmpty());
}

} // namespace
