// The readable descriptions of the built-in examples become shows through the show model: the
// commands a player needs, notes in both languages, and the state the example starts from;
// a description with a fault is refused at the line that holds it.

#include "app/core/collections/palette_list.h"
#include "app/core/storage/gamma_list.h"
#include "app/core/texts/language_texts.h"
#include "tests/support/qt_print.h"
#include "tools/example_script.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace varnell;

namespace {

const TLanguage kNoTexts;

// One mouse command reduced to the fields a script decides. The defaulted comparison lets a whole
// sequence be checked against a list in one expectation.
struct Mouse {
    TShowMouseEvent event;
    int target;
    int x, y, window;
    bool operator==(const Mouse&) const = default;
};

// Collects the mouse commands in show order. Other kinds fail the cast and are skipped, so an
// index in the result is not a position in the show.
std::vector<Mouse> mouseCommands(const TShowList& show) {
    std::vector<Mouse> result;
    for (int i = 0; i < show.Count(); ++i)
        if (const auto* m = dynamic_cast<const TShowCmdMouse*>(show.Items(i))) {
            EXPECT_EQ(m->ScaleX + m->ScaleY, 0) << "positions are the controls' own";
            result.push_back({TShowMouseEvent(m->Event), m->Target, m->X, m->Y, m->WindowId});
        }
    return result;
}

class ExampleScriptTest : public ::testing::Test {
protected:
    // Opening for writing creates an empty photo.jpg in the temporary folder. That is enough for
    // the tests, since reading a script needs the picture to be there but does not need its
    // content.
    ExampleScriptTest() {
        QFile picture(QDir(folder.path()).filePath("photo.jpg"));
        picture.open(QIODevice::WriteOnly);
    }
    // On failure the reason is left in script.Error, which the tests print or compare.
    bool read(const QString& text) { return ReadExampleScript(text, folder.path(), show, script); }

    QTemporaryDir folder;
    TShowList show{kNoTexts};
    TExampleScript script;
};

constexpr auto Move = TShowMouseEvent::MouseMove;
constexpr auto Click = TShowMouseEvent::LButtonClick;
constexpr auto Down = TShowMouseEvent::LButtonDown;
constexpr auto Up = TShowMouseEvent::LButtonUp;

} // namespace

// Follows one script through all its expansions. A click becomes a move and a click at the same
// point. Menu targets carry no point and window -1, while the others carry the current window: 0
// after the picture is opened, then 3 after the window line, which also holds for the later click
// on snStart.
TEST_F(ExampleScriptTest, CommandsBecomeWhatThePlayerPlays) {
    ASSERT_TRUE(read("# a comment\n"
                     "click snMenuFile\n"
                     "open photo.jpg\n"
                     "click snRefWhite 12 11\n"
                     "drag 10 20 30 40\n"
                     "window 3\n"
                     "trace 1 1 9 1 9 9\n"
                     "click snStart 30 12\n"
                     "delay 700\n"))
        << script.Error.toStdString();
    EXPECT_EQ(mouseCommands(show), (std::vector<Mouse>{
                                       {Move, snMenuFile, 0, 0, -1},
                                       {Click, snMenuFile, 0, 0, -1},
                                       {Move, snRefWhite, 12, 11, 0},
                                       {Click, snRefWhite, 12, 11, 0},
                                       // a frame: move there, press, move, release
                                       {Move, snChildImage, 10, 20, 0},
                                       {Down, snChildImage, 10, 20, 0},
                                       {Move, snChildImage, 30, 40, 0},
                                       {Up, snChildImage, 30, 40, 0},
                                       // a polygon passes through every corner
                                       {Move, snChildImage, 1, 1, 3},
                                       {Down, snChildImage, 1, 1, 3},
                                       {Move, snChildImage, 9, 1, 3},
                                       {Move, snChildImage, 9, 9, 3},
                                       {Up, snChildImage, 9, 9, 3},
                                       {Move, snStart, 30, 12, 3},
                                       {Click, snStart, 30, 12, 3},
                                   }));
    // The first click fills positions 0 and 1, so the open command stands at 2. It holds the full
    // path in the script's folder, while script.Pictures lists the bare name.
    const auto* open = dynamic_cast<const TShowCmdOpenFile*>(show.Items(2));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->Path, QDir(folder.path()).filePath("photo.jpg"));
    const auto* delay = dynamic_cast<const TShowCmdDelay*>(show.Last());
    ASSERT_NE(delay, nullptr);
    EXPECT_EQ(delay->Milliseconds, 700);
    EXPECT_EQ(script.Pictures, QStringList{"photo.jpg"});
    EXPECT_EQ(show.Header.WindowState, 2) << "examples play on the maximised window";
}

// The doubled backslash puts the two characters \n into the script, and the reader turns them into
// a line break. One note command holds both texts, and the prefixes en and ru become the languages
// English and Russian.
TEST_F(ExampleScriptTest, NotesHoldEveryLanguageAndSurviveTheFile) {
    ASSERT_TRUE(read("note 2500\n"
                     "en: White paper\\nshould be white.\n"
                     "ru: Белая бумага\\nдолжна быть белой.\n"))
        << script.Error.toStdString();
    const QString path = QDir(folder.path()).filePath("Example1.shw");
    ASSERT_TRUE(show.SaveToFile(path));
    TShowList back{kNoTexts};
    ASSERT_TRUE(back.LoadFromFile(path));
    EXPECT_EQ(back.Languages(), (QStringList{"English", "Russian"}));
    ASSERT_EQ(back.Count(), 1);
    for (int language = 0; language < 2; ++language) {
        // GetNote reads the text of the current language, so the language has to be chosen before
        // each call.
        back.SetCurrentLanguage(language);
        const TNoteItem note = back.GetNote(back.Items(0));
        EXPECT_EQ(note.DisplayTime, 2500);
        EXPECT_EQ(note.Text, language == 0 ? QString("White paper\nshould be white.")
                                           : QString("Белая бумага\nдолжна быть белой."));
    }
}

// The snapshot is a plain sequence without marks between its parts: settings of a fixed size, then
// the palette, then the gamma list. Each part must be read in that order and completely, or the
// next one starts at the wrong byte.
TEST_F(ExampleScriptTest, TheSnapshotHoldsTheSettingsThePaletteAndTheGammaList) {
    ASSERT_TRUE(read("setting CreateNewWindow 0\nsetting ColorMode 2\nsetting AutoCorrection 0\n"
                     "palette Colour checker.col\n"))
        << script.Error.toStdString();
    QByteArray snapshot = show.StateSnapshot;
    QBuffer stream(&snapshot);
    stream.open(QIODevice::ReadOnly);
    TConfigSettings settings;
    ASSERT_TRUE(ParseStoredConfigSettings(stream.read(TConfigSettings::kStoredSize), settings));
    EXPECT_FALSE(settings.CreateNewWindow);
    EXPECT_EQ(settings.ColorMode, 2);
    EXPECT_FALSE(settings.AutoCorrection);
    TPaletteList palette;
    ASSERT_TRUE(palette.LoadFromStream(stream));
    ASSERT_GT(palette.Count(), 0);
    EXPECT_TRUE(palette.Items(0)->Comment.startsWith("dark skin"));
    // The script has no line for the gamma list, so the defaults are expected here.
    EXPECT_EQ(LoadGammaList(stream), DefaultGammaTexts());
    // Nothing may follow the gamma list, so leftover bytes would show that the parts are out of
    // step.
    EXPECT_TRUE(stream.atEnd());
}

TEST_F(ExampleScriptTest, AFaultIsRefusedWithItsLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"open photo.jpg\nclick snRefWite 3 3\n", "line 2: unknown target snRefWite"},
        {"jump 3\n", "line 1: unknown command jump"},
        {"open missing.jpg\n", "line 1: no picture missing.jpg"},
        {"drag 1 1 5 5\n", "line 1: no picture is open"},
        {"open photo.jpg\ndrag 1 1 5\n", "line 2: drag takes two picture points"},
        {"open photo.jpg\ntrace 1 1 5 5\n", "line 2: trace takes three picture points or more"},
        {"click snMenuFile 3 3\n", "line 1: menu targets take no point, the others need one"},
        {"click snStart\n", "line 1: menu targets take no point, the others need one"},
        {"click snDialog 3 3\n", "line 1: target snDialog has no place an example can reach"},
        {"note 100\nru: нет английского\n", "line 2: a note needs a line starting with \"en:\""},
        {"note 100\nen: only English\n", "line 3: the last note lacks its texts"},
        {"setting Operation 3\n", "line 1: unknown setting Operation 3"},
        {"palette Rainbow.col\n", "line 1: no shipped collection Rainbow.col"},
    };
    // All cases share one fixture, so every call reads into the show and script that the previous
    // refusal left behind.
    for (const Case& c : cases) {
        EXPECT_FALSE(read(c.text)) << c.text;
        EXPECT_EQ(script.Error, QString(c.error)) << c.text;
    }
}

TEST(ExampleScript, TheTwoTargetsWithoutADisplayNameAreNamedAsInTheSource) {
    // These names must lead back to their own codes, so that a script can use them like any other
    // target.
    EXPECT_EQ(TargetByName("snRefNegative"), std::optional<int>(snRefNegative));
    EXPECT_EQ(TargetByName("snMenuOperationNegativeCorrection"),
              std::optional<int>(snMenuOperationNegativeCorrection));
    EXPECT_EQ(TargetByName("snRefGray"), std::optional<int>(snRefGray));
    // An empty name has to give no result, not the first code that happens to have no name.
    EXPECT_EQ(TargetByName(""), std::nullopt) << "codes without a name are not matched by it";
}
