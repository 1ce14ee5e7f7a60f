/*
 * Joins the Example Master form to the example recorder within the main window. The constructor
 * creates the recorder, fills a TMasterFormHost with callbacks for record, pause, stop, play and
 * edit, builds the form from it and then gives the form back to the recorder. From then on the
 * player's signals reach the form directly, while the Operation menu and the copy and paste items
 * report to the recorder.
 */
#include "main_recording.h"

#include "app/core/shows/show_targets.h"
#include "app/ui/shows/example_recorder.h"
#include "app/ui/shows/master_edit_form.h"
#include "app/ui/shows/master_form.h"
#include "app/ui/shows/show_host.h"
#include "app/ui/shows/show_player.h"
#include "mdi_parent.h"

#include <QAction>
#include <QToolBar>

namespace varnell {

MainRecording::MainRecording(TfrmMDIVRParent& main, ShowHost& host, AppMessageHook& hook,
                             TShowPlayer& player)
    : QObject(&main), main_(main), recorder_(std::make_unique<TExampleRecorder>(host, hook)) {
    // The callbacks look up recorder_ and master_ through this when they run, so they can be
    // written before master_ exists. The host and the player are captured by reference and must
    // outlive the form.
    TMasterFormHost masterHost;
    masterHost.onRecord = [this](bool continueRecording) {
        recorder_->StartRecording(continueRecording);
        main_.UpdateControls();
    };
    masterHost.onPause = [this](bool paused) { recorder_->PauseRecording(paused); };
    masterHost.onStop = [this] {
        recorder_->StopRecording();
        main_.UpdateControls();
    };
    masterHost.onPlay = [&player] { player.PlayShow(TShowStarter::Dialog); };
    masterHost.runEditor = [this, &host](TShowList& show) {
        return RunShowEditor(master_.get(), host.Seam(), show);
    };
    masterHost.folder = [&host] { return host.ImageDirectory(); };
    master_ =
        std::make_unique<TMasterForm>(host.Show(), host.Messages(), std::move(masterHost), &main);
    recorder_->SetMaster(master_.get());
    connect(&player, &TShowPlayer::playFinished, master_.get(), &TMasterForm::PlayFinished);
    connect(&player, &TShowPlayer::playBroken, master_.get(), &TMasterForm::PlayBroken);

    const MainControls& c = main.controls();
    connect(c.mnMakeExample, &QAction::triggered, this, &MainRecording::mnMakeExampleClick);
    // The Operation menu's items, in the order of their targets.
    for (size_t i = 0; i < c.operationItems.size(); ++i)
        connect(c.operationItems[i], &QAction::triggered, this, [this, i] {
            // The first item yields snMenuOperationImageCorrection itself and the fourth that
            // value plus 3, so the target constants must stay consecutive and in menu order.
            recorder_->RecordClickOn(snMenuOperationImageCorrection + static_cast<int>(i));
        });
    for (QAction* item : {c.mnImageCopy, c.mnImagePaste, c.popmnCopyImage, c.popmnPasteImage})
        connect(item, &QAction::triggered, this, [this] { recorder_->RecordPopupCommand(); });
}

MainRecording::~MainRecording() = default;

bool MainRecording::Recording() const {
    return master_->recording();
}

void MainRecording::mnMakeExampleClick() {
    if (master_->isVisible())
        return;
    // The placement is computed from the form's frame size, so the size has to be settled before
    // the move.
    master_->adjustSize();
    const QWidget* bar = main_.controls().bottomToolbar;
    const int barTop = main_.mapToGlobal(QPoint(0, bar->geometry().top())).y();
    master_->move(MasterFormPosition(main_.frameGeometry().left(), main_.width(), barTop,
                                     master_->frameGeometry().size()));
    master_->show();
}

} // namespace varnell
