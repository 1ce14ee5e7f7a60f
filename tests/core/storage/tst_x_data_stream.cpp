/*
 * Checks the tagged stream format by writing items and groups into a TXDataMemoryStream and
 * reading them back. readCollection() is the model reader: it enters the outer group, steps from
 * item to item and collects the entries until the group is left. The tests feed it well-formed,
 * unknown and damaged data, and it must skip what it does not know and end in all of these cases.
 * The last test covers the plain reads and writes beneath the item layer.
 */
#include "app/core/storage/x_data_stream.h"

#include <gtest/gtest.h>

#include <vector>

using namespace varnell;

namespace {

struct Entry {
    int32_t color = -1;
    QString comment;
    bool operator==(const Entry&) const = default;
};

// The collection reader's loop over "COLC" groups holding "ENTR" groups.
std::vector<Entry> readCollection(TXDataStream& s) {
    std::vector<Entry> entries;
    if (!s.EnterGroup("COLC"))
        return entries;
    // One counter serves both loops and grows each time a group has not ended yet, so a stream
    // that never closes its groups stops after about 1000 steps instead of hanging the test.
    int guard = 0;
    do {
        if (s.NextItem() && s.EnterGroup("ENTR")) {
            Entry e;
            do {
                if (s.NextItem()) {
                    // The item is offered to both readers, and one whose name does not match
                    // leaves its variable alone. The two fields may therefore come in either
                    // order, and a missing one keeps its initial value.
                    s.ReadInteger("CLR", e.color);
                    s.ReadString("CMNT", e.comment);
                }
            } while (!s.LeaveGroup("ENTR") && ++guard < 1000);
            entries.push_back(e);
        }
    } while (!s.LeaveGroup("COLC") && ++guard < 1000);
    EXPECT_LT(guard, 1000) << "the reading loops must end";
    return entries;
}

std::vector<Entry> readBytes(const QByteArray& bytes) {
    TXDataMemoryStream s;
    s.SetBytes(bytes);
    return readCollection(s);
}

} // namespace

TEST(XDataStream, ItemLayout) {
    // An id has four characters: longer names are cut, and shorter ones are filled with zero
    // bytes, the first character being the lowest byte.
    EXPECT_EQ(TXDataStream::MakeId("LONGER"), TXDataStream::MakeId("LONG"));
    EXPECT_EQ(TXDataStream::MakeId("A"), 0x41u);
    TXDataMemoryStream s;
    s.BeginGroup("COLC");
    s.WriteInteger("CLR", 0x00112233);
    s.WriteString("CMNT", "hi");
    s.EndGroup("COLC");
    // An item is its id, a little-endian size and the data. A group starts with size -1 and ends
    // with size -2, so the total is 8 + 12 + 10 + 8 = 38.
    EXPECT_EQ(s.Bytes(), QByteArray("COLC\xFF\xFF\xFF\xFF"
                                    "CLR\0\4\0\0\0\x33\x22\x11\0"
                                    "CMNT\2\0\0\0hi"
                                    "COLC\xFE\xFF\xFF\xFF",
                                    38));
    s.Clear();
    EXPECT_EQ(s.Size(), 0);
}

TEST(XDataStream, ReadingSkipsWhatItDoesNotKnow) {
    TXDataMemoryStream s;
    s.BeginGroup("COLC");
    s.WriteString("NAME", "unknown data at the outer level");
    s.BeginGroup("XTRA"); // an unknown group holding a group of the known name
    // This entry must not turn up in the result: skipping XTRA has to skip the groups nested
    // inside it, even those with a known name.
    s.BeginGroup("ENTR");
    s.WriteInteger("CLR", 99);
    s.EndGroup("ENTR");
    s.EndGroup("XTRA");
    s.BeginGroup("ENTR");
    s.WriteInteger("CLR", 0x0000FF);
    s.WriteData("PICT", QByteArray(5, 'p')); // unknown inside an entry
    s.WriteString("CMNT", "red");
    s.EndGroup("ENTR");
    s.BeginGroup("ENTR");
    s.WriteString("CMNT", "comment first");
    s.WriteData("CLR", "abc"); // the known name with the wrong size is not an integer
    s.WriteInteger("CLR", 7);
    s.EndGroup("ENTR");
    s.EndGroup("COLC");
    s.Rewind();
    const std::vector<Entry> expected = {{0x0000FF, "red"}, {7, "comment first"}};
    EXPECT_EQ(readCollection(s), expected);
}

TEST(XDataStream, AGroupWithOnlyAnUnknownItemIsEmpty) {
    TXDataMemoryStream s;
    s.BeginGroup("COLC");
    s.WriteData("ZZZ", "abc");
    s.EndGroup("COLC");
    s.Rewind();
    EXPECT_TRUE(readCollection(s).empty());
    EXPECT_TRUE(s.Eof());
}

TEST(XDataStream, BrokenStreamsEndTheLoops) {
    TXDataMemoryStream s;
    s.BeginGroup("COLC");
    for (int i = 0; i < 2; ++i) {
        s.BeginGroup("ENTR");
        s.WriteInteger("CLR", i);
        s.WriteString("CMNT", "x");
        s.EndGroup("ENTR");
    }
    s.EndGroup("COLC");
    const QByteArray good = s.Bytes();
    ASSERT_EQ(readBytes(good).size(), 2u);
    // Cuts at each byte, inside ids, sizes and data alike. The guard check in readCollection()
    // matters as much here as the number of entries.
    for (qsizetype cut = 0; cut < good.size(); ++cut)
        EXPECT_LE(readBytes(good.left(cut)).size(), 2u) << cut;

    // -7 is negative without being one of the group marks -1 and -2, and 0x7FFFFFFF claims far
    // more than the two bytes that follow.
    const QByteArray badSizes[] = {
        QByteArray("COLC\xFF\xFF\xFF\xFF"
                   "CMNT\xF9\xFF\xFF\xFF",
                   16), // size -7
        QByteArray("COLC\xFF\xFF\xFF\xFF"
                   "CMNT\xFF\xFF\xFF\x7F"
                   "ab",
                   18),                        // past the end
        QByteArray("ENTR\xFF\xFF\xFF\xFF", 8), // not the group the reader wants
    };
    for (const QByteArray& bytes : badSizes)
        EXPECT_TRUE(readBytes(bytes).empty()) << bytes.toHex().constData();
}

TEST(XStream, Primitives) {
    TXDataMemoryStream s;
    s.WriteInt32(-2);
    s.WriteSizedString("abc");
    s.WriteChars("xy");
    ASSERT_TRUE(s.SetPosition(0));
    EXPECT_EQ(s.ReadInt32(), -2);
    EXPECT_EQ(s.ReadSizedString(), "abc");
    EXPECT_EQ(s.ReadChars(2), "xy");
    EXPECT_TRUE(s.Eof());
    // Reading past the end throws, while seeking past it just returns false.
    EXPECT_THROW(s.ReadInt32(), TStreamError);
    EXPECT_FALSE(s.SetPosition(s.Size() + 1));
}
