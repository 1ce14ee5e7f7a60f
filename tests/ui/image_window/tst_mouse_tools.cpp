// The mouse tools driven with real mouse events on an image window: zoom tools, reference
// regions with their insertion rules and hover activation, hatch areas, the colour from the
// picture, the pixel read-out, the crop frame, and the painted labels.

#include "app/ui/image_window/crop_unit.h"
#include "app/ui/image_window/region_tools.h"
#include "app/ui/image_window/tool_cursors.h"
#include "tests/support/ui/image_window_fixture.h"

#include <QApplication>
#include <QTest>

using namespace varnell;
using namespace varnell::test;

namespace {

// Mouse positions throughout the tests are in the coordinates of this viewport, so the events have
// to go to it and not to the window or the scroll area around it.
QWidget* viewOf(TfrmMDIChild* w) {
    return w->View()->viewport();
}

void press(TfrmMDIChild* w, QPoint p, Qt::KeyboardModifiers m = {}) {
    QTest::mousePress(viewOf(w), Qt::LeftButton, m, p);
}
// The event carries no changed button but reports the left one as held, which is what a move
// during a drag looks like. sendEvent delivers it before returning, so a check may follow at once.
// The hover tests call QTest::mouseMove instead, because there no button may be down.
void move(TfrmMDIChild* w, QPoint p, Qt::KeyboardModifiers m = {}) {
    // QTest::mouseMove does not carry modifiers or buttons; a real move event does.
    QMouseEvent event(QEvent::MouseMove, p, viewOf(w)->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                      m);
    QApplication::sendEvent(viewOf(w), &event);
}
void release(TfrmMDIChild* w, QPoint p, Qt::KeyboardModifiers m = {}) {
    QTest::mouseRelease(viewOf(w), Qt::LeftButton, m, p);
}
// Two quick clicks as the window system delivers them: the second press comes as a double-click.
void doubleClick(TfrmMDIChild* w, QPoint p) {
    press(w, p);
    release(w, p);
    // The double-click event takes the place of the second press, so a handler that listens to
    // presses alone would miss it. The release after it ends the second click.
    QMouseEvent second(QEvent::MouseButtonDblClick, p, viewOf(w)->mapToGlobal(p), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewOf(w), &second);
    release(w, p);
}
// Sends press, two moves and release, the first move halfway so that the tool also sees an
// intermediate position. With equal points it acts as a click with moves on the spot. The whole
// path is finished when the function returns.
void drag(TfrmMDIChild* w, QPoint from, QPoint to, Qt::KeyboardModifiers m = {}) {
    press(w, from, m);
    move(w, (from + to) / 2, m);
    move(w, to, m);
    release(w, to, m);
}

} // namespace

// Qt Test calls the private slots in the order of declaration. A slot whose name ends in _data
// fills the table for the slot of the same name without the suffix, which then runs once per row,
// so both names must change together. The class has no fields; tests that need a window build
// their own stage, so nothing carries over from one to the next.
class TestMouseTools : public QObject {
    Q_OBJECT
private slots:
    void zoomTools_data();
    void zoomTools();
    void bothClicksOfADoubleClickZoom_data();
    void bothClicksOfADoubleClickZoom();
    void clickWithAReferenceToolMakesAOnePixelRegion();
    void referenceInsertionRules_data();
    void referenceInsertionRules();
    void pressingOnARegionOnlyActivatesIt();
    void hoverShowsTheArrowOverRegions();
    void regionLabels();
    void everyToolHasItsCursorPicture_data();
    void everyToolHasItsCursorPicture();
    void cursorResourceNames();
    void rectangularAreas_data();
    void rectangularAreas();
    void polygonAreasNeedMoreThanTwoPoints();
    void colourFromPictureAddsTheAverage();
    void pixelReadoutAtNTo1();
    void clicksOutsideThePictureAreIgnored();
    void cropHitCodes_data();
    void cropHitCodes();
    void cropFrameIsClippedAndAClickInsideCrops();
    void rubberBandRepaintsOnlyItsEdges();
    void deletingTheActiveRegionRenumbersTheColours();
    void paintedLabelsAreWhereTheRegionsAre();
};

// A positive zoom n stands for n:1 and a negative one for 1:n, so one step out from 1 gives -2.
// Tool 1 zooms in and tool 2 zooms out. A drag of 6 x 6 still counts as a click and goes one step
// from 4 to 5, while 9 x 20 counts as a rectangle and jumps to 16. At -16 zooming out has reached
// its end and leaves the value alone.
void TestMouseTools::zoomTools_data() {
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("start");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("zoom");
    QTest::newRow("click at 4:1 zooms to 5:1") << 1 << 4 << QPoint(40, 40) << QPoint(40, 40) << 5;
    QTest::newRow("small drag counts as a click")
        << 1 << 4 << QPoint(40, 40) << QPoint(46, 46) << 5;
    QTest::newRow("9 x 20 drag at 4:1 zooms to the rectangle")
        << 1 << 4 << QPoint(20, 20) << QPoint(29, 40) << 16;
    QTest::newRow("drag at 1:1 zooms to the rectangle")
        << 1 << 1 << QPoint(1, 1) << QPoint(201, 201) << 3;
    QTest::newRow("zoom out from 1:1") << 2 << 1 << QPoint(10, 10) << QPoint(10, 10) << -2;
    QTest::newRow("zoom out from 1:16 stays") << 2 << -16 << QPoint(2, 2) << QPoint(2, 2) << -16;
}

void TestMouseTools::zoomTools() {
    QFETCH(int, tool);
    QFETCH(int, start);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(int, zoom);
    WindowStage stage;
    // The tool is chosen through the stage and not on the window. Other tests change it after
    // opening, and the next mouse event already works with the new one.
    stage.tool = TToolMode(tool);
    TfrmMDIChild* w = stage.open(MakePicture(2000, 1500, Ramp, kPpm72Dpi, kPpm72Dpi));
    w->SetZoom(start);
    // Lets the events queued by opening and zooming run first, so that the drag meets the view in
    // its final layout.
    QApplication::processEvents();
    drag(w, from, to);
    QCOMPARE(w->Zoom().Zoom(), zoom);
    QVERIFY(!w->Tools().Dragging());
}

// Each click has to count: zooming in goes 1, 2, 3 and zooming out 1, -2, -3. If the double-click
// event were dropped, the results would stop at 2 and -2.
void TestMouseTools::bothClicksOfADoubleClickZoom_data() {
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("zoom");
    QTest::newRow("zoom in from 1:1") << 1 << 3;
    QTest::newRow("zoom out from 1:1") << 2 << -3;
}

void TestMouseTools::bothClicksOfADoubleClickZoom() {
    QFETCH(int, tool);
    QFETCH(int, zoom);
    WindowStage stage;
    stage.tool = TToolMode(tool);
    TfrmMDIChild* w = stage.open(MakePicture(2000, 1500, Ramp, kPpm72Dpi, kPpm72Dpi));
    w->SetZoom(1);
    QApplication::processEvents();
    doubleClick(w, QPoint(40, 40));
    QCOMPARE(w->Zoom().Zoom(), zoom);
    QVERIFY(!w->Tools().Dragging());
}

void TestMouseTools::clickWithAReferenceToolMakesAOnePixelRegion() {
    WindowStage stage;
    stage.tool = kToolRefWhite;
    TfrmMDIChild* w = stage.open(MakePicture(200, 150, Ramp, kPpm72Dpi, kPpm72Dpi));
    w->SetZoom(2);
    press(w, QPoint(21, 31));
    release(w, QPoint(21, 31));
    QCOMPARE(w->Regions().Count(), 1);
    // Screen positions are divided by the zoom and rounded down: 21 / 2 = 10 and 31 / 2 = 15.
    // Right and bottom are exclusive, so a single pixel is 10..11 by 15..16.
    QCOMPARE(w->Regions().First()->Rect, (TIntRect{10, 15, 11, 16}));
    QVERIFY(w->Regions().First()->Active);
    // A drag at 2:1 snaps to the picture grid.
    stage.tool = kToolRefColor;
    drag(w, QPoint(101, 101), QPoint(141, 121));
    QCOMPARE(w->Regions().Count(), 2);
    // Here 101 / 2 = 50, 141 / 2 = 70 and 121 / 2 = 60. The colour region stands after the white
    // one, so it is the last in the list.
    QCOMPARE(w->Regions().Last()->Rect, (TIntRect{50, 50, 70, 60}));
    QCOMPARE(w->Regions().Last()->RegionColor, stage.currentColor);
    // At 1:3 a screen pixel covers three picture pixels.
    stage.tool = kToolRefGray;
    w->SetZoom(-3);
    drag(w, QPoint(10, 10), QPoint(20, 15));
    // The positions are multiplied now: 10 * 3 = 30, 20 * 3 = 60, 15 * 3 = 45. The region is found
    // by being active and not by its place, because inserting a gray one removes colour regions
    // and changes the order.
    QCOMPARE(w->Regions().ActiveRegion()->Rect, (TIntRect{30, 30, 60, 45}));
}

// Tools 3, 4, 5, 7 and 16 make regions labelled W, B, G, L and N; tool 6 makes colour regions,
// labelled with running numbers. The expected text is the labels in list order, so it checks both
// what survives and where it stands. In the row with 6, 6, 4, 5 the gray region drops both
// colours, keeps the black one and goes in front of it, which gives GB.
void TestMouseTools::referenceInsertionRules_data() {
    QTest::addColumn<QList<int>>("tools");
    QTest::addColumn<QString>("labels");
    QTest::newRow("second white replaces the first") << QList<int>{3, 3} << "W";
    QTest::newRow("light replaces white") << QList<int>{3, 7} << "L";
    QTest::newRow("negative removes all others") << QList<int>{3, 4, 6, 16} << "N";
    QTest::newRow("gray removes colour regions") << QList<int>{6, 6, 4, 5} << "GB";
    QTest::newRow("colour regions accumulate") << QList<int>{6, 4, 6, 6} << "B123";
}

void TestMouseTools::referenceInsertionRules() {
    QFETCH(QList<int>, tools);
    QFETCH(QString, labels);
    WindowStage stage;
    TfrmMDIChild* w = stage.open(MakePicture(300, 200, Ramp, kPpm72Dpi, kPpm72Dpi));
    int x = 5;
    for (int tool : tools) {
        stage.tool = TToolMode(tool);
        drag(w, QPoint(x, 20), QPoint(x + 20, 40));
        // The regions are 20 wide and start 40 apart, so no press lands on an earlier region. Such
        // a press would activate that region and insert nothing.
        x += 40;
    }
    QString shown;
    for (int i = 0; i < w->Regions().Count(); ++i)
        shown += RegionLabel(w->Regions(), i);
    QCOMPARE(shown, labels);
    // Whatever was removed on the way, the region inserted last must be the active one.
    QCOMPARE(w->Regions().ActiveRegion()->Kind, RegionKindOfTool(TToolMode(tools.last())));
}

void TestMouseTools::pressingOnARegionOnlyActivatesIt() {
    WindowStage stage;
    stage.tool = kToolRefColor;
    TfrmMDIChild* w = stage.open(MakePicture(300, 200, Ramp, kPpm72Dpi, kPpm72Dpi));
    drag(w, QPoint(10, 10), QPoint(50, 50));
    drag(w, QPoint(100, 10), QPoint(150, 50));
    // A new region becomes active as it is inserted, and colour regions are appended, so the
    // second one has index 1.
    QCOMPARE(w->Regions().ActiveRegion(), w->Regions().Items(1));
    drag(w, QPoint(20, 20), QPoint(200, 150)); // starts inside the first region
    QCOMPARE(w->Regions().Count(), 2);
    QCOMPARE(w->Regions().ActiveRegion(), w->Regions().Items(0));
    // Ctrl held: no region either.
    drag(w, QPoint(200, 100), QPoint(250, 150), Qt::ControlModifier);
    QCOMPARE(w->Regions().Count(), 2);
}

// Hovering is tested with no button down, first inside the region and then outside. The second
// half shows that the tool's own cursor comes back and the arrow does not stick.
void TestMouseTools::hoverShowsTheArrowOverRegions() {
    WindowStage stage;
    stage.tool = kToolRefBlack;
    TfrmMDIChild* w = stage.open(MakePicture(300, 200, Ramp, kPpm72Dpi, kPpm72Dpi));
    drag(w, QPoint(10, 10), QPoint(50, 50));
    QTest::mouseMove(viewOf(w), QPoint(30, 30));
    QVERIFY(w->Tools().Hovering());
    QCOMPARE(viewOf(w)->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseMove(viewOf(w), QPoint(100, 100));
    QVERIFY(!w->Tools().Hovering());
    QCOMPARE(viewOf(w)->cursor().shape(), Qt::BitmapCursor); // the "CROSSB" picture
}

// Works on the list without a window. A region of another kind goes to the front and a colour
// region to the end: 1, then W1, then W12, then DW12. The numbers count colour regions only, so W
// and D do not shift them. The rectangles may be equal because the list does not compare them
// here.
void TestMouseTools::regionLabels() {
    TRefRegionList regions;
    regions.Insert({0, 0, 1, 1}, TRefKind::Color);
    regions.Insert({0, 0, 1, 1}, TRefKind::White);
    regions.Insert({0, 0, 1, 1}, TRefKind::Color);
    regions.Insert({0, 0, 1, 1}, TRefKind::Dark);
    QString labels;
    for (int i = 0; i < regions.Count(); ++i)
        labels += RegionLabel(regions, i);
    QCOMPARE(labels, QStringLiteral("DW12")); // other kinds go first
}

void TestMouseTools::everyToolHasItsCursorPicture_data() {
    QTest::addColumn<int>("tool");
    QTest::addColumn<QString>("name");
    // The index is the tool number, so the order matters. The loop below runs to kToolCount, so a
    // new tool needs its entry here or the loop reads past the end of the array.
    const char* names[] = {"",
                           "ZOOMIN",
                           "ZOOMOUT",
                           "CROSSW",
                           "CROSSB",
                           "CROSSG",
                           "CROSSRECT",
                           "CROSSL",
                           "CROSSD",
                           "FROMIMAGE",
                           "CROP",
                           "EYEDROPPER",
                           "RECTAREAINT",
                           "RECTAREAEXT",
                           "POLYAREAINT",
                           "POLYAREAEXT",
                           "CROSSN"};
    for (int tool = 0; tool < kToolCount; ++tool)
        QTest::addRow("%d %s", tool, names[tool]) << tool << QString::fromLatin1(names[tool]);
    // The crop click cursor belongs to no tool. The value -1 tells the test to fetch it by its
    // cursor name.
    QTest::addRow("crop click") << -1 << QStringLiteral("DOCROP");
}

void TestMouseTools::everyToolHasItsCursorPicture() {
    QFETCH(int, tool);
    QFETCH(QString, name);
    const QCursor cursor =
        tool >= 0 ? ToolCursor(TToolMode(tool)) : NamedCursor(TCursorName::DoCrop);
    // Tool 0 has an empty name: it has no picture and shows the plain arrow.
    if (name.isEmpty()) {
        QCOMPARE(cursor.shape(), Qt::ArrowCursor);
        return;
    }
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);
    QCOMPARE(cursor.pixmap().size(), QSize(32, 32));
    // The tool shows the picture of its own name.
    const QImage image = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage picture = QPixmap(QStringLiteral(":/cursors/%1.png").arg(name))
                               .toImage()
                               .convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!picture.isNull());
    QCOMPARE(image, picture);
    QVERIFY(QRect(QPoint(0, 0), image.size()).contains(cursor.hotSpot()));
    // Two fully transparent pictures would also be equal, so the visible pixels are counted as
    // well. Each comparison adds 0 or 1.
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            opaque += qAlpha(image.pixel(x, y)) > 0;
    QVERIFY(opaque > 20); // something is drawn
}

void TestMouseTools::cursorResourceNames() {
    QCOMPARE(QLatin1String(CursorResourceName(TCursorName::CrossRect)), QLatin1String("CROSSRECT"));
    QCOMPARE(QLatin1String(CursorResourceName(TCursorName::DoCrop)), QLatin1String("DOCROP"));
}

// Tool 12 makes areas of kind 0 and tool 13 of kind 1. In the Ctrl row the kind is a filler, since
// the test returns before it looks at it.
void TestMouseTools::rectangularAreas_data() {
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("kind");
    QTest::newRow("kind 0") << 12 << 0 << 1 << 0;
    QTest::newRow("kind 1") << 13 << 0 << 1 << 1;
    QTest::newRow("Ctrl held draws nothing") << 12 << int(Qt::ControlModifier) << 0 << 0;
}

void TestMouseTools::rectangularAreas() {
    QFETCH(int, tool);
    QFETCH(int, modifiers);
    QFETCH(int, count);
    QFETCH(int, kind);
    WindowStage stage;
    stage.tool = TToolMode(tool);
    TfrmMDIChild* w = stage.open(MakePicture(300, 200, Ramp, kPpm72Dpi, kPpm72Dpi));
    w->SetZoom(-2);
    drag(w, QPoint(10, 20), QPoint(30, 50), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(w->Areas().Count(), count);
    if (count == 0)
        return;
    const THatchArea* area = w->Areas().First();
    QCOMPARE(area->AreaKind, kind);
    // At 1:2 the screen positions double: 10,20 becomes 20,40 and 30,50 becomes 60,100. The
    // vectors are compared element by element, so the corners must also come in this order,
    // clockwise from the left top.
    const std::vector<TIntPoint> corners{{20, 40}, {60, 40}, {60, 100}, {20, 100}};
    QCOMPARE(area->Points, corners);
    QVERIFY(w->AreaRegion() != nullptr);
}

void TestMouseTools::polygonAreasNeedMoreThanTwoPoints() {
    WindowStage stage;
    stage.tool = kToolPolyAreaExt;
    TfrmMDIChild* w = stage.open(MakePicture(300, 200, Ramp, kPpm72Dpi, kPpm72Dpi));
    // The events are sent singly because drag() would add a halfway move, and the number of
    // positions is the point here. This first stroke has just two different ones and must leave no
    // area.
    press(w, QPoint(10, 10));
    move(w, QPoint(50, 10));
    release(w, QPoint(50, 10));
    QVERIFY(w->Areas().IsEmpty());
    press(w, QPoint(10, 10));
    move(w, QPoint(80, 10));
    move(w, QPoint(80, 60));
    move(w, QPoint(10, 60));
    release(w, QPoint(10, 60));
    QCOMPARE(w->Areas().Count(), 1);
    QCOMPARE(w->Areas().First()->AreaKind, 1);
    // The press and the three moves give the four points. The release repeats the last position
    // and adds none.
    QCOMPARE(w->Areas().First()->PointCount(), 4);
    const auto region = w->AreaRegion();
    QVERIFY(region->contains(40, 30));
    QVERIFY(!region->contains(100, 100));
}

void TestMouseTools::colourFromPictureAddsTheAverage() {
    WindowStage stage;
    stage.tool = kToolFromImage;
    // Left half blue 0 green 100 red 200, right half blue 0 green 100 red 100.
    TfrmMDIChild* w = stage.open(MakePicture(
        100, 100,
        [](int x, int) {
            return Pixel{0, 100, uint8_t(x < 50 ? 200 : 100)};
        },
        kPpm72Dpi, kPpm72Dpi));
    drag(w, QPoint(10, 10), QPoint(30, 30));
    QCOMPARE(stage.colors.size(), 1);
    QCOMPARE(stage.colors[0], ColorValue(0, 100, 200));
    press(w, QPoint(70, 70)); // a click samples one pixel
    release(w, QPoint(70, 70));
    // value(1) gives a default colour when the click has added nothing, so the comparison fails
    // normally where an index past the end would stop the program.
    QCOMPARE(stage.colors.value(1), ColorValue(0, 100, 100));
}

// At 3:1 the position is divided and rounded down: 31 / 3 = 10 and 16 / 3 = 5. The eyedropper adds
// the pixel's colour to the position; the crop tool, at 61 / 3 = 20, shows the position alone.
void TestMouseTools::pixelReadoutAtNTo1() {
    WindowStage stage;
    stage.tool = kToolEyedropper;
    TfrmMDIChild* w = stage.open(MakePicture(100, 80, Ramp, kPpm72Dpi, kPpm72Dpi));
    w->SetZoom(3);
    QTest::mouseMove(viewOf(w), QPoint(31, 16));
    QCOMPARE(stage.status, QStringLiteral("(10,5)   R:100,G:5,B:10"));
    stage.tool = kToolCrop;
    QTest::mouseMove(viewOf(w), QPoint(61, 16));
    QCOMPARE(stage.status, QStringLiteral("(20,5)"));
}

void TestMouseTools::clicksOutsideThePictureAreIgnored() {
    WindowStage stage;
    stage.tool = kToolRefWhite;
    TfrmMDIChild* w = stage.open(MakePicture(50, 40, Ramp, kPpm72Dpi, kPpm72Dpi));
    // The window is made larger than the 50 x 40 picture, so that the viewport has room at 100,100
    // outside it. The drag ends inside the picture, which shows that the start point decides. The
    // right click that follows is inside and must not make a region either.
    w->resize(w->width() + 100, w->height() + 100);
    QApplication::processEvents();
    drag(w, QPoint(100, 100), QPoint(20, 20));
    QVERIFY(w->Regions().IsEmpty());
    QVERIFY(!w->Tools().Dragging());
    QTest::mouseClick(viewOf(w), Qt::RightButton, {}, QPoint(10, 10));
    QVERIFY(w->Regions().IsEmpty());
}

// Code 0 is outside, 1 inside, 2 to 5 are the edges from left clockwise and 6 to 9 the corners
// from left-top clockwise. The band reaches three pixels to both sides of an edge: with the right
// edge at 80, x = 83 still hits and 84 does not. Where two bands meet the corner wins, as at
// 22,18, which is near both the left and the top edge.
void TestMouseTools::cropHitCodes_data() {
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("hit");
    QTest::addColumn<int>("cursor");
    // Frame 20,20 .. 80,60.
    QTest::newRow("outside") << QPoint(5, 5) << 0 << int(Qt::BitmapCursor);
    QTest::newRow("inside") << QPoint(50, 40) << 1 << int(Qt::BitmapCursor);
    QTest::newRow("left") << QPoint(17, 40) << 2 << int(Qt::SizeHorCursor);
    QTest::newRow("top") << QPoint(50, 23) << 3 << int(Qt::SizeVerCursor);
    QTest::newRow("right") << QPoint(83, 40) << 4 << int(Qt::SizeHorCursor);
    QTest::newRow("bottom") << QPoint(50, 57) << 5 << int(Qt::SizeVerCursor);
    QTest::newRow("left-top") << QPoint(22, 18) << 6 << int(Qt::SizeFDiagCursor);
    QTest::newRow("top-right") << QPoint(80, 20) << 7 << int(Qt::SizeBDiagCursor);
    QTest::newRow("right-bottom") << QPoint(83, 63) << 8 << int(Qt::SizeFDiagCursor);
    QTest::newRow("bottom-left") << QPoint(20, 61) << 9 << int(Qt::SizeBDiagCursor);
    QTest::newRow("beyond the band") << QPoint(84, 40) << 0 << int(Qt::BitmapCursor);
}

void TestMouseTools::cropHitCodes() {
    QFETCH(QPoint, point);
    QFETCH(int, hit);
    QFETCH(int, cursor);
    TCropRectTool tool;
    QCOMPARE(tool.HitTest(point), 0); // no frame
    tool.SetFrame({80, 60, 20, 20});  // normalised first
    QCOMPARE(tool.HitTest(point), hit);
    QCOMPARE(int(TCropRectTool::CursorShape(hit)), cursor);
}

// No zoom is set, and the view shows the picture at 1:1, so screen and picture positions are the
// same here.
void TestMouseTools::cropFrameIsClippedAndAClickInsideCrops() {
    WindowStage stage;
    stage.tool = kToolCrop;
    TfrmMDIChild* w = stage.open(MakePicture(200, 150, Ramp, kPpm72Dpi, kPpm72Dpi));
    drag(w, QPoint(150, 100), QPoint(400, 400)); // beyond the picture
    QCOMPARE(w->CropRect(), (TIntRect{150, 100, 200, 150}));
    QCOMPARE(stage.status, QStringLiteral("(150,100) -> (200,150) = (50 x 50)"));
    // Drag the left edge further left.
    drag(w, QPoint(150, 120), QPoint(120, 120));
    QCOMPARE(w->CropRect(), (TIntRect{120, 100, 200, 150}));
    // Hovering inside shows the crop cursor; a click there crops.
    QTest::mouseMove(viewOf(w), QPoint(160, 125));
    QCOMPARE(viewOf(w)->cursor().shape(), Qt::BitmapCursor);
    press(w, QPoint(160, 125));
    release(w, QPoint(160, 125));
    // The new size is that of the frame: 200 - 120 = 80 by 150 - 100 = 50. Cropping also removes
    // the frame and marks the picture as not saved.
    QCOMPARE(w->Image().Width(), 80);
    QCOMPARE(w->Image().Height(), 50);
    QVERIFY(!w->Tools().CropTool().HasFrame());
    QVERIFY(!w->saved());
}

void TestMouseTools::rubberBandRepaintsOnlyItsEdges() {
    TRectTool tool;
    tool.StartDrawing({10, 10}, 1);
    // DrawTo returns the part of the view to repaint. The points checked lie on the right edge, on
    // the start corner and in the middle of the band.
    const QRegion touched = tool.DrawTo({500, 400});
    QVERIFY(touched.contains(QPoint(500, 200)));
    QVERIFY(touched.contains(QPoint(10, 10)));
    QVERIFY(!touched.contains(QPoint(250, 200))); // the inside is not repainted
    QCOMPARE(tool.BandRect(), (TIntRect{10, 10, 500, 400}));
    // Finishing returns a region too, since the band that is still on the screen has to be painted
    // over.
    QVERIFY(!tool.FinishDrawing().isEmpty());
    QVERIFY(!tool.Drawing());

    // The fixed rectangle follows the drag and keeps the total offset at the end.
    TConstRectTool fixed;
    fixed.SetFixedRect(QRect(10, 10, 30, 20));
    fixed.StartDrawing({50, 50}, 1);
    fixed.DrawTo({55, 48});
    // The offset is the current point minus the start point, 55 - 50 = 5 and 48 - 50 = -2, which
    // moves 10,10 to 15,8.
    QCOMPARE(fixed.MovedRect(), QRect(15, 8, 30, 20));
    fixed.DrawTo({60, 45});
    fixed.FinishDrawing();
    // The total is again taken from the start point: 10 and -5 give 20,5. Adding up the offsets of
    // both moves would give 25,3.
    QCOMPARE(fixed.FixedRect(), QRect(20, 5, 30, 20));
}

void TestMouseTools::deletingTheActiveRegionRenumbersTheColours() {
    WindowStage stage;
    stage.tool = kToolRefColor;
    TfrmMDIChild* w = stage.open(MakePicture(300, 200, Ramp, kPpm72Dpi, kPpm72Dpi));
    for (int x : {10, 60, 110})
        drag(w, QPoint(x, 20), QPoint(x + 30, 50));
    press(w, QPoint(20, 30)); // activates the first colour region
    release(w, QPoint(20, 30));
    w->DeleteActiveRegion();
    QCOMPARE(w->Regions().Count(), 2);
    QCOMPARE(RegionLabel(w->Regions(), 0), QStringLiteral("1"));
    // The region that began at 60 has moved up to index 0 and now carries the number 1, so a label
    // does not stay with its region after a deletion.
    QCOMPARE(w->Regions().Items(0)->Rect.Left, 60);
    QVERIFY(w->Regions().Items(0)->Active); // the first one when the deleted one was first
    w->DeleteAllRegions();
    QVERIFY(w->regionsEmpty());
}

void TestMouseTools::paintedLabelsAreWhereTheRegionsAre() {
    WindowStage stage;
    stage.tool = kToolRefWhite;
    // A dark gray picture, so that outlines and label boxes stand out.
    TfrmMDIChild* w = stage.open(SolidPicture(300, 200, Gray(60), kPpm72Dpi, kPpm72Dpi));
    drag(w, QPoint(100, 80), QPoint(160, 130));
    stage.tool = kToolRefBlack;
    drag(w, QPoint(200, 100), QPoint(240, 150));
    QApplication::processEvents();
    const QImage shot = viewOf(w)->grab().toImage();
    // Each outline: white inside, black outside its edge.
    QCOMPARE(shot.pixel(100, 100), qRgb(255, 255, 255));
    QCOMPARE(shot.pixel(99, 100), qRgb(0, 0, 0));
    QCOMPARE(shot.pixel(130, 100), qRgb(60, 60, 60));
    // The label sits on a white box just above the outline's left corner, with dark text.
    auto boxAbove = [&shot](int left, int top) {
        int white = 0, dark = 0;
        for (int y = top - 18; y < top - 3; ++y)
            for (int x = left; x < left + 10; ++x) {
                const QRgb p = shot.pixel(x, y);
                white += p == qRgb(255, 255, 255);
                dark += qGray(p) < 100;
            }
        return white > 40 && dark > 5;
    };
    QVERIFY(boxAbove(100, 80));
    QVERIFY(boxAbove(200, 100));
    // The active (black) region has the second outline, the other not.
    QCOMPARE(shot.pixel(198, 120), qRgb(255, 255, 255));
    QCOMPARE(shot.pixel(98, 110), qRgb(60, 60, 60));
    // Nothing of a label far away from the regions.
    QCOMPARE(shot.pixel(20, 180), qRgb(60, 60, 60));
}

// Creates the QApplication that the widgets and cursors need and runs the slots. The moc output is
// included below because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestMouseTools)
#include "tst_mouse_tools.moc"
