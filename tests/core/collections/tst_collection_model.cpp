// The collection content of the clipboard, the texts made of collection data, the first-start
// collection folder and the collections that ship with the program.

#include "app/core/collections/collection_chunks.h"
#include "app/core/collections/collection_folder.h"
#include "app/core/collections/collection_texts.h"
#include "tools/shipped_collections.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace varnell;

namespace {

// Chunk bytes by hand: four-character identifiers and little-endian sizes.
struct Chunks {
    // Each method appends its bytes here and returns the object, so a nested layout can be written
    // as one chain that ends by taking this array.
    QByteArray b;
    // A chunk header takes eight bytes. The identifier is filled up to four with zero bytes, so
    // "RGB" is stored as R, G, B, 0, and the size follows, low byte first. The size is written as
    // given and not compared with what follows, which lets a test announce 1000 bytes and supply
    // three.
    Chunks& header(const char* id, int32_t size) {
        QByteArray name(id);
        name.resize(4, '\0');
        b += name;
        char s[4];
        qToLittleEndian<qint32>(size, s);
        b.append(s, 4);
        return *this;
    }
    // A group carries no length. Its size field holds -1 where it opens and -2 where it closes,
    // and the identifier is repeated at the close. Pairing is left to the caller, so a test can
    // build content that stops inside a group.
    Chunks& begin(const char* id) { return header(id, -1); }
    Chunks& end(const char* id) { return header(id, -2); }
    Chunks& data(const char* id, const QByteArray& bytes) {
        // The size comes from the bytes themselves, so an item made here agrees with its header; a
        // wrong size needs a direct call of header().
        header(id, static_cast<int32_t>(bytes.size()));
        b += bytes;
        return *this;
    }
    // An integer is a data item of four bytes, low byte first. With "RGB" and 7 it makes twelve
    // bytes: the identifier, the size 4, then 7, 0, 0, 0.
    Chunks& integer(const char* id, uint32_t v) {
        char s[4];
        qToLittleEndian<quint32>(v, s);
        return data(id, QByteArray(s, 4));
    }
};

// Left out, the picture is an empty array, so SetPicture gets a size of 0; the round trip below
// expects such an entry to come back without a picture.
std::unique_ptr<TPaletteEntry> entry(uint32_t color, const QString& comment,
                                     const QByteArray& picture = {}) {
    auto e = TPaletteList::NewEntry(color, comment);
    e->SetPicture(reinterpret_cast<const uint8_t*>(picture.constData()),
                  static_cast<size_t>(picture.size()));
    return e;
}

// HasPicture is asked before Picture is dereferenced. The result is a copy of the block, so it
// stays valid after the entry is gone or changed.
QByteArray pictureOf(const TPaletteEntry& e) {
    if (!e.HasPicture())
        return {};
    return QByteArray(reinterpret_cast<const char*>(e.Picture->data()), e.PictureSize);
}

// A file that cannot be opened gives an empty array instead of an error, so the comparison with
// the expected content is what reports it.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString shippedFolder() {
    // The macro has to expand to a string literal, because it is joined to the literal beside it
    // at compile time. Tests that write take a copy of this folder or a temporary folder of their
    // own.
    return QStringLiteral(VARNELL_SOURCE_DIR "/data/Collection");
}

// A copy of the shipped collections in `folder`, which a test may write.
void copyShippedCollections(const QString& folder) {
    // A failed ASSERT returns from this helper alone, which is why it has to be void; the calling
    // test is marked as failed but goes on.
    ASSERT_TRUE(QDir().mkpath(folder));
    // QFile::copy does not replace an existing file and returns false instead, so the target
    // folder must not hold a collection of the same name yet.
    for (const QString& name : QDir(shippedFolder()).entryList({QStringLiteral("*.col")}))
        ASSERT_TRUE(
            QFile::copy(shippedFolder() + QLatin1Char('/') + name, QDir(folder).filePath(name)));
}

} // namespace

TEST(CollectionChunks, TheContentHasItsLayout) {
    // The length is passed along with the literal so that the array holds exactly these three
    // bytes, whatever values they have.
    auto e = entry(0x00332211, QStringLiteral("ab"), QByteArray("\1\2\3", 3));
    // The array borrows the entry: `e` keeps ownership and has to outlive the call that writes the
    // chunks.
    const TPaletteEntry* entries[] = {e.get()};
    // The order is part of the layout: one COLC group around the entries, a COLR group for an
    // entry, and in it RGB, TEXT and HDIB. The comparison is byte for byte, so swapping two items
    // in the writer fails here even if a reader would accept it.
    const QByteArray expected = Chunks()
                                    .begin("COLC")
                                    .begin("COLR")
                                    .integer("RGB", 0x00332211)
                                    .data("TEXT", "ab")
                                    .data("HDIB", QByteArray("\1\2\3", 3))
                                    .end("COLR")
                                    .end("COLC")
                                    .b;
    EXPECT_EQ(CollectionChunkBytes(entries), expected);
}

// A comment of 8-bit bytes travels on the clipboard as those bytes: it reads in the code page
// of the program's language, and an unchanged one is written back as it came; a changed one is
// written as UTF-8.
TEST(CollectionChunks, EightBitCommentsKeepTheirBytes) {
    // One byte per letter. The byte C0 cannot occur in valid UTF-8, so this comment can be told
    // from a UTF-8 one and needs a code page to be read.
    const QByteArray stored("\xC0\xF0\xE1\xF3\xE7");
    // HDIB is present with a size of 0. As the written bytes are compared with these, an entry
    // without a picture must still write the empty item.
    const auto bytesWith = [](const QByteArray& comment) {
        return Chunks()
            .begin("COLC")
            .begin("COLR")
            .integer("RGB", 7)
            .data("TEXT", comment)
            .data("HDIB", {})
            .end("COLR")
            .end("COLC")
            .b;
    };
    auto entries = EntriesOfChunkBytes(bytesWith(stored), TCodePage::Windows1251);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->Comment, QStringLiteral(u"Арбуз"));
    // The array points at the entry itself, so the changed comment below is seen by the second
    // write without building the array again.
    const TPaletteEntry* written[] = {entries[0].get()};
    EXPECT_EQ(CollectionChunkBytes(written, TCodePage::Windows1251), bytesWith(stored));
    // Replacing the text means the stored bytes no longer stand for it. The four Cyrillic letters
    // go out as eight bytes of UTF-8, even though Windows-1251 could hold them in four.
    entries[0]->Comment = QStringLiteral(u"Дыня");
    EXPECT_EQ(CollectionChunkBytes(written, TCodePage::Windows1251),
              bytesWith(QStringLiteral(u"Дыня").toUtf8()));
    // The same five bytes read in another code page give other letters: C0 is the Cyrillic А in
    // Windows-1251 and À in Windows-1252.
    EXPECT_EQ(EntriesOfChunkBytes(bytesWith(stored), TCodePage::Windows1252)[0]->Comment,
              QStringLiteral(u"Àðáóç"));
}

TEST(CollectionChunks, EntriesWithPicturesRoundTrip) {
    // 40 + 4 * 3 * 2 makes 64 bytes. The loop fills them with multiples of 7 that wrap at 256, so
    // index 37 gives 259 and is stored as 3. The block thus has a zero byte, values above 127 and
    // no value twice, and a block cut at a zero or put out of order would show.
    QByteArray picture(40 + 4 * 3 * 2, '\0');
    for (int i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<char>(i * 7);
    auto a = entry(0x00102030, QStringLiteral("two\nlines"), picture);
    auto b = entry(0x00FFFFFF, QString());
    const TPaletteEntry* entries[] = {a.get(), b.get()};
    const auto read = EntriesOfChunkBytes(CollectionChunkBytes(entries));
    // The count is asserted, not just expected, because both entries are indexed below.
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->Color, 0x00102030u);
    EXPECT_EQ(read[0]->Comment, QStringLiteral("two\nlines"));
    EXPECT_EQ(pictureOf(*read[0]), picture);
    EXPECT_EQ(read[0]->PictureSize, picture.size());
    EXPECT_EQ(read[1]->Color, 0x00FFFFFFu);
    // Having no picture survives the trip: the empty HDIB item must not turn into a picture block
    // of zero bytes.
    EXPECT_FALSE(read[1]->HasPicture());
    EXPECT_EQ(read[1]->PictureSize, 0);
}

// `entries` lists the expected colour and comment pairs in reading order. `name` becomes part of
// the test's name, so it must be unique and made of letters, digits or underscores.
struct ReadCase {
    const char* name;
    QByteArray bytes;
    std::vector<std::pair<uint32_t, QString>> entries;
};

class CollectionChunkReading : public testing::TestWithParam<ReadCase> {};

TEST_P(CollectionChunkReading, ReadsWhatItKnows) {
    const ReadCase& c = GetParam();
    const auto read = EntriesOfChunkBytes(c.bytes);
    ASSERT_EQ(read.size(), c.entries.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i]->Color, c.entries[i].first) << i;
        EXPECT_EQ(read[i]->Comment, c.entries[i].second) << i;
        // The chunks built here have no item for the reserved fields, so the reader has to leave
        // them at zero.
        EXPECT_EQ(read[i]->Reserved1, 0u);
        EXPECT_EQ(read[i]->Reserved2, 0u);
    }
}

// Damaged content gives what could be read, not a failure. The truncated case keeps 20 bytes: two
// group headers of 8 and the 4 of the "RGB" identifier, so its size and value are gone and the
// opened entry stays at colour 0. An item counts only in its own place: the RGB inside SUB does
// not colour the entry around it, and the COLR inside JUNK adds no entry.
INSTANTIATE_TEST_SUITE_P(
    Contents, CollectionChunkReading,
    testing::Values(
        ReadCase{"OnlyAnUnknownItemIsEmpty",
                 Chunks().begin("COLC").data("XYZ", "abc").end("COLC").b,
                 {}},
        ReadCase{"NoCollectionGroup",
                 Chunks().begin("OTHR").begin("COLR").integer("RGB", 5).end("COLR").end("OTHR").b,
                 {}},
        ReadCase{"Nothing", QByteArray(), {}},
        ReadCase{"MissingItemsAreZeroOrEmpty",
                 Chunks().begin("COLC").begin("COLR").end("COLR").end("COLC").b,
                 {{0u, QString()}}},
        ReadCase{"UnknownItemsAndGroupsAreSkipped",
                 Chunks()
                     .begin("COLC")
                     .data("NOTE", "skip me")
                     .begin("COLR")
                     .data("XTRA", "1234")
                     .begin("SUB")
                     .integer("RGB", 0x111111)
                     .end("SUB")
                     .integer("RGB", 0x00010203)
                     .data("TEXT", "kept")
                     .end("COLR")
                     .begin("JUNK")
                     .begin("COLR")
                     .integer("RGB", 9)
                     .end("COLR")
                     .end("JUNK")
                     .begin("COLR")
                     .integer("RGB", 0x00040506)
                     .end("COLR")
                     .end("COLC")
                     .b,
                 {{0x00010203u, QStringLiteral("kept")}, {0x00040506u, QString()}}},
        ReadCase{"ARGBOfAnotherSizeIsNotAColour",
                 Chunks()
                     .begin("COLC")
                     .begin("COLR")
                     .data("RGB", "\1\2")
                     .data("TEXT", "t")
                     .end("COLR")
                     .end("COLC")
                     .b,
                 {{0u, QStringLiteral("t")}}},
        ReadCase{"TruncatedInTheMiddleOfAnEntry",
                 Chunks().begin("COLC").begin("COLR").integer("RGB", 7).b.left(20),
                 {{0u, QString()}}},
        ReadCase{"ADataSizeBeyondTheEnd",
                 Chunks().begin("COLC").begin("COLR").header("TEXT", 1000).b + "abc",
                 {{0u, QString()}}}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(CollectionChunks, CopyEntryCopiesThePictureBlock) {
    auto e = entry(0x00ABCDEF, QStringLiteral("c"), QByteArray(50, '\x42'));
    // The reserved fields get values other than zero, so a copy that left them at their defaults
    // would be noticed.
    e->Reserved1 = 3;
    e->Reserved3[2] = 9;
    const auto copy = CopyEntry(*e);
    EXPECT_EQ(copy->Color, e->Color);
    EXPECT_EQ(copy->Reserved1, 3u);
    EXPECT_EQ(copy->Reserved3, e->Reserved3);
    EXPECT_EQ(pictureOf(*copy), pictureOf(*e));
    // The bytes are equal but lie at another address. The copy owns its own block, so changing or
    // destroying one entry leaves the other's picture alone.
    EXPECT_NE(copy->Picture.get(), e->Picture.get());
}

struct HintCase {
    const char* name;
    uint32_t color;
    QString comment;
    QString hint;
};

class PaletteHints : public testing::TestWithParam<HintCase> {};

TEST_P(PaletteHints, FirstLineThenTheChannels) {
    EXPECT_EQ(PaletteEntryHint(GetParam().color, GetParam().comment), GetParam().hint);
}

// Red is the low byte of the colour: 0x00FF8000 splits into 00, 80 and FF, shown as R:0, G:128,
// B:255. The comment's first line is cut to 19 characters and loses a carriage return at its end;
// when it is empty, the hint starts with the channels and has no blank line before them.
INSTANTIATE_TEST_SUITE_P(
    Rules, PaletteHints,
    testing::Values(HintCase{"TwoLines", 0x00030201, QStringLiteral("ab\ncd"),
                             QStringLiteral("ab\nR:1, G:2, B:3")},
                    HintCase{"WindowsLineBreak", 0x00030201, QStringLiteral("ab\r\ncd"),
                             QStringLiteral("ab\nR:1, G:2, B:3")},
                    HintCase{"Empty", 0x00FF8000, QString(), QStringLiteral("R:0, G:128, B:255")},
                    HintCase{"EmptyFirstLine", 0x00000000, QStringLiteral("\nsecond"),
                             QStringLiteral("R:0, G:0, B:0")},
                    HintCase{"CutTo19", 0x00000001, QStringLiteral("0123456789abcdefghijKLM\nx"),
                             QStringLiteral("0123456789abcdefghi\nR:1, G:0, B:0")},
                    HintCase{"Exactly19", 0x00000001, QStringLiteral("0123456789abcdefghi"),
                             QStringLiteral("0123456789abcdefghi\nR:1, G:0, B:0")}),
    [](const testing::TestParamInfo<HintCase>& info) { return std::string(info.param.name); });

TEST(CollectionTexts, StatusMessagesAndCaption) {
    EXPECT_EQ(CollectionStatusTextPosition(TPaletteStatus::WrongSignature), 38);
    EXPECT_EQ(CollectionStatusTextPosition(TPaletteStatus::UnsupportedVersion), 39);
    EXPECT_EQ(CollectionStatusTextPosition(TPaletteStatus::ReadError), 24);
    EXPECT_EQ(CollectionStatusTextPosition(TPaletteStatus::WriteError), 25);
    // Success has no message and gives -1, so a caller has to check for it before using the result
    // as a position.
    EXPECT_EQ(CollectionStatusTextPosition(TPaletteStatus::NoError), -1);

    const QString folder = QStringLiteral("/data/Collection");
    // A file in the collection folder is shown by its bare name, one from elsewhere with its path.
    // Only the last extension goes, so "My set.v2.col" keeps ".v2". Without a file the title
    // stands alone, with no dash.
    EXPECT_EQ(
        OrganizerCaption(QStringLiteral("Organizer"), folder + QStringLiteral("/Sky.col"), folder),
        QStringLiteral("Organizer - Sky"));
    EXPECT_EQ(OrganizerCaption(QStringLiteral("Organizer"),
                               QStringLiteral("/elsewhere/My set.v2.col"), folder),
              QStringLiteral("Organizer - /elsewhere/My set.v2"));
    EXPECT_EQ(OrganizerCaption(QStringLiteral("Organizer"), QString(), folder),
              QStringLiteral("Organizer"));
}

TEST(CollectionTexts, ColourChannels) {
    // Red goes in the low byte, green in the next and blue in the third: 1 + 2 * 256 + 3 * 65536
    // is 0x00030201.
    EXPECT_EQ(PackColor(1, 2, 3), 0x00030201u);
    EXPECT_EQ(RedOf(0x00030201), 1);
    EXPECT_EQ(GreenOf(0x00030201), 2);
    EXPECT_EQ(BlueOf(0x00030201), 3);
}

TEST(CollectionFolder, AFirstStartGetsTheShippedCollections) {
    QTemporaryDir home;
    const QString user = home.filePath(QStringLiteral("user/Collection"));
    ASSERT_TRUE(QDir().mkpath(user));
    // A file of the user's own of a shipped name stays as it is.
    {
        // The inner block ends the file object's life, which flushes and closes it before the
        // seeding and the comparison look at it.
        QFile own(QDir(user).filePath(QStringLiteral("Colour checker.col")));
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        own.write("mine");
    }
    const int shipped = static_cast<int>(ShippedCollections().size());
    // The result counts the files copied. One shipped name is already taken by the user's file,
    // hence one less than the whole set.
    EXPECT_EQ(SeedCollectionFolder(user, shippedFolder()), shipped - 1);
    EXPECT_EQ(fileBytes(QDir(user).filePath(QStringLiteral("Colour checker.col"))),
              QByteArray("mine"));
    EXPECT_EQ(fileBytes(QDir(user).filePath(QStringLiteral("Everyday colours.col"))),
              fileBytes(shippedFolder() + QStringLiteral("/Everyday colours.col")));
    // A second run finds each name in place and copies nothing, so seeding can be repeated at a
    // later start.
    EXPECT_EQ(SeedCollectionFolder(user, shippedFolder()), 0);
    // The shipped folder itself, or no shipped folder: nothing.
    EXPECT_EQ(SeedCollectionFolder(shippedFolder(), shippedFolder()), 0);
    EXPECT_EQ(SeedCollectionFolder(user, home.filePath(QStringLiteral("none"))), 0);
}

// The collection folder at start, for an installed program (its shipped folder elsewhere than
// where it writes) and for a build tree (the shipped folder is its own "Collection").
TEST(CollectionFolder, AnInstalledProgramKeepsTheUsersCollectionsInTheUsersFolder) {
    QTemporaryDir home;
    const QString shipped = home.filePath(QStringLiteral("share/varnell/Collection"));
    copyShippedCollections(shipped);
    const QString user = home.filePath(QStringLiteral("user"));
    const QString own = user + QStringLiteral("/Collection");
    const QString everyday = QStringLiteral("/Everyday colours.col");
    // `stored` is what the settings held before the call and `expected` what they must hold after
    // it; `setUp` is the result the call must return.
    struct Case {
        const char* name;
        Folders stored;
        bool setUp;
        Folders expected;
    };
    // Folders is filled by position: two members left empty, then the collection file, then its
    // folder. A stored path in the shipped folder moves to the user's folder and keeps its file
    // name, while with nothing stored the colour checker is chosen. The cases share one user
    // folder, so the second finds the files that the first put there.
    const Case cases[] = {
        {"first start", {}, true, {{}, {}, own + "/Colour checker.col", own}},
        // What a root run of an earlier version stored: the shipped folder itself.
        {"stored shipped folder",
         {{}, {}, shipped + everyday, shipped},
         true,
         {{}, {}, own + everyday, own}},
        {"the user's own folder",
         {{}, {}, home.filePath("mine/a.col"), home.filePath("mine")},
         false,
         {{}, {}, home.filePath("mine/a.col"), home.filePath("mine")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // PlaceCollectionFolder changes its argument, so it works on a copy and the table stays as
        // written.
        Folders folders = c.stored;
        EXPECT_EQ(PlaceCollectionFolder(folders, user, shipped), c.setUp);
        EXPECT_EQ(folders.PaletteDirectory, c.expected.PaletteDirectory);
        EXPECT_EQ(folders.PaletteFileName, c.expected.PaletteFileName);
    }
    // Changing the stored paths is not enough: the file they now name must exist in the user's
    // folder with the shipped content.
    EXPECT_EQ(fileBytes(own + everyday), fileBytes(shipped + everyday));
}

TEST(CollectionFolder, ABuildTreeUsesItsOwnCollectionFolder) {
    QTemporaryDir program;
    const QString shipped = program.filePath(QStringLiteral("Collection"));
    copyShippedCollections(shipped);
    for (const QString& stored : {QString(), shipped}) {
        SCOPED_TRACE(stored.toStdString());
        Folders folders;
        folders.PaletteDirectory = stored;
        // The program's folder plus "Collection" is the shipped folder here, so there is nowhere
        // else to move to. The result is true just when the folder had to be filled in; a stored
        // shipped folder, which is replaced for an installed program, is kept and gives false.
        EXPECT_EQ(PlaceCollectionFolder(folders, program.path(), shipped), stored.isEmpty());
        EXPECT_EQ(folders.PaletteDirectory, shipped);
    }
}

// A collection saved without a chosen file goes to the user's copy when it lies among an
// installed program's shipped files, and to itself everywhere else.
TEST(CollectionFolder, AShippedCollectionIsSavedAsTheUsersCopy) {
    QTemporaryDir home;
    const QString shipped = home.filePath(QStringLiteral("share/varnell/Collection"));
    copyShippedCollections(shipped);
    const QString user = home.filePath(QStringLiteral("user"));
    const QString checker = QStringLiteral("/Colour checker.col");
    struct Case {
        const char* name;
        QString path;
        QString writeFolder;
        QString expected;
    };
    // The target depends on the path and the write folder together. The same shipped file goes to
    // the user's Collection folder when the program writes elsewhere, and to itself when the write
    // folder's own Collection is the shipped one.
    const Case cases[] = {
        {"shipped, installed", shipped + checker, user, user + "/Collection" + checker},
        {"the user's own", user + "/Collection/a.col", user, user + "/Collection/a.col"},
        {"elsewhere", home.filePath("mine/a.col"), user, home.filePath("mine/a.col")},
        // A build tree writes into its own Collection folder, which is the shipped one.
        {"shipped, build tree", shipped + checker, home.filePath("share/varnell"),
         shipped + checker},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CollectionSaveTarget(c.path, c.writeFolder, shipped), c.expected);
    }
}

TEST(ShippedCollections, TheFilesAreWhatTheToolWrites) {
    QTemporaryDir out;
    for (const TShippedCollection& c : ShippedCollections()) {
        SCOPED_TRACE(c.fileName);
        const QString path = out.filePath(QString::fromUtf8(c.fileName));
        // The saved file is compared byte for byte below, so building and saving must give the
        // same bytes on each run; a time stamp or uninitialised padding in the format would break
        // this test.
        ASSERT_TRUE(BuildCollection(c)->SaveToFile(path));
        EXPECT_EQ(fileBytes(shippedFolder() + QLatin1Char('/') + QString::fromUtf8(c.fileName)),
                  fileBytes(path))
            << "run make_collections data/Collection";
    }
    // The loop above finds a listed collection that is missing or differs. This count finds the
    // opposite, a collection file in the folder that the tool's list does not have.
    const QStringList files =
        QDir(shippedFolder()).entryList({QStringLiteral("*.col")}, QDir::Files, QDir::Name);
    EXPECT_EQ(files.size(), static_cast<qsizetype>(ShippedCollections().size()));
}

TEST(ShippedCollections, TheColourCheckerHasItsTwentyFourPatches) {
    TPaletteList list;
    ASSERT_TRUE(list.LoadFromFile(shippedFolder() + QStringLiteral("/Colour checker.col")));
    // Asserted because the checks below index entries up to 23.
    ASSERT_EQ(list.Count(), 24);
    EXPECT_EQ(list.Version(), 3);
    // A comment holds the name on its first line and a description after it; section 0 to 0
    // returns the part before the first line break.
    auto nameOf = [&list](int i) {
        return list.Items(i)->Comment.section(QLatin1Char('\n'), 0, 0);
    };
    EXPECT_EQ(nameOf(0), QStringLiteral("dark skin"));
    EXPECT_EQ(nameOf(1), QStringLiteral("light skin"));
    EXPECT_EQ(nameOf(2), QStringLiteral("blue sky"));
    EXPECT_EQ(nameOf(3), QStringLiteral("foliage"));
    EXPECT_EQ(nameOf(18), QStringLiteral("white 9.5"));
    EXPECT_EQ(nameOf(19), QStringLiteral("neutral 8"));
    EXPECT_EQ(nameOf(20), QStringLiteral("neutral 6.5"));
    EXPECT_EQ(nameOf(21), QStringLiteral("neutral 5"));
    EXPECT_EQ(nameOf(22), QStringLiteral("neutral 3.5"));
    EXPECT_EQ(nameOf(23), QStringLiteral("black 2"));
    // The channels are given as red, green, blue: 115, 82 and 68 are 73, 52 and 44 in hexadecimal,
    // packed as 0x00445273.
    EXPECT_EQ(list.Items(0)->Color, PackColor(115, 82, 68));
    EXPECT_EQ(list.Items(17)->Color, PackColor(8, 133, 161)); // cyan
    EXPECT_EQ(list.Items(23)->Color, PackColor(52, 52, 52));
    // Every comment says what the colour is beyond its name.
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_TRUE(list.Items(i)->Comment.contains(QLatin1Char('\n'))) << i;
}

TEST(ShippedCollections, TheEverydayColoursCoverSkinSkyGrassAndNeutrals) {
    TPaletteList list;
    ASSERT_TRUE(list.LoadFromFile(shippedFolder() + QStringLiteral("/Everyday colours.col")));
    ASSERT_EQ(list.Count(), 19);
    int skin = 0, sky = 0, grass = 0, neutral = 0;
    for (int i = 0; i < list.Count(); ++i) {
        const QString c = list.Items(i)->Comment;
        // contains() gives a bool, which adds 1 for a match and 0 otherwise. The labels are
        // matched with their colon, so the bare word in a description does not count.
        skin += c.contains(QStringLiteral("Skin tone:"));
        sky += c.contains(QStringLiteral("Sky:"));
        grass += c.contains(QStringLiteral("Grass:"));
        neutral += c.contains(QStringLiteral("Neutral:"));
        if (c.contains(QStringLiteral("Neutral:"))) {
            const uint32_t v = list.Items(i)->Color;
            // A neutral has to be an exact grey with three equal channels; being one step off in a
            // single channel fails.
            EXPECT_TRUE(RedOf(v) == GreenOf(v) && GreenOf(v) == BlueOf(v)) << i;
        }
    }
    // 7 + 4 + 3 + 5 is 19, the count asserted above. Adding or removing a colour means changing
    // that count and the one of its group.
    EXPECT_EQ(skin, 7);
    EXPECT_EQ(sky, 4);
    EXPECT_EQ(grass, 3);
    EXPECT_EQ(neutral, 5);
}
