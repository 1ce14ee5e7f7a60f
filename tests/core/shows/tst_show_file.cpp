/*
 * Checks the byte format of stored shows by comparing loads and saves with byte sequences built
 * through ShowBytes. Test data comes from fullShow() or is built in the test, goes through a file
 * in a temporary folder or a QBuffer, and is loaded into the fixture's show_. Reported errors
 * reach messages_ through the callback installed in SetUp. One rule runs through the broken
 * inputs: damage ahead of the commands refuses the show, while damage among the commands keeps
 * those read so far and ends the list with a null entry.
 */
#include "app/core/shows/show_list.h"
#include "app/core/texts/language_texts.h"
#include "platform/core/ini_file.h"
#include "show_bytes.h"
#include "tests/support/fifo.h"
#include "tests/support/qt_print.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace varnell;

namespace {

// gtest builds a new fixture for each test, so no folder, show or message carries over. Within one
// test show_ keeps its state from one load to the next.
class ShowFile : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // folder.
        ASSERT_TRUE(dir_.isValid());
        std::string ini = "[Common]\n";
        // t0 to t40 stay blank. The messages that the tests compare are t41 to t44, where the file
        // path takes the place of %s.
        for (int i = 0; i < 41; ++i)
            ini += "t" + std::to_string(i) + "=\n";
        ini += "t41=not a show: %s\nt42=version: %s\nt43=read: %s\nt44=write: %s\n";
        texts_.LoadFromIni(IniFile::fromText(ini));
        show_.SetErrorReporter([this](const QString& message) { messages_.append(message); });
    }
    QString path(const QString& name) const { return dir_.filePath(name); }
    // A failed ASSERT in here leaves only this helper: the test is marked as failed, but its
    // caller goes on.
    void writeFile(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    // A file that cannot be opened gives an empty array, so a comparison with expected bytes fails
    // without a check of its own.
    QByteArray readFile(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QByteArray saved(TShowList& show) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(show.SaveToStream(buffer));
        return buffer.data();
    }

    QTemporaryDir dir_;
    // show_ is constructed from texts_, so texts_ has to stay declared above it.
    TLanguage texts_;
    TShowList show_{texts_};
    QStringList messages_;
};

// Header fields and title, a snapshot, and one command of each kind with reserved bytes set,
// as this system writes them (two languages, so the note has two texts).
QByteArray fullShow() {
    // The signature, five 32-bit numbers, one byte and a 71-byte title field make a header of 6 +
    // 20 + 1 + 71 = 98 bytes. The first number, 5, is the version.
    ShowBytes b;
    b.raw("KQSHOW").i32(5).i32(1920).i32(1080).i32(700).i32(-90).u8(2);
    // The title field has a fixed size: 5 characters and 66 zeros make 71 bytes.
    b.raw("Title").zeros(66);
    // Strings are stored as a 32-bit length and then their bytes, so each of these two names takes
    // 4 + 7 = 11 bytes.
    b.i32(2).str("English").str("Deutsch");
    b.i32(3).raw("\x01\x02\x03");
    b.i32(4);
    // mouse: event 3, target 66, reserved 0x7F, X, Y, window 2, scale 1/0, reserved tail
    b.u8(0).u8(3).u8(66).u8(0x7F).i32(-12).i32(345).i32(2).u8(1).u8(0);
    // The 22 bytes all differ, so a lost, moved or zeroed reserved byte shows up in the round
    // trip. The mouse command takes 40 bytes in all.
    for (int i = 0; i < 22; ++i)
        b.u8(static_cast<uint8_t>(i + 1));
    // A note holds its own count of texts, then a display time and a string for each. The second
    // language has no text here but still takes 8 bytes.
    b.u8(1).i32(2).i32(4000).str("Line one\r\nline two").i32(0).str("");
    // The three reserved bytes 9, 8 and 7 have to come back from a save although a newly added
    // delay writes zeros there.
    b.u8(2).u8(9).u8(8).u8(7).i32(250);
    b.u8(3).u8(0).u8(0).u8(5).str("picture.jpg");
    return b.bytes();
}

} // namespace

// Pins the smallest useful layout: 98 header bytes, 4 + 11 for the language, 4 for an empty
// snapshot, 4 for the command count and 8 for the delay give 129.
TEST_F(ShowFile, OneLanguageAndOneDelayIs129Bytes) {
    show_.AddLanguage("English");
    show_.AddDelay(1500);
    const QByteArray expected =
        ShowBytes().start().i32(1).str("English").i32(0).i32(1).u8(2).zeros(3).i32(1500).bytes();
    ASSERT_EQ(expected.size(), 129);
    EXPECT_EQ(saved(show_), expected);
    ASSERT_TRUE(show_.SaveToFile(path("one.shw")));
    EXPECT_EQ(readFile("one.shw"), expected);
    // A successful save makes the target the show's file name.
    EXPECT_EQ(show_.FileName(), path("one.shw"));
}

TEST_F(ShowFile, RoundTripReproducesEveryByte) {
    writeFile("full.shw", fullShow());
    ASSERT_TRUE(show_.LoadFromFile(path("full.shw")));
    ASSERT_EQ(show_.Count(), 4);
    EXPECT_EQ(show_.Header.TitleText(), "Title");
    EXPECT_EQ(show_.Header.RefHeight, -90);
    EXPECT_EQ(show_.StateSnapshot, QByteArray("\x01\x02\x03"));
    EXPECT_EQ(show_.Languages(), (QStringList{"English", "Deutsch"}));

    auto* mouse = dynamic_cast<TShowCmdMouse*>(show_.Items(0));
    ASSERT_TRUE(mouse);
    // The target byte 66 written by fullShow() is expected to read as snRefNegative.
    EXPECT_EQ(mouse->Target, snRefNegative);
    EXPECT_EQ(mouse->X, -12);
    EXPECT_EQ(mouse->WindowId, 2);
    EXPECT_EQ(show_.GetNote(show_.Items(1)).Text, "Line one\r\nline two");
    EXPECT_EQ(show_.GetNote(show_.Items(1)).DisplayTime, 4000);
    auto* open = dynamic_cast<TShowCmdOpenFile*>(show_.Items(3));
    ASSERT_TRUE(open);
    // The file stores the bare name; loading joins it to the folder the show was read from.
    EXPECT_EQ(open->Path, QDir(dir_.path()).absoluteFilePath("picture.jpg"));

    // The path is absolute in memory by now, so equal bytes also prove that saving strips the
    // folder again.
    ASSERT_TRUE(show_.SaveToFile(path("again.shw")));
    EXPECT_EQ(readFile("again.shw"), fullShow());
    // The copy never saw the file, so the reserved bytes have to travel through Assign as well.
    TShowList copy{texts_};
    copy.Assign(show_);
    EXPECT_EQ(saved(copy), fullShow()) << "a copy writes the same bytes";
}

TEST_F(ShowFile, OpenFileCommandsKeepOnlyTheNameAndReadBackFromTheShowsFolder) {
    show_.AddOpenFile("/elsewhere/pictures/beach.bmp");
    show_.AddOpenFile("C:\\Pictures\\old.bmp"); // recorded on a system with other separators
    const QByteArray bytes = saved(show_);
    // The search includes the length prefix, 9 for "beach.bmp", so a longer stored path that
    // merely ends in this name would not match.
    EXPECT_TRUE(bytes.contains(ShowBytes().str("beach.bmp").bytes()));
    EXPECT_FALSE(bytes.contains("elsewhere"));

    // A stored name holding a folder cannot lead out of the show's folder.
    writeFile("sub.shw", ShowBytes()
                             .start()
                             .i32(0)
                             .i32(0)
                             .i32(3)
                             .u8(3)
                             .zeros(3)
                             .str("beach.bmp")
                             .u8(3)
                             .zeros(3)
                             .str("../../etc/passwd")
                             .u8(3)
                             .zeros(3)
                             .str("..")
                             .bytes());
    ASSERT_TRUE(show_.LoadFromFile(path("sub.shw")));
    // The trailing slash matters for the third entry: the stored name ".." leaves no file name at
    // all, and the path becomes the folder with its slash.
    const QString folder = QDir(dir_.path()).absolutePath() + "/";
    const QString expected[] = {folder + "beach.bmp", folder + "passwd", folder};
    ASSERT_EQ(show_.Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<TShowCmdOpenFile*>(show_.Items(i))->Path, expected[i]) << i;
}

TEST_F(ShowFile, BrokenFilesAreRefusedWithTheirMessage) {
    const QByteArray good = fullShow();
    QByteArray badSignature = good;
    // Byte 5 is the last of the six signature bytes.
    badSignature[5] = 'X';
    // These cases break something ahead of the first command: the signature, the version, a count
    // or a length. Huge values such as 0x7FFFFFFF must end in a read error like a negative one,
    // whatever amount of data they announce.
    const struct {
        const char* what;
        QByteArray bytes;
        int text; // expected "Common" text
    } cases[] = {
        {"signature", badSignature, ShowTextWrongSignature},
        {"signature case", QByteArray("kqshow") + good.mid(6), ShowTextWrongSignature},
        {"version 4", ShowBytes().start(4).i32(0).i32(0).i32(0).bytes(), ShowTextWrongVersion},
        {"version 6", ShowBytes().start(6).i32(0).i32(0).i32(0).bytes(), ShowTextWrongVersion},
        {"empty file", QByteArray(), ShowTextReadError},
        {"short header", good.left(60), ShowTextReadError},
        {"negative language count", ShowBytes().start().i32(-1).bytes(), ShowTextReadError},
        {"absurd language count", ShowBytes().start().i32(0x7FFFFFFF).str("a").bytes(),
         ShowTextReadError},
        {"name longer than the file", ShowBytes().start().i32(1).i32(1 << 30).bytes(),
         ShowTextReadError},
        {"negative snapshot size", ShowBytes().start().i32(0).i32(-5).i32(0).bytes(),
         ShowTextReadError},
        {"snapshot beyond the end", ShowBytes().start().i32(0).i32(0x7FFFFFF0).bytes(),
         ShowTextReadError},
        {"no command count", ShowBytes().start().i32(0).i32(0).bytes(), ShowTextReadError},
        {"negative command count", ShowBytes().start().i32(0).i32(0).i32(-1).bytes(),
         ShowTextReadError},
    };
    for (const auto& c : cases) {
        // show_ and messages_ are shared by the cases, so the list is emptied to let the
        // comparison below see one message per load.
        messages_.clear();
        writeFile("bad.shw", c.bytes);
        EXPECT_FALSE(show_.LoadFromFile(path("bad.shw"))) << c.what;
        EXPECT_EQ(show_.LastErrorText(), c.text) << c.what;
        // The text numbers for signature, version and read errors are 41, 42 and 43, so
        // subtracting 41 gives the index of the expected wording.
        const QString formats[] = {"not a show: %1", "version: %1", "read: %1"};
        EXPECT_EQ(messages_, QStringList{formats[c.text - 41].arg(path("bad.shw"))}) << c.what;
        EXPECT_EQ(show_.FileName(), "") << c.what;
        EXPECT_EQ(show_.Count(), 0) << c.what;
    }
}

TEST_F(ShowFile, UnreadableCommandsBecomeOneEmptyEntry) {
    // The head is intact in these cases, so the load succeeds and the damage costs only the
    // commands from that point on.
    const QByteArray head = ShowBytes().start().i32(1).str("English").i32(0).bytes();
    const QByteArray delay = ShowBytes().u8(2).zeros(3).i32(10).bytes();
    // An unknown kind ends the reading, since nothing tells how long its data is: of the three
    // commands announced in the first case, the valid delay behind kind 9 is not read, which
    // leaves one delay and one empty entry.
    const struct {
        const char* what;
        QByteArray commands;
        int count; // entries after the load; the last one is empty
    } cases[] = {
        {"unknown kind", ShowBytes().i32(3).raw(delay).u8(9).raw(delay).bytes(), 2},
        {"delay cut off", ShowBytes().i32(2).raw(delay).raw(delay.left(5)).bytes(), 2},
        {"mouse cut off", ShowBytes().i32(1).u8(0).zeros(20).bytes(), 1},
        {"note texts cut off", ShowBytes().i32(1).u8(1).i32(2).i32(0).str("x").bytes(), 1},
        {"absurd note count", ShowBytes().i32(1).u8(1).i32(0x7FFFFFFF).bytes(), 1},
        {"absurd command count", ShowBytes().i32(0x7FFFFFFF).raw(delay).bytes(), 2},
    };
    // The order of the cases matters: the check after the loop saves what the last one left, a
    // delay and an empty entry, and expects a command count of 1.
    for (const auto& c : cases) {
        messages_.clear();
        writeFile("cut.shw", head + c.commands);
        ASSERT_TRUE(show_.LoadFromFile(path("cut.shw"))) << c.what;
        EXPECT_TRUE(messages_.isEmpty()) << c.what;
        // Stops the test on a wrong count, because the index of the last entry below depends on
        // it.
        ASSERT_EQ(show_.Count(), c.count) << c.what;
        EXPECT_EQ(show_.Items(c.count - 1), nullptr) << c.what;
        for (int i = 0; i + 1 < c.count; ++i)
            EXPECT_NE(show_.Items(i), nullptr) << c.what;
    }
    // Empty entries have nothing to write and are not counted.
    EXPECT_EQ(saved(show_), head + ShowBytes().i32(1).raw(delay).bytes());
}

TEST_F(ShowFile, EveryTruncationIsARefusalOrAShorterShow) {
    const QByteArray full = fullShow();
    // Signature, rest of the header, language count, two names, snapshot size, snapshot and
    // command count add up to 135 of the 241 bytes. From that length on a cut falls among the
    // commands.
    const int commandsStart = 6 + 92 + 4 + 11 + 11 + 4 + 3 + 4;
    for (int length = 0; length < full.size(); ++length) {
        QByteArray bytes = full.left(length);
        // QBuffer works on the array it is given and does not copy it, so bytes has to outlive
        // buffer.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        const bool loaded = show_.LoadFromStream(buffer);
        if (length < commandsStart) {
            EXPECT_FALSE(loaded) << length;
            // A cut inside the signature counts as a read error too, not as a wrong signature.
            EXPECT_EQ(show_.LastErrorText(), ShowTextReadError) << length;
            continue;
        }
        ASSERT_TRUE(loaded) << length;
        // The same show_ was refused at length 134, so a successful load also has to reset the
        // error to 0.
        EXPECT_EQ(show_.LastErrorText(), 0) << length;
        ASSERT_LE(show_.Count(), 4) << length;
        // Only the last entry may be empty, wherever the cut falls.
        for (int i = 0; i + 1 < show_.Count(); ++i)
            EXPECT_NE(show_.Items(i), nullptr) << length << " " << i;
    }
}

TEST_F(ShowFile, LanguagesOnlyStopsBeforeTheCommands) {
    QByteArray bytes = fullShow();
    // The open-file command takes 19 bytes and the delay 8, so cutting 30 also removes 3 bytes
    // from the end of the note.
    bytes.chop(30); // the command part is now broken
    writeFile("head.shw", bytes);
    ASSERT_TRUE(show_.LoadLanguagesOnly(path("head.shw")));
    EXPECT_EQ(show_.Languages(), (QStringList{"English", "Deutsch"}));
    EXPECT_EQ(show_.Header.ScreenWidth, 1920);
    EXPECT_EQ(show_.Count(), 0);
    EXPECT_TRUE(show_.StateSnapshot.isEmpty());
    EXPECT_EQ(show_.FileName(), path("head.shw"));

    // The next full load reads everything again.
    writeFile("full.shw", fullShow());
    // Uses the same show_, so nothing from the languages-only load may hold back the commands.
    ASSERT_TRUE(show_.LoadFromFile(path("full.shw")));
    EXPECT_EQ(show_.Count(), 4);
}

TEST_F(ShowFile, FilesThatCannotBeOpenedFailWithoutAMessage) {
    EXPECT_FALSE(show_.LoadFromFile(path("missing.shw")));
    // Opening a named pipe for reading normally blocks until a writer appears, hence the guard
    // around the load.
    ASSERT_TRUE(test::makeFifo(path("pipe.shw").toStdString()));
    {
        const test::HangGuard guard; // a named pipe is not waited for
        EXPECT_FALSE(show_.LoadFromFile(path("pipe.shw")));
    }
    EXPECT_FALSE(show_.SaveToFile(path("no/such/folder/x.shw")));
    EXPECT_TRUE(messages_.isEmpty());
    // Neither a failed load nor a failed save sets the file name.
    EXPECT_EQ(show_.FileName(), "");
}

TEST_F(ShowFile, AWriteErrorIsReportedAndLeavesTheOldFile) {
    show_.AddLanguage("English");
    show_.AddDelay(5);
    ASSERT_TRUE(show_.SaveToFile(path("keep.shw")));
    const QByteArray before = readFile("keep.shw");

    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    // The buffer is open for reading only, so writing to it fails. The message names keep.shw, the
    // file name left by the last successful save, although the target is a stream.
    EXPECT_FALSE(show_.SaveToStream(readOnly));
    EXPECT_EQ(messages_, QStringList{"write: " + path("keep.shw")});

    // A folder in place of the file: nothing can replace it, and nothing else is touched.
    show_.AddDelay(6);
    ASSERT_TRUE(QDir(dir_.path()).mkdir("taken.shw"));
    EXPECT_FALSE(show_.SaveToFile(path("taken.shw")));
    EXPECT_EQ(readFile("keep.shw"), before);
    // The folder taken.shw is not listed because the filter asks for files.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"keep.shw"})
        << "no temporary file is left behind";
}

// Notes of earlier Windows versions are 8-bit texts in the code page of their language: a
// Russian note is Windows-1251, an English one Windows-1252, one written here UTF-8. Unchanged
// notes keep their bytes; a changed one is written as UTF-8.
TEST_F(ShowFile, EightBitNotesReadInTheirLanguagesCodePage) {
    const QByteArray utf8 = QStringLiteral(u"Ёлка").toUtf8();
    // The first two texts are not valid UTF-8: E9 opens a longer sequence that never follows, and
    // CF is followed by F0, which cannot continue it. The third is valid UTF-8 and is read as such
    // although its language is Russian too.
    const QByteArray bytes = ShowBytes()
                                 .start()
                                 .i32(3)
                                 .str("English")
                                 .str("Russian")
                                 .str("Russian")
                                 .i32(0)
                                 .i32(1)
                                 .u8(1)
                                 .i32(3)
                                 .i32(100)
                                 .str("caf\xE9")
                                 .i32(200)
                                 .str("\xCF\xF0\xE8\xE2\xE5\xF2")
                                 .i32(300)
                                 .str(utf8)
                                 .bytes();
    QByteArray read = bytes;
    QBuffer buffer(&read);
    buffer.open(QIODevice::ReadOnly);
    ASSERT_TRUE(show_.LoadFromStream(buffer));
    ASSERT_EQ(show_.Count(), 1);
    auto* note = dynamic_cast<TShowCmdNote*>(show_.Items(0));
    ASSERT_NE(note, nullptr);
    ASSERT_EQ(note->Notes.Count(), 3);
    EXPECT_EQ(note->Notes.Items(0)->Text, QStringLiteral(u"café"));
    EXPECT_EQ(note->Notes.Items(1)->Text, QStringLiteral(u"Привет"));
    EXPECT_EQ(note->Notes.Items(2)->Text, QStringLiteral(u"Ёлка"));
    // The first two notes must be written back in their 8-bit form, not converted to UTF-8.
    EXPECT_EQ(saved(show_), bytes);

    // The text is assigned directly, without a call on the show, so saving has to notice the
    // change by itself. The display time 200 stays.
    note->Notes.Items(1)->Text = QStringLiteral(u"Пока");
    EXPECT_TRUE(
        saved(show_).contains(ShowBytes().i32(200).str(QStringLiteral(u"Пока").toUtf8()).bytes()));
}

// The texts of a show that name no language of their own (the language names, the title, the
// name of a file to open) read, when they are not UTF-8, in the code page of the program's
// language, keep their bytes while unchanged and are written as UTF-8 once changed.
TEST_F(ShowFile, EightBitNamesReadInTheProgramsCodePage) {
    const QByteArray russian("\xD0\xF3\xF1\xF1\xEA\xE8\xE9"); // Русский
    const QByteArray picture("\xF4\xEE\xF2\xEE.jpg");         // фото.jpg
    const QByteArray title("\xCF\xF0\xE8\xEC\xE5\xF0");       // Пример
    ShowBytes b;
    // The 17 zeros stand for the four numbers and the byte after the version. The 6 title bytes
    // and 65 zeros fill the 71-byte field.
    b.raw("KQSHOW").i32(5).zeros(17).raw(title).zeros(71 - title.size());
    b.i32(2).str("English").str(russian).i32(0).i32(1);
    b.u8(3).u8(0).u8(0).u8(0).str("C:\\Examples\\" + picture);
    const QByteArray bytes = b.bytes();
    writeFile(QStringLiteral("names.shw"), bytes);

    // Applies to texts without a language of their own; the western show below skips this call and
    // reads the same file differently.
    show_.SetCodePage(TCodePage::Windows1251);
    ASSERT_TRUE(show_.LoadFromFile(path(QStringLiteral("names.shw"))));
    EXPECT_EQ(show_.Languages(),
              QStringList({QStringLiteral("English"), QStringLiteral(u"Русский")}));
    EXPECT_EQ(show_.TitleText(), QStringLiteral(u"Пример"));
    ASSERT_EQ(show_.Count(), 1);
    auto* open = dynamic_cast<TShowCmdOpenFile*>(show_.Items(0));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->Path, path(QStringLiteral(u"фото.jpg")));

    // Saved unchanged, only the folder of the file to open is gone.
    ShowBytes expected;
    expected.raw("KQSHOW").i32(5).zeros(17).raw(title).zeros(71 - title.size());
    expected.i32(2).str("English").str(russian).i32(0).i32(1);
    expected.u8(3).u8(0).u8(0).u8(0).str(picture);
    EXPECT_EQ(saved(show_), expected.bytes());

    show_.RenameLanguage(1, QStringLiteral(u"Русский язык"));
    // Path is assigned directly too, so the stored bytes of the old name must not be written for
    // the new one.
    open->Path = path(QStringLiteral(u"снимок.jpg"));
    const QByteArray changed = saved(show_);
    EXPECT_TRUE(
        changed.contains(ShowBytes().str(QStringLiteral(u"Русский язык").toUtf8()).bytes()));
    EXPECT_TRUE(changed.contains(ShowBytes().str(QStringLiteral(u"снимок.jpg").toUtf8()).bytes()));

    // Under an English program the same bytes are Western characters, kept as they are.
    TShowList western(texts_);
    ASSERT_TRUE(western.LoadFromFile(path(QStringLiteral("names.shw"))));
    EXPECT_EQ(western.GetLanguageName(1), QStringLiteral(u"Ðóññêèé"));
    // The code page affects how the names are shown, not what is saved.
    EXPECT_EQ(saved(western), expected.bytes());
}
