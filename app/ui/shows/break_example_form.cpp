/*
 * Builds a small question dialog whose result code carries the answer. The constructor does all
 * the work: it creates the texts and buttons, ties each button to accept or reject, lays them out
 * and places the window. The caller reads Accepted as going on and Rejected as breaking off.
 */
#include "break_example_form.h"

#include "app/core/texts/format_text.h"
#include "app/core/texts/text_positions.h"
#include "app/core/texts/text_source.h"
#include "app/ui/common/message_functions.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace varnell {

TBreakExampleForm::TBreakExampleForm(const TextSource& texts, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("BreakExampleForm"));
    const QString common = QString::fromLatin1(CommonText::kSection);
    setWindowTitle(QString::fromLatin1(kProductName));
    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image"));
    const int icon = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(icon, icon));
    lbText = new QLabel(FormatText(texts.text(common, CommonText::ExamplePaused),
                                   {QStringLiteral("\n"), QStringLiteral("\n")}),
                        this);
    lbText->setObjectName(QStringLiteral("lbText"));
    lbText->setWordWrap(true);
    btBreak = new QPushButton(texts.text(common, CommonText::BreakExample), this);
    btBreak->setObjectName(QStringLiteral("btBreak"));
    btContinue = new QPushButton(texts.text(common, CommonText::ContinueExample), this);
    btContinue->setObjectName(QStringLiteral("btContinue"));
    // Enter therefore continues, while Esc and the window's close button reject a QDialog and so
    // count as Break.
    btContinue->setDefault(true);
    connect(btBreak, &QPushButton::clicked, this, &QDialog::reject);
    connect(btContinue, &QPushButton::clicked, this, &QDialog::accept);

    auto* row = new QHBoxLayout;
    row->addWidget(image, 0, Qt::AlignTop);
    row->addWidget(lbText, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btBreak);
    buttons->addWidget(btContinue);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    // The size must be settled before the centring below uses rect(). On a 1920 by 1080 screen at
    // the origin the centre is (959, 539); a 400 by 200 dialog has its own centre at (199, 99), so
    // it moves to (760, 440).
    adjustSize();
    // Centred on the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

} // namespace varnell
