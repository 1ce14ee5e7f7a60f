/*
 * Builds the modal dialog that lets the user pick a show's language. The constructor fills the
 * list from the show and preselects its current language; OK, Enter or a double click on a line
 * accepts, Cancel rejects. Nothing is written back to the show here: the caller reads Selected()
 * after an accepted run and sets the language itself.
 */
#include "select_language_form.h"

#include "app/core/shows/show_list.h"
#include "app/core/texts/text_positions.h"
#include "app/core/texts/text_source.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace varnell {

TSelectLanguageForm::TSelectLanguageForm(const TShowList& show, const TextSource& texts,
                                         QWidget* parent)
    : QDialog(parent) {
    // Holds texts by reference, which is enough because the lambda is used only while the
    // constructor runs.
    auto text = [&texts](int position) {
        return texts.text(QLatin1StringView(ExampleLanguageText::kSection), position);
    };
    setObjectName(QStringLiteral("SelectLanguageForm"));
    setWindowTitle(text(ExampleLanguageText::Caption));
    lbSelectLanguage = new QLabel(text(ExampleLanguageText::Prompt), this);
    lbSelectLanguage->setObjectName(QStringLiteral("lbSelectLanguage"));
    lstLanguages = new QListWidget(this);
    lstLanguages->setObjectName(QStringLiteral("lstLanguages"));
    // The lines must be there before the row is set, since setCurrentRow finds no line in an empty
    // list.
    lstLanguages->addItems(show.Languages());
    lstLanguages->setCurrentRow(show.GetCurrentLanguage());
    btOK = new QPushButton(text(ExampleLanguageText::Ok), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btCancel = new QPushButton(text(ExampleLanguageText::Cancel), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lstLanguages, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbSelectLanguage);
    layout->addWidget(lstLanguages);
    layout->addLayout(buttons);
}

int TSelectLanguageForm::Selected() const {
    return lstLanguages->currentRow();
}

} // namespace varnell
