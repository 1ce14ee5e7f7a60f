// The main window's print and scanner commands on real image windows: the pictures a print
// starts with, Print all through the Print dialog into a PDF whose rasterised page shows the
// pictures where the dialog placed them, Select Source and Acquire over SANE's test scanner
// opening every page in a new untitled window, and the scanner library's answers the commands
// rely on (not available, a page of another depth, unloading when the main window closes).

#include "app/core/scan/twain_adapter.h"
#include "app/ui/image_window/mdi_child.h"
#include "app/ui/main_window/device_commands.h"
#include "app/ui/print/print_form.h"
#include "tests/support/ui/shell_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>

#include <deque>

using namespace varnell;

class TestDeviceCommands : public QObject {
    Q_OBJECT
private slots:
    void printStartsWithTheActiveWindowFirst();
    void printAllThroughTheDialogMakesAPdfOfThePictures();
    void acquireOpensEveryPageOfTheTestScannerInANewWindow();
    void scannerAnswersAndUnloadingWhenTheMainWindowCloses();
};

namespace {

// A picture file of one colour with the usual 96 dots per inch.
QString colourPicture(const ShellFixture& fixture, const QString& name, QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB888);
    image.fill(colour);
    const QString path = fixture.folder() + QStringLiteral("/pictures/") + name;
    image.save(path);
    return path;
}

struct Program {
    ShellFixture fixture;
    std::unique_ptr<TfrmMDIVRParent> main;

    // The files open in the order given (the last one is active); with files given no tip box
    // appears at the start.
    void start(const QStringList& files) {
        main = fixture.start(files, {QSize(1024, 768), {}});
        QApplication::processEvents();
    }
    ImageWindow* window(const QString& name) const {
        for (ImageWindow* w : main->imageWindows())
            if (QFileInfo(w->fileName()).fileName() == name)
                return w;
        return nullptr;
    }
    TDeviceCommands& commands() const { return *DeviceCommandsOf(*main); }
};

QStringList namesOf(const std::vector<TPrintSource>& sources) {
    QStringList names;
    for (const TPrintSource& s : sources)
        names << s.Name;
    return names;
}

// The colour of the rasterised page at a point given in printer dots.
QColor pageColourAt(const QImage& page, int dpi, int rasterDpi, long double x, long double y) {
    return page.pixelColor(int(x * rasterDpi / dpi), int(y * rasterDpi / dpi));
}

bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
           std::abs(a.blue() - b.blue()) <= 8;
}

// A scanner library that answers from the test and records the calls made.
class TFakeScanner final : public TTwainLib {
public:
    int Available = 1;
    std::deque<std::unique_ptr<MemoryBlock>> Pages;
    QStringList Calls;

    int TWAIN_IsAvailable() override {
        Calls << QStringLiteral("IsAvailable");
        return Available;
    }
    void TWAIN_SelectImageSource(TwainWindow) override { Calls << QStringLiteral("Select"); }
    int TWAIN_OpenDefaultSource(TwainWindow) override {
        Calls << QStringLiteral("Open");
        return 1;
    }
    void TWAIN_SetMultiTransfer(int) override { Calls << QStringLiteral("MultiTransfer"); }
    std::unique_ptr<MemoryBlock> TWAIN_AcquireNative(TwainWindow, int) override {
        Calls << QStringLiteral("Acquire");
        if (Pages.empty())
            return nullptr;
        auto page = std::move(Pages.front());
        Pages.pop_front();
        return page;
    }
    void TWAIN_CloseSourceManager(TwainWindow) override { Calls << QStringLiteral("Close"); }
    void TWAIN_UnloadSourceManager() override { Calls << QStringLiteral("Unload"); }
    int TWAIN_MessageHook(const void*) override { return 0; }
};

std::unique_ptr<MemoryBlock> pageOfDepth(int bitCount) {
    TBitmapInfoHeader header = test::Header24(8, 6);
    header.BitCount = uint16_t(bitCount);
    TDIBImage picture;
    if (!picture.CreateFromHeader(header))
        return nullptr;
    return picture.Detach();
}

} // namespace

void TestDeviceCommands::printStartsWithTheActiveWindowFirst() {
    Program p;
    p.start({p.fixture.picture(QStringLiteral("a.png")), p.fixture.picture(QStringLiteral("b.png")),
             p.fixture.picture(QStringLiteral("c.png"), 60, 20)});
    QCOMPARE(p.main->imageWindows().size(), 3);
    // a is made active after c: the rest follow from the most recently active.
    p.main->mdiArea()->setActiveSubWindow(p.window(QStringLiteral("a.png"))->subWindow());
    const auto one = PrintSourcesOf(*p.main, false);
    QCOMPARE(namesOf(one), QStringList{QStringLiteral("a.png")});
    const auto all = PrintSourcesOf(*p.main, true);
    QCOMPARE(namesOf(all), (QStringList{QStringLiteral("a.png"), QStringLiteral("c.png"),
                                        QStringLiteral("b.png")}));
    ImageWindow* c = p.window(QStringLiteral("c.png"));
    QCOMPARE(all[1].Image, &c->picture());
    QCOMPARE(all[1].PixelWidth, 60);
    QCOMPARE(all[1].PixelHeight, 20);
    QCOMPARE(all[1].PelsPerMeterX, c->picture().XPelsPerMeter());

    // Without image windows a print has no pictures.
    QVERIFY(p.main->CloseAll(false));
    QVERIFY(PrintSourcesOf(*p.main, true).empty());
}

void TestDeviceCommands::printAllThroughTheDialogMakesAPdfOfThePictures() {
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        QSKIP("pdftoppm is not installed");
    Program p;
    const QColor red(220, 40, 30), blue(30, 60, 200);
    // The big blue picture first, so that the small red one is active and printed on top.
    p.start({colourPicture(p.fixture, QStringLiteral("blue.png"), {200, 120}, blue),
             colourPicture(p.fixture, QStringLiteral("red.png"), {100, 60}, red)});
    ScriptedDialogSeam& seam = p.fixture.seam;
    const MainControls& c = p.main->controls();
    QVERIFY(c.mnPrintAll->isEnabled());

    // Cancelling the dialog asks for no file and prints nothing.
    c.mnPrintAll->trigger();
    QCOMPARE(seam.modalDialogs.size(), 1);
    QVERIFY(seam.fileRequests.isEmpty());

    // Start, after switching to inches: the PDF output asks for its file and prints.
    const QString pdf = p.fixture.folder() + QStringLiteral("/print.pdf");
    seam.fileAnswers.append({true, {pdf}, 1});
    std::vector<TPrintedImage> placed;
    TPrinterMetrics metrics;
    seam.modalAnswers.append([&](QDialog& dialog) {
        auto* form = dynamic_cast<TPrintForm*>(&dialog);
        if (form == nullptr)
            return int(QDialog::Rejected);
        form->findChild<QRadioButton*>(QStringLiteral("rbInch"))->click();
        placed = form->Layout().Images();
        metrics = form->Layout().Metrics();
        form->findChild<QPushButton*>(QStringLiteral("btStart"))->click();
        return form->result();
    });
    c.tbPrintAll->trigger();
    QCOMPARE(seam.fileRequests.size(), 1);
    QVERIFY(seam.fileRequests[0].filter.contains(QStringLiteral("*.pdf")));
    QCOMPARE(seam.fileRequests[0].defaultSuffix, QStringLiteral("pdf"));
    QCOMPARE(placed.size(), size_t(2));
    QCOMPARE(placed[0].Name, QStringLiteral("red.png"));
    QCOMPARE(placed[1].Name, QStringLiteral("blue.png"));
    QCOMPARE(placed[1].Left - placed[0].Left, 20);
    QCOMPARE(p.main->localSettings().PrintUnits, uint8_t(1));
    QVERIFY(QFile::exists(p.fixture.folder() + QStringLiteral("/Varnell.prn")));

    constexpr int kRasterDpi = 50;
    const QString base = p.fixture.folder() + QStringLiteral("/page");
    QCOMPARE(QProcess::execute(pdftoppm, {QStringLiteral("-r"), QString::number(kRasterDpi),
                                          QStringLiteral("-singlefile"), pdf, base}),
             0);
    const QImage page(base + QStringLiteral(".ppm"));
    QVERIFY(!page.isNull());
    const TPrintedImage& r = placed[0];
    const TPrintedImage& b = placed[1];
    QVERIFY(near(
        pageColourAt(page, metrics.DpiX, kRasterDpi, r.Left + r.Width / 2, r.Top + r.Height / 2),
        red));
    // The blue picture shows where the red one, drawn over it, does not reach.
    QVERIFY(near(pageColourAt(page, metrics.DpiX, kRasterDpi, b.Left + b.Width * 3 / 4,
                              b.Top + b.Height * 3 / 4),
                 blue));
    // Outside the pictures the sheet stays white.
    QVERIFY(near(
        pageColourAt(page, metrics.DpiX, kRasterDpi, b.Left + b.Width * 2, b.Top + b.Height / 2),
        Qt::white));
}

void TestDeviceCommands::acquireOpensEveryPageOfTheTestScannerInANewWindow() {
    QTemporaryDir sane;
    QVERIFY(sane.isValid());
    QVERIFY(QFile::copy(QStringLiteral(VARNELL_TEST_DATA "/sane/dll.conf"),
                        sane.filePath(QStringLiteral("dll.conf"))));
    {
        QFile conf(sane.filePath(QStringLiteral("test.conf")));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write("number_of_devices 2\nresolution 50.0\ndepth 8\nthree-pass false\n"
                   "br_x 40.0\nbr_y 30.0\n");
    }
    qputenv("SANE_CONFIG_DIR", QFile::encodeName(sane.path()));

    Program p;
    p.start({p.fixture.picture(QStringLiteral("sea.png"))});
    ScriptedDialogSeam& seam = p.fixture.seam;
    const MainControls& c = p.main->controls();

    // Select Source lists both test devices; the second becomes the default source.
    seam.modalAnswers.append([](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lstSources"));
        if (list == nullptr || list->count() != 2)
            return int(QDialog::Rejected);
        list->setCurrentRow(1);
        return int(QDialog::Accepted);
    });
    c.mnSelectSource->trigger();
    QCOMPARE(seam.modalDialogs, QStringList{QStringLiteral("SelectSourceDialog")});
    QCOMPARE(p.fixture.setting(QStringLiteral("Scanner/DefaultSource")).toString(),
             QStringLiteral("test:1"));

    // One page from the flatbed: a new untitled window with a 24-bit picture.
    seam.modalAnswers.append([](QDialog&) { return int(QDialog::Accepted); });
    c.mnAcquire->trigger();
    QCOMPARE(seam.modalDialogs.last(), QStringLiteral("ScanSettingsDialog"));
    QCOMPARE(p.main->imageWindows().size(), 2);
    ImageWindow* scanned = p.main->activeImageWindow();
    QCOMPARE(scanned->fileName(), FormatText(p.fixture.common(0), {0LL}));
    QCOMPARE(scanned->picture().BitCount(), 24);
    QCOMPARE(scanned->picture().Width(), 78); // 40 mm at 50 dpi
    QVERIFY(!scanned->saved());

    // The feeder delivers its ten sheets, each in a window of its own in the order delivered.
    seam.modalAnswers.append([](QDialog& dialog) {
        auto* source = dialog.findChild<QComboBox*>(QStringLiteral("cmbSource"));
        if (source == nullptr)
            return int(QDialog::Rejected);
        source->setCurrentText(QStringLiteral("Automatic Document Feeder"));
        return int(QDialog::Accepted);
    });
    QCOMPARE(p.commands().Acquire(), 10);
    QCOMPARE(p.main->imageWindows().size(), 12);
    QCOMPARE(p.main->activeImageWindow()->fileName(), FormatText(p.fixture.common(0), {10LL}));
    QVERIFY(seam.messages.isEmpty());

    // Cancelling the scan dialog opens nothing and says nothing.
    c.mnAcquire->trigger();
    QCOMPARE(p.main->imageWindows().size(), 12);
    QVERIFY(seam.messages.isEmpty());
    qunsetenv("SANE_CONFIG_DIR");
}

void TestDeviceCommands::scannerAnswersAndUnloadingWhenTheMainWindowCloses() {
    Program p;
    p.start({p.fixture.picture(QStringLiteral("sea.png"))});
    ScriptedDialogSeam& seam = p.fixture.seam;
    auto owned = std::make_unique<TFakeScanner>();
    TFakeScanner& scanner = *owned;
    p.commands().SetScanner(std::move(owned));

    // Without a scanner interface both commands say so and call nothing else.
    scanner.Available = 0;
    p.main->controls().mnSelectSource->trigger();
    p.main->controls().mnAcquire->trigger();
    QCOMPARE(scanner.Calls,
             (QStringList{QStringLiteral("IsAvailable"), QStringLiteral("IsAvailable")}));
    QCOMPARE(seam.messageTexts(), (QStringList{p.fixture.common(56), p.fixture.common(56)}));
    QCOMPARE(seam.messages[0].kind, MessageKind::Error);

    // A 24-bit page opens; the 8-bit page after it closes the source with "Common" text 58.
    scanner.Available = 1;
    scanner.Calls.clear();
    scanner.Pages.push_back(pageOfDepth(24));
    scanner.Pages.push_back(pageOfDepth(8));
    QCOMPARE(p.commands().Acquire(), 1);
    QCOMPARE(p.main->imageWindows().size(), 2);
    QCOMPARE(scanner.Calls, (QStringList{QStringLiteral("IsAvailable"), QStringLiteral("Open"),
                                         QStringLiteral("MultiTransfer"), QStringLiteral("Acquire"),
                                         QStringLiteral("Acquire"), QStringLiteral("Close")}));
    QCOMPARE(seam.messageTexts().last(), p.fixture.common(58));

    // Closing the main window unloads the source manager once.
    scanner.Calls.clear();
    p.main->configSettings().PromptToSave = false;
    QVERIFY(p.main->close());
    p.main->close();
    QCOMPARE(scanner.Calls, QStringList{QStringLiteral("Unload")});
}

QTEST_MAIN(TestDeviceCommands)
#include "tst_device_commands.moc"
