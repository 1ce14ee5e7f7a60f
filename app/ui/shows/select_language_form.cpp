#include "select_language_form.h"

#include "app/core/shows/show_list.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace varnell {

TSelectLanguageForm::TSelectLanguageForm(const TShowList& show, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SelectLanguageForm"));
    setWindowTitle(QStringLiteral("Language of the example"));
    lbSelectLanguage = new QLabel(QStringLiteral("Select the language of the example:"), this);
    lbSelectLanguage->setObjectName(QStringLiteral("lbSelectLanguage"));
    lstLanguages = new QListWidget(this);
    lstLanguages->setObjectName(QStringLiteral("lstLanguages"));
    lstLanguages->addItems(show.Languages());
    lstLanguages->setCurrentRow(show.GetCurrentLanguage());
    btOK = new QPushButton(QStringLiteral("OK"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btCancel = new QPushButton(QStringLiteral("Cancel"), this);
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
