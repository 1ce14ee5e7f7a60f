#include "help_viewer.h"

#include "app/core/storage/regular_qfile.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace varnell {

namespace {

// A browser that reads the help file and its pictures only when they are regular files: a
// named pipe under the help file's name cannot block the program, it shows as a file that is
// not there.
class RegularFileBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int type, const QUrl& name) override {
        const QUrl url = name.isRelative() ? source().resolved(name) : name;
        if (!url.isLocalFile())
            return QTextBrowser::loadResource(type, name);
        QFile file;
        if (!OpenRegularFile(file, url.toLocalFile()))
            return {};
        return file.readAll();
    }
};

} // namespace

HelpViewer::HelpViewer(QWidget* parent)
    : QDialog(parent), browser_(new RegularFileBrowser(this)), home_(parent) {
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    browser_->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(760, 640);
}

void HelpViewer::showContext(const QString& helpFile, int context) {
    QUrl url = QUrl::fromLocalFile(helpFile);
    if (context > 0)
        url.setFragment(QStringLiteral("context-") + QString::number(context));
    if (browser_->source().adjusted(QUrl::RemoveFragment) != url.adjusted(QUrl::RemoveFragment))
        browser_->setSource(url);
    if (context > 0)
        browser_->scrollToAnchor(url.fragment());
    else
        browser_->scrollToAnchor(QStringLiteral("contents"));
    setWindowTitle(browser_->documentTitle());
    // A modal dialog blocks every window but its own: the viewer becomes one of them.
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal != this) {
        if (modal_ != modal) {
            if (modal_)
                modal_->removeEventFilter(this);
            modal_ = modal;
            modal_->installEventFilter(this);
            setOwner(modal);
        }
    }
    show();
    raise();
    activateWindow();
}

bool HelpViewer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == modal_ && event->type() == QEvent::Hide) {
        // The dialog ends: the viewer stays open, with its own window again.
        modal_->removeEventFilter(this);
        modal_ = nullptr;
        const bool shown = isVisible();
        setOwner(home_);
        if (shown)
            show();
    }
    return QDialog::eventFilter(watched, event);
}

void HelpViewer::setOwner(QWidget* owner) {
    const QRect frame = geometry();
    setParent(owner, windowFlags());
    setGeometry(frame);
}

} // namespace varnell
