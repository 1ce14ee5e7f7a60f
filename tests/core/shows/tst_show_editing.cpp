// The changes of the show editor and the translator, each checked on the bytes of the show file
// it leads to, and read back and written again without a byte changing.

#include "app/core/shows/show_editing.h"
#include "app/core/texts/language_texts.h"
#include "show_bytes.h"
#include "tests/support/qt_print.h"

#include <gtest/gtest.h>

#include <functional>

using namespace varnell;

namespace {

const TLanguage kNoTexts;

using namespace show_bytes;

// Mouse, note, delay, open file, note, delay in English and Deutsch.
QByteArray sample() {
    // The positions used by the edits below are 0 mouse, 1 note, 2 delay, 3 open file, 4 note and
    // 5 delay. The second note has no German text, which is stored as time 0 and an empty string.
    return showFile({"English", "Deutsch"},
                    {mouse(10, 20), note({{3000, "Hello"}, {3500, "Hallo"}}), delay(1000),
                     openFile("beach.bmp"), note({{2000, "Bye"}, {0, ""}}), delay(500)});
}

// One edit and the complete file it must lead to. The name becomes part of the test's name, so it
// has to be unique and made of letters, digits or underscores.
struct EditCase {
    const char* name;
    std::function<void(TShowList&)> edit;
    QByteArray expected;
};

class ShowEdit : public ::testing::TestWithParam<EditCase> {};

} // namespace

// Loads the sample, applies the edit and compares everything the show then writes. The second half
// loads the expected bytes by themselves, which proves that they are a readable file and not
// merely what the edited show happened to write.
TEST_P(ShowEdit, WritesExactlyTheEditedShow) {
    const EditCase& c = GetParam();
    TShowList show{kNoTexts};
    ASSERT_TRUE(load(show, sample()));
    c.edit(show);
    EXPECT_EQ(saved(show), c.expected);
    TShowList again{kNoTexts};
    ASSERT_TRUE(load(again, c.expected));
    EXPECT_EQ(saved(again), c.expected) << "read back and written again";
}

// Each expected file is written out in full, so a change to a neighbouring command or language
// shows up as well. The deletion case passes 4, 1, 2, 4, 9: positions refer to the show before the
// call, the repeated 4 counts once and the 9 past the end is ignored, leaving 0, 3 and 5.
INSTANTIATE_TEST_SUITE_P(
    Edits, ShowEdit,
    ::testing::Values(
        EditCase{"ChangeDelay", [](TShowList& s) { EXPECT_TRUE(SetDelay(s, 2, 750)); },
                 showFile({"English", "Deutsch"},
                          {mouse(10, 20), note({{3000, "Hello"}, {3500, "Hallo"}}), delay(750),
                           openFile("beach.bmp"), note({{2000, "Bye"}, {0, ""}}), delay(500)})},
        EditCase{"ChangeMousePosition",
                 [](TShowList& s) { EXPECT_TRUE(SetMousePosition(s, 0, 120, -5)); },
                 showFile({"English", "Deutsch"},
                          {mouse(120, -5), note({{3000, "Hello"}, {3500, "Hallo"}}), delay(1000),
                           openFile("beach.bmp"), note({{2000, "Bye"}, {0, ""}}), delay(500)})},
        EditCase{"WrongKindsChangeNothing",
                 [](TShowList& s) {
                     // Position 1 is a note and 2 a delay, so each call meets the wrong kind of
                     // command. Position 6 is one past the last.
                     EXPECT_FALSE(SetDelay(s, 1, 5));
                     EXPECT_FALSE(SetMousePosition(s, 2, 5, 5));
                     EXPECT_FALSE(SetDelay(s, 6, 5));
                     // A move returns the new position of the command, or -1 when it would leave
                     // the list at either end.
                     EXPECT_EQ(MoveCommand(s, 0, TMoveDirection::Up), -1);
                     EXPECT_EQ(MoveCommand(s, 5, TMoveDirection::Down), -1);
                 },
                 sample()},
        EditCase{"MoveDelayUp",
                 [](TShowList& s) { EXPECT_EQ(MoveCommand(s, 2, TMoveDirection::Up), 1); },
                 showFile({"English", "Deutsch"},
                          {mouse(10, 20), delay(1000), note({{3000, "Hello"}, {3500, "Hallo"}}),
                           openFile("beach.bmp"), note({{2000, "Bye"}, {0, ""}}), delay(500)})},
        EditCase{"MoveNoteDown",
                 [](TShowList& s) { EXPECT_EQ(MoveCommand(s, 4, TMoveDirection::Down), 5); },
                 showFile({"English", "Deutsch"},
                          {mouse(10, 20), note({{3000, "Hello"}, {3500, "Hallo"}}), delay(1000),
                           openFile("beach.bmp"), delay(500), note({{2000, "Bye"}, {0, ""}})})},
        EditCase{"DeleteSecondThirdAndFifth",
                 [](TShowList& s) { DeleteCommands(s, {4, 1, 2, 4, 9}); },
                 showFile({"English", "Deutsch"}, {mouse(10, 20), openFile("beach.bmp"), delay(500)})},
        EditCase{"InsertNoteInTheCurrentLanguage",
                 [](TShowList& s) {
                     // The text goes into the current language, here Deutsch, and the slot for
                     // English is filled with time 0 and an empty text. Every note keeps one entry
                     // per language this way.
                     s.SetCurrentLanguage(1);
                     EXPECT_EQ(s.InsertNote("Neu", 900, 2), 2);
                 },
                 showFile({"English", "Deutsch"},
                          {mouse(10, 20), note({{3000, "Hello"}, {3500, "Hallo"}}),
                           note({{0, ""}, {900, "Neu"}}), delay(1000), openFile("beach.bmp"),
                           note({{2000, "Bye"}, {0, ""}}), delay(500)})},
        EditCase{"InsertDelayFirst", [](TShowList& s) { EXPECT_EQ(s.InsertDelay(250, 0), 0); },
                 showFile({"English", "Deutsch"},
                          {delay(250), mouse(10, 20), note({{3000, "Hello"}, {3500, "Hallo"}}),
                           delay(1000), openFile("beach.bmp"), note({{2000, "Bye"}, {0, ""}}),
                           delay(500)})},
        EditCase{"ChangeNote",
                 [](TShowList& s) {
                     // SetNote changes the current language alone, so the German entry of this
                     // note stays empty.
                     s.SetCurrentLanguage(0);
                     s.SetNote(s.Items(4), 2500, "Good bye");
                 },
                 showFile({"English", "Deutsch"},
                          {mouse(10, 20), note({{3000, "Hello"}, {3500, "Hallo"}}), delay(1000),
                           openFile("beach.bmp"), note({{2500, "Good bye"}, {0, ""}}),
                           delay(500)})},
        EditCase{"TranslateNote",
                 [](TShowList& s) {
                     // Writing a note in a language also makes that language current, which
                     // callers that show another one must allow for.
                     SetNoteInLanguage(s, 4, 1, 2000, "Tschüss");
                     EXPECT_EQ(s.GetCurrentLanguage(), 1);
                     // Position 2 is a delay, so this call must leave the commands as they are.
                     SetNoteInLanguage(s, 2, 1, 1, "not a note");
                 },
                 showFile({"English", "Deutsch"},
                          {mouse(10, 20), note({{3000, "Hello"}, {3500, "Hallo"}}), delay(1000),
                           openFile("beach.bmp"), note({{2000, "Bye"}, {2000, "Tschüss"}}),
                           delay(500)})},
        EditCase{"AddLanguage", [](TShowList& s) { s.AddLanguage("Svenska"); },
                 showFile({"English", "Deutsch", "Svenska"},
                          {mouse(10, 20), note({{3000, "Hello"}, {3500, "Hallo"}, {0, ""}}),
                           delay(1000), openFile("beach.bmp"),
                           note({{2000, "Bye"}, {0, ""}, {0, ""}}), delay(500)})},
        EditCase{"RenameLanguage", [](TShowList& s) { s.RenameLanguage(1, "German"); },
                 showFile({"English", "German"},
                          {mouse(10, 20), note({{3000, "Hello"}, {3500, "Hallo"}}), delay(1000),
                           openFile("beach.bmp"), note({{2000, "Bye"}, {0, ""}}), delay(500)})},
        EditCase{"DeleteLanguage", [](TShowList& s) { s.DeleteLanguage(0); },
                 showFile({"Deutsch"}, {mouse(10, 20), note({{3500, "Hallo"}}), delay(1000),
                                        openFile("beach.bmp"), note({{0, ""}}), delay(500)})}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// An edit copy repairs what the editor cannot work with: a show without languages gets English,
// and entries of unknown kind are dropped. The show itself keeps its old state until the copy is
// assigned back.
TEST(ShowEditCopy, OnlyWritingBackChangesTheShow) {
    // No language, a note without texts and an entry of unknown kind at the end.
    const QByteArray original =
        ShowBytes().start().i32(0).i32(0).i32(3).raw(delay(100)).raw(note({})).u8(7).bytes();
    TShowList show{kNoTexts};
    ASSERT_TRUE(load(show, original));
    // The entry of unknown kind still counts as a command after loading, which is why there are
    // three here and two in the copy.
    ASSERT_EQ(show.Count(), 3);
    // The baseline is what the loaded show writes, so the later comparison does not depend on how
    // it stores the unknown entry.
    const QByteArray before = saved(show);

    TShowList copy{kNoTexts};
    MakeEditCopy(copy, show);
    EXPECT_EQ(copy.Languages(), QStringList{"English"});
    EXPECT_EQ(copy.GetCurrentLanguage(), 0);
    EXPECT_EQ(copy.Count(), 2) << "the empty entry is not copied";
    SetDelay(copy, 0, 300);
    // The loaded note has no texts at all. It can take one here because the copy has a language to
    // hold it.
    copy.SetNote(copy.Items(1), 40, "Hi");
    EXPECT_EQ(saved(show), before) << "the editor works on its copy alone";
    EXPECT_TRUE(show.Languages().isEmpty());

    // Writing back replaces the languages and the commands together, so the show gains English and
    // loses its third entry.
    show.Assign(copy);
    EXPECT_EQ(saved(show), ShowBytes()
                               .start()
                               .i32(1)
                               .str("English")
                               .i32(0)
                               .i32(2)
                               .raw(delay(300))
                               .raw(note({{40, "Hi"}}))
                               .bytes());
}

TEST(ShowEditLines, EveryCommandHasItsLine) {
    TShowList show{kNoTexts};
    ASSERT_TRUE(load(show, sample()));
    // The line shows the file name without its folder, which needs a path with folders to be
    // visible. The cast is valid because position 3 of the sample is the open command.
    static_cast<TShowCmdOpenFile*>(show.Items(3))->Path = "/pictures/of/beach.bmp";
    show.SetCurrentLanguage(0);
    EXPECT_EQ(CommandLines(show),
              (QStringList{"Mouse: LBUTTONCLICK, snZoomIn (10, 20)", "Note: 3000 ms, Hello",
                           "Delay: 1000 ms", "Open file: beach.bmp", "Note: 2000 ms, Bye",
                           "Delay: 500 ms"}));
    show.SetCurrentLanguage(1);
    EXPECT_EQ(CommandLine(show, show.Items(1)), "Note: 3500 ms, Hallo");
    // An untranslated note still gets a line, with time 0 and nothing after the last space.
    EXPECT_EQ(CommandLine(show, show.Items(4)), "Note: 0 ms, ");
    EXPECT_EQ(CommandLine(show, nullptr), "");
}

TEST(ShowTranslation, NotesAreListedInTheChosenLanguage) {
    TShowList show{kNoTexts};
    ASSERT_TRUE(load(show, sample()));
    // These are positions in the whole show, not numbers of notes. The functions below use them to
    // find the commands again, so they must be collected anew after commands are inserted, moved
    // or deleted.
    const QList<int> notes = NotePositions(show);
    EXPECT_EQ(notes, (QList<int>{1, 4}));
    // The lines are numbered from 1 in note order, whatever the positions are. Listing also makes
    // the chosen language current.
    EXPECT_EQ(NoteLines(show, notes, 1), (QStringList{"1) 3500 ms, Hallo", "2) 0 ms, "}));
    EXPECT_EQ(show.GetCurrentLanguage(), 1);
    // There is no language 7, so the lines come from language 0.
    EXPECT_EQ(NoteLines(show, notes, 7), (QStringList{"1) 3000 ms, Hello", "2) 2000 ms, Bye"}))
        << "an invalid language lists the first";
    EXPECT_EQ(NoteInLanguage(show, 1, 1).Text, "Hallo");
    EXPECT_EQ(NoteInLanguage(show, 2, 0).Text, "") << "a delay has no text";
}

// Notes are paired by order and not by position: the notes at 1 and 2 of the other show supply
// texts for those at 1 and 4 here. This works only when both shows have equally many notes.
TEST(ShowTranslation, ALanguageIsTakenFromAnotherShowWithAsManyNotes) {
    TShowList show{kNoTexts};
    ASSERT_TRUE(load(show, sample()));
    TShowList other{kNoTexts};
    ASSERT_TRUE(
        load(other, showFile({"Suomi", "Svenska"}, {delay(1), note({{11, "Hei"}, {12, "Hej"}}),
                                                    note({{21, "Moi"}, {22, "Adjö"}})})));
    TShowList threeNotes{kNoTexts};
    ASSERT_TRUE(load(threeNotes, showFile({"Svenska"}, {note({}), note({}), note({})})));

    const QList<int> notes = NotePositions(show);
    // Three notes cannot be paired with two, and in the next call the other show has languages 0
    // and 1 but no 2. Both are refused before anything is changed.
    EXPECT_FALSE(AddLanguageFromShow(show, notes, threeNotes, 0));
    EXPECT_FALSE(AddLanguageFromShow(show, notes, other, 2));
    EXPECT_EQ(saved(show), sample()) << "a refused language changes nothing";

    // The last argument is the language's index in the other show. Svenska is new here, so it is
    // added at the end with 12 ms and 22 ms as its times.
    ASSERT_TRUE(AddLanguageFromShow(show, notes, other, 1));
    EXPECT_EQ(saved(show),
              showFile({"English", "Deutsch", "Svenska"},
                       {mouse(10, 20), note({{3000, "Hello"}, {3500, "Hallo"}, {12, "Hej"}}),
                        delay(1000), openFile("beach.bmp"),
                        note({{2000, "Bye"}, {0, ""}, {22, "Adjö"}}), delay(500)}));
    // A language the show has in another letter case takes the texts in its place.
    other.RenameLanguage(0, "DEUTSCH");
    // DEUTSCH is language 0 there but matches language 1 here. Its texts replace the German ones,
    // while the name keeps its spelling and no fourth language appears.
    ASSERT_TRUE(AddLanguageFromShow(show, notes, other, 0));
    EXPECT_EQ(show.Languages(), (QStringList{"English", "Deutsch", "Svenska"}));
    EXPECT_EQ(NoteInLanguage(show, 4, 1).Text, "Moi");
}

// An unchanged count is taken as a rename and keeps the index. Otherwise the old name is searched
// for, then the first entry is chosen, and -1 stands for an empty list.
TEST(ShowTranslation, ALanguageChoiceFollowsTheRefilledList) {
    struct Case {
        const char* what;
        int oldCount;
        QString oldName;
        int oldIndex;
        QStringList names;
        int expected;
    };
    // In the third case the count falls from 3 to 2 and Svenska is found again at 1 instead of 2.
    // In the fifth the count has changed too, but "deutsch" matches no name exactly, so the choice
    // goes to 0.
    const Case cases[] = {
        {"renamed: same count, same index", 2, "Deutsch", 1, {"English", "German"}, 1},
        {"added: the same name", 2, "Deutsch", 1, {"English", "Deutsch", "Svenska"}, 1},
        {"removed before it: the same name", 3, "Svenska", 2, {"Deutsch", "Svenska"}, 1},
        {"removed itself: the first", 2, "Deutsch", 1, {"English"}, 0},
        {"the name must match exactly", 1, "deutsch", 0, {"English", "Deutsch"}, 0},
        {"nothing left", 1, "English", 0, {}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReselectLanguage(c.oldCount, c.oldName, c.oldIndex, c.names), c.expected)
            << c.what;
}
