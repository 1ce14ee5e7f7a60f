#include "app/ui/common/help_viewer.h"
#include "tests/support/fifo.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>

using namespace varnell;

namespace {

// The help file is shown from a regular file; a named pipe under its name is not waited for and
// shows nothing.
TEST(HelpViewer, ShowsARegularFileAndDoesNotWaitForANamedPipe) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString help = dir.filePath(QStringLiteral("Help.html"));
    QFile file(help);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><head><title>Guide</title></head><body><a name=\"contents\"></a>"
               "<p>First steps</p></body></html>");
    file.close();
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

} // namespace
