#include "help_viewer.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace varnell {

HelpViewer::HelpViewer(QWidget* parent) : QDialog(parent), browser_(new QTextBrowser(this)) {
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
    show();
    raise();
    activateWindow();
}

} // namespace varnell
