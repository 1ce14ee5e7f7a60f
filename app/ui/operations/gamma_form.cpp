/*
 * Keeps a sorted list of gamma values as text and exchanges single numbers with an outside field
 * through two callbacks. A click parses the entry and hands the number out; Add fetches the number
 * and formats it into an entry. The list widget is the only store, so loading, saving and Texts()
 * all work on its rows. Selecting a row from code does not count as a click and leaves the field
 * alone.
 */
#include "gamma_form.h"

#include "app/core/storage/gamma_list.h"
#include "app/core/texts/text_positions.h"
#include "app/core/texts/text_source.h"

#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace varnell {

namespace {

QString bottomText(const TextSource& texts, int position) {
    return texts.text(QStringLiteral("Bottom Toolbar"), position);
}

} // namespace

TGammaForm::TGammaForm(const TextSource& texts, SetGamma setGamma, GetGamma getGamma,
                       QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), setGamma_(std::move(setGamma)),
      getGamma_(std::move(getGamma)) {
    setObjectName(QStringLiteral("GammaForm"));
    lstGammas = new QListWidget(this);
    lstGammas->setObjectName(QStringLiteral("lstGammas"));
    // Entries are ordered as text, not as numbers, so 10 would stand before 2.
    lstGammas->setSortingEnabled(true);
    btAdd = new QPushButton(this);
    btAdd->setObjectName(QStringLiteral("btAdd"));
    btDelete = new QPushButton(this);
    btDelete->setObjectName(QStringLiteral("btDelete"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then press
    // one of them.
    for (QPushButton* b : {btAdd, btDelete})
        b->setAutoDefault(false);
    auto* grid = new QGridLayout(this);
    grid->addWidget(lstGammas, 0, 0, 1, 2);
    grid->addWidget(btAdd, 1, 0);
    grid->addWidget(btDelete, 1, 1);
    setWindowTitle(bottomText(texts, BottomToolbarText::Gamma));
    btAdd->setText(bottomText(texts, BottomToolbarText::AddGamma));
    btAdd->setToolTip(bottomText(texts, BottomToolbarText::AddGammaHint));
    btDelete->setText(bottomText(texts, BottomToolbarText::DeleteGamma));
    btDelete->setToolTip(bottomText(texts, BottomToolbarText::DeleteGammaHint));
    connect(lstGammas, &QListWidget::itemClicked, this, &TGammaForm::lstGammasClick);
    connect(btAdd, &QPushButton::clicked, this, &TGammaForm::btAddClick);
    connect(btDelete, &QPushButton::clicked, this, &TGammaForm::btDeleteClick);
    SetTexts(DefaultGammaTexts());
    // A narrow list of short values; the form is as wide as the list and its margins.
    lstGammas->setFixedSize(150, 160);
    for (QPushButton* b : {btAdd, btDelete})
        b->setFixedWidth(72);
    // Ties the dialog to its layout's size hint, so the user cannot resize it.
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

QStringList TGammaForm::Texts() const {
    QStringList texts;
    for (int i = 0; i < lstGammas->count(); ++i)
        texts << lstGammas->item(i)->text();
    return texts;
}

void TGammaForm::SetTexts(const QStringList& texts) {
    lstGammas->clear();
    lstGammas->addItems(texts);
    selectFirst();
}

void TGammaForm::LoadList(QIODevice& stream) {
    SetTexts(LoadGammaList(stream, afterPoint_));
}

void TGammaForm::SaveList(QIODevice& stream) const {
    SaveGammaList(stream, Texts());
}

void TGammaForm::selectFirst() {
    if (lstGammas->count() > 0)
        lstGammas->setCurrentRow(0);
}

void TGammaForm::lstGammasClick() {
    const QListWidgetItem* item = lstGammas->currentItem();
    if (item == nullptr)
        return;
    // Text that does not parse as a gamma leaves the field as it was.
    if (const auto value = ParseGamma(item->text()))
        setGamma_(*value);
}

void TGammaForm::btAddClick() {
    // Duplicates are found by the formatted text, so two numbers that format alike share one
    // entry.
    const QString text = FormatGamma(getGamma_(), afterPoint_);
    // One entry per value: adding a value that is listed already only selects it.
    const QList<QListWidgetItem*> found = lstGammas->findItems(text, Qt::MatchExactly);
    if (!found.isEmpty()) {
        lstGammas->setCurrentItem(found.first());
        return;
    }
    lstGammas->addItem(text);
    // Looked up again because sorting decides the row of the new entry. The entry has just been
    // added, so first() has an element to return.
    lstGammas->setCurrentItem(lstGammas->findItems(text, Qt::MatchExactly).first());
}

void TGammaForm::btDeleteClick() {
    const int row = lstGammas->currentRow();
    // The current row is -1 when nothing is selected, as in an empty list.
    if (row < 0)
        return;
    // takeItem removes the row and leaves the item to the caller, who has to delete it. The
    // selection then returns to the first row, not to a neighbour of the deleted one.
    delete lstGammas->takeItem(row);
    selectFirst();
}

} // namespace varnell
