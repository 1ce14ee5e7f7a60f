/*
 * Shows one technique at a time in a dialog that works directly on the caller's stored settings.
 * The constructor builds the widgets, fills them from the text source and shows the stored
 * technique. Next advances the stored number and redraws, while the check box writes its setting
 * at once. Each way of ending the dialog goes through done(), which advances the number again, so
 * a caller that wants the technique last seen must step back with exampleNumberForTip().
 */
#include "tip_box.h"

#include "app/core/texts/text_positions.h"
#include "app/core/texts/text_source.h"
#include "app/ui/common/message_functions.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace varnell {

namespace {

QString section() {
    return QString::fromLatin1(kTechniquesSection);
}

} // namespace

// Technique 12 leads to 13, and 13 leads to 1.
int nextTipNumber(int tipNumber) {
    return tipNumber < 13 ? tipNumber + 1 : 1;
}

// Undoes the step that done() has taken. With technique 5 on screen the stored number is 6 after
// closing, which gives 5 again; with 13 on screen it has wrapped to 1, so 1 - 1 = 0 stands for 13.
int exampleNumberForTip(int advancedTipNumber) {
    const int shown = advancedTipNumber - 1;
    return shown == 0 ? 13 : shown;
}

QString techniqueText(const TextSource& texts, int n) {
    if (n < 1 || n > 15)
        return {};
    // Technique numbers start at 1 and text positions at FirstTechnique, hence the - 1: n = 3
    // reads position FirstTechnique + 2.
    return texts.text(section(), TechniquesText::FirstTechnique + n - 1) +
           QStringLiteral("\r\n\r\n") +
           FormatText(texts.text(section(), TechniquesText::WatchTheExample),
                      {static_cast<long long>(n)});
}

// The text source and both settings are kept as references, so they must outlive the dialog.
TTipBox::TTipBox(const TextSource& texts, int& tipNumber, bool& displayTips, QWidget* parent)
    : QDialog(parent), texts_(texts), tipNumber_(tipNumber), displayTips_(displayTips) {
    setObjectName(QStringLiteral("TipBox"));
    setWindowTitle(QStringLiteral("Techniques of color correction"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("pnlTip"));
    // A child widget does not paint its own Window colour by default; without this the tool tip
    // background set below would not show.
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::ToolTipBase));
    pal.setColor(QPalette::WindowText, pal.color(QPalette::ToolTipText));
    panel->setPalette(pal);
    panel->setFrameShape(QFrame::StyledPanel);

    lbTipNumber = new QLabel(panel);
    lbTipNumber->setObjectName(QStringLiteral("lbTipNumber"));
    QFont bold = lbTipNumber->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    lbTipNumber->setFont(bold);
    lbTip = new QLabel(panel);
    lbTip->setObjectName(QStringLiteral("lbTip"));
    lbTip->setWordWrap(true);
    lbTip->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lbTip->setMinimumHeight(170);
    lbComment = new QLabel(panel);
    lbComment->setObjectName(QStringLiteral("lbComment"));
    lbComment->setWordWrap(true);
    auto* inner = new QVBoxLayout(panel);
    inner->addWidget(lbTipNumber);
    inner->addWidget(lbTip, 1);
    inner->addWidget(lbComment);

    chbDisplay = new QCheckBox(this);
    chbDisplay->setObjectName(QStringLiteral("chbDisplay"));
    btYes = new QPushButton(this);
    btYes->setObjectName(QStringLiteral("btYes"));
    btNo = new QPushButton(this);
    btNo->setObjectName(QStringLiteral("btNo"));
    btNext = new QPushButton(this);
    btNext->setObjectName(QStringLiteral("btNext"));
    btYes->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chbDisplay);
    buttons->addStretch(1);
    buttons->addWidget(btYes);
    buttons->addWidget(btNo);
    buttons->addWidget(btNext);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel, 1);
    layout->addLayout(buttons);
    setMinimumWidth(520);

    const QString common = QStringLiteral("Common");
    setWindowTitle(texts.text(section(), TechniquesText::Caption));
    chbDisplay->setText(texts.text(section(), TechniquesText::ShowAtStartUp));
    lbComment->setText(texts.text(section(), TechniquesText::ButtonsHint));
    btYes->setText(texts.text(common, CommonText::Yes));
    btNo->setText(texts.text(common, CommonText::No));
    btNext->setText(texts.text(common, CommonText::Next));
    chbDisplay->setChecked(displayTips_);

    // Both buttons end in the overridden done(); the result code is what tells the caller whether
    // to play the example.
    connect(btYes, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(btNo, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(btNext, &QPushButton::clicked, this, &TTipBox::btNextClick);
    // Written on every toggle, so the choice holds even when the dialog is then closed with No.
    connect(chbDisplay, &QCheckBox::toggled, this, [this](bool on) { displayTips_ = on; });
    ShowTip(tipNumber_);
}

// Only draws technique n and leaves the stored number alone; callers that move on must change
// tipNumber_ themselves. For n outside 1..15 the heading still shows the number, but the text
// below it is empty.
void TTipBox::ShowTip(int n) {
    setWindowTitle(texts_.text(section(), TechniquesText::Caption));
    lbTipNumber->setText(texts_.text(section(), TechniquesText::Technique) + QLatin1Char(' ') +
                         QString::number(n));
    // The label shows rich text when it looks like it; the technique texts are plain.
    lbTip->setTextFormat(Qt::PlainText);
    lbTip->setText(techniqueText(texts_, n));
}

void TTipBox::btNextClick() {
    tipNumber_ = nextTipNumber(tipNumber_);
    ShowTip(tipNumber_);
}

void TTipBox::done(int result) {
    // Closing in any way moves on, so that the next start shows the following technique.
    tipNumber_ = nextTipNumber(tipNumber_);
    QDialog::done(result);
}

} // namespace varnell
