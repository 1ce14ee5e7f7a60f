#include "app/ui/common/help_viewer.h"
#include "tests/support/fifo.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

using namespace varnell;

namespace {

// A help file of the given HTML in the folder.
QString helpFile(const QTemporaryDir& dir, const QByteArray& html) {
    const QString path = dir.filePath(QStringLiteral("Help.html"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(html);
    return path;
}

// The help file is shown from a regular file; a named pipe under its name is not waited for and
// shows nothing.
TEST(HelpViewer, ShowsARegularFileAndDoesNotWaitForANamedPipe) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString help = helpFile(dir, "<html><head><title>Guide</title></head><body>"
                                       "<a name=\"contents\"></a><p>First steps</p></body></html>");
    const QString pipe = dir.filePath(QStringLiteral("Pipe.html"));
    ASSERT_TRUE(test::makeFifo(QFile::encodeName(pipe).toStdString()));

    HelpViewer viewer;
    viewer.showContext(help, 0);
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Guide"));
    EXPECT_TRUE(viewer.browser()->toPlainText().contains(QStringLiteral("First steps")));

    const test::HangGuard guard;
    viewer.showContext(pipe, 3);
    EXPECT_TRUE(viewer.browser()->toPlainText().isEmpty());
}

// Help asked for while a modal dialog runs (its Help button) is above the dialog and takes
// keys from the window system, where the dialog would block any other window; when the dialog
// ends the viewer stays open, back with its own window.
TEST(HelpViewer, TakesKeysWhileAModalDialogRunsAndOutlivesIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString help =
        helpFile(dir, "<html><body><a name=\"contents\"></a>" +
                          QByteArray("<p>A long page, longer than the window</p>").repeated(200) +
                          "</body></html>");

    QWidget home;
    home.show();
    HelpViewer viewer(&home);
    QDialog dialog(&home);
    bool ran = false;
    QTimer::singleShot(0, &dialog, [&] {
        ran = true;
        viewer.showContext(help, 0);
        EXPECT_TRUE(viewer.isVisible());
        EXPECT_TRUE(viewer.isEnabled());
        viewer.browser()->setFocus();
        QScrollBar* bar = viewer.browser()->verticalScrollBar();
        const int top = bar->value();
        QTest::keyClick(viewer.windowHandle(), Qt::Key_PageDown);
        EXPECT_GT(bar->value(), top);
        dialog.reject();
    });
    dialog.exec();
    ASSERT_TRUE(ran);
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_EQ(viewer.parentWidget(), &home);
}

} // namespace
