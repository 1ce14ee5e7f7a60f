#pragma once
// TMasterEditForm ("Edit Example"): the show editor the Example Master opens. It lists every
// command of the show and adds, inserts, changes, reorders and deletes notes and delays,
// corrects the position of a mouse command and manages the show's languages, all on a private
// copy of the show; only OK writes the copy back. Its texts are fixed English ones.

#include "app/core/shows/show_editing.h"
#include "show_form_parts.h"

#include <QDialog>

#include <functional>
#include <memory>

class QPlainTextEdit;
class QSpinBox;
class QToolButton;

namespace varnell {

class DialogSeam;
class TIntEdit;

class TMasterEditForm final : public QDialog {
    Q_OBJECT
public:
    // The time of day in milliseconds the timer buttons read.
    using Clock = std::function<int()>;

    TMasterEditForm(QWidget* owner, TShowList& show);
    ~TMasterEditForm() override;

    void SetClock(Clock clock) { clock_ = std::move(clock); }
    const TShowList& WorkingCopy() const { return *copy_; }

    // The enabling of every button, as after every change of the controls.
    void UpdateButtons();

    QListWidget* lstCommands = nullptr;
    QToolButton* btMoveUp = nullptr;
    QToolButton* btMoveDown = nullptr;
    QToolButton* btTimer = nullptr;
    QSpinBox* speDelay = nullptr;
    QPushButton* btAddDelay = nullptr;
    QPushButton* btInsertDelay = nullptr;
    QPushButton* btModifyDelay = nullptr;
    QToolButton* btNoteTimer = nullptr;
    QSpinBox* speNoteDelay = nullptr;
    QPlainTextEdit* memNote = nullptr;
    QPushButton* btAddNote = nullptr;
    QPushButton* btInsertNote = nullptr;
    QPushButton* btModifyNote = nullptr;
    QPushButton* btDeleteCommand = nullptr;
    TLanguageGroup languages;
    TIntEdit* edtMouseX = nullptr;
    TIntEdit* edtMouseY = nullptr;
    QPushButton* btModifyMousePos = nullptr;
    QPushButton* btOK = nullptr;
    QPushButton* btCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void buildControls();
    void connectControls();
    void fillCommands();
    // The command of the selected line, or null.
    TShowCmd* selectedCommand() const;
    void lstCommandsClick();
    void insertNote(int position);
    void insertDelay(int position);
    void btModifyNoteClick();
    void btModifyDelayClick();
    void btModifyMousePosClick();
    void moveSelected(TMoveDirection direction);
    void btDeleteCommandClick();
    void timerToggled(QToolButton* button, bool down);
    void btAddLanguageClick();
    void btRenameLanguageClick();
    void btDeleteLanguageClick();
    void lstLanguageClick();
    void rewriteNoteLines();
    void btOKClick();

    TShowList& show_;
    std::unique_ptr<TShowList> copy_;
    Clock clock_;
    int timerStart_ = 0; // time of day in milliseconds, shared by both timer buttons
    bool shown_ = false;
};

// Runs the show editor on show modally through the seam; true when OK wrote the edited copy
// back into show, false when it was cancelled (show is then untouched).
bool RunShowEditor(QWidget* parent, DialogSeam& seam, TShowList& show);

} // namespace varnell
