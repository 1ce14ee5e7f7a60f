// The layout of the main window's bottom panel and of the dialogs in both languages, at the
// width of a 1024 x 768 screen and (registered a second time) at a scale factor of 1.5: every
// caption fits its label or button, no two sibling controls overlap, none reaches out of its
// parent, a dialog is as wide as its caption, no tool bar hides a command behind its "»" and
// the Russian program shows no English word.
// Screenshots of each land in the build folder.

#include "app/core/shows/show_list.h"
#include "app/core/storage/x_data_stream.h"
#include "app/ui/collections/collection_organizer.h"
#include "app/ui/common/main_controls.h"
#include "app/ui/common/message_functions.h"
#include "app/ui/files/export_options_dialogs.h"
#include "app/ui/image_window/image_info_dialog.h"
#include "app/ui/image_window/image_resolution_dialog.h"
#include "app/ui/main_window/main_recording.h"
#include "app/ui/main_window/main_shows.h"
#include "app/ui/operations/batch_form.h"
#include "app/ui/operations/bottom_panel.h"
#include "app/ui/operations/contrast_form.h"
#include "app/ui/operations/correction_preview_form.h"
#include "app/ui/operations/gamma_form.h"
#include "app/ui/operations/histogram_dock.h"
#include "app/ui/print/abort_print_form.h"
#include "app/ui/shows/break_example_form.h"
#include "app/ui/shows/master_form.h"
#include "app/ui/shows/play_show_dlg.h"
#include "app/ui/shows/select_language_form.h"
#include "app/ui/shows/show_player.h"
#include "tests/support/ui/shell_fixture.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSizeGrip>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace varnell;

namespace {

constexpr QSize kScreen(1024, 768);
// A window narrower than that screen, as the user may make it.
constexpr int kFirstWidth = 972;

// Widgets whose children are their own business (an edit inside a spin box, a scroll area's
// viewport), not controls laid out by the form.
bool isComposite(const QWidget& w) {
    return qobject_cast<const QAbstractSpinBox*>(&w) != nullptr ||
           qobject_cast<const QAbstractScrollArea*>(&w) != nullptr ||
           qobject_cast<const QComboBox*>(&w) != nullptr;
}

// Parts of Qt's own that lie over the controls by design (a dialog's size grip).
bool isInternal(const QWidget& w) {
    return w.objectName().startsWith(QLatin1String("qt_")) ||
           qobject_cast<const QSizeGrip*>(&w) != nullptr;
}

// The width a label or a button needs for its text as drawn.
int neededWidth(const QWidget& w) {
    const QFontMetrics fm = w.fontMetrics();
    const QStyle* style = w.style();
    if (const auto* label = qobject_cast<const QLabel*>(&w)) {
        if (label->wordWrap() || label->text().isEmpty() || label->textFormat() == Qt::RichText)
            return 0;
        const QMargins m = label->contentsMargins();
        int width = 0;
        for (const QString& line : label->text().split(QLatin1Char('\n')))
            width = std::max(width, fm.horizontalAdvance(QString(line).remove(QLatin1Char('&'))));
        return width + m.left() + m.right() + 2 * label->margin() + std::max(0, label->indent());
    }
    const auto* button = qobject_cast<const QAbstractButton*>(&w);
    if (button == nullptr || button->text().isEmpty())
        return 0;
    if (const auto* tool = qobject_cast<const QToolButton*>(button);
        tool != nullptr && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
        return 0;
    int width = fm.horizontalAdvance(QString(button->text()).remove(QLatin1Char('&')));
    if (!button->icon().isNull())
        width += button->iconSize().width();
    if (qobject_cast<const QCheckBox*>(button) != nullptr)
        width += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button) +
                 style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
    else if (qobject_cast<const QRadioButton*>(button) != nullptr)
        width += style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button) +
                 style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button);
    return width;
}

// What is wrong with the layout below `root`, one line per fault.
QStringList layoutFaults(const QWidget& root) {
    QStringList faults;
    auto name = [](const QWidget& w) {
        return w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className())
                                        : w.objectName();
    };
    QList<const QWidget*> parents = {&root};
    while (!parents.isEmpty()) {
        const QWidget* parent = parents.takeFirst();
        QList<const QWidget*> shown;
        for (const QObject* o : parent->children()) {
            const auto* w = qobject_cast<const QWidget*>(o);
            if (w == nullptr || w->isWindow() || !w->isVisibleTo(&root) || isInternal(*w))
                continue;
            shown << w;
            if (!parent->rect().contains(w->geometry()))
                faults << QStringLiteral("%1 reaches out of %2").arg(name(*w), name(*parent));
            if (const int needed = neededWidth(*w); needed > w->width())
                faults << QStringLiteral("%1 \"%2\" needs %3 px, has %4")
                              .arg(name(*w), w->property("text").toString())
                              .arg(needed)
                              .arg(w->width());
            if (!isComposite(*w))
                parents << w;
        }
        for (qsizetype i = 0; i < shown.size(); ++i)
            for (qsizetype j = i + 1; j < shown.size(); ++j)
                if (shown[i]->geometry().intersects(shown[j]->geometry()))
                    faults
                        << QStringLiteral("%1 overlaps %2").arg(name(*shown[i]), name(*shown[j]));
    }
    QList<const QToolBar*> bars;
    if (const auto* bar = qobject_cast<const QToolBar*>(&root))
        bars << bar;
    for (const QToolBar* bar : root.findChildren<QToolBar*>())
        bars << bar;
    for (const QToolBar* bar : bars)
        if (const auto* more = bar->findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button"));
            more != nullptr && more->isVisibleTo(&root))
            faults << QStringLiteral("%1 hides commands behind its extension").arg(name(*bar));
    return faults;
}

// A dialog is at least as wide as its caption in the title bar, with the bar's buttons.
QStringList captionFaults(const QWidget& dialog) {
    const QFontMetrics fm(QApplication::font("QMdiSubWindowTitleBar"));
    const int buttons = 3 * dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int needed = fm.horizontalAdvance(dialog.windowTitle()) + buttons;
    if (dialog.width() >= needed)
        return {};
    return {QStringLiteral("caption \"%1\" needs %2 px, the window has %3")
                .arg(dialog.windowTitle())
                .arg(needed)
                .arg(dialog.width())};
}

// In the Russian program no label, button or group shows an English word: every text comes
// from the language file. Names the test itself gives (the picture, the printer) and the
// words that are the same in both languages are left out.
QStringList englishFaults(const QWidget& form) {
    static const QStringList kGiven = {QStringLiteral("Untitled1"), QStringLiteral("Print to PDF")};
    static const QStringList kSame = {
        QStringLiteral("dpi"),   QStringLiteral("x"),    QStringLiteral("OK"),
        QStringLiteral("PNG"),   QStringLiteral("Esc"),  QStringLiteral("Ctrl"),
        QStringLiteral("Break"), QStringLiteral("PgUp"), QStringLiteral("PgDn")};
    // Key names in hints and tool button texts are the keyboard's own ("Ctrl+O").
    static const QRegularExpression kKeys(QStringLiteral("\\((Ctrl|Shift|Alt|\\+|[A-Z0-9])+\\)"));
    static const QRegularExpression kWord(QStringLiteral("[A-Za-z]+"));
    QStringList faults;
    for (const QWidget* w : form.findChildren<QWidget*>()) {
        QString text = w->property("text").isValid() ? w->property("text").toString()
                                                     : w->property("title").toString();
        for (const QString& given : kGiven)
            text.remove(given);
        text.remove(kKeys);
        for (auto it = kWord.globalMatch(text); it.hasNext();)
            if (!kSame.contains(it.next().captured())) {
                faults << QStringLiteral("%1 shows \"%2\"").arg(w->objectName(), text);
                break;
            }
    }
    return faults;
}

QString shotName(const QString& language, const QString& form) {
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
    return QDir::current().filePath(
        QStringLiteral("layout_%1_%2_x%3.png").arg(language, form, scale));
}

} // namespace

class TestLayout : public QObject {
    Q_OBJECT
private slots:
    void formsFit_data();
    void formsFit();
    void panelGivesRoomBackAsItWidens();
    void panelSettlesAtEveryWidth();
};

void TestLayout::formsFit_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << QStringLiteral("English.ini");
    QTest::newRow("Russian") << QStringLiteral("Russian.ini");
}

void TestLayout::formsFit() {
    QFETCH(QString, language);
    ShellFixture f;
    f.setSetting(QStringLiteral("DirSection/LanguageFileName"), language);
    auto w = f.start({}, {kScreen, {}});
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const QString lang = language.section(QLatin1Char('.'), 0, 0);
    const TextSource& texts = w->texts();
    QStringList faults;

    auto check = [&](QWidget& form, const QString& label, bool isDialog) {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCoreApplication::processEvents();
        QVERIFY(form.grab().save(shotName(lang, label)));
        if (lang == QLatin1String("Russian"))
            for (const QString& fault : englishFaults(form))
                faults << label + QStringLiteral(": ") + fault;
        for (const QString& fault :
             layoutFaults(form) + (isDialog ? captionFaults(form) : QStringList()))
            faults << label + QStringLiteral(": ") + fault;
    };

    check(*w->controls().bottomPanel, QStringLiteral("bottom_panel"), false);
    check(*w->controls().mainToolbar, QStringLiteral("main_toolbar"), false);
    TBottomPanel& panel = *w->bottomPanel();
    check(panel.lightForm(), QStringLiteral("light_contrast"), true);
    check(panel.darkForm(), QStringLiteral("dark_contrast"), true);
    check(panel.tuneForm(), QStringLiteral("tune"), true);
    check(panel.gammaForm(), QStringLiteral("gamma"), true);
    TResolutionForm resolution(
        texts, QSize(72, 72), 1,
        TResolutionDevices{QSize(96, 96), QSize(600, 600), QStringLiteral("Print to PDF")});
    check(resolution, QStringLiteral("resolution"), true);
    auto picture = test::MakePicture(640, 480, test::Ramp, 3937, 3937);
    TImageInformationForm information(texts, *picture);
    check(information, QStringLiteral("information"), true);
    TAbortPrintForm abort(texts);
    abort.SetImageName(QStringLiteral("Untitled1"));
    abort.SetPrinterName(QStringLiteral("Print to PDF"));
    check(abort, QStringLiteral("abort_printing"), true);
    bool interlaced = false;
    bool showOptions = true;
    TPNGOptions png(texts, interlaced, showOptions);
    check(png, QStringLiteral("png_options"), true);
    MessageFunctions messages(f.seam, texts);
    TXDataMemoryStream clipboard;
    TCollectionOrganizerForm organizer(nullptr, messages, clipboard);
    check(organizer, QStringLiteral("organizer"), true);
    TBatchForm batch(texts, messages, f.seam, BatchFormHost{}, QString());
    check(batch, QStringLiteral("batch"), true);
    check(w->shows()->Player().PlayDialog(), QStringLiteral("play_examples"), true);
    TBreakExampleForm breakForm(texts);
    check(breakForm, QStringLiteral("break_example"), true);
    TLanguage showTexts;
    TShowList show(showTexts);
    show.AddLanguage(QStringLiteral("English"));
    show.AddLanguage(QStringLiteral("Russian"));
    TSelectLanguageForm languageChoice(show, texts);
    check(languageChoice, QStringLiteral("example_language"), true);
    // The Example Master carries fixed English texts in both languages.
    const QStringList faultsBefore = faults;
    check(w->recording()->Master(), QStringLiteral("example_master"), true);
    faults = faultsBefore + layoutFaults(w->recording()->Master()) +
             captionFaults(w->recording()->Master());
    w->histogram()->setFloating(true);
    check(*w->histogram(), QStringLiteral("histogram"), false);

    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// Narrow, the palette strip gives way and Start loses its caption; wide again, both come back
// as the collection had them.
void TestLayout::panelGivesRoomBackAsItWidens() {
    ShellFixture f;
    f.setSetting(QStringLiteral("DirSection/LanguageFileName"), QStringLiteral("Russian.ini"));
    auto w = f.start({}, {QSize(1600, 768), {}});
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const MainControls& c = w->controls();
    auto buttons = [&c] { return c.cmpPalette->property("Buttons").toInt(); };
    const int wide = buttons();
    QVERIFY(wide > 1);
    QCOMPARE(c.StartButton->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    for (const int width : {kFirstWidth, kScreen.width(), 1600}) {
        w->resize(width, kScreen.height());
        QTRY_COMPARE(c.bottomPanel->width() > kScreen.width(), width > kScreen.width());
        // The panel settles through the layout requests its changes post.
        QTRY_VERIFY2(layoutFaults(*c.bottomPanel).isEmpty(),
                     qPrintable(layoutFaults(*c.bottomPanel).join(QLatin1Char('\n'))));
    }
    QCOMPARE(buttons(), wide);
    QCOMPARE(c.StartButton->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    QVERIFY(c.StartButton->isVisibleTo(w.get()));
    w->resize(kScreen);
    QTRY_VERIFY(buttons() < wide);
}

// Once laid out, the panel keeps its layout: at no width does it keep switching between a
// wider and a narrower arrangement (a played show would click beside its buttons).
void TestLayout::panelSettlesAtEveryWidth() {
    ShellFixture f;
    f.setSetting(QStringLiteral("DirSection/LanguageFileName"), QStringLiteral("Russian.ini"));
    auto w = f.start({}, {QSize(1600, 768), {}});
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const MainControls& c = w->controls();
    auto places = [&c] {
        QList<QRect> rects;
        for (const QWidget* x : c.bottomPanel->findChildren<QWidget*>())
            rects << QRect(x->mapTo(c.bottomPanel, QPoint(0, 0)), x->size());
        return rects;
    };
    for (int width = 1000; width <= 1400; width += 25) {
        w->resize(width, kScreen.height());
        QTest::qWait(50);
        const QList<QRect> settled = places();
        for (int spin = 0; spin < 5; ++spin) {
            QTest::qWait(20);
            QCOMPARE(places(), settled);
        }
    }
}

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
