#pragma once
// TSelectLanguageForm: the choice of the language a show with several languages is played in.

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace varnell {

class TShowList;
class TextSource;

class TSelectLanguageForm final : public QDialog {
    Q_OBJECT
public:
    // Lists the show's languages with its current one selected; its texts come from the
    // "Example Language" section.
    TSelectLanguageForm(const TShowList& show, const TextSource& texts, QWidget* parent = nullptr);

    // The selected language, -1 for none.
    int Selected() const;

    QLabel* lbSelectLanguage = nullptr;
    QListWidget* lstLanguages = nullptr;
    QPushButton* btOK = nullptr;
    QPushButton* btCancel = nullptr;
};

} // namespace varnell
