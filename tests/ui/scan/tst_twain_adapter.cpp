// The scanner library over SANE: frame conversion to 24-bit DIBs, and acquisition from SANE's
// virtual "test" scanner, enabled for these tests only through a private configuration folder.
#include "app/core/picture/dib_image.h"
#include "app/core/scan/sane_frame.h"
#include "app/core/scan/twain_adapter.h"
#include "app/ui/common/message_functions.h"
#include "app/ui/scan/twain_adapter_commands.h"
#include "app/ui/scan/twain_adapter_host.h"
#include "tests/support/table_texts.h"
#include "tests/support/ui/scripted_dialog_seam.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>

using namespace varnell;

namespace {

// A pixel of a 24-bit DIB block, addressed from the top row.
struct TBgr {
    // Blue comes first because that is the byte order of a 24-bit DIB pixel, so pixelAt can fill
    // the struct straight from three consecutive bytes.
    uint8_t B = 0, G = 0, R = 0;
    bool operator==(const TBgr&) const = default;
};

// GoogleTest prints a TBgr through this operator when a comparison fails. The casts to int matter,
// since a uint8_t would be streamed as a character instead of a number.
std::ostream& operator<<(std::ostream& os, const TBgr& p) {
    return os << "(b" << int(p.B) << " g" << int(p.G) << " r" << int(p.R) << ")";
}

// DIB rows are stored bottom-up, so row y from the top lies at stored row Height - 1 - y. In a 3 ×
// 2 picture the pixel (2, 0) is at 40 + 1 * 12 + 3 * 2 = byte 58. The caller keeps x and y inside
// the picture, as neither is checked here.
TBgr pixelAt(const MemoryBlock& block, int x, int y) {
    TDibHeaderInfo h;
    EXPECT_TRUE(ReadDibHeader(block, h));
    const int64_t row = DibRowSize24(h.Width);
    const uint8_t* p = block.data() + kDibHeaderSize + (h.Height - 1 - y) * row + 3 * x;
    return {p[0], p[1], p[2]};
}

constexpr TBgr kWhite{255, 255, 255};
constexpr TBgr kBlack{0, 0, 0};

// Builds a frame as a scanner would deliver it. No height is passed: the conversion has to work
// out the rows from the amount of data and bytesPerLine, which lets tests describe incomplete
// rows. The bytes are listed in reading order, top row first.
TSaneFrame frame(SANE_Frame format, int depth, int width, int bytesPerLine,
                 std::initializer_list<uint8_t> bytes) {
    TSaneFrame f;
    f.Format = format;
    f.Depth = depth;
    f.PixelsPerLine = width;
    f.BytesPerLine = bytesPerLine;
    // This QByteArray constructor copies the bytes, so the frame stays valid after the caller's
    // initializer list is gone.
    f.Data = QByteArray(reinterpret_cast<const char*>(std::data(bytes)), qsizetype(bytes.size()));
    return f;
}

} // namespace

// ---- Frame conversion -------------------------------------------------------------------

TEST(SaneFrame, GrayRowsBecomeBottomUpPaddedBgrRows) {
    // Two rows of three pixels: rows are 9 bytes of pixels padded to 12, the top row stored last.
    const auto dib = FramesToDib({frame(SANE_FRAME_GRAY, 8, 3, 3, {10, 20, 30, 40, 50, 60})}, 254);
    // A failed status comes without a block, so the test has to stop here before it dereferences
    // one.
    ASSERT_EQ(dib.Status, TFrameConversion::Done);
    ASSERT_EQ(dib.Block->size(), size_t(40 + 2 * 12));
    TDibHeaderInfo h;
    ASSERT_TRUE(ReadDibHeader(*dib.Block, h));
    EXPECT_EQ(h.Width, 3);
    EXPECT_EQ(h.Height, 2);
    EXPECT_EQ(h.BitCount, 24);
    EXPECT_EQ(h.XPelsPerMeter, 10000); // 254 dpi
    const uint8_t* bottom = dib.Block->data() + 40;
    // Stored first is the second source row, beginning with 40; the first source row, beginning
    // with 10, follows one padded row of 12 bytes later.
    EXPECT_EQ(bottom[0], 40);
    EXPECT_EQ(bottom[12], 10);
    EXPECT_EQ(pixelAt(*dib.Block, 2, 0), (TBgr{30, 30, 30}));
}

// Each case holds two pixels in one row, so one loop can check bit order, sample size and channel
// order by comparing the pixels at x = 0 and x = 1.
TEST(SaneFrame, DepthsAndFormatsConvertToTheSameColours) {
    struct Case {
        const char* name;
        TSaneFrame in;
        TBgr first, second;
    };
    // The two values differ in both bytes, so taking the wrong half shows at once: 0xAB12 must
    // become 0xAB and 0x0134 must become 0x01.
    const uint16_t hi = 0xAB12, lo = 0x0134; // 16-bit samples in the machine's order
    uint8_t h[2], l[2];
    // Copying the memory of the integers, rather than writing the bytes out, keeps the cases right
    // on machines of either byte order.
    std::memcpy(h, &hi, 2);
    std::memcpy(l, &lo, 2);
    // In gray1 the bits 0 and 1 give white, then black. In rgb1 the bits 100 011 give pure red,
    // then green with blue, which is {255, 255, 0} in blue, green, red order. In rgb16 the samples
    // of the first pixel are 0xAB12, 0x0134 and 0xAB12.
    const Case cases[] = {
        // one-bit gray: a set bit is black
        {"gray1", frame(SANE_FRAME_GRAY, 1, 2, 1, {0b01000000}), kWhite, kBlack},
        {"gray16", frame(SANE_FRAME_GRAY, 16, 2, 4, {h[0], h[1], l[0], l[1]}),
         TBgr{0xAB, 0xAB, 0xAB}, TBgr{0x01, 0x01, 0x01}},
        {"rgb8", frame(SANE_FRAME_RGB, 8, 2, 6, {1, 2, 3, 4, 5, 6}), TBgr{3, 2, 1}, TBgr{6, 5, 4}},
        // one-bit colour: a set bit is full light; bits r g b r g b from the top
        {"rgb1", frame(SANE_FRAME_RGB, 1, 2, 1, {0b10001100}), TBgr{0, 0, 255}, TBgr{255, 255, 0}},
        {"rgb16",
         frame(SANE_FRAME_RGB, 16, 2, 12,
               {h[0], h[1], l[0], l[1], h[0], h[1], 0, 0, 0, 0, l[0], l[1]}),
         TBgr{0xAB, 0x01, 0xAB}, TBgr{0x01, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dib = FramesToDib({c.in}, 0);
        ASSERT_EQ(dib.Status, TFrameConversion::Done);
        EXPECT_EQ(pixelAt(*dib.Block, 0, 0), c.first);
        EXPECT_EQ(pixelAt(*dib.Block, 1, 0), c.second);
    }
}

// The frames come as blue, red, green, so the merge has to go by each frame's Format and not by
// its position. Every frame is one pixel wide with two rows, which also shows that rows of
// different passes are matched up: 30, 20, 10 on top and 31, 21, 11 below.
TEST(SaneFrame, ThreePassFramesMergeInAnyOrder) {
    const auto dib = FramesToDib({frame(SANE_FRAME_BLUE, 8, 1, 1, {30, 31}),
                                  frame(SANE_FRAME_RED, 8, 1, 1, {10, 11}),
                                  frame(SANE_FRAME_GREEN, 8, 1, 1, {20, 21})},
                                 0);
    ASSERT_EQ(dib.Status, TFrameConversion::Done);
    EXPECT_EQ(pixelAt(*dib.Block, 0, 0), (TBgr{30, 20, 10}));
    EXPECT_EQ(pixelAt(*dib.Block, 0, 1), (TBgr{31, 21, 11}));
}

// Two kinds of refusal are kept apart: Unsupported for frames that cannot form a 24-bit picture,
// Empty for a readable format with too little data. A list without frames counts as Unsupported.
TEST(SaneFrame, FramesWithoutA24BitFormAreRefused) {
    struct Case {
        const char* name;
        std::vector<TSaneFrame> frames;
        TFrameConversion status;
    };
    // The short row has 5 bytes where two RGB pixels need 6. The Empty case has 3 bytes where one
    // row takes 4, so it yields zero whole rows.
    const Case cases[] = {
        {"four-bit samples",
         {frame(SANE_FRAME_GRAY, 4, 2, 1, {0x12})},
         TFrameConversion::Unsupported},
        {"row shorter than its pixels",
         {frame(SANE_FRAME_RGB, 8, 2, 5, {1, 2, 3, 4, 5})},
         TFrameConversion::Unsupported},
        {"two colour frames only",
         {frame(SANE_FRAME_RED, 8, 1, 1, {1}), frame(SANE_FRAME_GREEN, 8, 1, 1, {2})},
         TFrameConversion::Unsupported},
        {"a colour twice",
         {frame(SANE_FRAME_RED, 8, 1, 1, {1}), frame(SANE_FRAME_RED, 8, 1, 1, {2}),
          frame(SANE_FRAME_BLUE, 8, 1, 1, {3})},
         TFrameConversion::Unsupported},
        {"not one whole row",
         {frame(SANE_FRAME_GRAY, 8, 4, 4, {1, 2, 3})},
         TFrameConversion::Empty},
        {"nothing", {}, TFrameConversion::Unsupported},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dib = FramesToDib(c.frames, 0);
        EXPECT_EQ(dib.Status, c.status);
        // A refusal must not hand back a half-filled block, because callers may test the block
        // instead of the status.
        EXPECT_FALSE(dib.Block);
    }
}

// Three bytes at two bytes per line make one whole row and a remainder of one byte. The whole row
// is kept, and the height counts nothing but whole rows.
TEST(SaneFrame, AShortLastRowIsDropped) {
    const auto dib = FramesToDib({frame(SANE_FRAME_GRAY, 8, 2, 2, {1, 2, 3})}, 0);
    ASSERT_EQ(dib.Status, TFrameConversion::Done);
    TDibHeaderInfo h;
    ASSERT_TRUE(ReadDibHeader(*dib.Block, h));
    EXPECT_EQ(h.Height, 1);
}

// ---- Acquisition from SANE's test scanner ----------------------------------------------

namespace {

// Answers the adapter's dialogs as a script says, and records what it was asked.
class TScriptedHost : public TScanHost {
public:
    // Fields such as ChooseAnswer are set by a test beforehand; the counters, Listed,
    // ListedCurrent, Offered and LastFraction are filled in by the overrides for checking
    // afterwards.
    int ChooseCalls = 0;
    std::vector<TScanDevice> Listed;
    // Starts at -2, which is neither a row of the list nor the -1 used for no choice, so another
    // value shows that ChooseSource ran.
    int ListedCurrent = -2;
    // The row picked from the list, counted from 0; -1 answers as a cancelled list does.
    int ChooseAnswer = -1;

    int EditCalls = 0;
    // The settings as the adapter offered them, before the script's own choices are written in.
    TScanSettings Offered;
    // False stands for a cancelled settings dialog.
    bool EditAnswer = true;
    // Mode and Source must be spelled as SANE's test backend names its option values.
    QString Mode = QStringLiteral("Color");
    QString Source = QStringLiteral("Flatbed");
    int Resolution = 0; // 0 keeps the device's

    // Pages are counted from 1, so 0 matches none and lets the scan run through.
    int CancelAtPage = 0;                 // cancels the first progress call of that page
    std::function<void()> DuringProgress; // runs once, at the first progress call
    int ProgressCalls = 0;
    // Stays at -1 until progress is reported, which keeps it apart from a true fraction of 0.
    double LastFraction = -1;

    // Stands in for the stored setting: SetDefaultSource writes it and DefaultSource reads it
    // back, so a choice carries over to the next call.
    QString Default;

    int ChooseSource(TwainWindow, const std::vector<TScanDevice>& devices, int current) override {
        ++ChooseCalls;
        Listed = devices;
        ListedCurrent = current;
        return ChooseAnswer;
    }
    // The copy into Offered has to come before the assignments, or the tests would see their own
    // choices instead of the device's values. The choices are written even when the answer is a
    // cancel.
    bool EditScanSettings(TwainWindow, const TScanDevice&, TScanSettings& settings) override {
        ++EditCalls;
        Offered = settings;
        settings.Mode.Current = Mode;
        settings.Source.Current = Source;
        if (Resolution > 0)
            settings.Resolution.Current = Resolution;
        return EditAnswer;
    }
    bool ScanProgress(int page, double fraction) override {
        ++ProgressCalls;
        LastFraction = fraction;
        // The callback is taken out of the field before it is called, so a progress call made from
        // inside it, or any later one, finds the field empty and does not run it again.
        if (DuringProgress)
            std::exchange(DuringProgress, nullptr)();
        // False tells the adapter to cancel the scan.
        return page != CancelAtPage;
    }
    QString DefaultSource() override { return Default; }
    void SetDefaultSource(const QString& name) override { Default = name; }
    int NoSourceCalls = 0;
    void NoSourceFound(TwainWindow) override { ++NoSourceCalls; }
};

// A private SANE configuration: the data folder's dll.conf (the test backend only) and a
// test.conf with the backend's settings for one test.
class TwainAdapterTest : public ::testing::Test {
protected:
    // The configuration files and SANE_CONFIG_DIR must be in place before a test's adapter loads
    // SANE, because SANE reads them as it starts. The variable belongs to the whole process, and
    // each test points it at its own temporary folder.
    void SetUp() override {
        ASSERT_TRUE(config_.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(VARNELL_TEST_DATA "/sane/dll.conf"),
                                config_.filePath(QStringLiteral("dll.conf"))));
        Configure({});
        qputenv("SANE_CONFIG_DIR", QFile::encodeName(config_.path()));
    }

    // The test scanner's settings: a grid of 10 mm squares, 50 dpi, a 40 × 30 mm area.
    void Configure(const std::map<std::string, std::string>& overrides) {
        // Overrides replace a default of the same name or add a new setting. The map keeps each
        // key once, so no setting appears twice in the file. A value with spaces must bring its
        // own quotes, as the picture names do. Call this before creating the adapter that should
        // see it.
        std::map<std::string, std::string> settings = {
            {"number_of_devices", "2"}, {"test-picture", "\"Grid\""},
            {"resolution", "50.0"},     {"depth", "8"},
            {"three-pass", "false"},    {"br_x", "40.0"},
            {"br_y", "30.0"},
        };
        for (const auto& [key, value] : overrides)
            settings[key] = value;
        QFile file(config_.filePath(QStringLiteral("test.conf")));
        // Truncating drops what an earlier call wrote, so each call starts from the defaults again
        // and not from the previous overrides.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const auto& [key, value] : settings)
            file.write((key + " " + value + "\n").c_str());
    }

    // A SANE without any backend: the library is there, no device is.
    void RemoveDevices() {
        // Opening with Truncate does all the work: it leaves dll.conf without a line that names a
        // backend. SANE still loads, so the library counts as available while its device list is
        // empty.
        QFile file(config_.filePath(QStringLiteral("dll.conf")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }

    // Runs Acquire's calling order and returns every picture delivered.
    std::vector<std::unique_ptr<MemoryBlock>> Acquire(TTwainAdapter& twain) {
        // An empty result can mean a missing library, no source, a cancel or a device failure.
        // Tests tell these apart through LastError and the host's counters.
        std::vector<std::unique_ptr<MemoryBlock>> pages;
        if (!twain.TWAIN_IsAvailable() || !twain.TWAIN_OpenDefaultSource(nullptr))
            return pages;
        // Set after the source is open and before the first page is asked for; without it a feeder
        // gives one page and then stops.
        twain.TWAIN_SetMultiTransfer(1);
        // A null block ends the acquisition, whether the feeder is empty, the user cancelled or
        // the device failed.
        while (auto block = twain.TWAIN_AcquireNative(nullptr, 0)) {
            pages.push_back(std::move(block));
            // The check follows the push, so a feeder without end yields 21 pages, which no test
            // expects, and the test fails instead of hanging.
            if (pages.size() > 20)
                break; // a feeder that never runs empty
        }
        return pages;
    }

    // Whether a picture shows the test grid at 50 dpi: squares of 10 mm, white top left.
    static void ExpectGrid(const MemoryBlock& block) {
        // Samples the middle of each square, well away from edges that rounding could shift. For i
        // = 3 the middle is at 35 mm, or 35 * 50 / 25.4 = 68.9, so column 68. The squares
        // alternate, white where i + j is even.
        TDibHeaderInfo h;
        ASSERT_TRUE(ReadDibHeader(block, h));
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 4; ++i) {
                const int x = int((10 * i + 5) * 50 / 25.4);
                const int y = int((10 * j + 5) * 50 / 25.4);
                // Squares that lie outside a smaller picture are skipped rather than read past its
                // end.
                if (x >= h.Width || y >= h.Height)
                    continue;
                SCOPED_TRACE(testing::Message() << "square " << i << "," << j);
                EXPECT_EQ(pixelAt(block, x, y), (i + j) % 2 == 0 ? kWhite : kBlack);
            }
    }

    // Deletes the folder and its files when the test object goes, after the adapters, which are
    // locals of the test bodies.
    QTemporaryDir config_;
    // Tests go on changing the host after an adapter was built on it, and the adapter sees the
    // changes. As a fixture member it outlives those adapters.
    TScriptedHost host_;
};

} // namespace

// The default test:0 must be shown as row 0, and choosing row 1 must store the name test:1 rather
// than the row number.
TEST_F(TwainAdapterTest, SelectSourceListsTheTestDevicesAndRemembersTheChoice) {
    TTwainAdapter twain(host_);
    ASSERT_TRUE(twain.TWAIN_IsAvailable());
    host_.Default = QStringLiteral("test:0");
    host_.ChooseAnswer = 1;
    twain.TWAIN_SelectImageSource(nullptr);
    ASSERT_EQ(host_.ChooseCalls, 1);
    ASSERT_EQ(host_.Listed.size(), 2u);
    EXPECT_EQ(host_.Listed[0].Name, QStringLiteral("test:0"));
    EXPECT_EQ(host_.Listed[1].Name, QStringLiteral("test:1"));
    EXPECT_EQ(host_.ListedCurrent, 0);
    EXPECT_EQ(host_.Default, QStringLiteral("test:1"));

    // Cancelling the list keeps the default.
    host_.ChooseAnswer = -1;
    // The second call also proves that the stored name is read back: the current row is now 1.
    twain.TWAIN_SelectImageSource(nullptr);
    EXPECT_EQ(host_.ListedCurrent, 1);
    EXPECT_EQ(host_.Default, QStringLiteral("test:1"));
}

// Two devices are configured, test:0 and test:1, so the stored name matches neither, and opening
// must succeed all the same.
TEST_F(TwainAdapterTest, OpenDefaultSourceFallsBackToTheFirstDevice) {
    TTwainAdapter twain(host_);
    host_.Default = QStringLiteral("test:9"); // a device no longer there
    ASSERT_TRUE(twain.TWAIN_OpenDefaultSource(nullptr));
    EXPECT_TRUE(twain.IsSourceOpen());
    twain.TWAIN_CloseSourceManager(nullptr);
    EXPECT_FALSE(twain.IsSourceOpen());
}

// Checks one default scan from end to end: what the dialog was offered, the header, the size of
// the block, the pixels and the state left behind.
TEST_F(TwainAdapterTest, OnePageFromTheFlatbedIn24BitsWithItsSizeAndResolution) {
    TTwainAdapter twain(host_);
    const auto pages = Acquire(twain);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(host_.EditCalls, 1);
    EXPECT_TRUE(host_.Offered.Mode.Values.contains(QStringLiteral("Gray")));
    EXPECT_TRUE(host_.Offered.Source.Values.contains(QStringLiteral("Automatic Document Feeder")));
    // The 50 comes from the resolution in Configure; the limits are those the test backend
    // reports.
    EXPECT_EQ(host_.Offered.Resolution.Current, 50);
    EXPECT_EQ(host_.Offered.Resolution.Min, 1);
    EXPECT_EQ(host_.Offered.Resolution.Max, 1200);
    TDibHeaderInfo h;
    ASSERT_TRUE(ReadDibHeader(*pages[0], h));
    EXPECT_EQ(h.BitCount, 24);
    // 40 mm is 78.7 pixels and 30 mm is 59.1 pixels at 50 dpi, and the scanner delivers whole
    // ones.
    EXPECT_EQ(h.Width, 78);  // 40 mm at 50 dpi
    EXPECT_EQ(h.Height, 59); // 30 mm
    // 50 / 0.0254 = 1968.5 pixels per metre, rounded up to 1969.
    EXPECT_EQ(h.XPelsPerMeter, 1969);
    // A row of 78 pixels takes 234 bytes, padded to 236, so the block has 40 + 59 * 236 = 13964
    // bytes.
    EXPECT_EQ(pages[0]->size(), size_t(40 + 59 * DibRowSize24(78)));
    ExpectGrid(*pages[0]);
    EXPECT_NEAR(host_.LastFraction, 1.0, 1e-9);
    // The adapter closes the source by itself once the flatbed's one page is delivered; the helper
    // does not call TWAIN_CloseSourceManager.
    EXPECT_FALSE(twain.IsSourceOpen());
    EXPECT_TRUE(twain.LastError().isEmpty());
}

// At half the resolution 40 mm gives 39.4 and 30 mm gives 29.5 pixels, both cut to whole ones, and
// 25 / 0.0254 = 984.25 pixels per metre.
TEST_F(TwainAdapterTest, TheChosenResolutionIsScanned) {
    TTwainAdapter twain(host_);
    host_.Resolution = 25;
    const auto pages = Acquire(twain);
    ASSERT_EQ(pages.size(), 1u);
    TDibHeaderInfo h;
    ASSERT_TRUE(ReadDibHeader(*pages[0], h));
    EXPECT_EQ(h.Width, 39);
    EXPECT_EQ(h.Height, 29);
    EXPECT_EQ(h.XPelsPerMeter, 984);
}

// The same grid must come out of each mode and depth. As a set bit means black in one-bit gray but
// light in one-bit colour, a mix-up of the two would swap the white and black squares.
TEST_F(TwainAdapterTest, GrayAndOneAndSixteenBitScansBecome24Bit) {
    const struct {
        const char* mode;
        const char* depth;
    } cases[] = {{"Gray", "8"}, {"Gray", "1"}, {"Gray", "16"}, {"Color", "1"}, {"Color", "16"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.depth);
        // The depth is written before the adapter is created, so each round starts SANE with its
        // own setting.
        Configure({{"depth", c.depth}});
        TTwainAdapter twain(host_);
        host_.Mode = QString::fromLatin1(c.mode);
        const auto pages = Acquire(twain);
        ASSERT_EQ(pages.size(), 1u);
        TDibHeaderInfo h;
        ASSERT_TRUE(ReadDibHeader(*pages[0], h));
        EXPECT_EQ(h.BitCount, 24);
        EXPECT_EQ(h.Width, 78);
        ExpectGrid(*pages[0]);
    }
}

TEST_F(TwainAdapterTest, ColoursArriveInBlueGreenRedOrderAlsoFromThreePasses) {
    // The colour pattern has red, green and blue stripes near the top left corner.
    Configure({{"test-picture", "\"Color pattern\""}});
    // Declared outside the block so that the picture survives its adapter, which has to be gone
    // before the configuration changes.
    std::unique_ptr<MemoryBlock> onePass;
    {
        TTwainAdapter twain(host_);
        auto pages = Acquire(twain);
        ASSERT_EQ(pages.size(), 1u);
        onePass = std::move(pages[0]);
    }
    // The rows 7, 17 and 27 fall into the red, green and blue stripe. Pure colours reveal swapped
    // channels, which a gray picture would hide.
    EXPECT_EQ(pixelAt(*onePass, 2, 7), (TBgr{0, 0, 255}));
    EXPECT_EQ(pixelAt(*onePass, 2, 17), (TBgr{0, 255, 0}));
    EXPECT_EQ(pixelAt(*onePass, 2, 27), (TBgr{255, 0, 0}));

    Configure({{"test-picture", "\"Color pattern\""}, {"three-pass", "true"}});
    TTwainAdapter twain(host_);
    const auto pages = Acquire(twain);
    ASSERT_EQ(pages.size(), 1u);
    // The sizes must match first, since the comparison below reads the same number of bytes from
    // both blocks.
    ASSERT_EQ(pages[0]->size(), onePass->size());
    // Comparing whole blocks covers the header and the row padding too, so the three passes must
    // leave no trace in the result.
    EXPECT_EQ(std::memcmp(pages[0]->data(), onePass->data(), onePass->size()), 0);
}

// The eleventh request finds the feeder empty and returns null, which ends the helper's loop well
// before its own limit and closes the source.
TEST_F(TwainAdapterTest, TheFeederDeliversPagesUntilItIsEmpty) {
    TTwainAdapter twain(host_);
    host_.Source = QStringLiteral("Automatic Document Feeder");
    const auto pages = Acquire(twain);
    EXPECT_EQ(pages.size(), 10u);  // the test scanner's feeder holds ten sheets
    EXPECT_EQ(host_.EditCalls, 1); // the dialog comes once per acquisition
    for (const auto& page : pages)
        ExpectGrid(*page);
    EXPECT_FALSE(twain.IsSourceOpen());
}

// A cancel on the fourth page discards that page and keeps the three already handed over.
// LastError stays empty because a cancel is not a failure.
TEST_F(TwainAdapterTest, ThreePagesFromTheFeederThenCancel) {
    TTwainAdapter twain(host_);
    host_.Source = QStringLiteral("Automatic Document Feeder");
    host_.CancelAtPage = 4;
    const auto pages = Acquire(twain);
    EXPECT_EQ(pages.size(), 3u);
    EXPECT_FALSE(twain.IsSourceOpen());
    EXPECT_TRUE(twain.LastError().isEmpty());
}

// The calls are made by hand because the Acquire helper would switch multi-transfer on. The second
// request gives null although sheets are left in the feeder.
TEST_F(TwainAdapterTest, WithoutMultiTransferTheFeederGivesOnePage) {
    TTwainAdapter twain(host_);
    host_.Source = QStringLiteral("Automatic Document Feeder");
    ASSERT_TRUE(twain.TWAIN_OpenDefaultSource(nullptr));
    EXPECT_TRUE(twain.TWAIN_AcquireNative(nullptr, 0));
    EXPECT_FALSE(twain.TWAIN_AcquireNative(nullptr, 0));
}

TEST_F(TwainAdapterTest, CancelInTheDialogOrWhileReadingGivesNoPicture) {
    {
        // No progress call may come after a cancelled dialog, since reading has not begun.
        TTwainAdapter twain(host_);
        host_.EditAnswer = false;
        EXPECT_TRUE(Acquire(twain).empty());
        EXPECT_EQ(host_.ProgressCalls, 0);
        EXPECT_FALSE(twain.IsSourceOpen());
    }
    {
        TTwainAdapter twain(host_);
        // The host is shared by both blocks, so the refusal set above has to be undone first.
        host_.EditAnswer = true;
        host_.CancelAtPage = 1;
        EXPECT_TRUE(Acquire(twain).empty());
        // The first refusal is enough: the adapter must not ask again for the same page.
        EXPECT_EQ(host_.ProgressCalls, 1);
        EXPECT_TRUE(twain.LastError().isEmpty());
        // The next acquisition starts afresh.
        host_.CancelAtPage = 0;
        // The same adapter is used again on purpose, to show that the cancel left no state behind.
        EXPECT_EQ(Acquire(twain).size(), 1u);
    }
}

// The callbacks run inside ScanProgress, while the outer TWAIN_AcquireNative is still on the
// stack, so these calls re-enter an adapter that is busy with SANE.
TEST_F(TwainAdapterTest, CallsWhileAPageIsReadWaitForIt) {
    TTwainAdapter twain(host_);
    // Another acquisition started from the progress box gets nothing, and the first goes on.
    host_.DuringProgress = [&twain] {
        EXPECT_EQ(twain.TWAIN_OpenDefaultSource(nullptr), 0);
        EXPECT_FALSE(twain.TWAIN_AcquireNative(nullptr, 0));
    };
    EXPECT_EQ(Acquire(twain).size(), 1u);

    // Unloading (the program closing) while a page is read ends the acquisition once SANE is
    // out of use; SANE can be loaded again afterwards.
    host_.DuringProgress = [&twain] { twain.TWAIN_UnloadSourceManager(); };
    // With the feeder chosen, more pages would be waiting, so the empty result shows that the
    // unload stopped the whole acquisition and not just a single page.
    host_.Source = QStringLiteral("Automatic Document Feeder");
    EXPECT_TRUE(Acquire(twain).empty());
    EXPECT_FALSE(twain.IsSourceOpen());
    host_.Source = QStringLiteral("Flatbed");
    // The callback was used up by the previous run, so this one reads its page undisturbed after
    // SANE is loaded again.
    EXPECT_EQ(Acquire(twain).size(), 1u);
}

// The test backend is told to report a paper jam on reading. Unlike a cancel, this must leave a
// text in LastError, and the source must be closed in both cases.
TEST_F(TwainAdapterTest, AFailingDeviceEndsTheAcquisitionWithItsReason) {
    Configure({{"read-status-code", "\"SANE_STATUS_JAMMED\""}});
    TTwainAdapter twain(host_);
    EXPECT_TRUE(Acquire(twain).empty());
    EXPECT_FALSE(twain.LastError().isEmpty());
    EXPECT_FALSE(twain.IsSourceOpen());
}

// No library of this name can be loaded, so each call has to end quietly without reaching the
// host.
TEST_F(TwainAdapterTest, WithoutTheLibraryNothingIsAvailable) {
    TTwainAdapter twain(host_, {QStringLiteral("varnell-no-such-scanner-library"), 1});
    EXPECT_EQ(twain.TWAIN_IsAvailable(), 0);
    twain.TWAIN_SelectImageSource(nullptr);
    EXPECT_EQ(host_.ChooseCalls, 0);
    EXPECT_EQ(twain.TWAIN_OpenDefaultSource(nullptr), 0);
    EXPECT_FALSE(twain.TWAIN_AcquireNative(nullptr, 0));
    EXPECT_EQ(host_.EditCalls, 0);
    EXPECT_EQ(host_.NoSourceCalls, 0); // without the library the commands say so themselves
    // Closing and unloading must also be harmless when nothing was ever loaded.
    twain.TWAIN_CloseSourceManager(nullptr);
    twain.TWAIN_UnloadSourceManager();
}

// Unloading is not final: the next TWAIN_IsAvailable loads the library again and the adapter scans
// as before.
TEST_F(TwainAdapterTest, UnloadingAndLoadingAgain) {
    TTwainAdapter twain(host_);
    ASSERT_EQ(Acquire(twain).size(), 1u);
    twain.TWAIN_UnloadSourceManager();
    EXPECT_EQ(twain.TWAIN_IsAvailable(), 1);
    EXPECT_EQ(Acquire(twain).size(), 1u);
    EXPECT_EQ(twain.TWAIN_MessageHook(nullptr), 0);
}

// ---- The File menu's commands and the program's scanner dialogs ------------------------

namespace {

// Adds what the menu commands need to the scanner fixture: message texts, a seam that answers
// dialogs, and a list of the pictures opened.
class ScanCommands : public TwainAdapterTest {
protected:
    void SetUp() override {
        // The base class sets up SANE's configuration, and overriding SetUp would skip that
        // without this call.
        TwainAdapterTest::SetUp();
        ASSERT_TRUE(settings_.isValid());
        // Sends user settings to a temporary folder, so a scanner chosen in a test does not end up
        // in the real user's settings. It affects QSettings objects created from now on, so it
        // must come before any host is used.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.path());
    }
    // Hides the fixture's Acquire on purpose: this one goes through the menu command, collects the
    // pictures in opened_ and returns the command's count.
    int Acquire(TTwainLib& twain) {
        return AcquireCommand(twain, nullptr, messages_, [this](std::unique_ptr<TDIBImage> p) {
            opened_.push_back(std::move(p));
        });
    }

    QTemporaryDir settings_;
    // Missing texts are named by their place, so a message reads "Common 58" and tests can check
    // which text was used without its wording.
    test::TableTexts texts_{test::TableTexts::Missing::NamedByPlace};
    ScriptedDialogSeam seam_;
    // Built from seam_ and texts_, so it must stay declared after them.
    MessageFunctions messages_{seam_, texts_};
    std::vector<std::unique_ptr<TDIBImage>> opened_;
};

} // namespace

namespace {

// A scanner library that records the calls and hands out prepared pages.
class TScriptedTwain final : public TTwainLib {
public:
    // Available and Pages are the script; Calls is the record, in the order the command made its
    // calls.
    bool Available = true;
    std::vector<std::unique_ptr<MemoryBlock>> Pages;
    QStringList Calls;

    // The comma operator records the call first and then yields the answer.
    int TWAIN_IsAvailable() override { return Call("IsAvailable"), Available; }
    void TWAIN_SelectImageSource(TwainWindow) override { Call("SelectImageSource"); }
    int TWAIN_OpenDefaultSource(TwainWindow) override { return Call("OpenDefaultSource"), 1; }
    // The value becomes part of the record, so a test can see that multi-transfer was switched on
    // and not just touched.
    void TWAIN_SetMultiTransfer(int m) override { Call(m ? "SetMultiTransfer 1" : "0"); }
    // A page leaves the list as it is handed out, so the number left in Pages shows how far the
    // command went. An empty list answers null, like a feeder that has run out.
    std::unique_ptr<MemoryBlock> TWAIN_AcquireNative(TwainWindow, int) override {
        Call("AcquireNative");
        if (Pages.empty())
            return nullptr;
        auto page = std::move(Pages.front());
        Pages.erase(Pages.begin());
        return page;
    }
    void TWAIN_CloseSourceManager(TwainWindow) override { Call("CloseSourceManager"); }
    void TWAIN_UnloadSourceManager() override { Call("UnloadSourceManager"); }
    int TWAIN_MessageHook(const void*) override { return 0; }

private:
    void Call(const char* name) { Calls << QString::fromLatin1(name); }
};

// The smallest useful page: four gray bytes at two per line, giving a 2 × 2 picture in 24 bits.
std::unique_ptr<MemoryBlock> page24() {
    return FramesToDib({frame(SANE_FRAME_GRAY, 8, 2, 2, {1, 2, 3, 4})}, 0).Block;
}

} // namespace

// The 8-bit page is the second of three. The first stays open, the second brings the error and
// closes the source, and the third is not fetched.
TEST_F(ScanCommands, APageOfAnotherDepthStopsTheAcquisitionWithText58) {
    TScriptedTwain twain;
    twain.Pages.push_back(page24());
    twain.Pages.push_back(HeaderOnlyDib(2, 2, 8));
    twain.Pages.push_back(page24());
    EXPECT_EQ(Acquire(twain), 1);
    EXPECT_EQ(opened_.size(), 1u);
    EXPECT_EQ(seam_.messageTexts(MessageKind::Error), QStringList({"Common 58"}));
    EXPECT_EQ(twain.Calls, QStringList({"IsAvailable", "OpenDefaultSource", "SetMultiTransfer 1",
                                        "AcquireNative", "AcquireNative", "CloseSourceManager"}));
    EXPECT_EQ(twain.Pages.size(), 1u); // nothing more was asked for
}

// The widths 1, 2 and 3 serve as marks of the pages. From the same three bytes they give three
// rows, one row with a byte left over, and one row.
TEST_F(ScanCommands, PagesOpenInTheOrderDelivered) {
    TScriptedTwain twain;
    for (int width : {1, 2, 3})
        twain.Pages.push_back(
            FramesToDib({frame(SANE_FRAME_GRAY, 8, width, width, {1, 2, 3})}, 0).Block);
    EXPECT_EQ(Acquire(twain), 3);
    ASSERT_EQ(opened_.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(opened_[size_t(i)]->Width(), i + 1);
    EXPECT_TRUE(seam_.messageTexts(MessageKind::Error).isEmpty());
    // When the pages simply run out, the command leaves closing to the library; it closes the
    // source itself in the case of a wrong depth.
    EXPECT_FALSE(twain.Calls.contains(QStringLiteral("CloseSourceManager")));
}

// The first half shows that the check comes before the source list, the second that the same
// command goes on to the list once the library is available.
TEST_F(ScanCommands, SelectSourceWithoutAScannerInterfaceCallsNothingElse) {
    TScriptedTwain twain;
    twain.Available = false;
    SelectSourceCommand(twain, nullptr, messages_);
    EXPECT_EQ(twain.Calls, QStringList({"IsAvailable"}));
    EXPECT_EQ(seam_.messageTexts(MessageKind::Error), QStringList({"Common 56"}));
    twain.Available = true;
    SelectSourceCommand(twain, nullptr, messages_);
    EXPECT_EQ(twain.Calls.last(), QStringLiteral("SelectImageSource"));
}

// Repeats the check with the real adapter and an unloadable library, for both commands.
TEST_F(ScanCommands, WithoutAScannerInterfaceBothCommandsSayText56AndDoNothingElse) {
    TTwainAdapter twain(host_, {QStringLiteral("varnell-no-such-scanner-library"), 1});
    SelectSourceCommand(twain, nullptr, messages_);
    EXPECT_EQ(Acquire(twain), 0);
    EXPECT_EQ(seam_.messageTexts(MessageKind::Error), QStringList({"Common 56", "Common 56"}));
    EXPECT_EQ(host_.ChooseCalls, 0);
    EXPECT_EQ(host_.EditCalls, 0);
}

TEST_F(ScanCommands, WithoutAnyDeviceBothCommandsSayNoScannerWasFound) {
    // Must come before the adapter loads SANE, which would otherwise still find the test devices.
    RemoveDevices();
    // The program's own host is needed here, because the scripted one counts NoSourceFound without
    // showing a message.
    TQtScanHost host(seam_, texts_);
    TTwainAdapter twain(host);
    // The library is present, so the message has to come from the empty device list and not from
    // the check for the interface.
    ASSERT_EQ(twain.TWAIN_IsAvailable(), 1);
    SelectSourceCommand(twain, nullptr, messages_);
    EXPECT_EQ(seam_.messageTexts(MessageKind::Error), QStringList({"Scanner 8"}));
    EXPECT_EQ(Acquire(twain), 0);
    EXPECT_EQ(seam_.messageTexts(MessageKind::Error), QStringList({"Scanner 8", "Scanner 8"}));
    EXPECT_TRUE(seam_.modalDialogs.isEmpty()); // no empty source list, no settings dialog
    EXPECT_TRUE(opened_.empty());
}

// The values of the flatbed scan must survive the step from memory block to TDIBImage.
TEST_F(ScanCommands, OnePageOpensOnePicture) {
    TTwainAdapter twain(host_);
    ASSERT_EQ(Acquire(twain), 1);
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0]->Width(), 78);
    EXPECT_EQ(opened_[0]->BitCount(), 24);
    EXPECT_EQ(opened_[0]->XPelsPerMeter(), 1969);
    EXPECT_TRUE(seam_.messageTexts(MessageKind::Error).isEmpty());
}

TEST_F(ScanCommands, ThreePagesFromTheFeederOpenThreePictures) {
    TTwainAdapter twain(host_);
    host_.Source = QStringLiteral("Automatic Document Feeder");
    // Cancelling at the fourth page limits the ten sheets to three pictures, and the command must
    // count these as a normal result.
    host_.CancelAtPage = 4;
    EXPECT_EQ(Acquire(twain), 3);
    EXPECT_EQ(opened_.size(), 3u);
    EXPECT_TRUE(seam_.messageTexts(MessageKind::Error).isEmpty());
}

// A cancel is the user's own choice, so neither a picture nor an error message may follow.
TEST_F(ScanCommands, ACancelledScanOpensNothingAndSaysNothing) {
    TTwainAdapter twain(host_);
    host_.EditAnswer = false;
    EXPECT_EQ(Acquire(twain), 0);
    EXPECT_TRUE(opened_.empty());
    EXPECT_TRUE(seam_.messageTexts(MessageKind::Error).isEmpty());
}

TEST_F(ScanCommands, TheProgramsDialogsChooseTheSourceAndTheSettings) {
    // This host shows the program's real dialogs, and the lambdas below act as the user: they work
    // the controls and return the dialog's result.
    TQtScanHost host(seam_, texts_);
    TTwainAdapter twain(host);

    // Select Source: the second device, remembered in the settings.
    seam_.unscriptedModal = [](QDialog& dialog) {
        // Controls are looked up by object name, so renaming one in the dialog breaks this test.
        auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lstSources"));
        EXPECT_EQ(list->count(), 2);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Scanner 0")); // from the language file
        list->setCurrentRow(1);
        return int(QDialog::Accepted);
    };
    SelectSourceCommand(twain, nullptr, messages_);
    // Row 1 must have been stored as the device's name, which the host then reads back.
    EXPECT_EQ(host.DefaultSource(), QStringLiteral("test:1"));

    // Acquire: gray at 25 dpi from the dialog, read with the progress box.
    seam_.unscriptedModal = [](QDialog& dialog) {
        auto* mode = dialog.findChild<QComboBox*>(QStringLiteral("cmbMode"));
        auto* resolution = dialog.findChild<QSpinBox*>(QStringLiteral("edtResolution"));
        EXPECT_TRUE(mode && resolution &&
                    dialog.findChild<QComboBox*>(QStringLiteral("cmbSource")));
        // Rejecting the dialog ends the scan when a control is missing, so the test fails on the
        // expectation above instead of using a null pointer.
        if (!mode || !resolution)
            return int(QDialog::Rejected);
        EXPECT_EQ(resolution->suffix(), QStringLiteral(" Scanner 7"));
        auto* scan = dialog.findChild<QPushButton*>(QStringLiteral("btScan"));
        EXPECT_TRUE(scan && scan->text() == QStringLiteral("Scanner 5"));
        mode->setCurrentText(QStringLiteral("Gray"));
        resolution->setValue(25);
        return int(QDialog::Accepted);
    };
    ASSERT_EQ(
        AcquireCommand(twain, nullptr, messages_,
                       [this](std::unique_ptr<TDIBImage> p) { opened_.push_back(std::move(p)); }),
        1);
    // 39 × 29 pixels is the test area at 25 dpi, so the number typed into the dialog did reach the
    // scanner.
    EXPECT_EQ(opened_[0]->Width(), 39);
    EXPECT_EQ(opened_[0]->Height(), 29);

    // Cancel in the settings dialog.
    seam_.unscriptedModal = [](QDialog&) { return int(QDialog::Rejected); };
    // The count of opened pictures stays at 1, the one from the scan before.
    EXPECT_EQ(Acquire(twain), 0);
    EXPECT_EQ(opened_.size(), 1u);
}
