// The settings records, their stored forms and the settings store they live in.
#include "app/core/storage/config_settings.h"
#include "app/core/storage/display_settings.h"
#include "app/core/storage/extended_float.h"
#include "app/core/storage/local_settings.h"
#include "app/core/storage/registry_settings.h"
#include "tests/support/settings_fixture.h"

#include <QBuffer>
#include <QSettings>

#include <cmath>
#include <cstring>
#include <limits>

using namespace varnell;

namespace {

QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

// These values must differ from a default TWindowPlacement, because the tests tell a stored
// placement from a fallback by comparing the two.
TWindowPlacement somePlacement() {
    TWindowPlacement p;
    p.ShowCmd = 3;
    p.NormalLeft = 10;
    p.NormalTop = 20;
    p.NormalRight = 810;
    p.NormalBottom = 620;
    return p;
}

} // namespace

TEST(ExtendedFloat, KnownEncodingsAndRoundTrips) {
    struct Case {
        long double value;
        // Ten little-endian bytes: a 64-bit mantissa with its leading 1 written out, then sign and
        // exponent biased by 16383. -2.5 is -1.25 * 2^1, so the mantissa starts with 0xA0 and the
        // last two bytes read 0xC000.
        const char* bytes;
    } cases[] = {
        {1.0L, "0000000000000080ff3f"},
        {-2.5L, "00000000000000a000c0"},
        {0.0L, "00000000000000000000"},
        {std::numeric_limits<long double>::infinity(), "0000000000000080ff7f"},
    };
    for (const Case& c : cases) {
        uint8_t bytes[kExtendedSize];
        EncodeExtended(c.value, bytes);
        EXPECT_EQ(QByteArray(reinterpret_cast<char*>(bytes), kExtendedSize).toHex(),
                  QByteArray(c.bytes))
            << double(c.value);
        EXPECT_EQ(DecodeExtended(bytes), c.value);
    }
    // 1.4 and 2.2 have no exact binary form and so use the whole mantissa, while the smallest
    // denormal and the maximum test both ends of the exponent range.
    const long double values[] = {1.4L,
                                  2.2L,
                                  -1e-300L,
                                  1e4000L,
                                  std::numeric_limits<long double>::denorm_min(),
                                  std::numeric_limits<long double>::max()};
    for (long double v : values) {
        uint8_t bytes[kExtendedSize];
        EncodeExtended(v, bytes);
        EXPECT_EQ(DecodeExtended(bytes), v) << double(v);
        if constexpr (std::numeric_limits<long double>::digits == 64) {
            // Where long double is the x87 format, the bytes are its memory image.
            uint8_t native[sizeof(long double)] = {};
            // A long double is usually padded beyond its ten value bytes, so the whole object is
            // copied but just kExtendedSize bytes are compared.
            std::memcpy(native, &v, sizeof v);
            EXPECT_EQ(std::memcmp(native, bytes, kExtendedSize), 0) << double(v);
        }
    }
    uint8_t nan[kExtendedSize];
    EncodeExtended(std::numeric_limits<long double>::quiet_NaN(), nan);
    // A NaN is unequal even to itself, so the equality check used above would fail here.
    EXPECT_TRUE(std::isnan(DecodeExtended(nan)));
}

TEST(ConfigSettingsRecord, StoredFormOfTheDefaults) {
    TConfigSettings s;
    // Both fields get values other than their defaults first, which shows that SetConfigDefaults
    // resets the delay and keeps the colour.
    s.CurrentColor = {1, 2, 3};
    s.ProgressDelay = 99;
    SetConfigDefaults(s);
    EXPECT_EQ(s.CurrentColor[2], 3); // the defaults leave the current colour
    EXPECT_EQ(s.ProgressDelay, 0);

    const QByteArray stored = StoredConfigSettings(s);
    // 4 bytes of signature length, 6 of signature, 4 of record size and the record of 0x70 = 112
    // bytes make 126.
    ASSERT_EQ(stored.size(), 126);
    EXPECT_EQ(stored.left(14), hex("06000000") + "KQCONF" + hex("70000000"));
    const QByteArray r = stored.mid(14);
    // The colour set above shows as 01 02 03 at offset 4 of the record.
    EXPECT_EQ(r.left(12), hex("01000000010203000000"
                              "0000"));
    // FilterRange 10 is at offset 20 and FilterPasses 1 at offset 24.
    EXPECT_EQ(r.mid(12, 16), hex("00000000"
                                 "01000000"
                                 "0a000000"
                                 "01000000"));
    // The ten-byte form of 1.0 starts at offset 32, and six zero bytes fill the space up to 48.
    EXPECT_EQ(r.mid(32, 16), hex("0000000000000080ff3f"
                                 "000000000000"));
    EXPECT_EQ(r.mid(48, 20), hex("00000000"
                                 "01000000"
                                 "02000000"
                                 "01010100"
                                 "00000000"));
    // The placement closes the record and starts with its own length, 0x2c = 44. With its offset
    // of 68 that gives the 112 bytes of the record.
    EXPECT_EQ(r.mid(68), hex("2c000000") + QByteArray(40, '\0'));
}

TEST(ConfigSettingsRecord, RoundTripReproducesEveryByte) {
    TConfigSettings s;
    s.CreateNewWindow = false;
    s.CurrentColor = {200, 100, 50};
    s.ColorMode = 2;
    s.Operation = 6;
    // A negative value shows that the sign survives the trip.
    s.LayerRange = -99;
    s.FilterRange = 100;
    s.FilterPasses = 10;
    s.ReservedGamma = 2.2L;
    s.SizeUnits = 3;
    s.KeepProportions = false;
    s.ResolutionSource = 1;
    s.FitWindowOnZoom = false;
    s.ProgressDelay = 59;
    s.MainWindowPlacement = somePlacement();
    const QByteArray stored = StoredConfigSettings(s);
    TConfigSettings back;
    ASSERT_TRUE(ParseStoredConfigSettings(stored, back));
    EXPECT_EQ(back.LayerRange, -99);
    EXPECT_EQ(back.ReservedGamma, 2.2L);
    EXPECT_EQ(back.MainWindowPlacement, somePlacement());
    // Comparing the bytes again also covers the fields not checked by name above, such as
    // SizeUnits and ResolutionSource.
    EXPECT_EQ(StoredConfigSettings(back), stored);
}

TEST(ConfigSettingsRecord, AShorterRecordIsReadOverTheDefaults) {
    TConfigSettings written;
    written.Operation = 6;
    written.FilterPasses = 10;
    written.ProgressDelay = 59;
    written.MainWindowPlacement = somePlacement();
    // The short form is cut from this one: mid(14, 64) skips the 4 + 6 + 4 leading bytes, and the
    // size field is rewritten to 0x40 = 64 to match.
    const QByteArray full = StoredConfigSettings(written);
    TConfigSettings defaults;
    SetConfigDefaults(defaults);
    // 64 bytes: everything up to the progress delay and the placement.
    const QByteArray stored = hex("06000000") + "KQCONF" + hex("40000000") + full.mid(14, 64);
    TConfigSettings back;
    // 33 is neither the default nor the written 59, so the check below can tell a field set to its
    // default from one left alone or one read.
    back.ProgressDelay = 33;
    ASSERT_TRUE(ParseStoredConfigSettings(stored, back));
    EXPECT_EQ(back.Operation, 6);
    EXPECT_EQ(back.FilterPasses, 10);
    EXPECT_EQ(back.ProgressDelay, defaults.ProgressDelay);
    EXPECT_EQ(back.MainWindowPlacement, TConfigSettings().MainWindowPlacement);
}

TEST(ConfigSettingsRecord, MalformedStoredFormsAreRefused) {
    const QByteArray good = StoredConfigSettings(TConfigSettings());
    QByteArray otherSignature = good;
    // Index 4 is the first signature character, right after the four-byte length.
    otherSignature[4] = 'X';
    QByteArray longerRecord =
        hex("06000000") + "KQCONF" + hex("74000000") + good.mid(14) + QByteArray(4, '\0');
    // A record size of 0x74 = 116 is four more than the known 112 and is refused, though a smaller
    // size is accepted. left(125) is one byte short of what its own size field states. The third
    // case claims a signature of 0x7FFFFFFF bytes.
    const QByteArray cases[] = {
        otherSignature,
        hex("07000000") + "KQCONFX" + good.mid(10),
        hex("ffffff7f") + "KQCONF",
        longerRecord,
        good.left(125),
        QByteArray(),
    };
    for (const QByteArray& stored : cases) {
        TConfigSettings s;
        s.ProgressDelay = 33;
        EXPECT_FALSE(ParseStoredConfigSettings(stored, s)) << stored.toHex().constData();
        // A refused form must not touch the target, so callers keep what they had, unlike the
        // short record above, which resets missing fields to defaults.
        EXPECT_EQ(s.ProgressDelay, 33);
    }
}

TEST(ConfigSettingsRecord, TheStreamFormRoundTripsAndLeavesWhatFollows) {
    TConfigSettings written;
    written.Operation = 6;
    written.LayerRange = -99;
    written.ReservedGamma = 2.2L;
    written.MainWindowPlacement = somePlacement();
    // Stands for whatever a caller stores behind the settings in the same stream.
    const QByteArray tail("palette");
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    WriteStoredConfigSettings(out, written);
    out.write(tail);
    out.close();
    EXPECT_EQ(bytes, StoredConfigSettings(written) + tail);

    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    TConfigSettings back;
    ASSERT_TRUE(ReadStoredConfigSettings(in, back));
    // The reader must stop exactly at the end of its record, since the caller goes on reading from
    // this position.
    EXPECT_EQ(in.pos(), TConfigSettings::kStoredSize);
    EXPECT_EQ(in.readAll(), tail);
    EXPECT_EQ(back.LayerRange, -99);
    EXPECT_EQ(back.ReservedGamma, 2.2L);
    EXPECT_EQ(StoredConfigSettings(back), StoredConfigSettings(written));
}

TEST(ConfigSettingsRecord, TheStreamFormReadsAShorterRecordAndNoMore) {
    TConfigSettings written;
    written.Operation = 6;
    written.ProgressDelay = 59;
    const QByteArray full = StoredConfigSettings(written);
    // 64 bytes: everything up to the progress delay and the placement.
    QByteArray bytes = hex("06000000") + "KQCONF" + hex("40000000") + full.mid(14, 64) + "palette";
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    TConfigSettings back;
    back.ProgressDelay = 33;
    ASSERT_TRUE(ReadStoredConfigSettings(in, back));
    // The reader follows the size field: it takes 14 + 64 = 78 bytes and not the full 126, which
    // would swallow the tail.
    EXPECT_EQ(in.readAll(), "palette");
    EXPECT_EQ(back.Operation, 6);
    EXPECT_EQ(back.ProgressDelay, TConfigSettings().ProgressDelay);
}

TEST(ConfigSettingsRecord, TheStreamFormRefusesWhatTheStoredFormRefuses) {
    const QByteArray good = StoredConfigSettings(TConfigSettings());
    QByteArray otherSignature = good;
    otherSignature[4] = 'X';
    // left(13) cuts the size field itself, 0x71 = 113 is one byte more than the known record, and
    // the next case has all bits of the size set. The wrong signature is refused even with enough
    // bytes behind it.
    const QByteArray cases[] = {
        good.left(13),
        hex("06000000") + "KQCONF" + hex("71000000") + good.mid(14),
        hex("06000000") + "KQCONF" + hex("ffffffff") + good.mid(14),
        good.left(125),
        otherSignature + "palette",
        QByteArray(),
    };
    // Copied for each pass because QBuffer needs a non-const array.
    for (QByteArray stored : cases) {
        QBuffer in(&stored);
        in.open(QIODevice::ReadOnly);
        TConfigSettings s;
        s.ProgressDelay = 33;
        EXPECT_FALSE(ReadStoredConfigSettings(in, s)) << stored.toHex().constData();
        EXPECT_EQ(s.ProgressDelay, 33);
    }
}

TEST(LocalSettingsRecord, DefaultsLayoutAndRoundTrip) {
    TLocalSettings s;
    // Any value but the default will do: the record below must end in 07000000, the default speed.
    s.ShowSpeed = 1;
    SetLocalDefaults(s);
    const QByteArray r = LocalRecordBytes(s);
    ASSERT_EQ(r.size(), 340);
    EXPECT_EQ(r.left(16), hex("01000000"
                              "01000000"
                              "01000000"
                              "08000080"));
    // The name is stored as a length byte, 0x0f = 15, followed by its characters. The field runs
    // from 16 to 272, so it has 256 bytes, 255 of them for text.
    EXPECT_EQ(r.mid(16, 17), QByteArray("\x0fTimes New Roman\0", 17));
    EXPECT_EQ(r.mid(272, 20), hex("00000000"
                                  "08000000"
                                  "00000000"
                                  "01000000"
                                  "00000000"));
    EXPECT_EQ(r.mid(292, 16), QByteArray(16, '\0'));
    EXPECT_EQ(r.mid(308), hex("01000000"
                              "01000000"
                              "08000000"
                              "01000000"
                              "00000000"
                              "01000000"
                              "0101"
                              "0000"
                              "07000000"));

    // 300 characters make 600 bytes, but the field holds 255. Filling it would split the 128th
    // character, so 127 whole ones, 254 bytes, are kept.
    s.TitleFontName = QString(300, QChar(0x00E9)); // two bytes each in UTF-8
    s.TitleFontStyle = FontBold | FontStrikeOut;
    s.Reserved[15] = 0xEE;
    s.PrintUnits = 1;
    const QByteArray changed = LocalRecordBytes(s);
    EXPECT_EQ(static_cast<uint8_t>(changed[16]), 254); // cut at a character boundary
    TLocalSettings back;
    ASSERT_TRUE(LocalFromRecordBytes(changed, back));
    EXPECT_EQ(back.TitleFontName, QString(127, QChar(0x00E9)));
    // Writing the cut name again must change nothing: shortening happens once, not on each save.
    EXPECT_EQ(LocalRecordBytes(back), changed);
    // The size must match exactly here: one missing byte is enough for refusal, whereas a shorter
    // config record is read over the defaults.
    EXPECT_FALSE(LocalFromRecordBytes(changed.left(339), back));
}

using SettingsStore = SettingsTest;

TEST_F(SettingsStore, ValuesReadBackAndFallBackToDefaults) {
    EXPECT_EQ(ReadSettingString("DirSection", "ImageDirectory", "none"), "none");
    EXPECT_EQ(ReadSettingInteger(QString(), "Missing", -7), -7);
    WriteSettingString("DirSection", "ImageDirectory", "/pictures/x y");
    WriteSettingInteger("Recent File List", "Count", 5);
    EXPECT_EQ(ReadSettingString("DirSection", "ImageDirectory", ""), "/pictures/x y");
    EXPECT_EQ(ReadSettingInteger("Recent File List", "Count", 0), 5);
    EXPECT_EQ(ReadSettingString(QString(), "ImageDirectory", "top"), "top"); // other key
    EXPECT_EQ(ReadSettingInteger("DirSection", "ImageDirectory", 9), 9);     // not a number

    // A zero byte in the middle and 0xFF at the end would not survive handling as a C string or as
    // UTF-8 text.
    const QByteArray bytes("\0\1\2\xFF", 4);
    ASSERT_TRUE(WriteSettingBinary(QString(), "Blob", bytes));
    QByteArray read;
    EXPECT_FALSE(ReadSettingBinary(QString(), "Blob", read, 3)); // larger than the buffer
    EXPECT_TRUE(read.isEmpty());
    ASSERT_TRUE(ReadSettingBinary(QString(), "Blob", read, 4));
    EXPECT_EQ(read, bytes);
    // ReadSettingBinary treats its last argument as an upper limit, but ReadSettingRecord wants
    // that exact size: asked for 5, it refuses the 4 stored bytes.
    EXPECT_FALSE(ReadSettingRecord(QString(), "Blob", read, 5));
    EXPECT_TRUE(ReadSettingRecord(QString(), "Blob", read, 4));
    EXPECT_FALSE(ReadSettingBinary("DirSection", "ImageDirectory", read, 100)); // a text

    // The values sit under the organisation and application names, subkeys as groups.
    QSettings settings(kSettingsOrganisation, kSettingsApplication);
    // Read through QSettings directly, so a change of key layout that the program's own read and
    // write functions share would still be noticed.
    EXPECT_EQ(settings.value("Recent File List/Count").toInt(), 5);
}

TEST_F(SettingsStore, ConfigSettingsLoadAndSave) {
    TConfigSettings s;
    s.ProgressDelay = 12;
    // With nothing stored, the delay of 12 gives way to the default, and the placement is taken
    // from the second argument.
    LoadConfigSettings(s, somePlacement()); // first start
    EXPECT_EQ(s.ProgressDelay, 0);
    EXPECT_TRUE(s.CreateNewWindow);
    EXPECT_EQ(s.FilterRange, 10);
    EXPECT_EQ(s.FilterPasses, 1);
    EXPECT_EQ(s.MainWindowPlacement, somePlacement());

    s.ProgressDelay = 5;
    // The placement to store comes from the argument, not from s, which still holds
    // somePlacement(). The load below passes somePlacement() as its fallback, so getting the empty
    // one back proves that it was read from the store.
    SaveConfigSettings(s, TWindowPlacement());
    // The size is kept as a value of its own beside the record, and loading checks the two against
    // each other.
    EXPECT_EQ(ReadSettingInteger(QString(), "ConfigSettingsSize", 0), 126);
    TConfigSettings back;
    LoadConfigSettings(back, somePlacement());
    EXPECT_EQ(back.ProgressDelay, 5);
    EXPECT_EQ(back.MainWindowPlacement, TWindowPlacement());

    // A stored value with another signature, or longer than its stated size: defaults.
    QByteArray stored = StoredConfigSettings(s);
    // Index 5 is the second signature character. The length stays 126 and agrees with the stored
    // size, so the signature is the one thing wrong.
    stored[5] = 'X';
    WriteSettingBinary(QString(), "ConfigSettings", stored);
    LoadConfigSettings(back, somePlacement());
    EXPECT_EQ(back.ProgressDelay, 0);
    EXPECT_EQ(back.MainWindowPlacement, somePlacement());
    // Stores a good record again, so that the size of 100 written next is the sole reason for the
    // fallback: the delay comes back as 0 and not as the saved 5.
    SaveConfigSettings(s, TWindowPlacement());
    WriteSettingInteger(QString(), "ConfigSettingsSize", 100);
    LoadConfigSettings(back, TWindowPlacement());
    EXPECT_EQ(back.ProgressDelay, 0);
}

TEST_F(SettingsStore, LocalSettingsLoadAndSave) {
    TLocalSettings s;
    s.JpegQuality = 3;
    LoadLocalSettings(s);
    EXPECT_EQ(s.JpegQuality, 8);
    EXPECT_EQ(s.ShowSpeed, 7);
    EXPECT_EQ(s.TitleFontName, "Times New Roman");
    EXPECT_EQ(s.TitleFontSize, 8);
    s.JpegQuality = 3;
    SaveLocalSettings(s);
    TLocalSettings back;
    LoadLocalSettings(back);
    EXPECT_EQ(back.JpegQuality, 3);
    // 300 bytes instead of 340. back still holds quality 3 from the load before, so reading 8
    // shows that a bad record resets the settings instead of leaving them as they were.
    WriteSettingRecord(QString(), "LocalSettings", LocalRecordBytes(s).left(300));
    LoadLocalSettings(back);
    EXPECT_EQ(back.JpegQuality, 8);
}

TEST_F(SettingsStore, DisplaySettingsAreOffUntilStoredAndReadBack) {
    EXPECT_EQ(LoadDisplaySettings(), TDisplaySettings{});
    EXPECT_FALSE(TDisplaySettings{}.ShowAllOperations);
    EXPECT_FALSE(TDisplaySettings{}.ShowHistogram);
    // One switch is on at a time, so a load that mixed up the two stored values would be caught.
    for (const TDisplaySettings s :
         {TDisplaySettings{true, false}, TDisplaySettings{false, true}}) {
        SaveDisplaySettings(s);
        EXPECT_EQ(LoadDisplaySettings(), s);
    }
    WriteSettingString(QString(), kShowHistogramValue, "on"); // not a number: the default
    EXPECT_FALSE(LoadDisplaySettings().ShowHistogram);
}
