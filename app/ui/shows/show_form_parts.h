#pragma once
// What the show editor and the example translator share: named controls, the selected line of
// a list, and the "Language" group with its edit, its list and its three buttons.

#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>

namespace varnell {

class TShowList;

// A control of the form with its component name as object name.
template <class Widget, class... Args> Widget* namedControl(const char* name, Args&&... args) {
    auto* widget = new Widget(std::forward<Args>(args)...);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A push button of the form that Enter does not press.
QPushButton* formButton(const char* name, const QString& caption, QWidget* parent);

// The current line of the list when it is selected, else -1.
int selectedRow(const QListWidget& list);
// Makes row the list's only selected and current line without the list's signals, as a form
// does when it selects a line itself (-1 clears the selection).
void selectRowQuietly(QListWidget& list, int row);

// The group "Language": edtLanguage (at most 50 characters), lstLanguage and the buttons
// btAddLanguage, btRenameLanguage and btDeleteLanguage. The form connects the buttons.
class TLanguageGroup {
public:
    static constexpr int MaxNameLength = 50;

    explicit TLanguageGroup(QWidget* parent);

    // Add with a name typed; Rename with a name and a language selected; Delete with a
    // language selected of at least two.
    void UpdateButtons();
    // The names as lines, without a selection.
    void Fill(const QStringList& names);
    QStringList Names() const;

    // What the three buttons do to the show, the list following: Add adds the typed name
    // (unless the show has it), Rename gives the selected language the typed name, both empty
    // the edit; Delete removes the selected language and leaves none selected. false, with
    // nothing changed, without a name or a selection to act on.
    bool AddLanguage(TShowList& show);
    bool RenameLanguage(TShowList& show);
    bool DeleteLanguage(TShowList& show);

    QGroupBox* grbLanguage;
    QLineEdit* edtLanguage;
    QListWidget* lstLanguage;
    QPushButton* btAddLanguage;
    QPushButton* btRenameLanguage;
    QPushButton* btDeleteLanguage;
};

} // namespace varnell
