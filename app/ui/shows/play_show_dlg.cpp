/*
 * Lets the user pick show files and plays one of them, or all in turn, through the host's single
 * show and the player. SetFiles fills the visible list and files_ in step, so a row number is also
 * the index of its path. PlayItem loads a file, starts the player and hides the dialog;
 * PlayFinished then either starts the next file or brings the dialog back. The host's show is only
 * borrowed: it is emptied after the titles are read and after a playback ends.
 */
#include "play_show_dlg.h"

#include "app/core/shows/show_list.h"
#include "app/core/shows/show_playback.h"
#include "app/core/texts/text_positions.h"
#include "app/core/texts/text_source.h"
#include "app/ui/common/dialog_seam.h"
#include "show_host.h"
#include "show_player.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace varnell {

namespace {

// The play dialog's help context.
constexpr int kHelpContext = 12;

// Returns the widget with its own type, so creating, naming and assigning it to a member fit in
// one expression.
template <typename T> T* named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

TPlayShowDlg::TPlayShowDlg(ShowHost& host, TShowPlayer& player, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), host_(host), player_(player) {
    setObjectName(QStringLiteral("PlayShowDlg"));
    const TextSource& texts = host.Texts();
    const QString section = QString::fromLatin1(PlayExampleText::kSection);
    const auto text = [&](int position) { return texts.text(section, position); };
    setWindowTitle(text(PlayExampleText::Caption));
    lbExamplesList = named(new QLabel(text(PlayExampleText::ExamplesList), this), "lbExamplesList");
    lstFileNames = named(new QListWidget(this), "lstFileNames");
    btLoadShow = named(new QPushButton(text(PlayExampleText::LoadShow), this), "btLoadShow");
    btPlay = named(new QPushButton(text(PlayExampleText::Play), this), "btPlay");
    btPlayAll = named(new QPushButton(text(PlayExampleText::PlayAll), this), "btPlayAll");
    chbPlayCyclically =
        named(new QCheckBox(text(PlayExampleText::PlayCyclically), this), "chbPlayCyclically");
    grbSpeed = named(new QGroupBox(text(PlayExampleText::Speed), this), "grbSpeed");
    seSpeed = named(new QSpinBox(grbSpeed), "seSpeed");
    seSpeed->setRange(kMinShowSpeed, kMaxShowSpeed);
    grbKeys = named(new QGroupBox(text(PlayExampleText::Keys), this), "grbKeys");
    lbKey1 = named(new QLabel(text(PlayExampleText::Key1), grbKeys), "lbKey1");
    lbKey2 = named(new QLabel(text(PlayExampleText::Key2), grbKeys), "lbKey2");
    lbKey3 = named(new QLabel(text(PlayExampleText::Key3), grbKeys), "lbKey3");
    btHelp =
        named(new QPushButton(
                  texts.text(QString::fromLatin1(CommonText::kSection), CommonText::Help), this),
              "btHelp");
    btClose = named(new QPushButton(text(PlayExampleText::Close), this), "btClose");

    auto* speed = new QVBoxLayout(grbSpeed);
    speed->addWidget(seSpeed);
    auto* keys = new QVBoxLayout(grbKeys);
    for (QLabel* key : {lbKey1, lbKey2, lbKey3})
        keys->addWidget(key);
    auto* buttons = new QVBoxLayout;
    // The casts give the list one element type, which the loop over a braced list needs.
    for (QWidget* w : {static_cast<QWidget*>(btLoadShow), static_cast<QWidget*>(btPlay),
                       static_cast<QWidget*>(btPlayAll), static_cast<QWidget*>(chbPlayCyclically),
                       static_cast<QWidget*>(grbSpeed)})
        buttons->addWidget(w);
    buttons->addStretch(1);
    buttons->addWidget(btHelp);
    buttons->addWidget(btClose);
    auto* list = new QVBoxLayout;
    list->addWidget(lbExamplesList);
    list->addWidget(lstFileNames, 1);
    list->addWidget(grbKeys);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(list, 1);
    layout->addLayout(buttons);

    connect(btLoadShow, &QPushButton::clicked, this, &TPlayShowDlg::btLoadShowClick);
    connect(btPlay, &QPushButton::clicked, this, &TPlayShowDlg::btPlayClick);
    connect(btPlayAll, &QPushButton::clicked, this, &TPlayShowDlg::btPlayAllClick);
    connect(btHelp, &QPushButton::clicked, this, [this] { host_.ShowHelp(kHelpContext); });
    connect(btClose, &QPushButton::clicked, this, &QDialog::close);
    // Connected after setRange, because a range that excludes the box's initial value changes it
    // and emits valueChanged, which would overwrite the host's speed.
    connect(seSpeed, &QSpinBox::valueChanged, this,
            [this](int speed) { host_.SetShowSpeed(speed); });
    connect(lstFileNames, &QListWidget::currentRowChanged, this, [this] { updateButtons(); });
    updateButtons();
}

void TPlayShowDlg::showEvent(QShowEvent* event) {
    // Read anew at each showing, as the speed may have changed while the dialog was hidden. A
    // value outside the box's range is clamped, and if that changes the box, the clamped value
    // goes back to the host.
    seSpeed->setValue(host_.ShowSpeed());
    QDialog::showEvent(event);
}

void TPlayShowDlg::updateButtons() {
    // currentRow is -1 when nothing is selected. Play All can use the same test because SetFiles
    // selects the first row of any list that is not empty.
    const bool selected = lstFileNames->currentRow() >= 0;
    btPlay->setEnabled(selected);
    btPlayAll->setEnabled(selected);
}

void TPlayShowDlg::btLoadShowClick() {
    FileDialogRequest request;
    request.title = btLoadShow->text();
    request.folder = QDir(host_.ProgramFolder()).filePath(QStringLiteral("Images"));
    request.filter = QStringLiteral("Example (*.shw)");
    const FileDialogAnswer answer = host_.Seam().openFiles(this, request);
    // Cancelling keeps the previous list; accepting replaces it entirely.
    if (answer.accepted)
        SetFiles(answer.files);
}

void TPlayShowDlg::SetFiles(const QStringList& files) {
    lstFileNames->clear();
    files_.clear();
    TShowList& show = host_.Show();
    for (const QString& file : files) {
        // A file that cannot be read is left out of both lists, which keeps rows and paths
        // aligned.
        if (!show.LoadLanguagesOnly(file))
            continue;
        const QString title = show.Header.TitleText();
        const QString name = QFileInfo(file).fileName();
        // A show titled Intro in a.shw is listed as "Intro - a.shw", one without a title as
        // "a.shw".
        lstFileNames->addItem(title.isEmpty() ? name : title + QStringLiteral(" - ") + name);
        files_.append(file);
    }
    // The show served only for reading titles; without this it would keep the data and possibly
    // the name of the last file.
    show.Clear();
    show.SetFileName(QString());
    if (!files_.isEmpty())
        lstFileNames->setCurrentRow(0);
    updateButtons();
}

void TPlayShowDlg::btPlayClick() {
    playAll_ = false;
    PlayItem(lstFileNames->currentRow());
}

void TPlayShowDlg::btPlayAllClick() {
    // Both members are set before playing starts, because PlayFinished reads them to choose the
    // next file.
    position_ = 0;
    playAll_ = true;
    PlayItem(0);
}

void TPlayShowDlg::PlayItem(int line) {
    if (line < 0 || line >= files_.size())
        return;
    // The player is not asked when loading fails. Either failure ends a Play All run at this file
    // instead of skipping it, since showAgain clears playAll_.
    if (!host_.Show().LoadFromFile(files_.at(line)) || !player_.PlayShow(TShowStarter::Dialog)) {
        showAgain();
        return;
    }
    hide();
    playing_ = true;
}

void TPlayShowDlg::PlayFinished(bool interrupted) {
    // Ignores the end of a playback this dialog did not start.
    if (!playing_ && !playAll_)
        return;
    playing_ = false;
    host_.Show().Clear();
    if (playAll_ && !interrupted) {
        // With three files, the end of the last raises position_ from 2 to 3. Playing cyclically
        // sets it back to 0; otherwise 3 < 3 fails and the dialog returns. The check box is read
        // at each end, and an interruption stops a cyclic run too.
        ++position_;
        if (chbPlayCyclically->isChecked() && position_ >= files_.size())
            position_ = 0;
        if (position_ < files_.size()) {
            player_.Wait(kPlayAllPause);
            PlayItem(position_);
            return;
        }
    }
    showAgain();
}

// Resetting both flags ends the run, so that PlayFinished does nothing until Play or Play All is
// used again.
void TPlayShowDlg::showAgain() {
    show();
    playAll_ = false;
    playing_ = false;
}

} // namespace varnell
