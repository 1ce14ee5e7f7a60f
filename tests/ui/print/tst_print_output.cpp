// Printing to PDF files and reading the rasterised pages back: positions from the sheet's
// corner, sizes, centring, the pixels of a box-averaged print, Cancel in the abort box and a
// refused job.
#include "app/core/picture/dib_image.h"
#include "app/ui/print/abort_print_form.h"
#include "app/ui/print/print_form_images.h"
#include "tests/support/picture_fixture.h"
#include "tests/support/table_texts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace varnell;

namespace {

// A 24-bit picture whose pixel (x, y), counted from the top, has the colour of fn, so that a
// page can be compared with fn.
std::unique_ptr<TDIBImage> picture(int width, int height, int32_t ppm,
                                   const std::function<QRgb(int, int)>& fn) {
    return test::MakePicture(
        width, height,
        [&fn](int32_t x, int32_t y) {
            const QRgb c = fn(x, y);
            return test::Pixel{uint8_t(qBlue(c)), uint8_t(qGreen(c)), uint8_t(qRed(c))};
        },
        ppm, ppm);
}

// Smooth, so that a rasteriser's sub-pixel placement moves a pixel by a step at most.
QRgb gradient(int x, int y) {
    return qRgb(200, x % 256, (y * 3 / 2) % 256);
}

class PrintOutput : public ::testing::Test {
protected:
    static constexpr int kDpi = 150;

    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            GTEST_SKIP() << "pdftoppm is not installed";
        ASSERT_TRUE(dir_.isValid());
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setOutputFileName(dir_.filePath(QStringLiteral("page.pdf")));
        printer_.setResolution(kDpi);
        printer_.setPageLayout(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait,
                                           QMarginsF(10, 12, 10, 12), QPageLayout::Millimeter));
        metrics_ = ReadPrinterMetrics(printer_);
    }

    TPrintSource source(const char* name, const TDIBImage& image) const {
        return {QString::fromLatin1(name), image.Width(),         image.Height(),
                image.XPelsPerMeter(),     image.YPelsPerMeter(), &image};
    }

    // The printed page at the printer's resolution.
    QImage Rasterise(int dpi = kDpi) {
        const QString base = dir_.filePath(QStringLiteral("page"));
        QProcess p;
        p.start(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                 QStringLiteral("-singlefile"), printer_.outputFileName(), base});
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        QImage page(base + QStringLiteral(".png"));
        return page.convertToFormat(QImage::Format_RGB32);
    }

    static void ExpectNear(QRgb got, QRgb want, int tolerance, int x, int y) {
        const int d =
            std::max({std::abs(qRed(got) - qRed(want)), std::abs(qGreen(got) - qGreen(want)),
                      std::abs(qBlue(got) - qBlue(want))});
        EXPECT_LE(d, tolerance) << "at " << x << "," << y << ": got " << std::hex << got << " want "
                                << want;
    }

    QTemporaryDir dir_;
    QPrinter printer_{QPrinter::HighResolution};
    TPrinterMetrics metrics_;
    test::TableTexts texts_;
};

} // namespace

TEST_F(PrintOutput, MetricsOfThePdfPrinter) {
    EXPECT_EQ(metrics_.DpiX, kDpi);
    EXPECT_EQ(metrics_.DpiY, kDpi);
    // A5 is 420 × 595 points; margins of 10 and 12 mm are 28 and 34 points.
    EXPECT_EQ(metrics_.SheetWidth, 875);
    EXPECT_EQ(metrics_.SheetHeight, 1240);
    EXPECT_EQ(metrics_.OffsetX, 58);
    EXPECT_EQ(metrics_.OffsetY, 71);
    EXPECT_NEAR(double(metrics_.PrintableWidthMm), 128, 1e-6);
    EXPECT_NEAR(double(metrics_.PrintableHeightMm), 186, 1e-6);
}

TEST_F(PrintOutput, TwoPicturesLand20DotsApartWhereThePreviewShowsThem) {
    const auto a = picture(60, 40, 0, gradient);
    const auto b = picture(100, 80, 0, [](int, int) { return qRgb(20, 200, 60); });
    TPrintLayout layout(metrics_, {source("a", *a), source("b", *b)});
    layout.SetTitle(QString());
    layout.MakeCurrent(1);
    layout.SetTitle(QString());
    layout.MakeCurrent(1); // "a" first again: it is printed last, on top
    ASSERT_EQ(PrintImages(nullptr, printer_, layout, {}, texts_), TPrintResult::Printed);

    const QImage page = Rasterise();
    ASSERT_EQ(page.width(), metrics_.SheetWidth);
    const int ox = metrics_.OffsetX, oy = metrics_.OffsetY;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            ExpectNear(page.pixel(ox + x, oy + y), gradient(x, y), 8, x, y);
    // Edges are checked a pixel clear of them: a rasteriser may give an edge pixel to either
    // side.
    const QRgb white = qRgb(255, 255, 255), green = qRgb(20, 200, 60);
    ExpectNear(page.pixel(ox - 2, oy + 10), white, 0, -2, 10);
    ExpectNear(page.pixel(ox + 10, oy - 2), white, 0, 10, -2);
    // "b" from 20 dots further on both axes, seen where "a" does not cover it.
    ExpectNear(page.pixel(ox + 18, oy + 50), white, 0, 18, 50);
    ExpectNear(page.pixel(ox + 21, oy + 50), green, 8, 21, 50);
    ExpectNear(page.pixel(ox + 118, oy + 98), green, 8, 118, 98);
    ExpectNear(page.pixel(ox + 121, oy + 98), white, 0, 121, 98);
    ExpectNear(page.pixel(ox + 100, oy + 18), white, 0, 100, 18);
    ExpectNear(page.pixel(ox + 100, oy + 21), green, 8, 100, 21);
}

TEST_F(PrintOutput, APictureAtItsOwnResolutionAndCentred) {
    // 600 × 300 pixels at 300 dpi on this 150-dpi printer: 300 × 150 dots.
    const auto image = picture(600, 300, 11811, [](int, int) { return qRgb(0, 0, 160); });
    TPrintLayout layout(metrics_, {source("wide", *image)});
    layout.SetTitle(QString());
    ASSERT_EQ(layout.Current().Width, 300);
    ASSERT_EQ(layout.Current().Height, 150);
    layout.SetFlag(TPrintFlag::CentreHorizontally, true);
    const int left = (875 - 300) / 2;
    ASSERT_EQ(layout.Current().Left, left);
    ASSERT_EQ(PrintImages(nullptr, printer_, layout, {}, texts_), TPrintResult::Printed);

    const QImage page = Rasterise();
    const int top = metrics_.OffsetY;
    const QRgb blue = qRgb(0, 0, 160), white = qRgb(255, 255, 255);
    // A pixel clear of each edge, as a rasteriser may give an edge pixel to either side.
    ExpectNear(page.pixel(left + 1, top + 1), blue, 8, left + 1, top + 1);
    ExpectNear(page.pixel(left + 298, top + 148), blue, 8, left + 298, top + 148);
    ExpectNear(page.pixel(left - 2, top + 75), white, 0, left - 2, top + 75);
    ExpectNear(page.pixel(left + 301, top + 75), white, 0, left + 301, top + 75);
    ExpectNear(page.pixel(left + 150, top - 2), white, 0, left + 150, top - 2);
    ExpectNear(page.pixel(left + 150, top + 151), white, 0, left + 150, top + 151);
}

TEST_F(PrintOutput, AReducedPrintHasTheBoxAveragesOfThePicture) {
    const auto image = picture(240, 160, 0, gradient);
    TPrintLayout layout(metrics_, {source("half", *image)});
    layout.SetTitle(QString());
    layout.Current().Width = 120;
    layout.Current().Height = 80;
    ASSERT_EQ(PrintImages(nullptr, printer_, layout, {}, texts_), TPrintResult::Printed);

    const QImage page = Rasterise();
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x) {
            int r = 0, g = 0, b = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const QRgb c = gradient(2 * x + dx, 2 * y + dy);
                    r += qRed(c), g += qGreen(c), b += qBlue(c);
                }
            ExpectNear(page.pixel(metrics_.OffsetX + x, metrics_.OffsetY + y),
                       qRgb(r / 4, g / 4, b / 4), 8, x, y);
        }
}

TEST_F(PrintOutput, ALargePrintIsSeamlessAcrossItsTiles) {
    // 13 × 11 pixels of distinct colours, each printed as a square of 100 dots: the print is
    // 1300 × 1100 dots, more than one tile each way.
    printer_.setResolution(300);
    metrics_ = ReadPrinterMetrics(printer_);
    auto colour = [](int x, int y) { return qRgb(20 * x, 20 * y, 255 - 10 * (x + y)); };
    const auto image = picture(13, 11, 0, colour);
    TPrintLayout layout(metrics_, {source("large", *image)});
    layout.SetTitle(QString());
    layout.Current().Width = 1300;
    layout.Current().Height = 1100;
    ASSERT_EQ(PrintImages(nullptr, printer_, layout, {}, texts_), TPrintResult::Printed);

    const QImage page = Rasterise(300);
    int wrong = 0;
    for (int y = 1; y < 1099; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(page.constScanLine(metrics_.OffsetY + y));
        for (int x = 1; x < 1299; ++x) {
            // A rasteriser may give the pixel on a block's edge to either side.
            if (x % 100 == 0 || x % 100 == 99 || y % 100 == 0 || y % 100 == 99)
                continue;
            if ((row[metrics_.OffsetX + x] & 0xFFFFFF) != (colour(x / 100, y / 100) & 0xFFFFFF))
                ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(PrintOutput, TheTitleIsPrintedUnderThePictureAndTheJobIsNamed) {
    // Wide enough that a title drawn off the centre falls outside the band.
    constexpr int kWidth = 300;
    const auto image = picture(kWidth, 50, 0, [](int, int) { return qRgb(255, 255, 255); });
    TPrintLayout layout(metrics_, {source("titled", *image)});
    layout.SetTitle(QStringLiteral("WWWW"));
    TPrintJobOptions options;
    options.TitleFont.Size = 12;
    options.Copies = 3;
    ASSERT_EQ(PrintImages(nullptr, printer_, layout, options, texts_), TPrintResult::Printed);
    EXPECT_EQ(printer_.docName(), QStringLiteral("Varnell 1.12"));
    EXPECT_EQ(printer_.copyCount(), 3);
    const QImage page = Rasterise();
    // Dark pixels only in the band under the picture, centred on it and as wide as the title
    // in the printer's font (whichever font stands in for the title font on this system).
    const int titleWidth = QFontMetrics(TitleQFont(options.TitleFont), &printer_)
                               .horizontalAdvance(QStringLiteral("WWWW"));
    const int titleLeft = metrics_.OffsetX + (kWidth - titleWidth) / 2;
    int dark = 0, outside = 0;
    for (int y = metrics_.OffsetY; y < metrics_.OffsetY + 120; ++y)
        for (int x = titleLeft - 20; x < titleLeft + titleWidth + 20; ++x)
            if (qGray(page.pixel(x, y)) < 128) {
                const bool under =
                    y >= metrics_.OffsetY + 50 && x >= titleLeft - 1 && x <= titleLeft + titleWidth;
                (under ? dark : outside)++;
            }
    EXPECT_GT(dark, 20);
    EXPECT_EQ(outside, 0);
}

TEST_F(PrintOutput, CancelInTheAbortBoxAbortsTheJob) {
    const auto image = picture(50, 50, 0, gradient);
    TPrintLayout layout(metrics_, {source("a", *image), source("b", *image)});
    bool clicked = false;
    QTimer::singleShot(0, [&clicked] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<TAbortPrintForm*>(w); box && box->isVisible()) {
                box->findChild<QAbstractButton*>(QStringLiteral("btCancel"))->click();
                clicked = true;
            }
    });
    EXPECT_EQ(PrintImages(nullptr, printer_, layout, {}, texts_), TPrintResult::Cancelled);
    EXPECT_TRUE(clicked);
    // The pages already sent are discarded: no file is left.
    EXPECT_FALSE(QFile::exists(printer_.outputFileName()));
}

TEST_F(PrintOutput, ARefusedJobPrintsNothingAndShowsNothing) {
    printer_.setOutputFileName(dir_.filePath(QStringLiteral("no/such/folder/page.pdf")));
    const auto image = picture(10, 10, 0, gradient);
    TPrintLayout layout(metrics_, {source("a", *image)});
    EXPECT_EQ(PrintImages(nullptr, printer_, layout, {}, texts_), TPrintResult::Refused);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<TAbortPrintForm*>(w) && w->isVisible());
}
