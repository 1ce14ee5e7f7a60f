/*
 * Paints each tool picture in code on a transparent square pixmap. programIcon() makes the pixmap
 * and its painter, draw() picks the picture by id, and small helpers paint the shapes that several
 * pictures share. themeName() then decides whether a desktop icon may take the picture's place.
 * Pen, brush and font stay on the painter from one step to the next, so a shape uses whatever was
 * set last, and later shapes cover earlier ones: the order of the calls is part of the picture.
 */
#include "icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace varnell {

namespace {

// The coordinates below are written for this size and do not scale with it: a larger value would
// leave the pictures in the top left corner of the pixmap, and turnArrow() would mirror about
// another axis.
constexpr int kSize = 48; // drawn large, scaled down smoothly by the style

// An id that falls to the default, such as PrintAll or Crop, has no theme name, and programIcon()
// then returns the drawn picture without asking the theme.
const char* themeName(IconId id) {
    switch (id) {
    case IconId::Open:
        return "document-open";
    case IconId::SaveAs:
        return "document-save-as";
    case IconId::Print:
        return "document-print";
    case IconId::ZoomIn:
        return "zoom-in";
    case IconId::Zoom1to1:
        return "zoom-original";
    case IconId::ZoomOut:
        return "zoom-out";
    case IconId::FitImageToWindow:
        return "zoom-fit-best";
    case IconId::Cut:
        return "edit-cut";
    case IconId::Copy:
        return "edit-copy";
    case IconId::Paste:
        return "edit-paste";
    case IconId::EditEntry:
        return "document-properties";
    case IconId::Undo:
        return "edit-undo";
    case IconId::Redo:
        return "edit-redo";
    case IconId::BeforeAfter:
        return "view-split-left-right";
    default:
        return nullptr;
    }
}

void sheet(QPainter& p, const QRectF& r, const QColor& fill = QColor(250, 250, 250)) {
    p.setPen(QPen(QColor(90, 90, 90), 2));
    p.setBrush(fill);
    p.drawRect(r);
}

void magnifier(QPainter& p, const QString& sign) {
    p.setPen(QPen(QColor(60, 60, 60), 4, Qt::SolidLine, Qt::RoundCap));
    // The handle goes first so that the lens covers its inner end: at 45 degrees the lens edge
    // lies at 20 + 13 * 0.707, about 29.2, just past the handle's start at 29.
    p.drawLine(QPointF(29, 29), QPointF(42, 42));
    p.setPen(QPen(QColor(60, 60, 60), 3));
    p.setBrush(QColor(210, 230, 250));
    p.drawEllipse(QPointF(20, 20), 13, 13);
    QFont f = p.font();
    // Three characters must fit in the lens, so "1:1" is set at 11 pixels, while a lone plus or
    // minus gets 20.
    f.setPixelSize(sign.size() > 1 ? 11 : 20);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(7, 7, 26, 26), Qt::AlignCenter, sign);
}

void hatch(QPainter& p, const QPainterPath& shape, bool outside) {
    p.setPen(Qt::NoPen);
    if (outside) {
        // Hatching around the shape is made by covering: the whole square is hatched, then the
        // shape is painted over in the paper colour. In the opposite order the hatching would run
        // across the shape as well.
        p.setBrush(QBrush(QColor(40, 90, 200), Qt::BDiagPattern));
        p.drawRect(4, 4, 40, 40);
        p.setBrush(QColor(250, 250, 250));
        p.drawPath(shape);
    } else {
        p.setBrush(QBrush(QColor(40, 90, 200), Qt::BDiagPattern));
        p.drawPath(shape);
    }
    p.setPen(QPen(QColor(40, 90, 200), 2, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

// The pen is left as ink, so a caller that draws more must set its own; an empty letter gives a
// plain tile.
void reference(QPainter& p, const QColor& fill, const QString& letter, const QColor& ink) {
    p.setPen(QPen(QColor(70, 70, 70), 2));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(5, 5, 38, 38), 6, 6);
    QFont f = p.font();
    f.setPixelSize(26);
    f.setBold(true);
    p.setFont(f);
    p.setPen(ink);
    p.drawText(QRectF(5, 5, 38, 38), Qt::AlignCenter, letter);
}

void windows(QPainter& p, bool tiled) {
    p.setPen(QPen(QColor(70, 70, 70), 2));
    if (tiled) {
        for (int i = 0; i < 4; ++i) {
            // The column is i % 2 and the row i / 2: i = 3 gives a window at (25, 25) that ends at
            // 43. The step of 20 leaves a gap of 2 between windows 18 wide.
            const QRectF r(5 + (i % 2) * 20, 5 + (i / 2) * 20, 18, 18);
            p.setBrush(QColor(250, 250, 250));
            p.drawRect(r);
            // Inset by 1 so that the title bar does not cover the inner half of the outline, which
            // is 2 wide.
            p.fillRect(QRectF(r.left() + 1, r.top() + 1, r.width() - 2, 4), QColor(60, 110, 190));
        }
        return;
    }
    for (int i = 0; i < 3; ++i) {
        // Each window lies 8 further right and down than the one before and covers part of it; the
        // last spans (20, 20) to (46, 42).
        const QRectF r(4 + i * 8, 4 + i * 8, 26, 22);
        p.setBrush(QColor(250, 250, 250));
        p.drawRect(r);
        p.fillRect(QRectF(r.left() + 1, r.top() + 1, r.width() - 2, 5), QColor(60, 110, 190));
    }
}

// A curved arrow pointing left (undo) or, mirrored, right (redo).
void turnArrow(QPainter& p, bool right) {
    if (right) {
        // Together the two calls map x to 48 - x, so the arrow's tip at 4 lands at 44. The
        // translation must come first: scaling first would send the points to negative x, outside
        // the pixmap. The mirrored transform stays on the painter afterwards.
        p.translate(kSize, 0);
        p.scale(-1, 1);
    }
    p.setPen(QPen(QColor(40, 90, 200), 5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath path(QPointF(14, 20));
    path.cubicTo(QPointF(30, 12), QPointF(46, 24), QPointF(30, 40));
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 90, 200));
    p.drawPolygon(QPolygonF({QPointF(4, 20), QPointF(18, 10), QPointF(18, 30)}));
}

// There is no default case, so an id added without a case of its own draws nothing and leaves the
// picture fully transparent.
void draw(QPainter& p, IconId id) {
    switch (id) {
    case IconId::Open:
        p.setPen(QPen(QColor(150, 110, 30), 2));
        p.setBrush(QColor(240, 200, 90));
        p.drawPolygon(QPolygonF({QPointF(4, 12), QPointF(18, 12), QPointF(22, 16), QPointF(44, 16),
                                 QPointF(44, 40), QPointF(4, 40)}));
        break;
    case IconId::SaveAs:
        p.setPen(QPen(QColor(40, 60, 110), 2));
        p.setBrush(QColor(80, 120, 200));
        p.drawRoundedRect(QRectF(6, 6, 36, 36), 3, 3);
        p.fillRect(QRectF(13, 8, 22, 12), QColor(240, 240, 240));
        p.fillRect(QRectF(14, 28, 20, 12), QColor(30, 40, 70));
        break;
    case IconId::Print:
    case IconId::PrintAll:
        p.setPen(QPen(QColor(70, 70, 70), 2));
        p.setBrush(QColor(250, 250, 250));
        // Painted from back to front: the paper going in, the body over its lower edge (18 against
        // 19), then the printed sheet over the body.
        p.drawRect(QRectF(14, 5, 20, 14));
        p.setBrush(QColor(150, 150, 160));
        p.drawRoundedRect(QRectF(5, 18, 38, 16), 3, 3);
        p.setBrush(QColor(250, 250, 250));
        p.drawRect(QRectF(14, 28, 20, 15));
        if (id == IconId::PrintAll) {
            p.setPen(QPen(QColor(40, 90, 200), 2));
            p.drawLine(17, 33, 31, 33);
            p.drawLine(17, 38, 31, 38);
        }
        break;
    case IconId::ZoomIn:
        magnifier(p, QStringLiteral("+"));
        break;
    case IconId::Zoom1to1:
        magnifier(p, QStringLiteral("1:1"));
        break;
    case IconId::ZoomOut:
        magnifier(p, QStringLiteral("\u2212"));
        break;
    case IconId::FitImageToWindow:
        sheet(p, QRectF(5, 5, 38, 38));
        p.setPen(QPen(QColor(40, 90, 200), 3));
        p.drawLine(12, 12, 20, 20);
        p.drawLine(36, 36, 28, 28);
        p.drawLine(12, 12, 12, 19);
        p.drawLine(12, 12, 19, 12);
        p.drawLine(36, 36, 36, 29);
        p.drawLine(36, 36, 29, 36);
        break;
    case IconId::Eyedropper:
    case IconId::FromImage:
        p.setPen(QPen(QColor(60, 60, 60), 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12, 36), QPointF(30, 18));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 60, 60));
        p.drawEllipse(QPointF(35, 13), 7, 7);
        p.setPen(QPen(QColor(200, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 40), QPointF(12, 36));
        if (id == IconId::FromImage) {
            p.setBrush(QColor(220, 60, 60));
            p.setPen(QPen(QColor(70, 70, 70), 1));
            p.drawRect(QRectF(28, 30, 14, 14));
        }
        break;
    case IconId::Crop:
        p.setPen(QPen(QColor(50, 50, 50), 4));
        p.drawLine(14, 4, 14, 34);
        p.drawLine(14, 34, 44, 34);
        p.drawLine(4, 14, 34, 14);
        p.drawLine(34, 14, 34, 44);
        break;
    case IconId::ExtHatchRect:
    case IconId::IntHatchRect: {
        QPainterPath path;
        path.addRect(QRectF(12, 12, 24, 24));
        hatch(p, path, id == IconId::ExtHatchRect);
        break;
    }
    case IconId::ExtHatchPoly:
    case IconId::IntHatchPoly: {
        QPainterPath path;
        // addPolygon() does not close the outline by itself, so the first point is repeated at the
        // end; otherwise the dashed line would lack its last side.
        path.addPolygon(QPolygonF(
            {QPointF(10, 30), QPointF(20, 8), QPointF(38, 16), QPointF(34, 38), QPointF(10, 30)}));
        hatch(p, path, id == IconId::ExtHatchPoly);
        break;
    }
    case IconId::DeleteHatch: {
        QPainterPath path;
        // Shifted to the top left and ending at 34, so that the cross from 26 to 42 reaches out
        // over the corner and stays readable.
        path.addRect(QRectF(6, 6, 28, 28));
        hatch(p, path, false);
        p.setPen(QPen(QColor(200, 30, 30), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(26, 26, 42, 42);
        p.drawLine(42, 26, 26, 42);
        break;
    }
    case IconId::Start:
        p.setPen(QPen(QColor(20, 110, 40), 2));
        p.setBrush(QColor(50, 170, 70));
        p.drawPolygon(QPolygonF({QPointF(12, 6), QPointF(42, 24), QPointF(12, 42)}));
        break;
    case IconId::Repeat:
        p.setPen(QPen(QColor(20, 110, 40), 5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock:
        // this one runs from 60 degrees over 280 to 340 and leaves a gap of 80 on the right. The
        // arrowhead below sits on its start, near (32, 10).
        p.drawArc(QRectF(8, 8, 32, 32), 60 * 16, 280 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 110, 40));
        p.drawPolygon(QPolygonF({QPointF(28, 2), QPointF(40, 10), QPointF(27, 16)}));
        break;
    case IconId::NextWindow:
        windows(p, false);
        p.setPen(QPen(QColor(200, 100, 20), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(26, 38, 42, 38);
        p.drawLine(36, 32, 42, 38);
        p.drawLine(36, 44, 42, 38);
        break;
    case IconId::Tile:
        windows(p, true);
        break;
    case IconId::CloseAll:
        windows(p, false);
        p.setPen(QPen(QColor(200, 30, 30), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(28, 28, 42, 42);
        p.drawLine(42, 28, 28, 42);
        break;
    case IconId::RefWhite:
        reference(p, Qt::white, QStringLiteral("W"), QColor(60, 60, 60));
        break;
    case IconId::RefBlack:
        reference(p, QColor(20, 20, 20), QStringLiteral("B"), Qt::white);
        break;
    case IconId::RefGray:
        reference(p, QColor(150, 150, 150), QStringLiteral("G"), Qt::white);
        break;
    case IconId::RefColor: {
        QLinearGradient g(5, 5, 43, 43);
        g.setColorAt(0, QColor(230, 60, 60));
        g.setColorAt(0.5, QColor(60, 190, 80));
        g.setColorAt(1, QColor(60, 90, 220));
        // reference() takes a plain colour, not a gradient, so its tile is only a base that the
        // gradient rectangle below covers. The pen is set again because reference() leaves the
        // white ink on it.
        reference(p, QBrush(g).color(), QString(), Qt::white);
        p.setPen(QPen(QColor(70, 70, 70), 2));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(5, 5, 38, 38), 6, 6);
        break;
    }
    case IconId::RefLight:
        reference(p, QColor(255, 240, 170), QStringLiteral("L"), QColor(120, 90, 0));
        break;
    case IconId::RefDark:
        reference(p, QColor(60, 50, 90), QStringLiteral("D"), QColor(230, 220, 255));
        break;
    case IconId::RefNegative:
        reference(p, QColor(240, 150, 60), QStringLiteral("N"), QColor(20, 60, 140));
        break;
    case IconId::ShowPictures:
    case IconId::HidePictures:
        sheet(p, QRectF(6, 8, 36, 32), QColor(190, 220, 250));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 140, 70));
        p.drawPolygon(QPolygonF(
            {QPointF(8, 38), QPointF(20, 22), QPointF(30, 32), QPointF(34, 27), QPointF(40, 38)}));
        p.setBrush(QColor(250, 200, 40));
        p.drawEllipse(QPointF(32, 16), 4, 4);
        if (id == IconId::HidePictures) {
            p.setPen(QPen(QColor(200, 30, 30), 4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(6, 42, 42, 6);
        }
        break;
    case IconId::FilterRegions:
        p.setPen(QPen(QColor(70, 70, 70), 2));
        p.setBrush(QColor(120, 170, 230));
        p.drawPolygon(QPolygonF({QPointF(6, 8), QPointF(42, 8), QPointF(28, 24), QPointF(28, 40),
                                 QPointF(20, 36), QPointF(20, 24)}));
        break;
    case IconId::Cut:
        p.setPen(QPen(QColor(60, 60, 60), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(16, 4), QPointF(30, 30));
        p.drawLine(QPointF(32, 4), QPointF(18, 30));
        p.setBrush(QColor(200, 40, 40));
        p.drawEllipse(QPointF(14, 36), 7, 7);
        p.drawEllipse(QPointF(34, 36), 7, 7);
        break;
    case IconId::Copy:
        sheet(p, QRectF(6, 4, 24, 30));
        sheet(p, QRectF(18, 14, 24, 30));
        break;
    case IconId::Paste:
        p.setPen(QPen(QColor(110, 80, 40), 2));
        p.setBrush(QColor(200, 150, 80));
        p.drawRoundedRect(QRectF(6, 8, 30, 36), 3, 3);
        p.setBrush(QColor(150, 150, 160));
        p.drawRect(QRectF(14, 4, 14, 8));
        sheet(p, QRectF(20, 18, 22, 26));
        break;
    case IconId::EditEntry:
        sheet(p, QRectF(6, 4, 30, 40));
        p.setPen(QPen(QColor(40, 90, 200), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(20, 36), QPointF(40, 12));
        break;
    case IconId::CollectionOrganizer:
        for (int i = 0; i < 3; ++i) {
            const QColor colors[] = {QColor(220, 70, 60), QColor(70, 170, 80),
                                     QColor(60, 100, 210)};
            p.setPen(QPen(QColor(70, 70, 70), 1));
            p.setBrush(colors[i]);
            // Rows are 13 apart and the squares 11 high, so row i = 2 starts at 32 and ends at 43,
            // still inside the picture. The line beside each square runs close to its middle.
            p.drawRect(QRectF(6, 6 + i * 13, 12, 11));
            p.setPen(QPen(QColor(70, 70, 70), 2));
            p.drawLine(22, 12 + i * 13, 42, 12 + i * 13);
        }
        break;
    case IconId::Undo:
    case IconId::Redo:
        turnArrow(p, id == IconId::Redo);
        break;
    case IconId::BeforeAfter:
        sheet(p, QRectF(5, 8, 38, 32), QColor(200, 150, 90));
        p.fillRect(QRectF(24, 9, 18, 30), QColor(110, 160, 220));
        p.setPen(QPen(QColor(60, 60, 60), 2));
        p.drawLine(24, 4, 24, 44);
        break;
    case IconId::Program: {
        QRadialGradient g(24, 24, 22);
        g.setColorAt(0, QColor(255, 250, 240));
        g.setColorAt(1, QColor(210, 120, 40));
        p.setPen(QPen(QColor(90, 50, 20), 2));
        p.setBrush(g);
        p.drawEllipse(QRectF(3, 3, 42, 42));
        p.setBrush(QColor(50, 90, 200));
        p.drawPie(QRectF(3, 3, 42, 42), 90 * 16, 120 * 16);
        break;
    }
    }
}

} // namespace

QIcon programIcon(IconId id) {
    QPixmap pixmap(kSize, kSize);
    // A new pixmap has undefined contents; without this the background could show as noise behind
    // the picture.
    pixmap.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap goes into the icon, since a pixmap
        // should not be copied while it is being painted on.
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p, id);
    }
    QIcon own(pixmap);
    // The drawn picture is passed as the fallback, so a theme that lacks this icon still gives the
    // button a picture.
    if (const char* name = themeName(id))
        return QIcon::fromTheme(QString::fromLatin1(name), own);
    return own;
}

} // namespace varnell
