/*
 * Exercises the show list in memory: languages and the note texts tied to them, command positions,
 * copying and clearing. Notes are read and written through the current language, so most steps
 * depend on the index left by the calls before them. Adding a language makes it current and gives
 * each note another text; deleting one removes the text at its index but leaves the current index
 * alone. An index past the list reads as -1, and notes then cannot be inserted, read or changed.
 */
#include "app/core/shows/show_list.h"
#include "app/core/texts/language_texts.h"
#include "tests/support/qt_print.h"

#include <gtest/gtest.h>

using namespace varnell;

namespace {

// The shows here load and save no files, so they have no error texts to look up.
const TLanguage kNoTexts;

// The texts of every note command, one list per note, in command order.
std::vector<QStringList> noteTexts(const TShowList& show) {
    std::vector<QStringList> result;
    // The cast gives null for other commands and for empty entries, so both are skipped.
    for (int i = 0; i < show.Count(); ++i)
        if (const auto* note = dynamic_cast<const TShowCmdNote*>(show.Items(i))) {
            QStringList texts;
            for (int j = 0; j < note->Notes.Count(); ++j)
                texts.append(note->Notes.Items(j)->Text);
            result.push_back(texts);
        }
    return result;
}

} // namespace

// The steps build on each other, so inserting or moving one changes the indexes and texts expected
// further down.
TEST(ShowList, LanguageOperationsKeepOneNoteTextPerLanguage) {
    TShowList show{kNoTexts};
    // A note needs a current language to hold its text; without one the insert is refused with -1.
    EXPECT_EQ(show.InsertNote("none", 1, 0), -1) << "no language yet";
    show.AddLanguage("English");
    EXPECT_EQ(show.InsertNote("hello", 3000, 0), 0);
    show.AddDelay(100);
    show.AddLanguage("Deutsch");
    EXPECT_EQ(show.GetCurrentLanguage(), 1);
    // Deutsch became current when it was added, so the text goes to index 1 and "hello" at index 0
    // stays.
    show.SetNote(show.Items(0), 2000, "hallo");
    // The list held a note and a delay, so position 99 becomes 2. The text goes to the current
    // language and the other one gets an empty string.
    EXPECT_EQ(show.InsertNote("zwei", 10, 99), 2) << "a position past the end appends";
    EXPECT_EQ(noteTexts(show), (std::vector<QStringList>{{"hello", "hallo"}, {"", "zwei"}}));

    show.AddLanguage("ENGLISH"); // equal without regard to case: nothing changes
    EXPECT_EQ(show.Languages(), (QStringList{"English", "Deutsch"}));
    EXPECT_EQ(show.GetCurrentLanguage(), 1);

    show.AddLanguage("Русский");
    EXPECT_EQ(noteTexts(show),
              (std::vector<QStringList>{{"hello", "hallo", ""}, {"", "zwei", ""}}));
    show.RenameLanguage(2, "Russian");
    // Only the indexes 0 to 2 exist, so this call changes nothing.
    show.RenameLanguage(3, "ignored");
    EXPECT_EQ(show.GetLanguageName(2), "Russian");
    EXPECT_EQ(show.GetLanguageName(3), "");

    // The first text of each note goes with the language, which keeps texts and languages at
    // matching indexes.
    show.DeleteLanguage(0);
    EXPECT_EQ(show.Languages(), (QStringList{"Deutsch", "Russian"}));
    EXPECT_EQ(noteTexts(show), (std::vector<QStringList>{{"hallo", ""}, {"zwei", ""}}));
    EXPECT_TRUE(show.HasSeveralLanguages());

    EXPECT_EQ(show.GetCurrentLanguage(), -1) << "the current index 2 is kept, now past the list";

    // Deleting the current (last) language leaves the current index past the list.
    show.SetCurrentLanguage(1);
    EXPECT_EQ(show.GetCurrentLanguage(), 1);
    show.DeleteLanguage(1);
    EXPECT_EQ(show.GetCurrentLanguage(), -1);
    EXPECT_EQ(show.InsertNote("refused", 1, 0), -1);
    // Without a valid current language a note reads as empty, though its "hallo" is still stored,
    // as the read after the next reset shows.
    EXPECT_EQ(show.GetNote(show.Items(0)).Text, "");
    show.SetCurrentLanguage(5); // invalid: 0
    EXPECT_EQ(show.GetCurrentLanguage(), 0);
    EXPECT_EQ(show.GetNote(show.Items(0)).Text, "hallo");
    // Entry 1 is the delay between the two notes.
    EXPECT_EQ(show.GetNote(show.Items(1)).DisplayTime, 0) << "not a note";
    EXPECT_FALSE(show.HasSeveralLanguages());
}

TEST(ShowList, NotesWithMoreTextsThanLanguages) {
    // A note from a file may hold three texts while the show has two languages.
    TShowList show{kNoTexts};
    show.AddLanguage("A");
    show.AddLanguage("B");
    show.InsertNote("b", 0, 0);
    auto* note = static_cast<TShowCmdNote*>(show.Items(0));
    // The note owns the added item. It now has three texts for two languages.
    note->Notes.Add(std::make_unique<TNoteItem>(TNoteItem{7, "c", {}, TCodePage::Windows1252}));

    // Validity is judged by the number of languages, not by the texts a note happens to hold.
    show.SetCurrentLanguage(2); // not a valid language: 0
    EXPECT_EQ(show.GetCurrentLanguage(), 0);
    // The new text is appended at the end, so language C, at index 2, picks up the surplus "c"
    // that was already there.
    show.AddLanguage("C"); // current is 2 now, the note's third text gets a fourth beside it
    EXPECT_EQ(noteTexts(show), (std::vector<QStringList>{{"", "b", "c", ""}}));
    EXPECT_EQ(show.GetNote(note).Text, "c");
    // Removes the text at index 2, which is "c". The empty fourth text moves up, so the note still
    // has one text more than there are languages.
    show.DeleteLanguage(2);
    EXPECT_EQ(show.GetCurrentLanguage(), -1) << "2 is no longer a valid language";
    EXPECT_EQ(show.GetNote(note).Text, "");
    show.SetNote(note, 1, "ignored");
    EXPECT_EQ(noteTexts(show), (std::vector<QStringList>{{"", "b", ""}}));
}

TEST(ShowList, CommandsAndDeepCopies) {
    TShowList show{kNoTexts};
    show.AddLanguage("English");
    TShowCmdMouse click;
    click.Event = static_cast<uint8_t>(TShowMouseEvent::LButtonClick);
    click.Target = snStart;
    EXPECT_EQ(show.AddMouse(click), 0);
    // Inserting at 0 pushes the click back, and so does the next call, which gives the order 50,
    // 40, click.
    EXPECT_EQ(show.InsertDelay(40, 0), 0);
    EXPECT_EQ(show.InsertDelay(50, -3), 0) << "positions are clamped to the list";
    EXPECT_EQ(show.AddOpenFile("/pictures/a.bmp"), 3);
    show.InsertNote("note", 900, 4);
    show.Add(nullptr); // an empty entry, as a broken file leaves
    show.StateSnapshot = "state";
    // Sets a single byte of the title field; the zeros behind it end the text.
    show.Header.Title[0] = 'T';
    show.SetFileName("/shows/own.shw");

    TShowList copy{kNoTexts};
    // The copy starts with a name and content of its own: Assign must replace the language and the
    // delay but keep the file name.
    copy.SetFileName("/shows/copy.shw");
    copy.AddLanguage("Old");
    copy.AddDelay(1);
    copy.Assign(show);
    ASSERT_EQ(copy.Count(), 5) << "the empty entry is not copied";
    EXPECT_EQ(copy.Languages(), QStringList{"English"});
    EXPECT_EQ(copy.GetCurrentLanguage(), 0);
    EXPECT_EQ(copy.StateSnapshot, "state");
    EXPECT_EQ(copy.Header.TitleText(), "T");
    EXPECT_EQ(copy.FileName(), "/shows/copy.shw");
    // The order that the inserts above produce, without the trailing empty entry.
    const TShowCmdKind kinds[] = {TShowCmdKind::Delay, TShowCmdKind::Delay, TShowCmdKind::Mouse,
                                  TShowCmdKind::OpenFile, TShowCmdKind::Note};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(copy.Items(i)->Kind(), kinds[i]) << i;
        // Different addresses show that the commands were duplicated and not shared.
        EXPECT_NE(copy.Items(i), show.Items(i)) << i;
    }
    // Works because the copy has a valid current language, 0, after Assign.
    copy.SetNote(copy.Items(4), 1, "changed");
    EXPECT_EQ(show.GetNote(show.Items(4)).Text, "note") << "the copy has its own note texts";
    EXPECT_EQ(static_cast<TShowCmdOpenFile*>(copy.Items(3))->Path, "/pictures/a.bmp");

    // Clearing covers the header and snapshot as well as the lists.
    copy.Clear();
    EXPECT_EQ(copy.Count(), 0);
    EXPECT_TRUE(copy.Languages().isEmpty());
    EXPECT_TRUE(copy.StateSnapshot.isEmpty());
    EXPECT_EQ(copy.Header.Title[0], 0);
}
