#pragma once
// TOptionsForm: the Options dialog, created for each use. Check boxes of the working and
// application settings and of what the main window shows, the progress delay (stored at once on
// every change), the memory of each window's undo history, and the choice of the language and
// help files that apply at the next start.

#include "app/core/storage/config_settings.h"
#include "app/core/storage/display_settings.h"
#include "app/core/storage/local_settings.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace varnell {

class TIntEdit;
class TextSource;

class TOptionsForm : public QDialog {
    Q_OBJECT
public:
    // Opens the dialog's help topic.
    using ShowHelp = std::function<void(int context)>;
    static constexpr int kHelpContext = 3;

    TOptionsForm(const TextSource& texts, TConfigSettings& config, TLocalSettings& local,
                 TDisplaySettings& display, QString programFolder, ShowHelp showHelp,
                 QWidget* parent = nullptr);

    void btOKClick();
    void btHelpClick();
    void cmbLanguageFilesChange();

private:
    TConfigSettings& config_;
    TLocalSettings& local_;
    TDisplaySettings& display_;
    QString programFolder_;
    ShowHelp showHelp_;
    QCheckBox* chbPromtToSave = nullptr;
    QCheckBox* chbSaveCollection = nullptr;
    QCheckBox* chbAdjustSize = nullptr;
    QCheckBox* chbDisplayTips = nullptr;
    QCheckBox* chbDisplayJPEGOptions = nullptr;
    QCheckBox* chbDisplayTIFFOptions = nullptr;
    QCheckBox* chbDisplayPNGOptions = nullptr;
    QCheckBox* chbShowAllOperations = nullptr;
    QLabel* lbDelay = nullptr;
    TIntEdit* edtProgressDelay = nullptr;
    QLabel* lbHistoryMemory = nullptr;
    TIntEdit* edtHistoryMemory = nullptr; // megabytes, 0 for a quarter of the memory
    QGroupBox* grbLanguage = nullptr;
    QLabel* lbLanguageFile = nullptr;
    QComboBox* cmbLanguageFiles = nullptr;
    QLabel* lbLanguage = nullptr;
    QLabel* lbNote1 = nullptr;
    QLabel* lbHelpFile = nullptr;
    QComboBox* cmbHelpFiles = nullptr;
    QLabel* lbNote2 = nullptr;
    QPushButton* btOK = nullptr;
    QPushButton* btCancel = nullptr;
    QPushButton* btHelp = nullptr;
};

// The help files of the program folder offered by the dialog (its HTML help files), sorted
// without regard to letter case.
QStringList OptionsHelpFileNames(const QString& programFolder);

} // namespace varnell
