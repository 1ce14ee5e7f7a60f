/*
 * Paints a gray ramp inside a plain widget and lets a press on it, or the number field, set one
 * level from 0 to 255. The field is the only store of that level: presses write to it, painting
 * and GetLevel read it, and its change signal repaints the ramp. Painting also records where the
 * ramp stands, and a later press uses that rectangle to turn a row into a level. Window-blocking
 * events hide the dialog, and a deferred check shows it again.
 */
#include "contrast_form.h"

#include "app/core/operations/contrast_scale.h"
#include "app/ui/common/caption_width.h"
#include "app/ui/common/int_edit.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace varnell {

namespace {

constexpr int kRampWidth = 24;
constexpr int kMargin = 12; // room for the texts above and below the ramp

} // namespace

TContrastForm::TContrastForm(const QString& caption, uint8_t level, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("ContrastForm"));
    setWindowTitle(caption);
    PaintBox = new QWidget(this);
    PaintBox->setObjectName(QStringLiteral("PaintBox"));
    PaintBox->setMinimumSize(90, 200);
    PaintBox->installEventFilter(this);
    PaintBox->setCursor(Qt::PointingHandCursor);
    IntEdit = new TIntEdit(this);
    IntEdit->setObjectName(QStringLiteral("IntEdit"));
    IntEdit->SetRange(0, 255);
    IntEdit->SetValue(level);
    IntEdit->setFixedWidth(90);
    auto* column = new QVBoxLayout(this);
    column->addWidget(PaintBox, 1);
    column->addWidget(IntEdit, 0, Qt::AlignHCenter);
    // QWidget::update has several overloads; qOverload<> picks the one without arguments, so the
    // value sent with the signal is dropped.
    connect(IntEdit, &TIntEdit::valueChanged, PaintBox, qOverload<>(&QWidget::update));
    keepCaptionVisible(*this);
}

void TContrastForm::SetLevel(uint8_t level) {
    IntEdit->SetValue(level);
    PaintBox->update();
}

uint8_t TContrastForm::GetLevel() const {
    return static_cast<uint8_t>(IntEdit->Value());
}

// The member starts at 128, so a line is drawn there until the first call. A negative level
// removes it.
void TContrastForm::ShowReferenceLevel(int32_t level) {
    if (level == referenceLevel_)
        return;
    referenceLevel_ = level;
    PaintBox->update();
}

bool TContrastForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == PaintBox) {
        if (event->type() == QEvent::Paint) {
            paintScale();
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint at = mouse->position().toPoint();
            // Before the first paint the rectangle is empty and contains no point, so a press
            // changes nothing. Presses beside the ramp are consumed without effect.
            if (scaleRect_.contains(at))
                PaintBoxMouseDown(at.y());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TContrastForm::event(QEvent* event) {
    // Qt tells a window when a modal dialog starts to block it and when the last one that
    // blocked it is gone; the program's modal dialogs are application modal.
    if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked)
        followModalDialog(event->type() == QEvent::WindowBlocked);
    return QDialog::event(event);
}

void TContrastForm::followModalDialog(bool shown) {
    if (shown) {
        if (isVisible()) {
            // Set only for a window that was on screen, so a dialog the user had closed does not
            // appear after the modal one.
            hiddenForModal_ = true;
            hide();
        }
        return;
    }
    // Once the dialog is gone, and only when no other one still runs.
    QTimer::singleShot(0, this, [this] {
        // The form is the timer's context object, so the call is dropped if the form is destroyed
        // first. With another modal dialog open the flag stays set for the next unblocking.
        if (hiddenForModal_ && QApplication::activeModalWidget() == nullptr) {
            hiddenForModal_ = false;
            show();
        }
    });
}

void TContrastForm::PaintBoxMouseDown(int y) {
    // The bottom passed is one row past the last, where QRect::bottom() would give the last row
    // itself. paintScale hands RowOfLevel the same pair, so marks and presses use one scale.
    SetLevel(LevelAtRow(y, scaleRect_.top(), scaleRect_.top() + scaleRect_.height()));
}

void TContrastForm::paintScale() {
    const QRect box = PaintBox->rect();
    const int top = kMargin;
    // A box of the minimum height, 200, gives a ramp of 176 rows.
    const int height = std::max(2, box.height() - 2 * kMargin);
    const int left = (box.width() - kRampWidth) / 2;
    scaleRect_ = QRect(left, top, kRampWidth, height);
    const int bottom = top + height;

    QPainter p(PaintBox);
    p.fillRect(box, palette().window());
    for (int i = 0; i < height; ++i) {
        const int g = RampGray(i, height);
        p.fillRect(QRect(left, top + i, kRampWidth, 1), QColor(g, g, g));
    }
    p.setPen(palette().windowText().color());
    // drawRect covers one pixel more than the rectangle's width and height, so growing it only to
    // the left and top puts the frame just outside the ramp on all four sides.
    p.drawRect(scaleRect_.adjusted(-1, -1, 0, 0));

    QFont font(QStringLiteral("MS Serif"), 6);
    font.setStyleHint(QFont::Serif);
    p.setFont(font);
    p.drawText(QRect(0, 0, box.width(), top), Qt::AlignCenter, QStringLiteral("255"));
    p.drawText(QRect(0, bottom, box.width(), kMargin), Qt::AlignCenter, QStringLiteral("0"));

    // The axis at the left with a tick at every sixth of the height.
    const int axis = left - 8;
    p.drawLine(axis, top, axis, bottom - 1);
    for (int k = 1; k <= 5; ++k) {
        // Multiplying before dividing keeps the rounding below one row: a height of 176 gives
        // ticks at 29, 58, 88, 117 and 146.
        const int y = top + k * height / 6;
        p.drawLine(axis - 3, y, axis, y);
    }

    if (referenceLevel_ >= 0) {
        const int y = RowOfLevel(referenceLevel_, top, bottom);
        QPen dashed(QColor(220, 0, 0));
        dashed.setStyle(Qt::DashLine);
        p.setPen(dashed);
        p.drawLine(left - 4, y, left + kRampWidth + 3, y);
    }

    // The current level: a pair of triangles beside the ramp, pointing at it.
    const int y = RowOfLevel(GetLevel(), top, bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(palette().windowText());
    const int r = left + kRampWidth + 2;
    const QPoint right[] = {{r, y}, {r + 7, y - 5}, {r + 7, y + 5}};
    p.drawPolygon(right, 3);
    // Makes the left triangle 7 pixels wide like the right one: its tip is at left - 2 and its
    // base at l - 3, which is left - 9.
    const int l = axis + 2;
    const QPoint leftT[] = {{left - 2, y}, {l - 3, y - 5}, {l - 3, y + 5}};
    p.drawPolygon(leftT, 3);
}

} // namespace varnell
