/*
 * Paints the program's mouse cursors when they are asked for. toolCursorName turns a tool code
 * into a name through kCursors, and programCursor checks a name against the same table, lets draw
 * paint it on a transparent pixmap and uses the point draw returns as the hot spot. A new cursor
 * needs both a row in the table and its shape in draw, which falls back to a bare cross.
 */
#include "cursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace varnell {

namespace {

// The drawing functions use fixed coordinates made for this size; changing it does not scale the
// shapes.
constexpr int kSize = 32;

struct CursorDef {
    const char* name;
    int tool; // -1: not a tool cursor
};

const CursorDef kCursors[] = {
    {"ZOOMIN", 1},       {"ZOOMOUT", 2},      {"CROSSW", 3},       {"CROSSB", 4},
    {"CROSSG", 5},       {"CROSSRECT", 6},    {"CROSSL", 7},       {"CROSSD", 8},
    {"FROMIMAGE", 9},    {"CROP", 10},        {"EYEDROPPER", 11},  {"RECTAREAINT", 12},
    {"RECTAREAEXT", 13}, {"POLYAREAINT", 14}, {"POLYAREAEXT", 15}, {"CROSSN", 16},
    {"DOCROP", -1},
};

// Lines drawn twice, white under black, stay visible on every picture.
void outlined(QPainter& p, const QPainterPath& path, qreal width = 1.0) {
    // Without a brush, closed shapes such as the magnifier's circle stay see-through. The white
    // stroke is 2 wider than the black one, which leaves a white edge of 1 on each side.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, width + 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

// The arms leave a gap of 2 around the centre, so the spot aimed at stays visible: for a centre of
// 10 they run from 1 to 8 and from 12 to 19.
void crossAt(QPainter& p, QPointF c) {
    QPainterPath path;
    path.moveTo(c.x() - 9, c.y());
    path.lineTo(c.x() - 2, c.y());
    path.moveTo(c.x() + 2, c.y());
    path.lineTo(c.x() + 9, c.y());
    path.moveTo(c.x(), c.y() - 9);
    path.lineTo(c.x(), c.y() - 2);
    path.moveTo(c.x(), c.y() + 2);
    path.lineTo(c.x(), c.y() + 9);
    outlined(p, path);
}

void badge(QPainter& p, const QString& letter, const QColor& fill, const QColor& ink) {
    // The lower right corner is free of the cross, whose arms lie along x = 10 and y = 10.
    const QRectF r(17, 17, 14, 14);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(fill);
    p.drawRect(r);
    QFont f = p.font();
    // A size in pixels keeps the letter inside the 14-pixel square whatever the screen's
    // resolution.
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(ink);
    p.drawText(r, Qt::AlignCenter, letter);
}

void magnifier(QPainter& p, bool plus) {
    QPainterPath glass;
    glass.addEllipse(QPointF(11, 11), 8, 8);
    // Starts a separate stroke for the handle, just outside the rim: (17, 17) is about 8.5 from
    // the centre, and the radius is 8.
    glass.moveTo(17, 17);
    glass.lineTo(27, 27);
    outlined(p, glass, 2);
    QPainterPath sign;
    sign.moveTo(7, 11);
    sign.lineTo(15, 11);
    if (plus) {
        sign.moveTo(11, 7);
        sign.lineTo(11, 15);
    }
    outlined(p, sign, 1.5);
}

void dropper(QPainter& p) {
    QPainterPath path;
    path.moveTo(1, 30);
    path.lineTo(4, 27);
    path.lineTo(18, 13);
    path.moveTo(15, 10);
    path.lineTo(21, 16);
    outlined(p, path, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(23, 8), 5, 5);
}

// Paints the named cursor and returns its hot spot, which has to move along with the shape when
// coordinates change.
QPoint draw(QPainter& p, const QString& name) {
    const QPointF centre(10, 10);
    if (name == QLatin1String("ZOOMIN") || name == QLatin1String("ZOOMOUT")) {
        magnifier(p, name == QLatin1String("ZOOMIN"));
        return {11, 11};
    }
    if (name == QLatin1String("EYEDROPPER") || name == QLatin1String("FROMIMAGE")) {
        dropper(p);
        if (name == QLatin1String("FROMIMAGE"))
            badge(p, QStringLiteral("+"), QColor(220, 60, 60), Qt::white);
        // The tip of the dropper, where its path begins.
        return {1, 30};
    }
    if (name == QLatin1String("CROP") || name == QLatin1String("DOCROP")) {
        QPainterPath path;
        path.moveTo(8, 2);
        path.lineTo(8, 22);
        path.lineTo(28, 22);
        path.moveTo(2, 8);
        path.lineTo(22, 8);
        path.lineTo(22, 28);
        outlined(p, path, 2);
        if (name == QLatin1String("DOCROP")) // click to crop
            badge(p, QStringLiteral("\u2713"), QColor(40, 150, 60), Qt::white);
        // The two angles of the crop sign cross here, at x = 8 and y = 8.
        return {8, 8};
    }
    // All the names left get the cross, then either a letter badge or an area sign in the same
    // corner.
    crossAt(p, centre);
    const struct {
        const char* name;
        const char* letter;
        QColor fill;
        QColor ink;
    } letters[] = {
        {"CROSSW", "W", Qt::white, Qt::black},
        {"CROSSB", "B", Qt::black, Qt::white},
        {"CROSSG", "G", QColor(150, 150, 150), Qt::white},
        {"CROSSRECT", "C", QColor(60, 120, 220), Qt::white},
        {"CROSSL", "L", QColor(255, 240, 170), Qt::black},
        {"CROSSD", "D", QColor(60, 50, 90), Qt::white},
        {"CROSSN", "N", QColor(240, 150, 60), Qt::black},
    };
    for (const auto& l : letters)
        if (name == QLatin1String(l.name))
            badge(p, QString::fromLatin1(l.letter), l.fill, l.ink);
    if (name.startsWith(QLatin1String("RECTAREA")) || name.startsWith(QLatin1String("POLYAREA"))) {
        const QRectF r(17, 17, 14, 14);
        p.setPen(QPen(Qt::black, 1));
        // The EXT areas are filled white, the others hatched.
        p.setBrush(name.endsWith(QLatin1String("EXT")) ? QBrush(Qt::white)
                                                       : QBrush(Qt::black, Qt::BDiagPattern));
        if (name.startsWith(QLatin1String("RECT")))
            p.drawRect(r);
        else
            p.drawPolygon(
                QPolygonF({QPointF(18, 30), QPointF(21, 18), QPointF(30, 21), QPointF(28, 30)}));
    }
    return centre.toPoint();
}

} // namespace

QString toolCursorName(int toolMode) {
    for (const CursorDef& c : kCursors)
        if (c.tool == toolMode)
            return QString::fromLatin1(c.name);
    // Tool 0 has no row and ends here; programCursor answers the empty name with the arrow.
    return {};
}

QStringList programCursorNames() {
    QStringList names;
    for (const CursorDef& c : kCursors)
        names << QString::fromLatin1(c.name);
    return names;
}

QCursor programCursor(const QString& name) {
    // Tested first because draw would give an unknown name a cross.
    if (!programCursorNames().contains(name))
        return QCursor(Qt::ArrowCursor);
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPoint hotSpot;
    {
        // The inner block ends the painter before the pixmap is handed to the cursor.
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        hotSpot = draw(p, name);
    }
    return QCursor(pixmap, hotSpot.x(), hotSpot.y());
}

} // namespace varnell
