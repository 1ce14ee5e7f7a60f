#pragma once
// TBottomPanel: the behaviour of the main window's bottom panel and its dialogs. It takes the
// panel's controls as the main window built them and attaches to them: the reference buttons
// with the contrast dialogs, the colour modes with the tune dialog, the gamma field with the
// gamma dialog, the layer and filter fields, Start and Repeat, the Operation menu and the
// processing-file commands. It owns the gamma, contrast and tune dialogs, the progress box and
// the operation runner, and is the runner's host.

#include "operation_runner.h"

#include <QMargins>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QToolButton;
class QWidget;

namespace varnell {

class DialogSeam;
class MessageFunctions;
class TColorCorrectionPreviewForm;
class TContrastForm;
class TGammaForm;
class TProgressForm;
class TextSource;
struct MainControls;

// What the panel needs of the main window.
struct BottomPanelHost {
    std::function<OperationWindow*()> activeWindow;
    std::function<void(std::unique_ptr<TDIBImage>)> openUntitled;
    std::function<QString()> takeUntitledName;
    std::function<void(bool)> setBusy;
    std::function<TToolMode()> toolMode;
    std::function<void()> updateControls;
    // The processing folder ("ProcessingDirectory"), read and written by the file commands.
    std::function<QString&()> processingFolder;
};

class TBottomPanel : public QObject, public OperationHost {
    Q_OBJECT
public:
    TBottomPanel(const MainControls& controls, const TextSource& texts,
                 const MessageFunctions& messages, DialogSeam& seam, TConfigSettings& settings,
                 BottomPanelHost host, QWidget* mainWindow);
    ~TBottomPanel() override;

    TOperationRunner& runner() { return *runner_; }
    TGammaForm& gammaForm() { return *gamma_; }
    TContrastForm& lightForm() { return *light_; }
    TContrastForm& darkForm() { return *dark_; }
    TColorCorrectionPreviewForm& tuneForm() { return *tune_; }
    TProgressForm& progressForm() { return *progress_; }

    // The gamma dialog's list, as it is stored between runs.
    QStringList GammaTexts() const;
    void SetGammaTexts(const QStringList& texts);

    void SelectReferenceButton(QToolButton* button);
    // From the enabling routine: the active window (or none) for the tune dialog, and the
    // levels of its light and dark regions (-1: none) for the contrast dialogs.
    void ActiveWindowChanged(OperationWindow* window, int32_t lightLevel, int32_t darkLevel);
    void TuneColorMenuItemClick();
    void mnOperationClick(TOperationCode code);
    // The tune dialog's change event: the preview recomputed.
    void PreviewChange();
    // The values a references file brings: the colour mode, the gamma field, the light and dark
    // levels and Auto.
    void ApplyReferenceValues(uint8_t colorMode, double tone, uint8_t lightLevel, uint8_t darkLevel,
                              bool autoCorrection);

    // OperationHost
    OperationWindow* activeOperationWindow() override;
    void openUntitled(std::unique_ptr<TDIBImage> image) override;
    QString takeUntitledName() override;
    void setBusy(bool busy) override;
    void setMainEnabled(bool enabled) override;
    TToolMode toolMode() const override;
    PanelValues panelValues() override;
    void resetGamma() override;
    void hideToolDialogs() override;
    void hideTuneDialog() override;
    void updateControls() override;

signals:
    // Around every Start, for the panels that follow what it did to the picture.
    void startAboutToRun();
    void startFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectControls();
    void contrastButtonClick(QToolButton* button, TContrastForm& form);
    void toggleGammaForm();
    // Screen y of the panel's top edge; dialogs stand 2 pixels above it.
    int panelTop() const;
    // Fits the panel's controls into its width: the palette strip shows as many colour
    // buttons as there is room for, from one up to the number the collection asked for, and
    // gives way first; Start and Repeat drop their captions next, and the groups move closer.
    void fitPanel();

    const MainControls& c_;
    const TextSource& texts_;
    const MessageFunctions& messages_;
    DialogSeam& seam_;
    TConfigSettings& settings_;
    BottomPanelHost host_;
    QPointer<QWidget> main_;
    std::unique_ptr<TProgressForm> progress_;
    std::unique_ptr<TGammaForm> gamma_;
    std::unique_ptr<TContrastForm> light_;
    std::unique_ptr<TContrastForm> dark_;
    std::unique_ptr<TColorCorrectionPreviewForm> tune_;
    std::unique_ptr<TOperationRunner> runner_;
    QWidget* gammaField_ = nullptr;
    std::unique_ptr<QObject> inputBlocker_;
    int paletteButtons_ = 0; // what the collection asked for; 0: not read yet
    int fittedButtons_ = 0;  // what fitPalette() set last
    bool fitting_ = false;
    int panelSpacing_ = 0; // the panel's room between groups and at its ends, as built
    QMargins panelMargins_;
};

} // namespace varnell
