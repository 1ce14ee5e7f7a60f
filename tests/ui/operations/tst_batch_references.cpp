// varnell-batch --references on pictures of different light gives, byte for byte, what Start
// gives in a window with the same marks and panel values on each of them; references files
// it cannot use end the run with the batch program's exit status and a message that says why.

#include "app/core/files/file_kit.h"
#include "app/core/marks/area_region.h"
#include "app/core/operations/reference_places.h"
#include "app/ui/common/message_functions.h"
#include "app/ui/operations/progress_form.h"
#include "tests/support/table_texts.h"
#include "tests/support/ui/operation_fixture.h"
#include "tests/support/ui/scripted_dialog_seam.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace varnell;

// Checks the batch executable from outside, as a child process, by its exit status, its error text
// and the files it writes. In the comparison test one set of places takes two routes: through a
// saved references file into the child process, and straight into a test window and panel where
// Start runs inside the test. The pixels from both routes must agree. The other test writes
// references files as raw text and expects a refusal. Each test keeps its files in a temporary
// folder, which also serves as the child's home, and must finish writing them before the child
// starts.
Q_DECLARE_METATYPE(varnell::TReferencePlaces)

namespace {

constexpr int kExitSomeFailed = 1;
constexpr int kExitBadArguments = 2;

// The cast scene under more or less light: every channel scaled by the factor.
std::unique_ptr<TDIBImage> litPicture(double light, unsigned seed) {
    auto picture = CastPicture(seed);
    for (int32_t y = 0; y < picture->Height(); ++y)
        for (int32_t x = 0; x < picture->Width(); ++x)
            for (int c = 0; c < 3; ++c) {
                uint8_t& value = PixelAt(*picture, x, y)[c];
                // A factor above 1 can pass the top of a byte: 200 * 1.3 is 260, held at 255,
                // where the bare conversion would wrap to 4. The limits are long because lround
                // returns long and std::clamp needs one type.
                value = uint8_t(std::clamp(std::lround(value * light), 0L, 255L));
            }
    return picture;
}

TRefRegion region(TRefKind kind, TIntRect rect) {
    TRefRegion r;
    r.Kind = kind;
    r.Rect = rect;
    return r;
}

struct BatchRun {
    // Keeps -1, which no row expects, when the run gives no usable status, so the comparison of
    // statuses fails.
    int status = -1;
    QString errors;
};

// The batch program with a home of its own, so that no settings of Varnell choose its texts.
BatchRun runBatch(const QTemporaryDir& home, const QStringList& arguments) {
    QProcess batch;
    // Starts from the test's own environment, so that search paths and the like still reach the
    // child; just the two settings folders are replaced.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    batch.setProcessEnvironment(environment);
    batch.start(QStringLiteral(VARNELL_BATCH_EXE), arguments);
    // False on a timeout and also when the program could not be started; both end as status -1
    // with no error text.
    if (!batch.waitForFinished(60000))
        return {};
    // An exit code means something after a normal exit only, so a crash is reported as -1.
    return {batch.exitStatus() == QProcess::NormalExit ? batch.exitCode() : -1,
            QString::fromUtf8(batch.readAllStandardError())};
}

std::unique_ptr<TDIBImage> loaded(const QString& path) {
    auto picture = std::make_unique<TPPDIBImage>();
    if (picture->LoadFromFile(path.toStdString()) != 0)
        return nullptr;
    return picture;
}

bool saved(const TDIBImage& picture, const QString& path) {
    return picture.SaveToFile(path.toStdString(), nullptr, ImageExportOptions{}) == 0;
}

} // namespace

class BatchReferencesTest : public QObject {
    Q_OBJECT

    // Start in place on a window holding the picture, with the places' marks and values.
    static std::unique_ptr<TDIBImage> startOn(std::unique_ptr<TDIBImage> picture,
                                              const TReferencePlaces& places) {
        test::TableTexts texts{test::TableTexts::Missing::NamedByPlace};
        ScriptedDialogSeam seam;
        MessageFunctions messages{seam, texts};
        TConfigSettings settings;
        SetConfigDefaults(settings);
        // Start must work in place, because the result is taken from this same window below.
        settings.CreateNewWindow = false;
        settings.ColorMode = places.ColorMode;
        TestHost host;
        host.panel.AutoChecked = places.AutoCorrection;
        host.panel.Tone = places.Tone;
        host.panel.LightLevel = places.LightLevel;
        host.panel.DarkLevel = places.DarkLevel;
        host.panel.TunedColor = places.ReferenceColor;
        TProgressForm progress{texts};
        // Locals are destroyed in reverse order, so the runner goes before the host, settings,
        // messages and progress box it was given.
        TOperationRunner runner{host, settings, messages, progress};
        TestWindow& window = host.add(std::move(picture));
        THatchAreaList areas;
        // Fills the window's regions and the area list; an empty text means success, and any other
        // ends here with null.
        if (!PlaceReferences(places, window.image().Width(), window.image().Height(),
                             window.regionList, areas)
                 .empty())
            return nullptr;
        if (auto area = AreaRegion(areas, window.image().Width(), window.image().Height()))
            window.area = *area;
        runner.tbStartClick();
        // A message, or a window marked as saved after Start, counts as no result; the caller sees
        // null and fails the row.
        if (!seam.messages.isEmpty() || window.saved)
            return nullptr;
        return std::move(window.image_);
    }

private slots:
    void batchGivesStartsBytesOnEachPicture_data() {
        QTest::addColumn<TReferencePlaces>("places");
        TReferencePlaces whiteAndBlack;
        whiteAndBlack.PictureWidth = CastScene::kWidth;
        whiteAndBlack.PictureHeight = CastScene::kHeight;
        whiteAndBlack.Regions = {region(TRefKind::White, CastScene::kWhite),
                                 region(TRefKind::Black, CastScene::kBlack)};
        whiteAndBlack.Tone = 1.35;
        whiteAndBlack.ColorMode = 1;
        THatchArea excluded;
        // Four corners of a rectangle, from x 30 to the right edge of the 64 x 48 picture and 20
        // rows high.
        excluded.Points = {{30, 0}, {64, 0}, {64, 20}, {30, 20}};
        whiteAndBlack.Areas = {excluded};
        QTest::newRow("white and black, an area, gamma") << whiteAndBlack;

        // A copy, so the picture size and ColorMode 1 carry over; a new value set on the first
        // row's places above would reach this row too.
        TReferencePlaces grayAndLight = whiteAndBlack;
        grayAndLight.Regions = {region(TRefKind::Light, CastScene::kWhite),
                                region(TRefKind::Gray, {24, 20, 34, 28})};
        grayAndLight.Areas.clear();
        grayAndLight.LightLevel = 228;
        grayAndLight.AutoCorrection = false;
        grayAndLight.Tone = 0.8;
        QTest::newRow("light and gray, no auto") << grayAndLight;

        // Differs from the first row in its regions alone: the area and the tone of 1.35 stay.
        TReferencePlaces negative = whiteAndBlack;
        negative.Regions = {region(TRefKind::Negative, CastScene::kBlack)};
        QTest::newRow("negative") << negative;
    }

    void batchGivesStartsBytesOnEachPicture() {
        QFETCH(TReferencePlaces, places);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString vref = folder.filePath(QStringLiteral("studio.vref"));
        QVERIFY(SaveReferencePlaces(places, vref).empty());

        const double lights[] = {0.55, 1.0, 1.3};
        // Results keep the names of their inputs, so they need a folder of their own: the inputs
        // are read again after the run.
        QStringList arguments{
            QStringLiteral("--references"), vref,
            QStringLiteral("-f"),           QStringLiteral("bmp"),
            QStringLiteral("-o"),           folder.filePath(QStringLiteral("out"))};
        for (size_t i = 0; i < std::size(lights); ++i) {
            const QString input = folder.filePath(QStringLiteral("shot%1.bmp").arg(i));
            QVERIFY(saved(*litPicture(lights[i], unsigned(i + 3)), input));
            arguments << input;
        }
        const BatchRun run = runBatch(folder, arguments);
        QCOMPARE(run.status, 0);

        std::vector<std::unique_ptr<TDIBImage>> results;
        for (size_t i = 0; i < std::size(lights); ++i) {
            const QString name = QStringLiteral("shot%1.bmp").arg(i);
            auto batch = loaded(folder.filePath(QStringLiteral("out/") + name));
            QVERIFY2(batch, qPrintable(name));
            auto original = loaded(folder.filePath(name));
            QVERIFY(original);
            // Loaded a second time because startOn takes the picture over and changes it, while
            // the original is still needed below.
            auto started = startOn(loaded(folder.filePath(name)), places);
            QVERIFY2(started, qPrintable(name));
            QVERIFY2(SamePixels(*batch, *started), qPrintable(name));
            // Without this, two routes that both left the picture untouched would pass the
            // comparison above.
            QVERIFY2(!SamePixels(*batch, *original), qPrintable(name));
            results.push_back(std::move(batch));
        }
        // Each picture was measured on its own: one table for all would not give these.
        QVERIFY(!SamePixels(*results[0], *results[1]));
        QVERIFY(!SamePixels(*results[1], *results[2]));
    }

    void unusableFilesEndAsTheBatchRulesSay_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown version")
            << QByteArray("varnell-references 7\npicture 64 48\n") << kExitBadArguments
            << QStringLiteral("line 1: version 7 of the references format is not known");
        // Right 4 lies before left 20, a width of -16, though the height of 6 is good.
        QTest::newRow("negative size")
            << QByteArray("varnell-references 1\npicture 64 48\nregion white 20 10 4 16\n")
            << kExitBadArguments
            << QStringLiteral("line 3: the white region 20,10,4,16 has a negative or empty size");
        // Marked on a larger picture, by pixels: the small picture fails, the other is done.
        QTest::newRow("region outside a picture")
            << QByteArray("varnell-references 1\npicture 200 100\nregion white 150 60 190 90\n")
            << kExitSomeFailed
            << QStringLiteral("the white region 150,60,190,90 lies outside the 64 x 48 picture");
    }

    void unusableFilesEndAsTheBatchRulesSay() {
        QFETCH(QByteArray, file);
        QFETCH(int, status);
        QFETCH(QString, message);
        QTemporaryDir folder;
        const QString vref = folder.filePath(QStringLiteral("bad.vref"));
        QFile out(vref);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
        // Closing flushes the text to disk, where the child process can read it.
        out.close();
        const QString small = folder.filePath(QStringLiteral("small.bmp"));
        const QString large = folder.filePath(QStringLiteral("large.bmp"));
        QVERIFY(saved(*litPicture(1.0, 1), small));
        // Has the 200 x 100 size named in the last row's file, so the region 150,60,190,90 fits
        // here, while its left edge is already past the 64 columns of the small picture.
        QVERIFY(saved(*test::SolidPicture(200, 100, test::Gray(200)), large));

        // The small picture comes first, so in the last row the run must go on after a failure.
        // With no -o, results are looked for beside the inputs, with -varnell added to the name.
        const BatchRun run = runBatch(folder, {QStringLiteral("--references"), vref, small, large});
        QCOMPARE(run.status, status);
        QVERIFY2(run.errors.contains(vref + QStringLiteral(": ")), qPrintable(run.errors));
        QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
        const bool largeDone = QFile::exists(folder.filePath(QStringLiteral("large-varnell.bmp")));
        // Works both ways: the large result must exist with status 1 and must be absent with
        // status 2.
        QCOMPARE(largeDone, status == kExitSomeFailed);
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("small-varnell.bmp"))));
    }
};

// The generated main runs the private slots as tests and calls a slot ending in _data first, to
// fill the rows of its namesake. The moc include after it is needed because the Q_OBJECT class is
// declared in a source file.
QTEST_MAIN(BatchReferencesTest)
#include "tst_batch_references.moc"
