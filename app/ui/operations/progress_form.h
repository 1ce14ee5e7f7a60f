#pragma once
// TProgressForm: the one progress box of the program. It receives the progress reports of the
// engine, the transforms and the file kit through one callback, shows itself after the
// configured delay, repaints and lets pending events through after every report, so that its
// Cancel button answers while the work runs on the user-interface thread.

#include "app/core/operations/progress_model.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>

#include <cstdint>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace varnell {

class TextSource;

class TProgressForm : public QDialog {
    Q_OBJECT
public:
    using Clock = std::function<int64_t()>; // milliseconds, monotonic

    explicit TProgressForm(const TextSource& texts, QWidget* parent = nullptr);
    ~TProgressForm() override;

    // Caption, Cancel allowed or not, the delay in seconds; the box is not shown yet. From
    // now on this box receives the progress callback's reports.
    void ShowBusyText(const QString& text, bool cancelAllowed, int32_t delaySeconds);
    void Reset();
    void UpdateProgress(float fraction);
    bool Cancelled() const { return model_.Cancelled(); }
    // The end of the run: the box hides and no longer receives reports.
    void Finish();

    // The engine's progress callback: -1 to go on, 0 when the user cancelled.
    static int32_t ProgressCallback(double fraction);
    // The same as the transforms' progress function.
    static bool TransformProgress(double fraction);

    void setClock(Clock clock) { clock_ = std::move(clock); }
    // The window the box appears centred over (none: where the platform puts it).
    void setAnchor(QWidget* anchor) { anchor_ = anchor; }
    const TProgressModel& model() const { return model_; }

public slots:
    void btCancelClick();

protected:
    void reject() override; // Escape is Cancel, and only where Cancel is offered

private:
    void showTexts();

    // Each pass repaints the box and flushes it to the display: a few tens of milliseconds apart
    // Cancel still answers at once, and a load or a correction loses no time to the box.
    static constexpr int64_t kEventInterval = 50;

    TProgressModel model_;
    int64_t lastEvents_ = -1;
    QPointer<QWidget> anchor_;
    QElapsedTimer timer_;
    Clock clock_;
    QLabel* lb_Percent = nullptr;
    QLabel* lbEstimatedTime = nullptr;
    QLabel* lbElapsedTime = nullptr;
    QLabel* lb_EstimatedTime = nullptr;
    QLabel* lb_ElapsedTime = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* btCancel = nullptr;
};

} // namespace varnell
