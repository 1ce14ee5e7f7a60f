#include "bottom_panel.h"

#include "app/core/texts/text_positions.h"
#include "app/core/texts/text_source.h"
#include "app/ui/common/main_controls.h"
#include "app/ui/common/message_functions.h"
#include "contrast_form.h"
#include "correction_preview_form.h"
#include "gamma_form.h"
#include "progress_form.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>

namespace varnell {

namespace {

// Swallows the user's input to every window but the progress box while an operation runs,
// so that the box is the only window that reacts (the main window keeps its look).
class InputBlocker final : public QObject {
public:
    explicit InputBlocker(const QWidget& allowed) : allowed_(allowed) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::Drop:
        case QEvent::Close: {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget == nullptr)
                return event->type() == QEvent::Shortcut;
            return widget->window() != &allowed_;
        }
        default:
            return false;
        }
    }

private:
    const QWidget& allowed_;
};

// Height of a dialog with its frame; before the first show the frame is not known yet and a
// title bar's height stands for it.
int frameHeight(const QWidget& dialog) {
    const int extra = dialog.frameGeometry().height() - dialog.geometry().height();
    return dialog.height() +
           (extra > 0 ? extra : QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight));
}

// The palette strip's properties: how many colour buttons it shows and how wide each is (the
// strip is a widget of the collections, which this panel reaches through its properties).
constexpr char kPaletteButtons[] = "Buttons";
// The room between the panel's groups when it is short of space.
constexpr int kTightSpacing = 1;

} // namespace

TBottomPanel::TBottomPanel(const MainControls& controls, const TextSource& texts,
                           const MessageFunctions& messages, DialogSeam& seam,
                           TConfigSettings& settings, BottomPanelHost host, QWidget* mainWindow)
    : c_(controls), texts_(texts), messages_(messages), seam_(seam), settings_(settings),
      host_(std::move(host)), main_(mainWindow) {
    const QString bottom = QStringLiteral("Bottom Toolbar");
    // The progress box stands on its own, so that it stays usable while the main window
    // takes no input.
    progress_ = std::make_unique<TProgressForm>(texts);
    progress_->setAnchor(mainWindow);
    gamma_ = std::make_unique<TGammaForm>(
        texts, [this](long double v) { c_.edtGamma->setValue(double(v)); },
        [this] { return static_cast<long double>(c_.edtGamma->value()); }, mainWindow);
    light_ = std::make_unique<TContrastForm>(texts.text(bottom, BottomToolbarText::LightContrast),
                                             255, mainWindow);
    light_->setObjectName(QStringLiteral("LightContrastForm"));
    dark_ = std::make_unique<TContrastForm>(texts.text(bottom, BottomToolbarText::DarkContrast), 0,
                                            mainWindow);
    dark_->setObjectName(QStringLiteral("DarkContrastForm"));
    tune_ = std::make_unique<TColorCorrectionPreviewForm>(texts, mainWindow);
    tune_->setChangeCallback([this](TColorCorrectionPreviewForm&) { PreviewChange(); });
    tune_->SetMode(settings_.ColorMode);
    const auto& rgb = settings_.CurrentColor;
    tune_->SetBaseColor(rgb[2], rgb[1], rgb[0]);
    runner_ = std::make_unique<TOperationRunner>(*this, settings_, messages_, *progress_);
    connectControls();
    panelSpacing_ = c_.bottomPanel->layout()->spacing();
    panelMargins_ = c_.bottomPanel->layout()->contentsMargins();
    c_.bottomPanel->installEventFilter(this);
}

TBottomPanel::~TBottomPanel() {
    setMainEnabled(true);
}

void TBottomPanel::connectControls() {
    const MainControls& c = c_;
    for (QToolButton* b : {c.RefNegativeButton, c.btRefBlack, c.btRefWhite, c.btRefGray,
                           c.btRefColor, c.btFilterRegions})
        connect(b, &QToolButton::clicked, this, [this, b] { SelectReferenceButton(b); });
    connect(c.btRefLight, &QToolButton::clicked, this,
            [this] { contrastButtonClick(c_.btRefLight, *light_); });
    connect(c.btRefDark, &QToolButton::clicked, this,
            [this] { contrastButtonClick(c_.btRefDark, *dark_); });

    const std::pair<QRadioButton*, uint8_t> modes[] = {
        {c.rbtColor, 0}, {c.rbtColorBrightness, 1}, {c.rbtBrightness, 2}};
    for (auto [button, mode] : modes) {
        const uint8_t m = mode;
        connect(button, &QRadioButton::toggled, this, [this, m](bool on) {
            if (!on)
                return;
            settings_.ColorMode = m;
            tune_->SetMode(m);
        });
        button->installEventFilter(this);
    }
    connect(c.edtLayerRange, &QSpinBox::valueChanged, this,
            [this](int v) { settings_.LayerRange = v; });
    connect(c.edtFilterRange, &QSpinBox::valueChanged, this,
            [this](int v) { settings_.FilterRange = v; });
    connect(c.edtFilterPasses, &QSpinBox::valueChanged, this,
            [this](int v) { settings_.FilterPasses = v; });

    // A click on the gamma field itself (not on its arrows) toggles the gamma dialog.
    c.edtGamma->setLocale(QLocale::c()); // "." is the decimal separator, as in every field
    gammaField_ = c.edtGamma->findChild<QLineEdit*>();
    if (gammaField_ != nullptr)
        gammaField_->installEventFilter(this);

    auto start = [this] {
        emit startAboutToRun();
        runner_->tbStartClick();
        emit startFinished();
    };
    auto repeat = [this] { runner_->tbRepeatClick(); };
    connect(c.tbStart, &QAction::triggered, this, start);
    connect(c.StartButton, &QToolButton::clicked, this, start);
    connect(c.tbRepeat, &QAction::triggered, this, repeat);
    connect(c.RepeatButton, &QToolButton::clicked, this, repeat);

    for (QAction* tune : {c.TuneColorMenuItem1, c.TuneColorMenuItem})
        if (tune != nullptr)
            connect(tune, &QAction::triggered, this, &TBottomPanel::TuneColorMenuItemClick);
    for (size_t i = 0; i < c.operationItems.size(); ++i)
        if (QAction* item = c.operationItems[i])
            if (const std::optional<TOperationCode> code = OperationCodeOf(static_cast<int>(i)))
                connect(item, &QAction::triggered, this, [this, code] { mnOperationClick(*code); });

    // Processing files are offered in the File menu.
    c.mnOpenProcessing->setVisible(true);
    c.mnSaveProcessingAs->setVisible(true);
    connect(c.mnOpenProcessing, &QAction::triggered, this, [this] {
        runner_->mnOpenProcessingClick(main_, seam_, host_.processingFolder());
        updateControls();
    });
    connect(c.mnSaveProcessingAs, &QAction::triggered, this,
            [this] { runner_->mnSaveProcessingAsClick(main_, seam_, host_.processingFolder()); });
}

QStringList TBottomPanel::GammaTexts() const {
    return gamma_->Texts();
}

void TBottomPanel::SetGammaTexts(const QStringList& texts) {
    gamma_->SetTexts(texts);
}

int TBottomPanel::panelTop() const {
    return c_.bottomPanel->mapToGlobal(QPoint(0, 0)).y();
}

void TBottomPanel::fitPanel() {
    QLayout* row = c_.bottomPanel->layout();
    QWidget* palette = c_.cmpPalette;
    if (row == nullptr || palette == nullptr || fitting_)
        return;
    const int shown = palette->property(kPaletteButtons).toInt();
    if (shown != fittedButtons_) // the collection chose a number of its own
        paletteButtons_ = shown;
    fitting_ = true;
    int buttons = shown;
    bool captions = c_.StartButton->toolButtonStyle() == Qt::ToolButtonTextBesideIcon;
    bool spaced = row->spacing() == panelSpacing_;
    bool startShown = !c_.StartButton->isHidden();
    // The ways to give room, in the order they are taken: fewer colour buttons in the palette
    // strip, then Start and Repeat without their captions (which stay their hints), then the
    // room between the groups and at the panel's ends, last the panel's own Start and Repeat,
    // which the main tool bar offers as well.
    auto apply = [&] {
        row->setSpacing(spaced ? panelSpacing_ : kTightSpacing);
        const QMargins m = panelMargins_;
        row->setContentsMargins(spaced ? m : QMargins(0, m.top(), 0, m.bottom()));
        palette->setProperty(kPaletteButtons, buttons);
        for (QToolButton* b : {c_.StartButton, c_.RepeatButton}) {
            b->setToolButtonStyle(captions ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
            b->setVisible(startShown);
        }
        // Their frame takes its new size now, so that the row measures it without them.
        c_.StartButton->parentWidget()->adjustSize();
    };
    auto shrink = [&] {
        if (buttons > 1)
            --buttons;
        else if (captions)
            captions = false;
        else if (spaced)
            spaced = false;
        else if (startShown)
            startShown = false;
        else
            return false;
        apply();
        return true;
    };
    auto grow = [&] {
        if (!startShown)
            startShown = true;
        else if (!spaced)
            spaced = true;
        else if (!captions)
            captions = true;
        else if (buttons < paletteButtons_)
            ++buttons;
        else
            return false;
        apply();
        return true;
    };
    // The groups' layouts keep the sizes they measured until they run again: each change is
    // measured afresh.
    auto overflow = [&] {
        for (QWidget* group : c_.bottomPanel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (group->layout() != nullptr) {
                group->layout()->invalidate();
                group->updateGeometry();
            }
        row->invalidate();
        return row->minimumSize().width() > c_.bottomPanel->width();
    };
    while (overflow() && shrink()) {
    }
    while (!overflow() && grow())
        if (overflow()) {
            shrink();
            break;
        }
    fittedButtons_ = buttons;
    // Changes made while the panel handles its own layout request are laid out now, not at a
    // request that may never come.
    row->activate();
    fitting_ = false;
}

void TBottomPanel::SelectReferenceButton(QToolButton* button) {
    for (QToolButton* b : {c_.RefNegativeButton, c_.btRefWhite, c_.btRefBlack, c_.btRefGray,
                           c_.btRefColor, c_.btRefLight, c_.btRefDark, c_.btFilterRegions}) {
        b->setCheckable(true);
        b->setChecked(b == button);
    }
    light_->setVisible(c_.btRefLight->isChecked());
    dark_->setVisible(c_.btRefDark->isChecked());
}

void TBottomPanel::contrastButtonClick(QToolButton* button, TContrastForm& form) {
    form.adjustSize();
    const QPoint centre = button->mapToGlobal(QPoint(button->width() / 2, 0));
    form.move(centre.x() - form.width() / 2, panelTop() - frameHeight(form) - 2);
    gamma_->hide();
    tune_->hide();
    SelectReferenceButton(button);
}

void TBottomPanel::toggleGammaForm() {
    if (gamma_->isVisible()) {
        gamma_->hide();
        return;
    }
    gamma_->adjustSize();
    const QPoint centre = c_.edtGamma->mapToGlobal(QPoint(c_.edtGamma->width() / 2, 0));
    gamma_->move(centre.x() - gamma_->width() / 2, panelTop() - frameHeight(*gamma_) - 2);
    light_->hide();
    dark_->hide();
    tune_->hide();
    gamma_->show();
}

void TBottomPanel::TuneColorMenuItemClick() {
    gamma_->hide();
    light_->hide();
    dark_->hide();
    const auto& rgb = settings_.CurrentColor;
    tune_->SetBaseColor(rgb[2], rgb[1], rgb[0]);
    tune_->SetWindow(host_.activeWindow());
    tune_->adjustSize();
    const QPoint left = c_.rbtColor->mapToGlobal(QPoint(0, 0));
    tune_->move(left.x(), panelTop() - frameHeight(*tune_) - 2);
    tune_->show();
    tune_->raise();
}

void TBottomPanel::mnOperationClick(TOperationCode code) {
    runner_->SetOperation(code);
    if (QAction* item = c_.operationItems.at(OperationByte(code)))
        item->setChecked(true);
}

void TBottomPanel::ActiveWindowChanged(OperationWindow* window, int32_t lightLevel,
                                       int32_t darkLevel) {
    light_->ShowReferenceLevel(lightLevel);
    dark_->ShowReferenceLevel(darkLevel);
    // The tuned colour follows the current colour (a new colour starts again from 100 %).
    const auto& rgb = settings_.CurrentColor;
    tune_->SetBaseColor(rgb[2], rgb[1], rgb[0]);
    if (window != nullptr || tune_->Window() != nullptr)
        tune_->SetWindow(window);
}

void TBottomPanel::PreviewChange() {
    TPPDIBImage& preview = tune_->PreviewPicture();
    preview.Assign(tune_->SourcePicture());
    runner_->PreviewCorrection(tune_->Window(), tune_->TunedColor(), preview);
}

void TBottomPanel::ApplyReferenceValues(uint8_t colorMode, double tone, uint8_t lightLevel,
                                        uint8_t darkLevel, bool autoCorrection) {
    QRadioButton* const modes[] = {c_.rbtColor, c_.rbtColorBrightness, c_.rbtBrightness};
    if (colorMode < std::size(modes))
        modes[colorMode]->setChecked(true);
    c_.edtGamma->setValue(tone);
    light_->SetLevel(lightLevel);
    dark_->SetLevel(darkLevel);
    c_.chbAuto->setChecked(autoCorrection);
}

bool TBottomPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == c_.bottomPanel &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        fitPanel();
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == gammaField_)
            toggleGammaForm();
        else if (watched == c_.rbtColor || watched == c_.rbtColorBrightness ||
                 watched == c_.rbtBrightness)
            tune_->UpdateTunedColor();
    }
    return QObject::eventFilter(watched, event);
}

OperationWindow* TBottomPanel::activeOperationWindow() {
    return host_.activeWindow ? host_.activeWindow() : nullptr;
}

void TBottomPanel::openUntitled(std::unique_ptr<TDIBImage> image) {
    host_.openUntitled(std::move(image));
}

QString TBottomPanel::takeUntitledName() {
    return host_.takeUntitledName();
}

void TBottomPanel::setBusy(bool busy) {
    if (host_.setBusy)
        host_.setBusy(busy);
}

void TBottomPanel::setMainEnabled(bool enabled) {
    if (!enabled && !inputBlocker_) {
        inputBlocker_ = std::make_unique<InputBlocker>(*progress_);
        qApp->installEventFilter(inputBlocker_.get());
    } else if (enabled && inputBlocker_) {
        qApp->removeEventFilter(inputBlocker_.get());
        inputBlocker_.reset();
    }
}

TToolMode TBottomPanel::toolMode() const {
    return host_.toolMode ? host_.toolMode() : kToolNone;
}

PanelValues TBottomPanel::panelValues() {
    PanelValues v;
    v.LightLevel = light_->GetLevel();
    v.DarkLevel = dark_->GetLevel();
    v.TunedColor = tune_->TunedColor();
    v.AutoChecked = c_.chbAuto->isChecked();
    v.Tone = c_.edtGamma->value();
    return v;
}

void TBottomPanel::resetGamma() {
    c_.edtGamma->setValue(1.0);
}

void TBottomPanel::hideToolDialogs() {
    gamma_->hide();
    light_->hide();
    dark_->hide();
}

void TBottomPanel::hideTuneDialog() {
    tune_->hide();
}

void TBottomPanel::updateControls() {
    if (host_.updateControls)
        host_.updateControls();
}

} // namespace varnell
