/*
 * Keeps a text field, two arrow buttons and the number value_ in step. Keystrokes travel from the
 * field through the derived parse into value_; arrow clicks, setRawValue and loss of focus go the
 * other way, through format into the text. value_ may lie outside the range, so it is clamped
 * whenever it is shown or stepped.
 */
#include "numeric_edit.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace varnell {

namespace {

bool isPartialNumber(const QString& text) {
    const QString t = text.trimmed();
    return t.isEmpty() || t == QLatin1String("-") || t == QLatin1String("+") ||
           t == QLatin1String(".") || t == QLatin1String("-.");
}

} // namespace

// Leaves the field empty, because format is still pure virtual while this constructor runs; a
// derived constructor fills it through setRawValue.
TNumericEdit::TNumericEdit(QWidget* parent) : QWidget(parent) {
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("Edit"));
    field_->installEventFilter(this);
    up_ = new QToolButton(this);
    up_->setObjectName(QStringLiteral("UpButton"));
    up_->setArrowType(Qt::UpArrow);
    up_->setAutoRepeat(true);
    down_ = new QToolButton(this);
    down_->setObjectName(QStringLiteral("DownButton"));
    down_->setArrowType(Qt::DownArrow);
    down_->setAutoRepeat(true);
    for (QToolButton* b : {up_, down_}) {
        // Without focus of their own, the arrows leave it in the field, so a click on them causes
        // no FocusOut rewrite.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedWidth(arrowWidth_);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    }
    auto* arrows = new QVBoxLayout;
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    arrows->addWidget(up_);
    arrows->addWidget(down_);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(field_, 1);
    row->addLayout(arrows);
    setFocusProxy(field_);
    // QLineEdit sends textEdited for the user's edits only, so the setText calls made while
    // handling it do not re-enter.
    connect(field_, &QLineEdit::textEdited, this, &TNumericEdit::textEdited);
    connect(up_, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(down_, &QToolButton::clicked, this, [this] { stepBy(-1); });
}

void TNumericEdit::SetArrowWidth(int width) {
    arrowWidth_ = width;
    up_->setFixedWidth(width);
    down_->setFixedWidth(width);
}

void TNumericEdit::SetFlatArrow(bool flat) {
    flat_ = flat;
    up_->setAutoRaise(flat);
    down_->setAutoRaise(flat);
}

long double TNumericEdit::clamped(long double v) const {
    // std::clamp needs low <= high; with a range of 5..2 the upper bound is raised to 5 and the
    // result is 5.
    return std::clamp(v, min_, std::max(min_, max_));
}

// Touches neither value_ nor the text; a caller that needs the new limits shown follows with
// rewriteText or setRawValue.
void TNumericEdit::setRange(long double min, long double max) {
    min_ = min;
    max_ = max;
}

void TNumericEdit::setRawValue(long double v) {
    // Stored unclamped, so a number cut off by the range on display comes back if the range is
    // widened later.
    value_ = v;
    rewriteText();
}

void TNumericEdit::setText(const QString& text) {
    // An unchanged text sends no signal, even if value_ changed by less than format shows.
    if (field_->text() == text)
        return;
    field_->setText(text);
    emit valueChanged();
}

void TNumericEdit::rewriteText() {
    setText(format(clamped(value_)));
}

void TNumericEdit::textEdited(const QString& text) {
    // value_ keeps its last number while the text is incomplete.
    if (isPartialNumber(text))
        return;
    const std::optional<long double> v = parse(text);
    if (!v) {
        QApplication::beep();
        // Read before setText, which moves the cursor to the end; one step back makes up for the
        // rejected character.
        const int cursor = field_->cursorPosition();
        field_->setText(format(clamped(value_)));
        field_->setCursorPosition(std::max(0, cursor - 1));
        return;
    }
    value_ = clamped(*v);
    if (value_ != *v)
        field_->setText(format(value_));
    emit valueChanged();
}

void TNumericEdit::stepBy(int direction) {
    // The inner clamp makes the step start from the number shown: with value_ 5 in -1..1 and step
    // 0.1, a step down gives 0.9.
    value_ = clamped(clamped(value_) + direction * step_);
    rewriteText();
}

bool TNumericEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_) {
        if (event->type() == QEvent::MouseButtonPress)
            emit clickEdit();
        else if (event->type() == QEvent::FocusOut)
            rewriteText();
    }
    return QWidget::eventFilter(watched, event);
}

void TNumericEdit::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        field_->setEnabled(isEnabled());
        up_->setEnabled(isEnabled());
        down_->setEnabled(isEnabled());
    }
    QWidget::changeEvent(event);
}

} // namespace varnell
