/*
 * A dialog for choosing a colour through seven linked fields, each with an edit and a scroll bar,
 * plus a comment. The colour is held only in fields_: every handler changes it there and then
 * calls showFields, which writes all the controls back from it. The flag showing_ stops those
 * writes from being taken for user input. The controls have to be built before anything is shown,
 * which fixes the order of steps in the constructor.
 */
#include "col_select.h"

#include "app/core/texts/text_positions.h"
#include "app/core/texts/text_source.h"
#include "app/ui/common/dialog_seam.h"

#include <QApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <qdrawutil.h>

namespace varnell {

namespace {

constexpr char kSection[] = "Color Dialog";

// The table sets the object names field by field, because they follow no single pattern: the label
// is lbR for red but lbCyan for cyan.
struct FieldNames {
    const char* scrollBar;
    const char* edit;
    const char* label;
    int captionPosition; // "Color Dialog"
};

// In the order of TColorField.
constexpr FieldNames kFieldNames[kColorFieldCount] = {
    {"ScrollBarR", "edtR", "lbR", ColorDialogText::Red},
    {"ScrollBarG", "edtG", "lbG", ColorDialogText::Green},
    {"ScrollBarB", "edtB", "lbB", ColorDialogText::Blue},
    {"ScrollBarC", "edtC", "lbCyan", ColorDialogText::Cyan},
    {"ScrollBarM", "edtM", "lbMagenta", ColorDialogText::Magenta},
    {"ScrollBarY", "edtY", "lbYellow", ColorDialogText::Yellow},
    {"ScrollBarBr", "edtBr", "lbBrightness", ColorDialogText::Brightness},
};

// The colour box: a sunken frame filled with the current colour.
class TColorBox final : public QWidget {
public:
    TColorBox(QWidget* parent, const TColorFields& fields) : QWidget(parent), fields_(fields) {
        setObjectName(QStringLiteral("ColorBox"));
        setMinimumSize(96, 64);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        qDrawShadePanel(&p, rect(), palette(), true, 2, nullptr);
        // The inset of 2 equals the line width of the panel drawn before, so the colour doesn't
        // cover the frame.
        p.fillRect(rect().adjusted(2, 2, -2, -2),
                   QColor(fields_.Red(), fields_.Green(), fields_.Blue()));
    }

private:
    // Refers to the dialog's own fields, so the box always paints the current colour but has to be
    // told when to repaint.
    const TColorFields& fields_;
};

QString text(const TextSource& texts, int position, const char* fallback) {
    // An empty text counts as missing, and the built-in English one is used.
    const QString t = texts.text(QLatin1String(kSection), position);
    return t.isEmpty() ? QString::fromLatin1(fallback) : t;
}

} // namespace

TfrmColor::TfrmColor(QWidget* owner, DialogSeam& seam, const TextSource& texts,
                     const QString& caption, uint8_t red, uint8_t green, uint8_t blue,
                     const QString& comment)
    : QDialog(owner), seam_(seam), fields_(red, green, blue), comment_(comment) {
    setObjectName(QStringLiteral("frmColor"));
    setWindowTitle(caption);
    buildControls(texts);
    // The edit works with plain line feeds. Comment() makes the same replacement to find out
    // whether the text was changed.
    Memo->setPlainText(QString(comment).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    showFields();
    // The final size has to be known before the dialog is centred below, since rect() is used for
    // that.
    adjustSize();
    if (QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TfrmColor::~TfrmColor() = default;

void TfrmColor::buildControls(const TextSource& texts) {
    // These stand in the same order as kFieldNames, because one index serves both.
    static const char* fallbacks[] = {
        "Red:", "Green:", "Blue:", "Cyan:", "Magenta:", "Yellow:", "Brightness:"};
    auto* fieldsGrid = new QGridLayout;
    fieldsGrid->setColumnStretch(1, 1);
    for (int i = 0; i < kColorFieldCount; ++i) {
        const FieldNames& n = kFieldNames[i];
        auto* label = new QLabel(text(texts, n.captionPosition, fallbacks[i]), this);
        label->setObjectName(QLatin1String(n.label));
        auto* bar = new QScrollBar(Qt::Horizontal, this);
        bar->setObjectName(QLatin1String(n.scrollBar));
        bar->setRange(0, 255);
        bar->setPageStep(16);
        bar->setMinimumWidth(200);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(n.edit));
        // Three characters are enough for 255, but 999 can still be typed and is passed on to
        // fields_ as it is.
        edit->setMaxLength(3);
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
        edit->setAlignment(Qt::AlignRight);
        label->setBuddy(edit);
        scrollBars_[static_cast<size_t>(i)] = bar;
        edits_[static_cast<size_t>(i)] = edit;
        // The complements and the brightness stand apart from the three colours.
        const int row = i < 3 ? i : i + 1;
        fieldsGrid->addWidget(label, row, 0);
        fieldsGrid->addWidget(bar, row, 1);
        fieldsGrid->addWidget(edit, row, 2);
        const auto field = static_cast<TColorField>(i);
        // These connections already exist when the constructor first fills the controls; showing_
        // keeps that first fill from coming back as input.
        connect(edit, &QLineEdit::textChanged, this,
                [this, field](const QString& t) { textChanged(field, t); });
        connect(bar, &QScrollBar::valueChanged, this,
                [this, field](int position) { scrollChanged(field, position); });
    }
    // Fields 0 to 2 take rows 0 to 2 and fields 3 to 6 take rows 4 to 7. Row 3 holds nothing and
    // would have no height of its own, so this opens the gap.
    fieldsGrid->setRowMinimumHeight(3, 8);
    fieldsGrid->setRowMinimumHeight(7, 8);

    ColorBox = new TColorBox(this, fields_);
    auto* lbCommentary = new QLabel(text(texts, ColorDialogText::Comment, "Comment:"), this);
    lbCommentary->setObjectName(QStringLiteral("lbCommentary"));
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    // Tab moves on to the next control instead of being typed into the comment.
    Memo->setTabChangesFocus(true);
    Memo->setMinimumHeight(60);
    lbCommentary->setBuddy(Memo);

    btGray = new QPushButton(text(texts, ColorDialogText::MakeGray, "Make Gray"), this);
    btGray->setObjectName(QStringLiteral("btGray"));
    btPalette =
        new QPushButton(text(texts, ColorDialogText::SystemPalette, "System Palette"), this);
    btPalette->setObjectName(QStringLiteral("btPalette"));
    btOk = new QPushButton(QStringLiteral("OK"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    const QString cancel = texts.text(QStringLiteral("Common"), CommonText::Cancel);
    btCancel = new QPushButton(cancel.isEmpty() ? QStringLiteral("Cancel") : cancel, this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    // Buttons in a dialog are auto-default from the start, so Enter would press whichever has the
    // focus. Switched off, Enter stays with OK.
    for (QPushButton* b : {btGray, btPalette, btOk, btCancel})
        b->setAutoDefault(false);
    btOk->setDefault(true);
    connect(btGray, &QPushButton::clicked, this, &TfrmColor::btGrayClick);
    connect(btPalette, &QPushButton::clicked, this, &TfrmColor::btPaletteClick);
    connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* side = new QVBoxLayout;
    side->addWidget(ColorBox, 1);
    side->addWidget(btGray);
    side->addWidget(btPalette);

    auto* top = new QHBoxLayout;
    top->addLayout(fieldsGrid, 1);
    top->addSpacing(8);
    top->addLayout(side);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);

    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(lbCommentary);
    main->addWidget(Memo, 1);
    main->addLayout(buttons);
}

// For a comment given as "a\r\nb" the edit holds "a\nb". If that is still the text, the original
// is returned with its line breaks; after an edit the text comes back with line feeds only.
QString TfrmColor::Comment() const {
    // A comment given with Windows line breaks comes back as it was when it was not edited.
    const QString text = Memo->toPlainText();
    if (text == QString(comment_).replace(QStringLiteral("\r\n"), QStringLiteral("\n")))
        return comment_;
    return text;
}

// Runs for each change of an edit, including those made by showFields. Without the guard, a
// half-updated set of controls would be fed back into fields_ field by field.
void TfrmColor::textChanged(TColorField field, const QString& t) {
    if (showing_)
        return;
    fields_.SetText(field, t);
    showFields();
}

// The same guard for the scroll bars, since setValue emits valueChanged whenever the position
// differs.
void TfrmColor::scrollChanged(TColorField field, int position) {
    if (showing_)
        return;
    fields_.SetScroll(field, position);
    showFields();
}

void TfrmColor::btGrayClick() {
    fields_.MakeGray();
    showFields();
}

void TfrmColor::btPaletteClick() {
    const QColor chosen =
        seam_.chooseColor(this, QColor(fields_.Red(), fields_.Green(), fields_.Blue()));
    // An invalid colour means that nothing was chosen, and the fields stay as they are.
    if (!chosen.isValid())
        return;
    fields_.SetColor(chosen.red(), chosen.green(), chosen.blue());
    showFields();
}

void TfrmColor::showFields() {
    showing_ = true;
    for (size_t i = 0; i < edits_.size(); ++i) {
        const auto field = static_cast<TColorField>(i);
        // setText moves the cursor to the end, so an edit that already shows the right text is
        // left alone. Otherwise typing in the middle of a number would make the cursor jump.
        if (edits_[i]->text() != fields_.Text(field))
            edits_[i]->setText(fields_.Text(field));
        scrollBars_[i]->setValue(fields_.Scroll(field));
    }
    // Cleared only after the last control is written, because Qt calls the handlers directly from
    // within setText and setValue.
    showing_ = false;
    for (int beeps = fields_.TakeBeeps(); beeps > 0; --beeps)
        QApplication::beep();
    // The box has no signal of its own for a new colour, so a repaint is requested each time.
    ColorBox->update();
}

} // namespace varnell
