/*
 * Fixes the stored form of the gamma list byte by byte, along with what a reader gets from missing
 * or broken data. The stream is a little-endian count of four bytes followed by ten bytes per
 * value, so two values take 24 bytes. The store tests put the same stream into the settings beside
 * its size.
 */
#include "app/core/storage/gamma_list.h"
#include "app/core/storage/registry_settings.h"
#include "tests/support/settings_fixture.h"

#include <QBuffer>

using namespace varnell;

namespace {

QByteArray saved(const QStringList& texts) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(SaveGammaList(buffer, texts));
    return bytes;
}

QStringList loaded(QByteArray bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return LoadGammaList(buffer);
}

} // namespace

TEST(GammaList, StreamOfExtendedValues) {
    const QByteArray bytes = saved({"1.00", "2.5"});
    EXPECT_EQ(bytes.toHex(), QByteArray("02000000"
                                        "0000000000000080ff3f"
                                        "00000000000000a00040"));
    EXPECT_EQ(loaded(bytes), QStringList({"1.00", "2.50"}));
    EXPECT_EQ(loaded(saved({})), QStringList());
}

TEST(GammaList, ValuesAreStoredAsTheNearestExtendedValue) {
    // Decimal fractions: the nearest 80-bit value, not the nearest double widened.
    EXPECT_EQ(saved({"1.40", "0.1"}).toHex(), QByteArray("02000000"
                                                         "33333333333333b3ff3f"
                                                         "cdccccccccccccccfb3f"));
}

// The count must match what was really written: 14 bytes hold one value, and the 2.20 after the
// bad text is dropped too.
TEST(GammaList, ATextThatIsNotANumberEndsTheWriting) {
    const QByteArray bytes = saved({"1.40", "abc", "2.20"});
    EXPECT_EQ(bytes.size(), 4 + 10);
    EXPECT_EQ(loaded(bytes), QStringList({"1.40"}));
}

TEST(GammaList, BrokenStreamsGiveTheDefaultList) {
    const QByteArray good = saved({"1.10", "3.00"});
    // One byte short of 24, two impossible counts without data, and a count that is itself cut
    // off.
    const QByteArray cases[] = {good.left(23), QByteArray("\xFF\xFF\xFF\xFF", 4),
                                QByteArray("\xFF\xFF\xFF\x7F", 4), QByteArray("\1", 1)};
    for (const QByteArray& bytes : cases)
        EXPECT_EQ(loaded(bytes), DefaultGammaTexts()) << bytes.toHex().constData();
}

using GammaStore = SettingsTest;

TEST_F(GammaStore, StoredListAndItsFallbacks) {
    QStringList texts = {"9.99"};
    EXPECT_FALSE(ReadStoredGammaList(texts)); // nothing stored: the list stays
    EXPECT_EQ(texts, QStringList({"9.99"}));

    WriteStoredGammaList({"1.20", "1.80"});
    EXPECT_EQ(ReadSettingInteger(QString(), "GammasBufSize", 0), 24);
    ASSERT_TRUE(ReadStoredGammaList(texts));
    EXPECT_EQ(texts, QStringList({"1.20", "1.80"}));

    WriteSettingBinary(QString(), "GammasBuffer", QByteArray("\5\0\0\0", 4));
    WriteSettingInteger(QString(), "GammasBufSize", 4);
    // The buffer promises five values and holds none. Reading still succeeds, with the default
    // list, whereas a store with nothing in it returns false and leaves the list alone.
    ASSERT_TRUE(ReadStoredGammaList(texts));
    EXPECT_EQ(texts, DefaultGammaTexts());
}
