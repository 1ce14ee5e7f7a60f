/*
 * Checks how a palette list is written to and read from its binary collection format, mostly by
 * comparing exact bytes. The Bytes builder composes files by hand, and the save and load helpers
 * pass them through in-memory buffers, so the expected layout does not depend on the code under
 * test. Versions 1 to 3 are read, while saving writes version 3. Other tests cover damaged input,
 * files on disk, devices of unknown size and comments in older code pages. After a refused load
 * the list is empty and its status tells the reason.
 */
#include "app/core/collections/palette_list.h"
#include "tests/support/fifo.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

using namespace varnell;

namespace {

// Little-endian byte builder for hand-made collection files.
struct Bytes {
    QByteArray b;
    // Each builder method returns the object itself, so a file reads as one chain in the order of
    // its bytes.
    Bytes& raw(const QByteArray& s) {
        b += s;
        return *this;
    }
    // Unsigned, so a case can write 0xFFFFFFFF where the reader sees a count of -1. The byte order
    // is fixed whatever the host uses.
    Bytes& u32(uint32_t v) {
        char c[4];
        qToLittleEndian<quint32>(v, c);
        b.append(c, 4);
        return *this;
    }
    Bytes& zeros(int n) {
        b.append(n, '\0');
        return *this;
    }
    // The length is a count of bytes and no terminator follows: "red" becomes 3, 0, 0, 0, 'r',
    // 'e', 'd'.
    Bytes& str(const QByteArray& s) { return u32(static_cast<uint32_t>(s.size())).raw(s); }
    // 5 + 3 + 4 + 20 = 32 bytes; the entry count that follows is not included. The reserved parts
    // are filled with non-zero values so that a loader or saver that drops them is noticed.
    Bytes& header(uint32_t version) {
        return raw("KQPAL").raw("\1\2\3").u32(version).raw(QByteArray(20, '\x5A'));
    }
};

QByteArray save(TPaletteList& list) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // EXPECT and not ASSERT, because gtest's ASSERT macros need a function that returns void.
    EXPECT_TRUE(list.SaveToStream(buffer));
    return bytes;
}

// Taken by value because QBuffer needs a pointer to a byte array it may modify, while callers pass
// constants and temporaries.
bool load(TPaletteList& list, QByteArray bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return list.LoadFromStream(buffer);
}

// A read-only device that cannot tell its size, as a pipe would.
class Pipe : public QIODevice {
public:
    explicit Pipe(const QByteArray& bytes) : bytes_(bytes) { open(QIODevice::ReadOnly); }
    // For a sequential device QIODevice reports only the bytes available as its size, so the
    // loader cannot compare a stored length with the end of the data in advance.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* out, qint64 max) override {
        // Never hands out more than is left; once everything is read n is 0.
        const qint64 n = std::min<qint64>(max, bytes_.size() - at_);
        std::memcpy(out, bytes_.constData() + at_, static_cast<size_t>(n));
        at_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 at_ = 0;
};

} // namespace

TEST(PaletteList, NewListWritesZeroReservedHeaderAndVersion3) {
    TPaletteList list;
    // 36 bytes in all: the 32-byte header and an entry count of 0.
    EXPECT_EQ(save(list), Bytes().raw("KQPAL").zeros(3).u32(3).zeros(20).u32(0).b);
}

TEST(PaletteList, RoundTripKeepsColoursCommentsPicturesAndReservedBytes) {
    // The length is given because the zero bytes would end a C string early. 22 includes the
    // literal's closing zero byte, so the picture also ends in a zero that must survive.
    const QByteArray picture("\x28\0\0\0 packed dib bytes", 22);
    // A version 3 entry is five 32-bit words, eight reserved bytes, the comment with its length,
    // then the picture. The fourth word is the picture's size. The unnamed words hold 0x11 and
    // 0x22 so that losing or swapping them shows in the final comparison.
    const QByteArray file = Bytes()
                                .header(3)
                                .u32(2)
                                // entry 1: reserved fields set, with a picture
                                .u32(0x11)
                                .u32(0x00102030)
                                .u32(0x22)
                                .u32(picture.size())
                                .u32(0)
                                .raw("abcdefgh")
                                .str("line 1\r\nline 2")
                                .raw(picture)
                                // entry 2: no picture, empty comment
                                .u32(0)
                                .u32(0x00FFFFFF)
                                .u32(0)
                                .u32(0)
                                .u32(0)
                                .zeros(8)
                                .str("")
                                .b;
    TPaletteList list;
    ASSERT_TRUE(load(list, file));
    EXPECT_EQ(list.Status(), TPaletteStatus::NoError);
    ASSERT_EQ(list.Count(), 2);
    const TPaletteEntry* e = list.Items(0);
    EXPECT_EQ(e->Color, 0x00102030u);
    EXPECT_EQ(e->Comment, "line 1\r\nline 2");
    ASSERT_TRUE(e->HasPicture());
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(e->Picture->data()), e->PictureSize),
              picture);
    EXPECT_FALSE(list.Items(1)->HasPicture());
    // Equal bytes also prove what is not checked one by one above, such as the reserved words and
    // the header filler.
    EXPECT_EQ(save(list), file);
}

TEST(PaletteList, Version1EntriesHaveNoPictureAndReserved2IsTheColour) {
    // A version 1 entry has only four words before the comment, without the fifth word and the
    // eight reserved bytes. The 1000 stands where later versions keep the picture size and must
    // not be taken for one.
    const QByteArray file = Bytes()
                                .header(1)
                                .u32(2)
                                .u32(7)
                                .u32(0x000000FF)
                                .u32(0)
                                .u32(1000)
                                .str("red")
                                .u32(0)
                                .u32(0x0000FF00)
                                .u32(9)
                                .u32(0)
                                .str("green")
                                .b;
    TPaletteList list;
    ASSERT_TRUE(load(list, file));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(0)->Reserved1, 7u);
    EXPECT_EQ(list.Items(0)->Reserved2, 0x000000FFu);
    EXPECT_EQ(list.Items(1)->Reserved2, 0x0000FF00u);
    EXPECT_EQ(list.Items(0)->PictureSize, 0);
    EXPECT_EQ(list.Items(1)->Comment, "green");
    // Saved again as version 3, header reserved bytes as read.
    const QByteArray again = save(list);
    // Only the version number changes, from 1 to 3; 'Z' is the 0x5A filler from header().
    EXPECT_EQ(again.left(32), Bytes().raw("KQPAL").raw("\1\2\3").u32(3).raw(QByteArray(20, 'Z')).b);
    // 36 bytes of header and count, then per entry 20 for the words, 8 reserved and 4 for the
    // comment length, plus "red" and "green": 108 in all.
    EXPECT_EQ(again.size(), 36 + 2 * 32 + 3 + 5);
}

TEST(PaletteList, Version2IgnoresPictureSizeAndReadsNoPictureBytes) {
    // The entry claims a picture of 500 bytes but the data ends after the comment, so a reader
    // that believed the size would fail.
    const QByteArray file = Bytes()
                                .header(2)
                                .u32(1)
                                .u32(0)
                                .u32(0x123456)
                                .u32(0)
                                .u32(500)
                                .u32(0xDEADBEEF)
                                .raw("12345678")
                                .str("v2")
                                .b;
    TPaletteList list;
    ASSERT_TRUE(load(list, file));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0)->PictureSize, 0);
    EXPECT_EQ(list.Items(0)->Comment, "v2");
    EXPECT_EQ(list.Items(0)->Reserved3[7], '8');
}

TEST(PaletteList, BadFilesGiveTheirStatusAndAnEmptyList) {
    // One complete entry of 33 bytes. Its first 20 are just the five words, so the truncated case
    // stops before the reserved bytes.
    const Bytes entry = Bytes().u32(0).u32(1).u32(0).u32(0).u32(0).zeros(8).str("x");
    struct Case {
        const char* name;
        QByteArray bytes;
        TPaletteStatus status;
    } cases[] = {
        {"signature", Bytes().raw("KQPAX").zeros(3).u32(3).zeros(20).u32(0).b,
         TPaletteStatus::WrongSignature},
        {"version 4", Bytes().header(4).u32(0).b, TPaletteStatus::UnsupportedVersion},
        {"version 0", Bytes().header(0).u32(0).b, TPaletteStatus::UnsupportedVersion},
        {"short header", QByteArray("KQPAL\0\0\0", 8), TPaletteStatus::ReadError},
        {"no count", Bytes().header(3).b, TPaletteStatus::ReadError},
        {"negative count", Bytes().header(3).u32(0xFFFFFFFF).b, TPaletteStatus::ReadError},
        {"absurd count", (Bytes().header(3).u32(0x7FFFFFFF).raw(entry.b)).b,
         TPaletteStatus::ReadError},
        {"truncated entry", Bytes().header(3).u32(1).raw(entry.b.left(20)).b,
         TPaletteStatus::ReadError},
        {"absurd comment length",
         Bytes().header(3).u32(1).u32(0).u32(1).u32(0).u32(0).u32(0).zeros(8).u32(0x7FFFFFF0).b,
         TPaletteStatus::ReadError},
        {"picture past the end",
         Bytes()
             .header(3)
             .u32(1)
             .u32(0)
             .u32(1)
             .u32(0)
             .u32(0x7FFFFFF0)
             .u32(0)
             .zeros(8)
             .str("")
             .raw("short")
             .b,
         TPaletteStatus::ReadError},
    };
    for (const Case& c : cases) {
        TPaletteList list;
        // Gives the list something to lose; without it a count of 0 after the load would prove
        // nothing.
        list.Add(TPaletteList::NewEntry(5, "kept?"));
        EXPECT_FALSE(load(list, c.bytes)) << c.name;
        EXPECT_EQ(list.Status(), c.status) << c.name;
        EXPECT_EQ(list.Count(), 0) << c.name;
        // A refused header leaves no stray bytes for the next save; a valid one is kept.
        const bool headerValid = c.bytes.size() >= 32 && c.status == TPaletteStatus::ReadError;
        // Byte 5 is the first after the signature, which header() sets to 1. The version cases
        // carry that 1 too, so finding 0 there shows that the refused header was discarded.
        EXPECT_EQ(list.HeaderBuffer()[5], headerValid ? 1 : 0) << c.name;
    }
}

TEST(PaletteList, FilesAndWriteErrors) {
    QTemporaryDir dir;
    const QString path = dir.filePath("colours.col");
    TPaletteList list;
    list.Add(TPaletteList::NewEntry(0x00ABCDEF, "first"));
    ASSERT_TRUE(list.SaveToFile(path));

    TPaletteList broken;
    auto entry = TPaletteList::NewEntry(1, "says it has a picture");
    entry->PictureSize = 100; // but holds none
    broken.Add(std::move(entry));
    // Saves under the name of the good file on purpose: a failed save must leave the earlier
    // contents in place, which the load below confirms.
    EXPECT_FALSE(broken.SaveToFile(path));
    EXPECT_EQ(broken.Status(), TPaletteStatus::WriteError);

    TPaletteList back; // the good file is still there
    ASSERT_TRUE(back.LoadFromFile(path));
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.Items(0)->Comment, "first");

    EXPECT_FALSE(back.LoadFromFile(dir.filePath("missing.col")));
    EXPECT_EQ(back.Status(), TPaletteStatus::ReadError);
    // The parent folder does not exist, and saving reports this as a write error instead of
    // creating it.
    EXPECT_FALSE(list.SaveToFile(dir.filePath("missing/folder.col")));
    EXPECT_EQ(list.Status(), TPaletteStatus::WriteError);
}

// A named pipe under a collection's name is refused at once, as a file that cannot be read.
TEST(PaletteList, ANamedPipeIsNotWaitedFor) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pipe = dir.filePath("pipe.col");
    ASSERT_TRUE(test::makeFifo(pipe.toStdString()));
    TPaletteList list;
    list.Add(TPaletteList::NewEntry(1, "before"));
    // Opening a named pipe for reading normally blocks until a writer appears, and none does here.
    // The guard has to exist before the load, which is the call that could wait.
    const test::HangGuard guard;
    EXPECT_FALSE(list.LoadFromFile(pipe));
    EXPECT_EQ(list.Status(), TPaletteStatus::ReadError);
}

TEST(PaletteList, StreamsOfUnknownSizeReadPicturesAndRefuseShortOnes) {
    TPaletteList list;
    auto entry = TPaletteList::NewEntry(3, "pictured");
    const uint8_t picture[] = {40, 0, 0, 0, 1, 2, 3};
    ASSERT_TRUE(entry->SetPicture(picture, sizeof picture));
    list.Add(std::move(entry));
    QByteArray bytes = save(list);
    {
        Pipe in(bytes);
        TPaletteList back;
        ASSERT_TRUE(back.LoadFromStream(in));
        ASSERT_TRUE(back.Items(0)->HasPicture());
        // The last of the seven bytes, so the picture arrived to its end.
        EXPECT_EQ(back.Items(0)->Picture->data()[6], 3);
    }
    // The picture is the last part of the file, so dropping one byte shortens only the picture and
    // leaves the lengths before it intact.
    Pipe in(bytes.left(bytes.size() - 1));
    TPaletteList back;
    EXPECT_FALSE(back.LoadFromStream(in));
    EXPECT_EQ(back.Status(), TPaletteStatus::ReadError);
}

// Comments of earlier Windows versions are 8-bit texts of the program's language; comments
// written here are UTF-8. An unchanged comment keeps its bytes, a changed one is UTF-8.
TEST(PaletteList, EightBitCommentsReadInTheCodePageAndKeepTheirBytes) {
    struct Case {
        const char* name;
        TCodePage codePage;
        QByteArray stored;
        QString text;
    };
    // The first two byte strings are not valid UTF-8 and so fall back to the code page. The third
    // is valid UTF-8 and must be read as such although the code page is Russian.
    const Case cases[] = {
        {"Cyrillic", TCodePage::Windows1251, QByteArray("\xCA\xF0\xE0\xF1\xED\xFB\xE9"),
         QStringLiteral(u"Красный")},
        {"Western", TCodePage::Windows1252, QByteArray("caf\xE9 \x80"), QStringLiteral(u"café €")},
        {"UTF-8 under Russian", TCodePage::Windows1251, QStringLiteral(u"Зелёный").toUtf8(),
         QStringLiteral(u"Зелёный")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray file =
            Bytes().header(3).u32(1).u32(0).u32(0xFF).u32(0).u32(0).u32(0).zeros(8).str(c.stored).b;
        TPaletteList list;
        // Set before the load, which needs it to turn the stored bytes into text.
        list.SetCodePage(c.codePage);
        ASSERT_TRUE(load(list, file));
        EXPECT_EQ(list.Items(0)->Comment, c.text);
        EXPECT_EQ(save(list).mid(TPaletteList::kHeaderSize), file.mid(TPaletteList::kHeaderSize));

        // The text is changed directly in the entry, so saving has to notice by itself that the
        // bytes it read no longer match.
        list.Items(0)->Comment += QStringLiteral(u"!");
        const QByteArray changed = (c.text + QStringLiteral(u"!")).toUtf8();
        // The length in front must count UTF-8 bytes, not characters: the Cyrillic word with "!"
        // has 8 characters but 15 bytes. The comment ends the file because the entry has no
        // picture.
        EXPECT_TRUE(save(list).endsWith(Bytes().str(changed).b));
    }
}
