/*
 * Checks how pictures and bit buffers reach Qt: painted one to one at an offset, stretched from a
 * source rectangle through a QPainter, or shown as a QImage. The tests use tiny pictures with
 * distinct pixel values, so a swapped row, column or colour channel shows up as a wrong pixel.
 */
#include "app/ui/common/dib_draw.h"
#include "tests/support/picture_fixture.h"

#include <gtest/gtest.h>

#include <QPainter>

using namespace varnell;
using namespace varnell::test;

namespace {

// Pixel stores blue first while qRgb takes red first, so {1, 2, 3} becomes qRgb(3, 2, 1).
QRgb Rgb(Pixel p) {
    return qRgb(p[2], p[1], p[0]);
}

const Pixel a{1, 2, 3}, b{40, 50, 60}, c{70, 80, 90}, d{200, 210, 220}, e{5, 6, 7}, f{9, 8, 7};

TEST(DIBDraw, DrawAtShowsThePictureOneToOne) {
    auto image = MakePicture({{a, b, c}, {d, e, f}}); // width 3: rows padded
    QImage canvas(6, 4, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    DrawAt(canvas, *image, 2, 1);
    EXPECT_EQ(canvas.pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(canvas.pixel(2, 1), Rgb(a));
    EXPECT_EQ(canvas.pixel(4, 1), Rgb(c));
    EXPECT_EQ(canvas.pixel(2, 2), Rgb(d));
    EXPECT_EQ(canvas.pixel(4, 2), Rgb(f));
    EXPECT_EQ(canvas.pixel(4, 3), qRgb(255, 255, 255));
}

TEST(DIBDraw, DrawToStretchesASourceRectangleCountedFromTheTop) {
    auto image = MakePicture({{a, b, c}, {d, e, f}});
    QImage canvas(4, 2, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    DrawTo(painter, *image, QRect(0, 0, 4, 2), QRect(1, 1, 2, 1)); // e f, doubled
    painter.end();
    const QRgb expected[4] = {Rgb(e), Rgb(e), Rgb(f), Rgb(f)};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(canvas.pixel(x, y), expected[x]) << x << "," << y;
}

TEST(DIBDraw, TopDownBuffersAreShownWithoutACopy) {
    TXDIB bits;
    ASSERT_TRUE(bits.Create(5, 2, 24, true));
    // At 3 bytes a pixel, with red last, this is byte 14 of the row.
    bits.Row(1)[3 * 4 + 2] = 99; // red of pixel (4, 1)
    const QImage shown = ImageOfBits(bits);
    // The image points into the buffer's own memory, so bits has to outlive shown.
    EXPECT_EQ(shown.constBits(), bits.TopRow());
    EXPECT_EQ(shown.pixel(4, 1), qRgb(99, 0, 0));

    auto image = MakePicture({{a}, {b}});
    TXDIB wrapped;
    ASSERT_TRUE(wrapped.Wrap(*image)); // bottom-up: copied
    const QImage copy = ImageOfBits(wrapped);
    EXPECT_EQ(copy.pixel(0, 0), Rgb(a));
    EXPECT_EQ(copy.pixel(0, 1), Rgb(b));
}

} // namespace
