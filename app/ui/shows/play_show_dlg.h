#pragma once
// TPlayShowDlg: the play dialog ("Play Example"), a stay-on-top tool window with a list of
// show files, Play, Play All (with cyclic play) and the playing speed.

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace varnell {

class ShowHost;
class TShowPlayer;

class TPlayShowDlg final : public QDialog {
    Q_OBJECT
public:
    // The pause between two shows of Play All, in milliseconds.
    static constexpr int kPlayAllPause = 5000;

    TPlayShowDlg(ShowHost& host, TShowPlayer& player, QWidget* parent = nullptr);

    // Loads the file of that line into the show and plays it.
    void PlayItem(int line);
    // The show that the dialog started has ended: Play All goes on with the next file.
    void PlayFinished(bool interrupted);
    // Fills the list from show files: a line for each that has a valid header.
    void SetFiles(const QStringList& files);
    const QStringList& Files() const { return files_; }

    QListWidget* lstFileNames = nullptr;
    QPushButton* btLoadShow = nullptr;
    QPushButton* btPlay = nullptr;
    QPushButton* btPlayAll = nullptr;
    QCheckBox* chbPlayCyclically = nullptr;
    QSpinBox* seSpeed = nullptr;
    QGroupBox* grbSpeed = nullptr;
    QGroupBox* grbKeys = nullptr;
    QLabel* lbKey1 = nullptr;
    QLabel* lbKey2 = nullptr;
    QLabel* lbKey3 = nullptr;
    QLabel* lbExamplesList = nullptr;
    QPushButton* btHelp = nullptr;
    QPushButton* btClose = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void btLoadShowClick();
    void btPlayClick();
    void btPlayAllClick();
    void updateButtons();
    void showAgain();

    ShowHost& host_;
    TShowPlayer& player_;
    QStringList files_; // the file of each line
    int position_ = 0;  // the line Play All plays
    bool playAll_ = false;
    bool playing_ = false;
};

} // namespace varnell
