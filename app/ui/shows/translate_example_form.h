#pragma once
// TTranslateExampleForm ("Translate Example"): opens a show file, lists its notes and shows
// each in two chosen languages side by side, so that a translator fills in the second language
// from the first, manages the show's languages and saves the file (through the show's safe
// save: a failed save leaves the old file whole). Its texts are fixed English ones.

#include "show_form_parts.h"

#include <QDialog>
#include <QList>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QToolButton;

namespace varnell {

class MessageFunctions;
class TIntEdit;
class TLanguage;
class TShowList;

class TTranslateExampleForm final : public QDialog {
    Q_OBJECT
public:
    // Asks which language of a show to take (Add from example); empty when not confirmed.
    using LanguageChooser = std::function<std::optional<int>(QWidget* parent, const TShowList&)>;

    // texts: the table of the show files' error messages. Opens the file dialog at once.
    TTranslateExampleForm(QWidget* owner, const MessageFunctions& messages, const TLanguage& texts,
                          const QString& programFolder);
    ~TTranslateExampleForm() override;

    void SetLanguageChooser(LanguageChooser chooser) { chooser_ = std::move(chooser); }
    const TShowList& Show() const { return *show_; }
    bool Modified() const { return modified_; }

    // The handlers of the buttons.
    void btOpenClick();
    void btSaveClick();
    void btSaveAsClick();
    void btCopyClick();
    void btAddFromFileClick();
    // The enabling of every button, as after every change of the controls.
    void UpdateButtons();

    QPushButton* btOpen = nullptr;
    QPushButton* btSave = nullptr;
    QPushButton* btSaveAs = nullptr;
    QPushButton* btHelp = nullptr;
    QListWidget* lstNotes = nullptr;
    QComboBox* cmbFirstLanguage = nullptr;
    QPlainTextEdit* memFirstLanguage = nullptr;
    QLabel* lbDisplayTime1 = nullptr;
    QComboBox* cmbSecondLanguage = nullptr;
    QPlainTextEdit* memSecondLanguage = nullptr;
    TIntEdit* edtSecondTime = nullptr;
    QPushButton* btModifySecond = nullptr;
    TLanguageGroup languages;
    QToolButton* btCopy = nullptr;
    QToolButton* btAddFromFile = nullptr;
    QPushButton* btExit = nullptr;

public slots:
    // Closing asks first whether a changed show is to be saved.
    void reject() override;

private:
    void buildControls();
    void connectControls();
    // The program's examples folder, where the file dialogs start.
    QString examplesFolder() const;
    // The example file chosen in the open dialog; empty when cancelled.
    QString chooseExample();
    bool saveTo(const QString& path);
    void setCaption(bool withFile);
    void buildNoteLines();
    void lstNotesClick();
    void btModifySecondClick();
    void btAddLanguageClick();
    void btRenameLanguageClick();
    void btDeleteLanguageClick();
    void lstLanguageClick();
    // After a change of the languages: the boxes refilled, the note lines rebuilt, modified.
    void languagesChanged();
    void refreshLanguageBoxes();
    void setModified(bool modified);

    const MessageFunctions& messages_;
    QString programFolder_;
    std::unique_ptr<TShowList> show_;
    QList<int> noteIndex_; // positions of the note commands, in show order
    LanguageChooser chooser_;
    bool modified_ = false;
};

// Runs the translator modally through the seam of messages.
void RunTranslator(QWidget* parent, const MessageFunctions& messages, const TLanguage& texts,
                   const QString& programFolder);

} // namespace varnell
