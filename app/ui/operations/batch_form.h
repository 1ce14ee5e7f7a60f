#pragma once
// TBatchForm: File > Batch processing. The user chooses pictures (files or a folder's), a
// correction (the current processing or a processing file, the active window's references or
// a references file), transforms after it, and the folder and format of the results; Start
// runs the batch program on them with the batch program's own rules (a picture is never
// replaced, an existing result only after a confirmation). The run goes on in the batch
// program's processes while the program stays responsive; the bar shows the pictures
// finished, the list every picture that failed, and Cancel stops the run cleanly.

#include "app/core/operations/batch_job.h"

#include <QDialog>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace varnell {

class DialogSeam;
class MessageFunctions;
class TextSource;

// What the dialog takes from the main window at the moment Start is pressed.
struct BatchFormHost {
    // Writes the current processing (the engine's last one) as a processing file; false when
    // there is none.
    std::function<bool(const QString& path)> saveCurrentProcessing;
    // Writes the active window's references as a references file; false without an active
    // window.
    std::function<bool(const QString& path)> saveWindowReferences;
};

class TBatchForm : public QDialog {
    Q_OBJECT
public:
    // program: the batch program to run.
    TBatchForm(const TextSource& texts, const MessageFunctions& messages, DialogSeam& seam,
               BatchFormHost host, QString program, QWidget* parent = nullptr);
    ~TBatchForm() override;

    void AddFiles(const QStringList& files);
    QStringList Files() const;
    // The choices of the dialog as they stand, with the files of the current correction
    // written where its temporary folder is; none when a current correction is chosen that
    // cannot be had.
    std::optional<TBatchChoices> Choices();
    // Starts a run of the choices; nothing when a run is going on or the choices are not
    // complete (the user is told what is missing).
    void Start();
    void Cancel();
    bool Running() const { return job_.Running(); }
    // The failure lines of the last run.
    QStringList Failures() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString text(int position, const char* fallback) const;
    // A row of the correction box: the list of choices, the file field and its Browse button,
    // named after name ("cmbBatch<name>", "edtBatch<name>File", "btBatch<name>File").
    std::pair<QComboBox*, QLineEdit*> correctionRow(QGridLayout* grid, const char* name,
                                                    const QStringList& choices,
                                                    const QString& filter);
    void addFolder();
    void finished(int status);
    void setRunning(bool running);

    const TextSource& texts_;
    const MessageFunctions& messages_;
    DialogSeam& seam_;
    BatchFormHost host_;
    TBatchJob job_;
    std::unique_ptr<QTemporaryDir> scratch_; // the current correction's files of a run
    QString progressLine_;                   // the run's last progress, as shown

    QListWidget* files_ = nullptr;
    QComboBox* processing_ = nullptr;
    QLineEdit* processingFile_ = nullptr;
    QComboBox* references_ = nullptr;
    QLineEdit* referencesFile_ = nullptr;
    QCheckBox* rotate_ = nullptr;
    QComboBox* rotation_ = nullptr;
    QCheckBox* flip_ = nullptr;
    QComboBox* flipMode_ = nullptr;
    QCheckBox* gray_ = nullptr;
    QCheckBox* invert_ = nullptr;
    QLineEdit* outputFolder_ = nullptr;
    QComboBox* format_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* progressText_ = nullptr;
    QListWidget* failures_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* close_ = nullptr;
};

} // namespace varnell
