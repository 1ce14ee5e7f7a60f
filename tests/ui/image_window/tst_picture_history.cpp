// The undo history on its own: undo and redo give back the very pictures the steps took (no
// copy), the memory limit drops the oldest steps first and never the newest, and the saved
// state stays where it was as long as its step stays.

#include "app/ui/image_window/picture_history.h"
#include "tests/support/picture_fixture.h"

#include <QtTest>

#include <vector>

using namespace varnell;

namespace {

constexpr int kSide = 100;
constexpr int64_t kPictureBytes = 40 + kSide * kSide * 3; // header and rows of 300 bytes

// A window as the history sees it: a picture and a name it exchanges with the steps.
struct Window {
    explicit Window(int64_t limit)
        : history(
              [this](TPictureState& other) {
                  std::swap(shown.Picture, other.Picture);
                  std::swap(shown.Name, other.Name);
              },
              limit) {
        shown = {picture(0), QStringLiteral("picture0")};
        pictures.push_back(shown.Picture.get());
    }

    static std::unique_ptr<TDIBImage> picture(int n) {
        return test::MakePicture(
            kSide, kSide,
            [n](int32_t x, int32_t y) {
                return test::Pixel{uint8_t(n), 0, 0};
            },
            test::kPpm72Dpi, test::kPpm72Dpi);
    }

    // A change: the window shows picture n and records what it showed.
    void change() {
        const int n = int(pictures.size());
        TPictureState before{picture(n), QStringLiteral("picture%1").arg(n)};
        pictures.push_back(before.Picture.get());
        std::swap(shown, before);
        history.Record(std::move(before));
    }

    TPictureState shown;
    std::vector<const TDIBImage*> pictures; // each picture ever shown, by number
    TPictureHistory history;
};

} // namespace

class PictureHistoryTest : public QObject {
    Q_OBJECT

private slots:
    void undoAndRedoGiveBackTheVeryPictures() {
        Window w(10 * kPictureBytes);
        QVERIFY(w.history.Before() == nullptr);
        for (int i = 0; i < 3; ++i)
            w.change();
        QVERIFY(w.history.Before() == w.pictures[2]);
        w.history.Undo();
        QVERIFY(w.shown.Picture.get() == w.pictures[2]);
        QCOMPARE(w.shown.Name, QStringLiteral("picture2"));
        QVERIFY(w.history.Before() == w.pictures[1]);
        w.history.Undo();
        w.history.Undo();
        QVERIFY(w.shown.Picture.get() == w.pictures[0]);
        QCOMPARE(w.shown.Name, QStringLiteral("picture0"));
        QVERIFY(!w.history.CanUndo());
        QVERIFY(w.history.Before() == nullptr);
        w.history.Redo();
        w.history.Redo();
        QVERIFY(w.shown.Picture.get() == w.pictures[2]);
        QCOMPARE(w.shown.Name, QStringLiteral("picture2"));
        // A change after an undo drops the step that could be redone.
        w.change();
        QVERIFY(!w.history.CanRedo());
        QCOMPARE(w.history.Count(), 3);
        w.history.Undo();
        QVERIFY(w.shown.Picture.get() == w.pictures[2]);
    }

    void theLimitDropsTheOldestStepsFirst_data() {
        QTest::addColumn<int64_t>("limit");
        QTest::addColumn<int>("changes");
        QTest::addColumn<int>("kept");
        QTest::newRow("room for all") << 10 * kPictureBytes << 5 << 5;
        QTest::newRow("room for two and a half") << 5 * kPictureBytes / 2 << 5 << 2;
        QTest::newRow("room for exactly two") << 2 * kPictureBytes << 5 << 2;
        QTest::newRow("no room: the newest stays") << int64_t(0) << 5 << 1;
    }
    void theLimitDropsTheOldestStepsFirst() {
        QFETCH(int64_t, limit);
        QFETCH(int, changes);
        QFETCH(int, kept);
        Window w(limit);
        for (int i = 0; i < changes; ++i)
            w.change();
        QCOMPARE(w.history.Count(), kept);
        QCOMPARE(w.history.Bytes(), kept * kPictureBytes);
        for (int i = 0; i < kept; ++i)
            w.history.Undo();
        QVERIFY(!w.history.CanUndo());
        QVERIFY(w.shown.Picture.get() == w.pictures[size_t(changes - kept)]);
        for (int i = 0; i < kept; ++i)
            w.history.Redo();
        QVERIFY(w.shown.Picture.get() == w.pictures[size_t(changes)]);
    }

    void aLowerLimitDropsStepsAtOnce() {
        Window w(10 * kPictureBytes);
        for (int i = 0; i < 4; ++i)
            w.change();
        w.history.SetLimit(kPictureBytes);
        QCOMPARE(w.history.Count(), 1);
        w.history.Undo();
        QVERIFY(w.shown.Picture.get() == w.pictures[3]);
    }

    void theSavedStateStaysWithItsStep_data() {
        QTest::addColumn<int>("savedAt");  // the picture that was saved to its file
        QTest::addColumn<bool>("reached"); // saved again once undone to it
        // Two steps of four stay: pictures 2, 3 and 4 can be reached.
        QTest::newRow("saved picture dropped") << 1 << false;
        QTest::newRow("saved picture before the oldest kept step") << 2 << true;
        QTest::newRow("saved picture in between") << 3 << true;
    }
    void theSavedStateStaysWithItsStep() {
        QFETCH(int, savedAt);
        QFETCH(bool, reached);
        Window w(2 * kPictureBytes);
        w.history.SetSaved(false);
        for (int n = 1; n <= 4; ++n) {
            w.change();
            if (n == savedAt)
                w.history.SetSaved(true);
        }
        QVERIFY(!w.history.IsSaved());
        bool seen = false;
        while (w.history.CanUndo()) {
            w.history.Undo();
            const bool atSaved = w.shown.Picture.get() == w.pictures[size_t(savedAt)];
            QCOMPARE(w.history.IsSaved(), atSaved);
            seen = seen || atSaved;
        }
        QCOMPARE(seen, reached);
    }
};

QTEST_MAIN(PictureHistoryTest)
#include "tst_picture_history.moc"
