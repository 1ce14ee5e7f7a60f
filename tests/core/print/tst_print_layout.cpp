// The Print dialog's page layout as values: start positions and sizes, the check boxes and
// their interplay, units and field limits, the preview's geometry, dragging, the printed
// position and the filled areas of the sheets.
#include "app/core/print/print_layout.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace varnell;

namespace {

// A 600-dpi printer with an A4 sheet (4960 × 7016 dots) and a printable area that starts
// 100 dots in from the left and 120 from the top and leaves the same margins opposite.
TPrinterMetrics a4At600() {
    // The margins are equal on opposite sides, so the printable size is the sheet less twice the
    // offset: 4960 - 2 × 100 = 4760 dots across and 7016 - 2 × 120 = 6776 down. In millimetres
    // that is about 201.51 × 286.85, and the expected numbers below rest on these values.
    TPrinterMetrics m;
    m.DpiX = m.DpiY = 600;
    m.SheetWidth = 4960;
    m.SheetHeight = 7016;
    m.OffsetX = 100;
    m.OffsetY = 120;
    m.PrintableWidthMm = (4960 - 200) * 25.4L / 600;  // 4760 dots
    m.PrintableHeightMm = (7016 - 240) * 25.4L / 600; // 6776 dots
    return m;
}

// 600 × 300 pixels at 300 dpi (11811 pixels per metre).
TPrintSource wide(const char* name = "wide.bmp") {
    // The fields are name, pixel width, pixel height and the two resolutions in pixels per metre.
    // 11811 × 0.0254 gives 299.9994 dpi, just short of 300, so a 600-dpi printer needs two dots
    // for a pixel.
    return {QString::fromLatin1(name), 600, 300, 11811, 11811, nullptr};
}

// The first picture in the list is the current one, so the flag and field calls of the tests act
// on it until MakeCurrent picks another.
TPrintLayout layoutOf(std::vector<TPrintSource> sources,
                      TPrintUnits units = TPrintUnits::Millimetres) {
    TPrintLayout layout(a4At600(), sources);
    layout.SetUnits(units);
    return layout;
}

} // namespace

// Each start is the printable corner plus 20 dots on both axes per earlier picture: (100, 120),
// then (120, 140). The size comes from the resolution: 600 pixels at 299.9994 dpi fill two inches,
// which is 1200 dots.
TEST(PrintLayout, PicturesStart20DotsApartAtTheirPhysicalSize) {
    TPrintLayout layout = layoutOf({wide("a.bmp"), {QStringLiteral("b.pcx"), 600, 300, 0, 11811}});
    ASSERT_EQ(layout.Count(), 2);
    const TPrintedImage& a = layout.Image(0);
    const TPrintedImage& b = layout.Image(1);
    EXPECT_EQ(a.Left, 100);
    EXPECT_EQ(a.Top, 120);
    EXPECT_EQ(b.Left, 120);
    EXPECT_EQ(b.Top, 140);
    EXPECT_EQ(a.Width, 1200);
    EXPECT_EQ(a.Height, 600);
    EXPECT_NEAR(double(a.ResolutionX), 299.9994, 1e-4);
    // The aspect is height over width, 300 / 600, so a kept aspect turns a width into a height by
    // multiplying.
    EXPECT_DOUBLE_EQ(double(a.Aspect), 0.5);
    EXPECT_EQ(a.Title, QStringLiteral("a.bmp"));
    EXPECT_FALSE(a.KeepAspect || a.FitToPage || a.OneToOne || a.CentreHorizontally ||
                 a.CentreVertically);
    // Without a resolution on either axis the printer's is taken for both.
    EXPECT_EQ(b.ResolutionX, 600);
    // Only the X resolution of this source is zero, yet its valid Y value is dropped too. At 600
    // dpi on both axes the picture gets one dot per pixel, 600 × 300.
    EXPECT_EQ(b.ResolutionY, 600);
    EXPECT_EQ(b.Width, 600);
    EXPECT_EQ(b.Height, 300);
}

TEST(PrintLayout, CheckBoxesAndTheirInterplay) {
    struct Step {
        TPrintFlag flag;
        bool on;
    };
    // The clicks are applied in the order given, and that order matters: a later box can clear an
    // earlier one or change the size that centring works from. The other fields are the state
    // expected after the last click.
    struct Case {
        const char* name;
        std::vector<Step> clicks;
        int32_t left, top, width, height;
        bool keep, fit, one;
    };
    using F = TPrintFlag;
    // Centred positions follow from the free space in the printable area: 100 + (4760 - 1200) / 2
    // = 1880 across and 120 + (6776 - 600) / 2 = 3208 down. Once one to one has cut the width to
    // 600, the left edge moves to 100 + (4760 - 600) / 2 = 2180. Fitting with kept aspect takes
    // the full width and 4760 × 0.5 = 2380 dots of height.
    const Case cases[] = {
        {"one to one prints a pixel per dot",
         {{F::OneToOne, true}},
         100,
         120,
         600,
         300,
         false,
         false,
         true},
        {"one to one off returns to the physical size",
         {{F::OneToOne, true}, {F::OneToOne, false}},
         100,
         120,
         1200,
         600,
         false,
         false,
         false},
        {"fit to page fills the printable area",
         {{F::FitToPage, true}},
         100,
         120,
         4760,
         6776,
         false,
         true,
         false},
        {"fit to page with kept aspect fills the width of a wide picture",
         {{F::KeepAspect, true}, {F::FitToPage, true}},
         100,
         120,
         4760,
         2380,
         true,
         true,
         false},
        {"fit to page clears one to one",
         {{F::OneToOne, true}, {F::FitToPage, true}},
         100,
         120,
         4760,
         6776,
         false,
         true,
         false},
        {"keep aspect clears one to one and its size",
         {{F::OneToOne, true}, {F::KeepAspect, true}},
         100,
         120,
         1200,
         600,
         true,
         false,
         false},
        {"one to one clears keep aspect and fit to page",
         {{F::KeepAspect, true}, {F::FitToPage, true}, {F::OneToOne, true}},
         100,
         120,
         600,
         300,
         false,
         false,
         true},
        {"centring both ways",
         {{F::CentreHorizontally, true}, {F::CentreVertically, true}},
         1880,
         3208,
         1200,
         600,
         false,
         false,
         false},
        {"centring follows a later size",
         {{F::CentreHorizontally, true}, {F::OneToOne, true}},
         2180,
         120,
         600,
         300,
         false,
         false,
         true},
        {"a centred picture as wide as the printable area",
         {{F::FitToPage, true}, {F::CentreHorizontally, true}},
         100,
         120,
         4760,
         6776,
         false,
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new layout for each case keeps the boxes of one case from reaching the next.
        TPrintLayout layout = layoutOf({wide()});
        for (const Step& s : c.clicks)
            layout.SetFlag(s.flag, s.on);
        const TPrintedImage& p = layout.Current();
        EXPECT_EQ(p.Left, c.left);
        EXPECT_EQ(p.Top, c.top);
        EXPECT_EQ(p.Width, c.width);
        EXPECT_EQ(p.Height, c.height);
        EXPECT_EQ(p.KeepAspect, c.keep);
        EXPECT_EQ(p.FitToPage, c.fit);
        EXPECT_EQ(p.OneToOne, c.one);
    }
}

// Turning the box on fits the picture's proportions into the size already set, so one side stays
// and the other shrinks. 100 mm is 2362.2 dots and truncates to 2362, and at an aspect of 0.5 the
// height drops from 2362 to 1181.
TEST(PrintLayout, KeepAspectShrinksTheLongerSideOfTheBox) {
    TPrintLayout layout = layoutOf({wide()});
    layout.SetFieldValue(TPrintField::Width, 100); // 2362 dots
    layout.SetFieldValue(TPrintField::Height, 100);
    layout.SetFlag(TPrintFlag::KeepAspect, true);
    EXPECT_EQ(layout.Current().Width, 2362);
    EXPECT_EQ(layout.Current().Height, 1181); // 50 mm

    layout.SetFlag(TPrintFlag::KeepAspect, false);
    // 150 mm is 3543 dots, which would need about 1771 dots of height, but only 472 are there.
    // This time the height stays and the width becomes 472 / 0.5 = 944.
    layout.SetFieldValue(TPrintField::Width, 150);
    layout.SetFieldValue(TPrintField::Height, 20); // 472 dots
    layout.SetFlag(TPrintFlag::KeepAspect, true);
    EXPECT_EQ(layout.Current().Width, 944); // 40 mm
    EXPECT_EQ(layout.Current().Height, 472);
}

// Without a resolution the picture takes one dot per pixel, 6000 × 9000, larger than the sheet
// both ways. Plain centring would give (4960 - 6000) / 2 = -520 and (7016 - 9000) / 2 = -992, so
// the positions are held at the printable corner instead.
TEST(PrintLayout, CentringAPictureWiderThanTheSheetKeepsItInThePrintableArea) {
    TPrintLayout layout = layoutOf({{QStringLiteral("huge"), 6000, 9000, 0, 0}});
    layout.SetFlag(TPrintFlag::CentreHorizontally, true);
    layout.SetFlag(TPrintFlag::CentreVertically, true);
    EXPECT_EQ(layout.Current().Left, 100);
    EXPECT_EQ(layout.Current().Top, 120);
}

// Each centring box locks the position on its own axis, while fit to page and one to one both lock
// width and height. A picture with no box set leaves all four fields open.
TEST(PrintLayout, FieldsAreAvailableByTheCheckBoxes) {
    TPrintedImage p;
    auto avail = FieldAvailability(p);
    EXPECT_TRUE(avail.Left && avail.Top && avail.Width && avail.Height);
    p.CentreHorizontally = true;
    p.FitToPage = true;
    avail = FieldAvailability(p);
    EXPECT_FALSE(avail.Left);
    EXPECT_TRUE(avail.Top);
    EXPECT_FALSE(avail.Width || avail.Height);
    // The reset drops the earlier flags, so the locked sizes below come from one to one alone.
    p = {};
    p.OneToOne = p.CentreVertically = true;
    avail = FieldAvailability(p);
    EXPECT_TRUE(avail.Left);
    EXPECT_FALSE(avail.Top || avail.Width || avail.Height);
}

// Conversion to dots truncates, so a unit value that lands a hair below a whole dot would lose one
// each time a field is read and written back. The resolutions include ones that do not divide
// evenly into millimetres.
TEST(PrintUnits, DotsSurviveTheWayThroughEitherUnit) {
    for (const int dpi : {72, 300, 360, 600, 720, 1200, 2400})
        for (const TPrintUnits units : {TPrintUnits::Millimetres, TPrintUnits::Inches})
            for (int32_t dots = 0; dots < 20000; dots += 7) {
                const int32_t back = UnitsToDots(DotsToUnits(dots, dpi, units), dpi, units);
                // An assertion stops at the first mismatch, where an expectation could report
                // thousands of them from these loops.
                ASSERT_EQ(back, dots) << dpi << " dpi, units " << int(units);
            }
}

TEST(PrintUnits, ConversionsTruncateToWholeDots) {
    EXPECT_EQ(UnitsToDots(50.8L, 600, TPrintUnits::Millimetres), 1200);
    EXPECT_EQ(UnitsToDots(1, 600, TPrintUnits::Millimetres), 23); // 23.62
    // 0.15 has no exact binary form, so bare truncation of the product could give 89. The next
    // line shows that the allowance for this must stay small: 0.1999 × 600 = 119.94 still becomes
    // 119, not 120.
    EXPECT_EQ(UnitsToDots(0.15L, 600, TPrintUnits::Inches), 90);
    EXPECT_EQ(UnitsToDots(0.1999L, 600, TPrintUnits::Inches), 119);
    EXPECT_DOUBLE_EQ(double(DotsToUnits(300, 600, TPrintUnits::Inches)), 0.5);
    EXPECT_DOUBLE_EQ(double(DotsToUnits(300, 600, TPrintUnits::Millimetres)), 12.7);
}

// A position runs from the printable offset to the offset plus the printable length, so the left
// edge has a minimum of 100 dots or 4.2333 mm. A size runs from one step, 1 mm or 0.1 inch, up to
// the printable length.
TEST(PrintUnits, FieldLimitsFollowThePrintableArea) {
    const TPrinterMetrics m = a4At600();
    const TFieldLimits left = FieldLimits(TPrintField::Left, m, TPrintUnits::Millimetres);
    EXPECT_NEAR(double(left.Min), 4.2333, 1e-4);
    EXPECT_NEAR(double(left.Max), 4.2333 + 201.5067, 1e-3);
    EXPECT_EQ(left.Step, 1);
    const TFieldLimits height = FieldLimits(TPrintField::Height, m, TPrintUnits::Inches);
    EXPECT_DOUBLE_EQ(double(height.Min), 0.1);
    EXPECT_NEAR(double(height.Max), 6776 / 600.0, 1e-9);
    EXPECT_DOUBLE_EQ(double(height.Step), 0.1);
    const TFieldLimits width = FieldLimits(TPrintField::Width, m, TPrintUnits::Millimetres);
    EXPECT_EQ(width.Min, 1);

    TPrintLayout layout = layoutOf({wide()}, TPrintUnits::Inches);
    // SetFieldValue pulls a value into the field's limits instead of refusing it: 0 rises to the
    // offset of 100 dots, and further down 100 inches, or 60000 dots, fall to 4760.
    layout.SetFieldValue(TPrintField::Left, 0); // below the printable offset
    EXPECT_EQ(layout.Current().Left, 100);
    layout.SetFieldValue(TPrintField::Top, 2.5L);
    EXPECT_EQ(layout.Current().Top, 1500);
    EXPECT_DOUBLE_EQ(double(layout.FieldValue(TPrintField::Top)), 2.5);
    layout.SetFieldValue(TPrintField::Width, 100); // beyond the printable width
    EXPECT_EQ(layout.Current().Width, 4760);
}

TEST(PrintLayout, ChoosingAndDeletingPictures) {
    TPrintLayout layout = layoutOf({wide("a"), wide("b"), wide("c")});
    // MakeCurrent moves the chosen picture to the front and the others keep their order, so a, b,
    // c becomes c, a, b. Indexes taken before the call no longer fit.
    layout.MakeCurrent(2);
    EXPECT_EQ(layout.Current().Name, QStringLiteral("c"));
    EXPECT_EQ(layout.Image(1).Name, QStringLiteral("a"));
    EXPECT_EQ(layout.Image(2).Name, QStringLiteral("b"));
    EXPECT_TRUE(layout.DeleteCurrent());
    // The two deletions take c and then a, as the next picture becomes current each time. The last
    // one, b, cannot be deleted, so a layout with pictures does not become empty this way.
    EXPECT_TRUE(layout.DeleteCurrent());
    EXPECT_FALSE(layout.CanDelete());
    EXPECT_FALSE(layout.DeleteCurrent());
    ASSERT_EQ(layout.Count(), 1);
    EXPECT_EQ(layout.Current().Name, QStringLiteral("b"));
}

TEST(PrintPreview, SheetAndPrintableBoxes) {
    const TPrinterMetrics m = a4At600();
    // The sheet (210 × 297 mm) fits: one preview pixel per millimetre.
    TPreviewGeometry g = PreviewGeometry(m, 300, 400);
    EXPECT_EQ(g.Sheet, (TIntRect{0, 0, 210, 297}));
    // The printable corner is 100 and 120 dots scaled down, 4.23 and 5.08, and the size of 201.5 ×
    // 286.9 is rounded to 202 × 287.
    EXPECT_EQ(g.Printable, (TIntRect{4, 5, 4 + 202, 5 + 287}));
    EXPECT_DOUBLE_EQ(double(g.FactorX), 210.0 / 4960);
    EXPECT_DOUBLE_EQ(double(g.FactorY), 297.0 / 7016);

    // A smaller panel: the smaller of the two ratios.
    g = PreviewGeometry(m, 105, 200);
    // The ratios are 105 / 210 = 0.5 and 200 / 297 = 0.67. The smaller one fills the width and
    // leaves room below, with the sheet ending near 148.5, rounded to 149.
    EXPECT_EQ(g.Sheet.Right, 105);
    EXPECT_EQ(g.Sheet.Bottom, 149);
    EXPECT_EQ(g.Printable.Left, 2);

    // Metrics without a sheet give a factor of 0, so callers that divide by the factor must expect
    // it.
    EXPECT_EQ(PreviewGeometry(TPrinterMetrics{}, 300, 400).FactorX, 0);
}

TEST(PrintPreview, PicturesAreFoundAndDroppedInPreviewPixels) {
    TPrintLayout layout = layoutOf({wide("a"), wide("b")});
    const TPreviewGeometry g = PreviewGeometry(layout.Metrics(), 300, 400);
    // The rectangle is measured from the printable corner, so a picture at (100, 120) starts at
    // (0, 0). Sizes are truncated here: 1200 × 210 / 4960 = 50.8 becomes 50.
    const TIntRect a = PreviewRect(layout.Image(0), layout.Metrics(), g);
    EXPECT_EQ(a, (TIntRect{0, 0, 50, 25})); // 1200 × 600 dots at 210/4960
    const TIntRect b = PreviewRect(layout.Image(1), layout.Metrics(), g);
    EXPECT_EQ(b.Left, 0); // 20 dots are less than a preview pixel
    // The first picture in list order wins where they overlap.
    EXPECT_EQ(PictureAt(layout, g, 10, 10), 0);
    // The right edge is exclusive, so x = 50 already lies outside both pictures.
    EXPECT_EQ(PictureAt(layout, g, 50, 10), -1);
    EXPECT_EQ(PictureAt(layout, g, 200, 200), -1);

    // This flag goes to a, which is current first. MakeCurrent then brings b to the front and a to
    // index 1, which is why a is looked up there at the end.
    layout.SetFlag(TPrintFlag::CentreHorizontally, true);
    layout.MakeCurrent(1);
    layout.SetFlag(TPrintFlag::CentreVertically, true);
    DropCurrent(layout, 30, 40, g);
    const TPrintedImage& dropped = layout.Current();
    EXPECT_EQ(dropped.Name, QStringLiteral("b"));
    // Dropping turns preview pixels back into dots, truncates and adds the printable offset: 30 ×
    // 4960 / 210 = 708.6 gives 708. It also clears both centring boxes, which would otherwise
    // contradict the dropped position.
    EXPECT_EQ(dropped.Left, 100 + 708); // Trunc(30 / (210 / 4960))
    EXPECT_EQ(dropped.Top, 120 + 944);  // Trunc(40 / (297 / 7016))
    EXPECT_FALSE(dropped.CentreHorizontally || dropped.CentreVertically);
    EXPECT_TRUE(layout.Image(1).CentreHorizontally); // the other picture keeps its own

    // The overload for a plain rectangle takes edges in sheet dots, offset included, and gives the
    // same result as for the picture in that place.
    const TIntRect filled = PreviewRect(TIntRect{100, 120, 1300, 720}, layout.Metrics(), g);
    EXPECT_EQ(filled, (TIntRect{0, 0, 50, 25}));
}

TEST(PrintPreview, TitleFontHeightIsScaledAndNeverVanishes) {
    EXPECT_EQ(PreviewFontHeight(-33, 0.5L), -16); // -16.5, halves to even
    EXPECT_EQ(PreviewFontHeight(35, 0.5L), 18);   // 17.5
    // -0.44 would round to zero, so the height stops at one unit and keeps its sign, as does the
    // positive case below.
    EXPECT_EQ(PreviewFontHeight(-11, 0.04L), -1);
    EXPECT_EQ(PreviewFontHeight(11, 0.04L), 1);
}

TEST(PrintOutput, PositionsAreTakenFromThePrintableCorner) {
    TPrintLayout layout = layoutOf({wide()});
    // Layout positions count from the sheet's edge and printed ones from the printable corner, so
    // the offset is taken off: 100 - 100 and 120 - 120.
    const TIntRect r = PrintedRect(layout.Current(), layout.Metrics());
    EXPECT_EQ(r, (TIntRect{0, 0, 1200, 600}));
    // The title is centred under the picture at its bottom edge: (1200 - 301) / 2 = 449.5
    // truncates to 449. A title of 1500 dots is wider than the picture and starts at -150,
    // sticking out equally on both sides.
    EXPECT_EQ(TitlePosition(r, 301), (TIntPoint{449, 600}));
    EXPECT_EQ(TitlePosition(r, 1500), (TIntPoint{-150, 600}));
}

TEST(PrintFilledAreas, RecordedOnTheChosenSheetAndClearedPerSheet) {
    TPrintLayout layout = layoutOf({wide("a"), wide("b")});
    TPageFilling filling;
    // Areas on sheets 0 and 3 stand on either side of the recorded sheet, so a mix-up of sheet
    // numbers would show. Sheets count from zero, which makes "Page 3" number 2.
    filling.AddArea({1, 2, 3, 4}, 0);
    RecordFilledAreas(filling, layout, 2); // tab "Page 3"
    filling.AddArea({5, 6, 7, 8}, 3);
    const std::vector<TIntRect> page3 = FilledAreas(filling, 2);
    ASSERT_EQ(page3.size(), 2u);
    // Each picture leaves one rectangle, in list order, as edges in sheet dots with the offset
    // kept: 100 + 1200 = 1300 and 120 + 600 = 720.
    EXPECT_EQ(page3[0], (TIntRect{100, 120, 1300, 720}));
    EXPECT_EQ(page3[1], (TIntRect{120, 140, 1320, 740}));

    filling.DeleteSheet(2); // Clear on "Page 3"
    EXPECT_TRUE(FilledAreas(filling, 2).empty());
    EXPECT_EQ(FilledAreas(filling, 0).size(), 1u);
    // Deleting a sheet's areas does not renumber the later sheets, so this one is still found
    // under 3.
    EXPECT_EQ(FilledAreas(filling, 3).size(), 1u);
}
