#pragma once
// MainShows: the main window's side of the example shows. It owns the show, the
// application-wide message hook and the player, implements ShowHost on the main window, and
// connects the Examples menu, the play dialog item and the Techniques dialog's Yes.

#include "app/core/shows/show_list.h"
#include "app/ui/shows/show_host.h"

#include <QObject>

#include <memory>

namespace varnell {

class AppMessageHook;
class TfrmMDIVRParent;
class TLanguage;
class TShowPlayer;

class MainShows final : public QObject, public ShowHost {
    Q_OBJECT
public:
    MainShows(TfrmMDIVRParent& main, const TLanguage& language, QString programFolder);
    ~MainShows() override;

    TShowPlayer& Player() { return *player_; }
    AppMessageHook& Hook() { return *hook_; }

    // mnExampleClick: items 1..13 play "Example1".."Example13"; the hidden ones play nothing.
    void mnExampleClick(int number);
    // mnShowPlayerClick: shows the play dialog when it is not visible.
    void mnShowPlayerClick();

    // ShowHost
    QMainWindow& Window() override;
    TShowList& Show() override { return show_; }
    bool CloseAll(bool ask) override;
    bool OpenImageFile(const QString& path) override;
    QString BaseCaption() const override;
    bool Busy() const override;
    QList<ImageWindow*> ImageWindows() const override;
    ImageWindow* ActiveImageWindow() const override;
    void WriteStateSnapshot(QIODevice& stream) override;
    bool ReadStateSnapshot(QIODevice& stream) override;
    int ShowSpeed() const override;
    void SetShowSpeed(int speed) override;
    const TextSource& Texts() const override;
    const MessageFunctions& Messages() const override;
    DialogSeam& Seam() override;
    QString ProgramFolder() const override { return programFolder_; }
    QString ImageDirectory() const override;
    void ShowHelp(int context) override;
    void UpdateControls() override;

private:
    TfrmMDIVRParent& main_;
    QString programFolder_;
    TShowList show_;
    std::unique_ptr<AppMessageHook> hook_;
    std::unique_ptr<TShowPlayer> player_;
};

} // namespace varnell
