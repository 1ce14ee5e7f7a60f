/*
 * Runs TMyList through byte round trips, broken streams, removals and file saves. ValueList fills
 * in the header, item and free hooks, saved() and load() pass a list through an in-memory buffer,
 * and the tests then compare bytes, counts and the freed counter. Two tests use TMyList directly
 * to show how the base behaves with no hook overridden.
 */
#include "app/core/storage/my_lists.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace varnell;

namespace {

// A list of 32-bit values with a one-byte header, counting the items it frees.
struct Value {
    int32_t v = 0;
};

class ValueList : public TMyList<Value> {
public:
    // Clearing has to happen here: once this destructor has finished, a virtual call from the base
    // destructor no longer reaches this FreeItem.
    ~ValueList() override { Clear(); }
    int freed = 0;
    bool failHeader = false;

protected:
    void FreeItem(ItemPtr item) override {
        if (item)
            ++freed;
    }
    bool ReadHeader(QIODevice& s) override { return !failHeader && ReadUInt8(s) == 0xAB; }
    bool WriteHeader(QIODevice& s) override {
        // The byte goes out before failure is reported, so a failing save has already written
        // something when it gives up.
        WriteUInt8(s, 0xAB);
        return !failHeader;
    }
    ItemPtr ReadItem(QIODevice& s) override {
        auto item = std::make_unique<Value>();
        item->v = ReadInt32(s);
        return item;
    }
    void WriteItem(QIODevice& s, const Value* item) override { WriteInt32(s, item->v); }
};

std::unique_ptr<Value> value(int32_t v) {
    return std::make_unique<Value>(Value{v});
}

QByteArray saved(TMyList<Value>& list) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(list.SaveToStream(buffer));
    return bytes;
}

// The bytes are taken by value because QBuffer wants a pointer to a non-const array.
bool load(TMyList<Value>& list, QByteArray bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return list.LoadFromStream(buffer);
}

} // namespace

TEST(MyList, EmptyBaseStreamIsACountOfZero) {
    TMyList<Value> list;
    EXPECT_EQ(saved(list), QByteArray("\0\0\0\0", 4));
}

TEST(MyList, BaseReadsEmptyItems) {
    TMyList<Value> list;
    ASSERT_TRUE(load(list, QByteArray("\2\0\0\0", 4)));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(0), nullptr);
}

TEST(MyList, RoundTripReproducesEveryByte) {
    ValueList list;
    list.Add(value(1));
    list.Add(value(-2));
    const QByteArray bytes = saved(list);
    // Header 0xAB, count 2, then 1 and -2 as little-endian 32-bit values: 1 + 4 + 4 + 4 = 13
    // bytes. The length is given because the literal holds zero bytes.
    EXPECT_EQ(bytes, QByteArray("\xAB\2\0\0\0\1\0\0\0\xFE\xFF\xFF\xFF", 13));
    ValueList back;
    ASSERT_TRUE(load(back, bytes));
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.Items(1)->v, -2);
    EXPECT_EQ(saved(back), bytes);
}

TEST(MyList, BadStreamsLeaveTheListEmpty) {
    const QByteArray cases[] = {
        QByteArray("\xAC\0\0\0\0", 5),                 // header refused
        QByteArray("\xAB\2\0\0\0\1\0\0\0", 9),         // truncated: second item missing
        QByteArray("\xAB\xFF\xFF\xFF\xFF", 5),         // negative count
        QByteArray("\xAB\xFF\xFF\xFF\x7F\1\0\0\0", 9), // absurd count
        QByteArray("\xAB\0\0", 3),                     // truncated count
    };
    for (const QByteArray& bytes : cases) {
        ValueList list;
        list.Add(value(7));
        EXPECT_FALSE(load(list, bytes)) << bytes.toHex().constData();
        EXPECT_EQ(list.Count(), 0);
        // The 7 added beforehand is freed in each case. The two nine-byte streams hold one whole
        // item (1 + 4 + 4), which is read before the second is missed and must be freed too,
        // giving 2.
        EXPECT_EQ(list.freed, 1 + (bytes.size() == 9 ? 1 : 0)) << bytes.toHex().constData();
    }
}

TEST(MyList, DeleteRemoveAndDeleteFromFreeOnlyWhatTheyTake) {
    ValueList list;
    for (int i = 0; i < 5; ++i)
        list.Add(value(i));
    list.Delete(5);
    list.Delete(-1);
    list.Remove(nullptr);
    Value stranger;
    list.Remove(&stranger);
    EXPECT_EQ(list.freed, 0);
    // Taking out 1 leaves 0, 2, 3, 4, so index 1 now holds 2. DeleteFrom(2) then frees 3 and 4,
    // making three freed, and Clear frees the last two.
    list.Remove(list.Items(1));
    EXPECT_EQ(list.Items(1)->v, 2);
    list.DeleteFrom(2);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.freed, 3);
    list.Clear();
    EXPECT_EQ(list.freed, 5);
}

TEST(MyList, FilesLoadSaveAndFailWithoutHarm) {
    QTemporaryDir dir;
    const QString path = dir.filePath("list.bin");
    ValueList list;
    list.Add(value(42));
    ASSERT_TRUE(list.SaveToFile(path));

    ValueList failing;
    failing.Add(value(1));
    failing.failHeader = true;
    EXPECT_FALSE(failing.SaveToFile(path)); // the good file stays as it was
    ValueList back;
    ASSERT_TRUE(back.LoadFromFile(path));
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.Items(0)->v, 42);

    EXPECT_FALSE(back.LoadFromFile(dir.filePath("missing.bin")));
    EXPECT_EQ(back.Count(), 1); // a file that cannot be opened leaves the list as it was
    EXPECT_FALSE(list.SaveToFile(dir.filePath("no/such/folder/list.bin")));
}
