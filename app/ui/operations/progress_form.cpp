/*
 * Shows the progress of long work that runs on the user-interface thread and lets the user stop
 * it. ShowBusyText starts the progress model and registers the box in activeBox; from then on the
 * static callbacks hand every fraction to UpdateProgress, which asks the model whether the texts
 * changed and whether it is time to show the box. A Cancel click arrives while the callback
 * processes events, is kept as a state of the model, and reaches the working code as the
 * callback's return value. Finish or the destructor unregisters the box.
 */
#include "progress_form.h"

#include "app/core/texts/text_positions.h"
#include "app/core/texts/text_source.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace varnell {

namespace {

// The box that receives the callback's reports; the callback of the engine carries no
// context of its own.
TProgressForm* activeBox = nullptr;

QLabel* label(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

TProgressForm::TProgressForm(const TextSource& texts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("ProgressForm"));
    setCursor(Qt::BusyCursor);
    lb_Percent = label(this, "lb_Percent");
    lb_Percent->setAlignment(Qt::AlignCenter);
    lbEstimatedTime = label(this, "lbEstimatedTime");
    lbElapsedTime = label(this, "lbElapsedTime");
    lb_EstimatedTime = label(this, "lb_EstimatedTime");
    lb_ElapsedTime = label(this, "lb_ElapsedTime");
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setTextVisible(false);
    btCancel = new QPushButton(this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setCursor(Qt::ArrowCursor);
    // Without this, Enter anywhere in the dialog would press Cancel, since push buttons in a
    // QDialog are auto-default.
    btCancel->setAutoDefault(false);
    connect(btCancel, &QPushButton::clicked, this, &TProgressForm::btCancelClick);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lb_Percent, 0, 0, 1, 2);
    grid->addWidget(ProgressBar, 1, 0, 1, 2);
    grid->addWidget(lbEstimatedTime, 2, 0);
    grid->addWidget(lb_EstimatedTime, 2, 1, Qt::AlignRight);
    grid->addWidget(lbElapsedTime, 3, 0);
    grid->addWidget(lb_ElapsedTime, 3, 1, Qt::AlignRight);
    grid->addWidget(btCancel, 4, 0, 1, 2, Qt::AlignHCenter);
    setMinimumWidth(320);

    lbEstimatedTime->setText(
        texts.text(QStringLiteral("Progress Box"), ProgressBoxText::EstimatedTime));
    lbElapsedTime->setText(
        texts.text(QStringLiteral("Progress Box"), ProgressBoxText::ElapsedTime));
    btCancel->setText(texts.text(QStringLiteral("Common"), CommonText::Cancel));
    // Started before any report, because the default clock reads elapsed() from it.
    timer_.start();
    clock_ = [this] { return timer_.elapsed(); };
    Reset();
}

TProgressForm::~TProgressForm() {
    // Another box may have registered since; only the box's own registration is removed.
    if (activeBox == this)
        activeBox = nullptr;
}

void TProgressForm::ShowBusyText(const QString& text, bool cancelAllowed, int32_t delaySeconds) {
    setWindowTitle(text);
    btCancel->setEnabled(cancelAllowed);
    // Widened before the multiplication, so that seconds to milliseconds cannot overflow 32 bits:
    // 2 becomes 2000.
    model_.Start(int64_t(delaySeconds) * 1000);
    // A negative value makes the first report process events at once, whatever the clock says.
    lastEvents_ = -1;
    showTexts();
    activeBox = this;
}

void TProgressForm::Reset() {
    model_.Reset();
    showTexts();
}

void TProgressForm::showTexts() {
    lb_Percent->setText(model_.PercentText());
    lb_ElapsedTime->setText(model_.ElapsedText());
    lb_EstimatedTime->setText(model_.EstimatedText());
    ProgressBar->setValue(std::max(0, model_.Percent()));
}

void TProgressForm::UpdateProgress(float fraction) {
    // Taken before Report, which may change it, so that the comparison below sees the step.
    const int percent = model_.Percent();
    const TProgressModel::Update u = model_.Report(fraction, clock_(), isVisible());
    // The labels change a hundred times a run, the reports come once a row.
    if (u.TimesChanged || model_.Percent() != percent)
        showTexts();
    // A late report after Cancel must not bring the hidden box back.
    if (u.ShowBox && !model_.Cancelled()) {
        if (anchor_ != nullptr) {
            // The size has to be final before the move, which subtracts half of it: an anchor
            // centred at (500, 400) and a box of 320 x 160 give (341, 321).
            adjustSize();
            move(anchor_->frameGeometry().center() - rect().center());
        }
        show();
    }
}

void TProgressForm::Finish() {
    hide();
    if (activeBox == this)
        activeBox = nullptr;
}

void TProgressForm::btCancelClick() {
    hide();
    model_.Cancel();
}

void TProgressForm::reject() {
    // QDialog::reject is not called: where Cancel is disabled, Escape leaves the box open.
    if (btCancel->isEnabled())
        btCancelClick();
}

int32_t TProgressForm::ProgressCallback(double fraction) {
    TProgressForm* box = activeBox;
    if (box == nullptr)
        return -1;
    box->UpdateProgress(static_cast<float>(fraction));
    // Pending events are let through at most every few tens of milliseconds: often enough for
    // the box to repaint and Cancel to answer, rarely enough not to slow a run of thousands of
    // rows.
    const int64_t now = box->clock_();
    if (now - box->lastEvents_ >= kEventInterval || fraction >= 1.0 || box->lastEvents_ < 0) {
        // Stored before the events run, since the box may no longer exist afterwards. With the
        // last pass at 1000 ms, a report at 1030 is skipped and one at 1050 passes.
        box->lastEvents_ = now;
        QCoreApplication::processEvents();
    }
    // The box may have been destroyed while events were processed.
    return activeBox != nullptr && activeBox->Cancelled() ? 0 : -1;
}

bool TProgressForm::TransformProgress(double fraction) {
    return ProgressCallback(fraction) != 0;
}

} // namespace varnell
