/*
 * Shows a row of palette entries as buttons, with arrows that scroll the row or move the selected
 * entry, and owns the collection behind it. A press on the strip leads through stripPressed to
 * SetSelected, and the arrows lead to SetPosition or MoveCurrent. pressed_ and position_ are
 * indexes into list_ and are clamped whenever they are set, so code that changes the list through
 * List() has to call Refresh afterwards. Changes of size go into geometry_, from which relayout
 * places the strip and the arrows.
 */
#include "palette_panel.h"

#include "app/core/collections/collection_chunks.h"
#include "app/core/collections/collection_texts.h"
#include "app/ui/common/dib_draw.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>
#include <qdrawutil.h>

namespace varnell {

namespace {

// The brush of the selected cell: pixels with (x mod 2) = (y mod 2) in the button-highlight
// colour, the others in the button face.
QBrush checkerBrush(const QPalette& palette) {
    // The pattern repeats every two pixels, so an 8 by 8 tile joins without a seam. Starting x at
    // y % 2 gives row 0 the points 0, 2, 4, 6 and row 1 the points 1, 3, 5, 7.
    QPixmap pattern(8, 8);
    pattern.fill(palette.color(QPalette::Button));
    QPainter p(&pattern);
    p.setPen(palette.color(QPalette::Light));
    for (int y = 0; y < 8; ++y)
        for (int x = y % 2; x < 8; x += 2)
            p.drawPoint(x, y);
    return QBrush(pattern);
}

// A triangle pointing left or right, drawn to the size of the button; the move buttons carry
// a small block behind the triangle: the entry that moves.
QIcon arrowGlyph(QSize button, bool pointsLeft, bool move, const QColor& color) {
    // The lower bounds keep the pixmap from becoming empty on very small buttons.
    const int w = std::max(button.width() - 6, 4);
    const int h = std::max(button.height() - 8, 4);
    QPixmap glyph(w, h);
    glyph.fill(Qt::transparent);
    QPainter p(&glyph);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // For a 20 by 24 move button, w = 14 and h = 16, so side = 7, the block is 3.15 wide and the
    // total 5.6 + 3.15 = 8.75. Then left = 2.625 centres triangle and block together; pointing
    // right, the tip is at 11.375 and the base at 5.775.
    const double side = std::min(w, h) * (move ? 0.5 : 0.6);
    const double cy = h / 2.0;
    const double blockWidth = move ? side * 0.45 : 0.0;
    const double total = side * 0.8 + blockWidth;
    const double left = (w - total) / 2.0;
    double tipX, baseX;
    if (pointsLeft) {
        tipX = left;
        baseX = left + side * 0.8;
    } else {
        tipX = left + blockWidth + side * 0.8;
        baseX = left + blockWidth;
    }
    QPainterPath triangle;
    triangle.moveTo(tipX, cy);
    triangle.lineTo(baseX, cy - side / 2);
    triangle.lineTo(baseX, cy + side / 2);
    triangle.closeSubpath();
    p.drawPath(triangle);
    if (move) {
        // The block lies behind the base of the triangle, shifted by one pixel so that a gap
        // separates the two.
        const double blockX = pointsLeft ? baseX + 1 : left - 1;
        p.drawRect(QRectF(blockX, cy - side / 4, blockWidth, side / 2));
    }
    // The painter has to let go of the pixmap before the icon takes it.
    p.end();
    return QIcon(glyph);
}

} // namespace

// The paint box of the strip: draws the visible entries and passes the mouse to the panel.
class TPaletteStrip final : public QWidget {
public:
    explicit TPaletteStrip(TPalettePanel& panel) : QWidget(&panel), panel_(panel) {
        setObjectName(QStringLiteral("PaintBox"));
        // paintEvent fills its whole rectangle first, so Qt need not clear the background before
        // it, which avoids flicker.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            panel_.stripPressed(event->position().toPoint().x());
        else
            QWidget::mousePressEvent(event);
    }
    // Qt sends an ordinary press before the double-click, so stripPressed has already selected the
    // entry under the mouse when DblClick goes out.
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            emit panel_.DblClick();
        else
            QWidget::mouseDoubleClickEvent(event);
    }

private:
    void paintEntry(QPainter& p, int index);

    TPalettePanel& panel_;
};

void TPaletteStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Button));
    qDrawShadeRect(&p, rect(), pal, true, 1);
    const TPaletteList& list = panel_.List();
    // Last is inclusive. Entries scrolled out of the strip are not painted.
    const TVisibleRange shown = VisibleEntries(panel_.Position(), panel_.Buttons(), list.Count());
    for (int i = shown.First; i <= shown.Last; ++i)
        paintEntry(p, i);
}

void TPaletteStrip::paintEntry(QPainter& p, int index) {
    const TPaletteGeometry& g = panel_.Geometry();
    const QPalette& pal = palette();
    const bool selected = index == panel_.PressedButton();
    // Subtracting the scroll position turns the list index into a cell number: with position 5,
    // entry 7 is drawn in cell 2.
    const QRect cell = CellRect(index - panel_.Position(), g);
    if (selected) {
        p.fillRect(cell, checkerBrush(pal));
        qDrawWinButton(&p, cell, pal, true, nullptr);
    } else {
        qDrawWinButton(&p, cell, pal, false, nullptr);
    }
    const QRect inner = InnerRect(cell, selected);
    const TPaletteEntry* entry = panel_.List().Items(index);
    if (!entry)
        return;
    if (panel_.DrawPictures() && entry->HasPicture()) {
        // Attach takes ownership of the block, so it gets a clone and the entry keeps its picture.
        TDIBImage picture;
        if (auto block = entry->Picture->clone(); block && picture.Attach(std::move(block))) {
            const TPicturePlacement at =
                PlacePicture(inner, PictureBox(g), QSize(picture.Width(), picture.Height()));
            if (!at.Size.isEmpty()) {
                p.save();
                // The clip keeps the picture off the button's frame. save and restore enclose it
                // because the same painter goes on to draw the next entries.
                p.setClipRect(inner);
                DrawTo(p, picture, QRect(at.Target, at.Size), QRect(QPoint(0, 0), at.Size));
                p.restore();
            }
            return;
        }
    }
    // Reached when pictures are switched off, when the entry has none, or when its picture could
    // not be attached.
    p.fillRect(inner, QColor(RedOf(entry->Color), GreenOf(entry->Color), BlueOf(entry->Color)));
}

TPalettePanel::TPalettePanel(QWidget* parent)
    : QFrame(parent), list_(std::make_unique<TPaletteList>()) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    strip_ = new TPaletteStrip(*this);
    // The order of the names fixes the meaning of the indexes in arrows_: 0 and 1 scroll left and
    // right, 2 and 3 move left and right. The connections, relayout and the update methods rely on
    // it.
    const char* names[] = {"ScrollLeftButton", "ScrollRightButton", "MoveLeftButton",
                           "MoveRightButton"};
    for (size_t i = 0; i < arrows_.size(); ++i) {
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1String(names[i]));
        button->setAutoRaise(false);
        button->setFocusPolicy(Qt::NoFocus);
        arrows_[i] = button;
    }
    // The handlers pass the neighbouring position without testing it; SetPosition and MoveCurrent
    // keep it in range.
    connect(arrows_[0], &QToolButton::clicked, this, [this] { SetPosition(position_ - 1); });
    connect(arrows_[1], &QToolButton::clicked, this, [this] { SetPosition(position_ + 1); });
    connect(arrows_[2], &QToolButton::clicked, this, [this] { MoveCurrent(-1); });
    connect(arrows_[3], &QToolButton::clicked, this, [this] { MoveCurrent(+1); });
    // Must follow the creation of the strip and the arrows, because relayout touches each of them.
    relayout();
    updateMoveButtons();
    updateScrollButtons();
}

TPalettePanel::~TPalettePanel() = default;

// At least one button is kept. The right scroll arrow depends on how many entries fit, so it is
// updated as well.
void TPalettePanel::SetButtons(int buttons) {
    geometry_.Buttons = std::max(buttons, 1);
    relayout();
    updateScrollButtons();
}

void TPalettePanel::SetButtonWidth(int width) {
    geometry_.ButtonWidth = ClampButtonSize(width);
    relayout();
}

void TPalettePanel::SetButtonHeight(int height) {
    geometry_.ButtonHeight = ClampButtonSize(height);
    relayout();
}

void TPalettePanel::SetMoveVisible(bool visible) {
    geometry_.MoveVisible = visible;
    relayout();
}

void TPalettePanel::SetMoveLeft(bool left) {
    geometry_.MoveLeft = left;
    relayout();
}

// Places the strip and the arrows inside the frame and fixes the panel's size to match. The glyphs
// are drawn again each time, because they depend on the size of the buttons and the text colour of
// the palette.
void TPalettePanel::relayout() {
    const TPaletteLayout l = LayoutPalette(geometry_);
    const QPoint origin = contentsRect().topLeft();
    strip_->setGeometry(l.Strip.translated(origin));
    const QRect places[] = {l.ScrollLeft, l.ScrollRight, l.MoveLeft, l.MoveRight};
    const QColor ink = palette().color(QPalette::ButtonText);
    for (size_t i = 0; i < arrows_.size(); ++i) {
        QToolButton* b = arrows_[i];
        const bool move = i >= 2;
        b->setVisible(!move || geometry_.MoveVisible);
        if (places[i].isEmpty())
            continue;
        b->setGeometry(places[i].translated(origin));
        // Even indexes point left, and those from 2 up carry the block of the move buttons.
        const QIcon glyph = arrowGlyph(places[i].size(), i % 2 == 0, move, ink);
        b->setIcon(glyph);
        // The icon size is set to that of the pixmap, so the glyph appears as drawn and not scaled
        // to the style's default.
        b->setIconSize(glyph.availableSizes().value(0));
    }
    setFixedSize(sizeHint());
    updateGeometry();
    strip_->update();
}

// The frame takes its width on both sides: a frame width of 2 adds 4 in each direction.
QSize TPalettePanel::sizeHint() const {
    const int frame = frameWidth();
    return LayoutPalette(geometry_).Size + QSize(2 * frame, 2 * frame);
}

bool TPalettePanel::event(QEvent* event) {
    // A frame set after creation moves the contents: the buttons follow it.
    if (event->type() == QEvent::Polish || event->type() == QEvent::ContentsRectChange)
        relayout();
    return QFrame::event(event);
}

// A negative pressed_ means that nothing is selected, which disables both arrows. With five
// entries and entry 4 selected, just the left one is enabled.
void TPalettePanel::updateMoveButtons() {
    arrows_[2]->setEnabled(pressed_ > 0);
    arrows_[3]->setEnabled(pressed_ >= 0 && pressed_ < list_->Count() - 1);
}

// With 12 entries and 10 buttons, the right arrow works at positions 0 and 1; at 2 the last entry
// is already in view.
void TPalettePanel::updateScrollButtons() {
    arrows_[0]->setEnabled(position_ > 0);
    arrows_[1]->setEnabled(position_ + geometry_.Buttons < list_->Count());
}

// The code page is also kept in the panel, so that NewList can give it to lists made later.
void TPalettePanel::SetCodePage(TCodePage codePage) {
    codePage_ = codePage;
    list_->SetCodePage(codePage);
}

std::unique_ptr<TPaletteList> TPalettePanel::NewList() const {
    auto list = std::make_unique<TPaletteList>();
    list->SetCodePage(codePage_);
    return list;
}

// Null stands for a new empty list, so list_ is not left null. The caller receives the former
// collection and owns it. The modified flag is left alone, and ColorChanged is not sent.
std::unique_ptr<TPaletteList> TPalettePanel::TakeList(std::unique_ptr<TPaletteList> list) {
    if (!list)
        list = NewList();
    std::swap(list, list_);
    Refresh();
    return list;
}

// ColorChanged goes out even when the index stays the same: after a replacement or deletion
// another entry can stand at that index.
void TPalettePanel::SetSelected(int index) {
    pressed_ = ClampSelected(index, list_->Count());
    updateMoveButtons();
    strip_->update();
    emit ColorChanged();
}

void TPalettePanel::SetPosition(int index) {
    position_ = ClampPosition(index, list_->Count(), geometry_.Buttons);
    updateScrollButtons();
    strip_->update();
}

// The pointer is borrowed and holds until the list changes; it is null when nothing is selected.
const TPaletteEntry* TPalettePanel::Current() const {
    if (pressed_ < 0 || pressed_ >= list_->Count())
        return nullptr;
    return list_->Items(pressed_);
}

// Moves from a fresh copy, so the panel's own entry is untouched. On false the caller's entry is
// left as it was.
bool TPalettePanel::GetCurrent(TPaletteEntry& entry) const {
    const TPaletteEntry* current = Current();
    if (!current)
        return false;
    entry = std::move(*CopyEntry(*current));
    return true;
}

void TPalettePanel::Add(std::unique_ptr<TPaletteEntry> entry) {
    if (!entry)
        return;
    const int index = list_->Add(std::move(entry));
    SetSelected(index);
    // Brings the new entry into the last cell: index 12 with 10 buttons gives position 3, which
    // shows 3 to 12. For index 4 the result is -5, which SetPosition clamps.
    SetPosition(index - geometry_.Buttons + 1);
    modified_ = true;
}

// The new entry takes the place of the old one, and selecting the same index again announces the
// new colour.
void TPalettePanel::ReplaceCurrent(std::unique_ptr<TPaletteEntry> entry) {
    if (!entry || !Current())
        return;
    const int index = pressed_;
    list_->Delete(index);
    list_->Insert(index, std::move(entry));
    SetSelected(index);
    modified_ = true;
}

void TPalettePanel::DeleteCurrent() {
    if (!Current())
        return;
    list_->Delete(pressed_);
    // The entry after the deleted one has moved into its place and becomes the selected one.
    // Passing the old values again clamps them to the shorter list.
    SetSelected(pressed_);
    SetPosition(position_);
    modified_ = true;
}

// At either end the clamped target equals pressed_, so nothing moves and the collection does not
// count as modified. Otherwise the two entries change places and the selection follows the moved
// one.
void TPalettePanel::MoveCurrent(int delta) {
    if (IsEmpty() || !Current())
        return;
    const int target = std::clamp(pressed_ + delta, 0, list_->Count() - 1);
    if (target == pressed_)
        return;
    list_->Exchange(pressed_, target);
    SetSelected(target);
    const int shown = PositionShowing(target, position_, geometry_.Buttons);
    if (shown != position_)
        SetPosition(shown);
    modified_ = true;
}

void TPalettePanel::SetDrawPictures(bool draw) {
    drawPictures_ = draw;
    strip_->update();
}

void TPalettePanel::Reset() {
    SetSelected(0);
    SetPosition(0);
}

// Fits selection and scroll position to a list that was changed or replaced. A negative selection
// is tried as 0, so a list that was empty gets its first entry selected. Unlike SetSelected, it
// sends no signal.
void TPalettePanel::Refresh() {
    pressed_ = ClampSelected(pressed_ < 0 ? 0 : pressed_, list_->Count());
    position_ = ClampPosition(position_, list_->Count(), geometry_.Buttons);
    updateMoveButtons();
    updateScrollButtons();
    strip_->update();
}

void TPalettePanel::SetArrowHints(const QString& scroll, const QString& move) {
    arrows_[0]->setToolTip(scroll);
    arrows_[1]->setToolTip(scroll);
    arrows_[2]->setToolTip(move);
    arrows_[3]->setToolTip(move);
}

// ColorClick is sent for each press, even on the entry already selected or where no entry was hit;
// ColorChanged follows just from a change of the selection.
void TPalettePanel::stripPressed(int x) {
    const int hit = HitEntry(x, position_, list_->Count(), geometry_);
    if (hit >= 0 && hit != pressed_)
        SetSelected(hit);
    emit ColorClick();
}

} // namespace varnell
