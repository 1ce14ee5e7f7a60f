// The built-in examples as a user starts them, on the real X11 platform: each plays from the
// Examples menu to its end at the highest speed without a message, in the language chosen
// when it starts, and leaves in its windows exactly the pictures that the engine makes from
// the example's own commands and photographs. The Techniques dialog's Yes plays the example of
// the technique on screen.

#include "app/core/collections/palette_layout.h"
#include "app/core/operations/contrast_scale.h"
#include "app/core/shows/show_playback.h"
#include "app/core/shows/show_targets.h"
#include "app/core/texts/text_positions.h"
#include "app/ui/collections/palette_panel.h"
#include "app/ui/main_window/main_shows.h"
#include "app/ui/main_window/tip_box.h"
#include "app/ui/operations/contrast_form.h"
#include "app/ui/shows/note_window.h"
#include "app/ui/shows/show_player.h"
#include "app/ui/shows/target_lookup.h"
#include "example_answer.h"
#include "tests/support/ui/operation_fixture.h"
#include "tests/support/ui/shell_fixture.h"

#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QtTest>

using namespace varnell;

namespace {

constexpr int kExamples = 13;
constexpr int kPlayTimeout = 30000;

// The main window in a language of the examples, with the built-in examples in its folder.
struct ExampleStage : ShellFixture {
    // tipNumber > 0: the Techniques dialog shows that technique at the start and is answered by
    // tipAnswer before the example's own questions come.
    explicit ExampleStage(const QString& languageFile, int tipNumber = 0,
                          ScriptedDialogSeam::ModalAnswer tipAnswer = {}) {
        // Every note and pause of an example takes a hundredth of its time here.
        qputenv("VARNELL_SHOW_TIME_SCALE", "0.01");
        QDir images(QStringLiteral(VARNELL_EXAMPLES_DIR));
        QDir(home.path()).mkpath(QStringLiteral("Images"));
        for (const QString& name : images.entryList(QDir::Files))
            QFile::copy(images.filePath(name),
                        QDir(home.path()).filePath(QStringLiteral("Images/") + name));
        setSetting(QStringLiteral("DirSection/LanguageFileName"), languageFile);
        if (tipAnswer)
            seam.modalAnswers.append(std::move(tipAnswer));
        // The example's own questions: its language (the one preselected is taken as it is)
        // and the maximised window.
        seam.modalAnswers.append([this](QDialog& dialog) {
            if (const auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lstLanguages")))
                if (QListWidgetItem* item = list->currentItem())
                    chosenLanguage = item->text();
            return int(QDialog::Accepted);
        });
        seam.messageAnswers.append(MessageAnswer::Yes);
        main = start({}, {QSize(1400, 850), [tipNumber](TfrmMDIVRParent& m) {
                              m.configSettings().ProgressDelay = 0;
                              m.localSettings().DisplayTips = tipNumber > 0;
                              m.localSettings().TipNumber = tipNumber;
                              m.localSettings().ShowSpeed = kMaxShowSpeed;
                          }});
        main->activateWindow();
        active = QTest::qWaitForWindowActive(main.get());
    }

    TShowPlayer& player() { return main->shows()->Player(); }

    bool played() {
        return QTest::qWaitFor([this] { return !player().Playing(); }, kPlayTimeout);
    }

    // What only the live controls know: which colour of the palette a point hits, and which
    // level a point on a contrast dialog's scale chooses.
    test::TLiveControls liveControls() {
        test::TLiveControls live;
        live.PaletteEntryAt = [this](QPoint client) {
            auto* panel = qobject_cast<TPalettePanel*>(FindTargetWidget(*main, snPalette));
            const QWidget* strip = panel->childAt(client);
            if (strip == nullptr || strip->objectName() != QLatin1String("PaintBox"))
                return -1;
            return HitEntry(client.x() - strip->x(), panel->Position(), panel->List().Count(),
                            panel->Geometry());
        };
        live.ContrastLevelAt = [this](int target, QPoint client) {
            auto* form = qobject_cast<TContrastForm*>(FindTargetWidget(*main, target));
            const int y = form->paintBox()->mapFrom(form, client).y();
            const QRect scale = form->ScaleRect();
            return LevelAtRow(y, scale.top(), scale.top() + scale.height());
        };
        return live;
    }

    // Apart from the question to maximise the window, the only message says that the example
    // has ended.
    void checkMessages() {
        QCOMPARE(seam.messageTexts(), (QStringList{common(CommonText::MaximiseForExample),
                                                   common(CommonText::ExampleFinished)}));
    }

    // Compares every window the example left with the engine's answer for its commands.
    void checkResult(const QString& showFile) {
        const TLanguage noTexts;
        TShowList show(noTexts);
        QVERIFY(show.LoadFromFile(showFile));
        const test::TExampleAnswer answer = test::AnswerExample(show, liveControls());
        QVERIFY2(answer.Error.isEmpty(), qPrintable(answer.Error));
        const QList<QMdiSubWindow*> windows = main->mdiArea()->subWindowList();
        QCOMPARE(windows.size(), qsizetype(answer.Windows.size()));
        for (QMdiSubWindow* window : windows) {
            auto* child = dynamic_cast<TfrmMDIChild*>(window);
            QVERIFY(child != nullptr);
            const auto expected = answer.Windows.find(child->creationNumber());
            QVERIFY(expected != answer.Windows.end());
            QVERIFY2(SamePixels(child->Image(), *expected->second.Picture),
                     qPrintable(QStringLiteral("window %1").arg(child->creationNumber())));
        }
    }

    std::unique_ptr<TfrmMDIVRParent> main;
    bool active = false;
    QString chosenLanguage;
};

QString showFile(const ShellFixture& stage, int number) {
    return ExampleFilePath(stage.folder(), ExampleName(number));
}

} // namespace

class TestExamplePlay : public QObject {
    Q_OBJECT
private slots:
    void eachExamplePlaysToItsResult_data();
    void eachExamplePlaysToItsResult();
    void techniquesYesPlaysTheExampleOfItsTechnique();
};

void TestExamplePlay::eachExamplePlaysToItsResult_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("languageFile");
    QTest::addColumn<QString>("language");
    // Half of them in Russian: the program's language is the one offered first.
    for (int n = 1; n <= kExamples; ++n) {
        const bool russian = n % 2 == 0;
        QTest::addRow("Example%d", n)
            << n << (russian ? QStringLiteral("Russian.ini") : QStringLiteral("English.ini"))
            << (russian ? QStringLiteral("Russian") : QStringLiteral("English"));
    }
}

void TestExamplePlay::eachExamplePlaysToItsResult() {
    QFETCH(int, number);
    QFETCH(QString, languageFile);
    QFETCH(QString, language);
    ExampleStage stage(languageFile);
    QVERIFY(stage.active);
    QStringList notes;
    stage.player().SetDelayFunction([&](int) {
        if (stage.player().NoteWindow().isVisible())
            notes << stage.player().NoteWindow().text();
    });
    stage.main->controls().mnExample[size_t(number - 1)]->trigger();
    QVERIFY(stage.player().Playing());
    QVERIFY(stage.played());
    QCOMPARE(stage.chosenLanguage, language);
    // A menu that the show revealed for its clicks is hidden again.
    QVERIFY(!stage.main->controls().mmnOperation->menuAction()->isVisible());
    QCOMPARE(stage.seam.modalDialogs, QStringList{QStringLiteral("SelectLanguageForm")});
    stage.checkMessages();
    QVERIFY(!notes.isEmpty());
    const bool cyrillic = std::any_of(notes.first().begin(), notes.first().end(),
                                      [](QChar c) { return c.script() == QChar::Script_Cyrillic; });
    QCOMPARE(cyrillic, language == QLatin1String("Russian"));
    stage.checkResult(showFile(stage, number));
}

void TestExamplePlay::techniquesYesPlaysTheExampleOfItsTechnique() {
    constexpr int kTechnique = 3;
    QString shown;
    ExampleStage stage(QStringLiteral("English.ini"), kTechnique, [&shown](QDialog& dialog) {
        if (auto* tips = qobject_cast<TTipBox*>(&dialog))
            shown = tips->lbTipNumber->text();
        return int(QDialog::Accepted); // Yes
    });
    QVERIFY(stage.active);
    QCOMPARE(stage.seam.modalDialogs.value(0), QStringLiteral("TipBox"));
    QVERIFY(shown.endsWith(QStringLiteral(" 3")));
    QCOMPARE(QFileInfo(stage.main->shows()->Show().FileName()).fileName(),
             QStringLiteral("Example3.shw"));
    QVERIFY(stage.played());
    stage.checkMessages();
    stage.checkResult(showFile(stage, kTechnique));
}

QTEST_MAIN(TestExamplePlay)
#include "tst_example_play.moc"
