/*
 * Implements the helpers and the language group that the show forms share. The group keeps line i
 * of its list equal to language i of the show, so a selected row serves directly as the language
 * index, and each edit goes to the show first and to the list after it. The group does not refresh
 * its buttons itself: UpdateButtons has to be called after a change of the text, the lines or the
 * selection.
 */
#include "show_form_parts.h"

#include "app/core/shows/show_list.h"

#include <QGridLayout>
#include <QSignalBlocker>

namespace varnell {

QPushButton* formButton(const char* name, const QString& caption, QWidget* parent) {
    auto* button = namedControl<QPushButton>(name, caption, parent);
    button->setAutoDefault(false);
    return button;
}

// Qt keeps a current line even after clearSelection, so currentRow alone would still name a line
// that the user no longer sees selected.
int selectedRow(const QListWidget& list) {
    const QListWidgetItem* current = list.currentItem();
    return current && current->isSelected() ? list.currentRow() : -1;
}

void selectRowQuietly(QListWidget& list, int row) {
    // Only the list's own signals are held back; its selection model still signals, so the view
    // repaints correctly.
    const QSignalBlocker blocker(list);
    list.clearSelection();
    if (row >= 0 && row < list.count())
        list.setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

// The group box is the first member and so is built first, as the other controls take it as their
// parent.
TLanguageGroup::TLanguageGroup(QWidget* parent)
    : grbLanguage(namedControl<QGroupBox>("grbLanguage", QStringLiteral("Language"), parent)),
      edtLanguage(namedControl<QLineEdit>("edtLanguage", grbLanguage)),
      lstLanguage(namedControl<QListWidget>("lstLanguage", grbLanguage)),
      btAddLanguage(formButton("btAddLanguage", QStringLiteral("Add"), grbLanguage)),
      btRenameLanguage(formButton("btRenameLanguage", QStringLiteral("Rename"), grbLanguage)),
      btDeleteLanguage(formButton("btDeleteLanguage", QStringLiteral("Delete"), grbLanguage)) {
    edtLanguage->setMaxLength(MaxNameLength);
    auto* layout = new QGridLayout(grbLanguage);
    layout->addWidget(edtLanguage, 0, 0);
    // The list spans rows 1 to 3 beside the buttons; row 3 takes the spare height, which keeps
    // Rename and Delete at the top.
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
    // The rule that one language must remain is kept here; DeleteLanguage below tests only the
    // selection.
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

bool TLanguageGroup::AddLanguage(TShowList& show) {
    const QString name = edtLanguage->text();
    if (name.isEmpty())
        return false;
    // The show decides whether the name is new. With German and English present, typing English
    // leaves the size at 2, so no line is added, yet the edit is cleared and the result is true.
    const qsizetype before = show.Languages().size();
    show.AddLanguage(name);
    if (show.Languages().size() > before)
        lstLanguage->addItem(name);
    edtLanguage->clear();
    return true;
}

bool TLanguageGroup::RenameLanguage(TShowList& show) {
    const QString name = edtLanguage->text();
    const int selected = selectedRow(*lstLanguage);
    if (name.isEmpty() || selected < 0)
        return false;
    show.RenameLanguage(selected, name);
    lstLanguage->item(selected)->setText(name);
    edtLanguage->clear();
    return true;
}

bool TLanguageGroup::DeleteLanguage(TShowList& show) {
    const int selected = selectedRow(*lstLanguage);
    if (selected < 0)
        return false;
    show.DeleteLanguage(selected);
    // Taking a line out makes Qt choose another current one; the blocker hides that from the form.
    // takeItem hands the item over, hence the delete.
    const QSignalBlocker blocker(lstLanguage);
    delete lstLanguage->takeItem(selected);
    lstLanguage->clearSelection();
    return true;
}

} // namespace varnell
