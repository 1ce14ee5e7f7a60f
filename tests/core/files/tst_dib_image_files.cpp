// The picture's side of the file kit: LoadFromFile, SaveToFile with the export options, and
// the error texts.

#include "tests/support/file_kit_test_util.h"

#include "app/core/files/file_kit.h"
#include "app/core/picture/dib_image.h"
#include "app/core/texts/language_texts.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstring>

using namespace varnell;
using namespace varnell::test;

namespace {

// A progress callback that asks to stop the first time it is called, whatever the progress.
int32_t stopNow(int32_t) {
    return kKitCancel;
}

TEST(DibImageFiles, LoadsEveryFormatAsA24BitPicture) {
    for (const char* name : {"bmp_8bit.bmp", "jpeg_gray.jpg", "png_palette_trns.png",
                             "tiff_cmyk.tif", "pcx_1bit.pcx"}) {
        TDIBImage picture;
        ASSERT_EQ(picture.LoadFromFile(fixture(name)), 0) << name;
        EXPECT_EQ(picture.BitCount(), 24) << name;
        EXPECT_EQ(picture.Width(), 37) << name;
        EXPECT_EQ(picture.Height(), 23) << name;
        // 37 pixels of 3 bytes are 111, rounded up to a multiple of 4 as DIB rows require.
        EXPECT_EQ(picture.RowSize(), 112) << name;
    }
}

// Three ways to fail, each with its own result: a file that cannot be opened, a load stopped by
// the callback (-1), and an extension the kit does not take. The picture loaded first must outlive
// them all.
TEST(DibImageFiles, AFailedOrStoppedLoadKeepsThePicture) {
    TDIBImage picture;
    ASSERT_EQ(picture.LoadFromFile(fixture("bmp_24bit.bmp"), nullptr), 0);
    const int32_t ppm = picture.XPelsPerMeter();
    EXPECT_EQ(picture.LoadFromFile(fixture("missing.png"), nullptr), kKitCannotOpen);
    EXPECT_EQ(picture.LoadFromFile(fixture("png_rgb8.png"), stopNow), -1);
    EXPECT_EQ(picture.LoadFromFile(fixture("source.ppm"), nullptr), kKitBadRequest);
    EXPECT_EQ(picture.Width(), 37);
    EXPECT_EQ(picture.XPelsPerMeter(), ppm);
}

TEST(DibImageFiles, SavesWithTheOptionsOfTheExtension) {
    ScratchFolder folder;
    TDIBImage picture;
    ASSERT_EQ(picture.LoadFromFile(fixture("png_rgb8.png"), nullptr), 0);
    ImageExportOptions options;
    options.Interlaced = true;
    options.TiffCompression = 1;
    options.JpegQuality = 8;
    // The extension is compared in lower case; the four-letter forms are refused.
    ASSERT_EQ(picture.SaveToFile(folder.path("UPPER.JPG"), nullptr, options), 0);
    const auto jpeg = readBytes(folder.path("UPPER.JPG"));
    ASSERT_GT(jpeg.size(), 2u);
    // 0xFF 0xD8 opens every JPEG file, so the upper-case extension did select that format.
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    EXPECT_EQ(picture.SaveToFile(folder.path("a.jpeg"), nullptr, options), kKitBadRequest);
    EXPECT_EQ(picture.SaveToFile(folder.path("a.tiff"), nullptr, options), kKitBadRequest);

    ASSERT_EQ(picture.SaveToFile(folder.path("i.png"), nullptr, options), 0);
    // PNG's interlace method: 8 bytes of signature, 8 of chunk length and type, 8 of width and
    // height, then four single-byte fields put it at offset 28.
    EXPECT_EQ(readBytes(folder.path("i.png"))[28], 1); // Adam7
    options.Interlaced = false;
    ASSERT_EQ(picture.SaveToFile(folder.path("n.png"), nullptr, options), 0);
    EXPECT_EQ(readBytes(folder.path("n.png"))[28], 0);

    // PackBits shrinks a flat picture.
    TDIBImage flat;
    ASSERT_EQ(flat.LoadFromFile(fixture("bmp_1bit.bmp")), 0);
    // TiffCompression is still 1 from above; the same picture is then saved with 0 to compare the
    // sizes.
    ASSERT_EQ(flat.SaveToFile(folder.path("p.tif"), nullptr, options), 0);
    options.TiffCompression = 0;
    ASSERT_EQ(flat.SaveToFile(folder.path("u.tif"), nullptr, options), 0);
    EXPECT_LT(readBytes(folder.path("p.tif")).size() * 2, readBytes(folder.path("u.tif")).size());

    // A stopped save must not get in the way of the next one, which writes to the same name.
    EXPECT_EQ(picture.SaveToFile(folder.path("s.bmp"), stopNow, options), -1);
    ASSERT_EQ(picture.SaveToFile(folder.path("s.bmp"), nullptr, options), 0);
    TDIBImage back;
    ASSERT_EQ(back.LoadFromFile(folder.path("s.bmp"), nullptr), 0);
    EXPECT_EQ(back.ImageSize(), picture.ImageSize());
    // BMP stores the pixels without loss, so they must come back byte for byte.
    EXPECT_EQ(std::memcmp(back.Pixels(), picture.Pixels(), size_t(picture.ImageSize())), 0);
    EXPECT_EQ(back.XPelsPerMeter(), picture.XPelsPerMeter());

    // A picture that was never loaded has nothing to write and is refused as a bad request.
    TDIBImage empty;
    EXPECT_EQ(empty.SaveToFile(folder.path("e.bmp"), nullptr, options), kKitBadRequest);
}

TEST(DibImageFiles, ErrorTextsComeFromTheLanguageFile) {
    ScratchFolder folder;
    std::string ini = "[Language]\nLanguage=Test\n[INPUT_OUTPUT]\n";
    // Writes T0 to T11, two more than the codes below use, so codes 10 and 11 would find a text if
    // they were wrongly used as key numbers.
    for (int i = 0; i < 12; ++i)
        ini += "T" + std::to_string(i) + "=text " + std::to_string(i) + "\n";
    writeBytes(folder.path("test.ini"), std::vector<uint8_t>(ini.begin(), ini.end()));
    TLanguage texts;
    ASSERT_TRUE(texts.LoadFromFile(QString::fromStdString(folder.path("test.ini"))));
    // The position in this list is the number of the text, not the code itself: code 9 gives T7,
    // 12 gives T8 and 16 gives T9.
    const int32_t codes[] = {2, 3, 4, 5, 6, 7, 8, 9, 12, 16};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(TDIBImage::ErrorText(codes[i], texts), QString("text %1").arg(i)) << codes[i];
    // Success, a stopped operation and codes without a text of their own all give an empty string.
    for (int32_t other : {0, 1, -1, 10, 11, 13})
        EXPECT_TRUE(TDIBImage::ErrorText(other, texts).isEmpty()) << other;
}

} // namespace
