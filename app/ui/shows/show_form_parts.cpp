#include "show_form_parts.h"

#include <QGridLayout>
#include <QSignalBlocker>

namespace varnell {

int selectedRow(const QListWidget& list) {
    const QListWidgetItem* current = list.currentItem();
    return current && current->isSelected() ? list.currentRow() : -1;
}

void selectRowQuietly(QListWidget& list, int row) {
    const QSignalBlocker blocker(list);
    list.clearSelection();
    if (row >= 0 && row < list.count())
        list.setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

TLanguageGroup::TLanguageGroup(QWidget* parent)
    : grbLanguage(namedControl<QGroupBox>("grbLanguage", QStringLiteral("Language"), parent)),
      edtLanguage(namedControl<QLineEdit>("edtLanguage", grbLanguage)),
      lstLanguage(namedControl<QListWidget>("lstLanguage", grbLanguage)),
      btAddLanguage(namedControl<QPushButton>("btAddLanguage", QStringLiteral("Add"), grbLanguage)),
      btRenameLanguage(
          namedControl<QPushButton>("btRenameLanguage", QStringLiteral("Rename"), grbLanguage)),
      btDeleteLanguage(
          namedControl<QPushButton>("btDeleteLanguage", QStringLiteral("Delete"), grbLanguage)) {
    edtLanguage->setMaxLength(MaxNameLength);
    for (QPushButton* button : {btAddLanguage, btRenameLanguage, btDeleteLanguage})
        button->setAutoDefault(false);
    auto* layout = new QGridLayout(grbLanguage);
    layout->addWidget(edtLanguage, 0, 0);
    layout->addWidget(lstLanguage, 1, 0, 3, 1);
    layout->addWidget(btAddLanguage, 0, 1);
    layout->addWidget(btRenameLanguage, 1, 1);
    layout->addWidget(btDeleteLanguage, 2, 1);
    layout->setRowStretch(3, 1);
    lstLanguage->setMaximumHeight(lstLanguage->fontMetrics().height() * 6);
}

void TLanguageGroup::UpdateButtons() {
    const bool named = !edtLanguage->text().isEmpty();
    const bool selected = selectedRow(*lstLanguage) >= 0;
    btAddLanguage->setEnabled(named);
    btRenameLanguage->setEnabled(named && selected);
    btDeleteLanguage->setEnabled(lstLanguage->count() >= 2 && selected);
}

void TLanguageGroup::Fill(const QStringList& names) {
    const QSignalBlocker blocker(lstLanguage);
    lstLanguage->clear();
    lstLanguage->addItems(names);
}

QStringList TLanguageGroup::Names() const {
    QStringList names;
    for (int i = 0; i < lstLanguage->count(); ++i)
        names.append(lstLanguage->item(i)->text());
    return names;
}

} // namespace varnell
