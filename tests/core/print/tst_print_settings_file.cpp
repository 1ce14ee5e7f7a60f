// "Varnell.prn": the filled areas written and read back byte for byte, damaged files, and the
// file's place in the writable program folder.
#include "app/core/print/print_settings_file.h"
#include "tests/support/fifo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace varnell;

namespace {

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// count 2; (1, 2, 300, 400) on sheet 0; (-5, 6, 7, 70000) on sheet 3.
const QByteArray kTwoAreas("\x02\x00\x00\x00"
                           "\x01\x00\x00\x00\x02\x00\x00\x00\x2C\x01\x00\x00\x90\x01\x00\x00"
                           "\x00\x00\x00\x00"
                           "\xFB\xFF\xFF\xFF\x06\x00\x00\x00\x07\x00\x00\x00\x70\x11\x01\x00"
                           "\x03\x00\x00\x00",
                           44);

class PrintSettingsFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString path() const { return dir_.filePath(QStringLiteral("Varnell.prn")); }
    QTemporaryDir dir_;
};

} // namespace

TEST_F(PrintSettingsFile, WrittenAndReadFieldByField) {
    TPageFilling filling;
    filling.AddArea({1, 2, 300, 400}, 0);
    filling.AddArea({-5, 6, 7, 70000}, 3);
    ASSERT_TRUE(SavePrintSettings(filling, path()));
    EXPECT_EQ(fileBytes(path()), kTwoAreas);

    TPageFilling back;
    ASSERT_TRUE(LoadPrintSettings(back, path()));
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.Items(1)->Rect, (TIntRect{-5, 6, 7, 70000}));
    EXPECT_EQ(back.Items(1)->Sheet, 3);

    // Rewritten completely: a shorter list leaves nothing of the longer one.
    back.DeleteSheet(3);
    ASSERT_TRUE(SavePrintSettings(back, path()));
    EXPECT_EQ(fileBytes(path()), QByteArray("\x01\x00\x00\x00", 4) + kTwoAreas.mid(4, 20));
}

TEST_F(PrintSettingsFile, AMissingOrDamagedFileGivesNoFilledAreas) {
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"short count", QByteArray("\x01\x00", 2)},
        {"short record", kTwoAreas.left(43)},
        {"bytes after the records", kTwoAreas + QByteArray(1, '\0')},
        {"negative count", QByteArray("\xFF\xFF\xFF\xFF", 4)},
        {"count beyond the file", QByteArray("\xFF\xFF\xFF\x7F", 4) + kTwoAreas.mid(4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path(), c.bytes);
        TPageFilling filling;
        filling.AddArea({9, 9, 9, 9}, 1); // whatever was there before goes
        EXPECT_FALSE(LoadPrintSettings(filling, path()));
        EXPECT_EQ(filling.Count(), 0);
        EXPECT_EQ(fileBytes(path()), c.bytes); // the file is left as it was
    }

    TPageFilling filling;
    EXPECT_FALSE(LoadPrintSettings(filling, dir_.filePath(QStringLiteral("none.prn"))));
    EXPECT_EQ(filling.Count(), 0);
    const QString pipe = dir_.filePath(QStringLiteral("pipe.prn"));
    ASSERT_TRUE(test::makeFifo(pipe.toStdString()));
    {
        const test::HangGuard guard; // a named pipe is not waited for
        EXPECT_FALSE(LoadPrintSettings(filling, pipe));
    }

    writeBytes(path(), QByteArray(4, '\0'));
    EXPECT_TRUE(LoadPrintSettings(filling, path())); // no areas is a sound file
}

TEST_F(PrintSettingsFile, AFailedWriteKeepsTheEarlierFile) {
    writeBytes(path(), kTwoAreas);
    TPageFilling filling;
    filling.AddArea({1, 1, 2, 2}, 0);
    EXPECT_FALSE(SavePrintSettings(filling, dir_.filePath(QStringLiteral("gone/Varnell.prn"))));
    // A folder standing where the file should be cannot be replaced either.
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("Busy.prn")));
    EXPECT_FALSE(SavePrintSettings(filling, dir_.filePath(QStringLiteral("Busy.prn"))));
    EXPECT_EQ(fileBytes(path()), kTwoAreas);
}

TEST_F(PrintSettingsFile, LivesInTheWritableProgramFolder) {
    qputenv("VARNELL_HOME", QFile::encodeName(dir_.path()));
    EXPECT_EQ(PrintSettingsPath(), QDir(dir_.path()).filePath(QStringLiteral("Varnell.prn")));
    qunsetenv("VARNELL_HOME");
}
