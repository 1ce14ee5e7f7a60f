/*
 * Edits a show and describes its commands as lines of text. Commands are addressed by their
 * position in the show, so positions collected earlier have to be fetched again after a deletion
 * or a move. Note texts are read and written in the show's current language; the functions that
 * take a language switch the show to it and leave it switched. Bringing in a language from another
 * show builds on this, pairing the notes of both shows by their order.
 */
#include "show_editing.h"

#include "app/core/texts/format_text.h"

#include <QFileInfo>

#include <algorithm>

namespace varnell {

namespace {

// Gives null for a position outside the show, for an empty entry and for a command of another
// type, so callers need just one test.
template <class Command> Command* commandAt(TShowList& show, int index) {
    return index >= 0 && index < show.Count() ? dynamic_cast<Command*>(show.Items(index)) : nullptr;
}

} // namespace

// A negative current language after the copy is taken as a show without languages, which gets the
// default one so that index 0 exists. The copy starts in language 0, whichever was current in the
// original.
void MakeEditCopy(TShowList& copy, const TShowList& original) {
    copy.Assign(original);
    if (copy.GetCurrentLanguage() < 0)
        copy.AddLanguage(QString::fromLatin1(DefaultShowLanguage));
    copy.SetCurrentLanguage(0);
}

QString CommandLine(const TShowList& show, const TShowCmd* command) {
    if (!command)
        return {};
    // The casts below rely on Kind() matching the command's class, which each constructor fixes. A
    // note is shown in the show's current language, so the line changes with it.
    switch (command->Kind()) {
    case TShowCmdKind::Note: {
        const TNoteItem note = show.GetNote(command);
        return FormatText(QStringLiteral("Note: %d ms, %s"),
                          {static_cast<long long>(note.DisplayTime), note.Text});
    }
    case TShowCmdKind::Delay:
        return FormatText(
            QStringLiteral("Delay: %d ms"),
            {static_cast<long long>(static_cast<const TShowCmdDelay*>(command)->Milliseconds)});
    case TShowCmdKind::Mouse: {
        const auto* mouse = static_cast<const TShowCmdMouse*>(command);
        return FormatText(QStringLiteral("Mouse: %s, %s (%d, %d)"),
                          {MouseEventName(mouse->Event), TargetName(mouse->Target),
                           static_cast<long long>(mouse->X), static_cast<long long>(mouse->Y)});
    }
    case TShowCmdKind::OpenFile:
        return FormatText(
            QStringLiteral("Open file: %s"),
            {QFileInfo(static_cast<const TShowCmdOpenFile*>(command)->Path).fileName()});
    }
    return {};
}

// Empty entries give no line, so a line's index equals the command's position only while the show
// has none.
QStringList CommandLines(const TShowList& show) {
    QStringList lines;
    for (int i = 0; i < show.Count(); ++i)
        if (const TShowCmd* command = show.Items(i))
            lines.append(CommandLine(show, command));
    return lines;
}

bool SetDelay(TShowList& show, int index, int32_t milliseconds) {
    auto* delay = commandAt<TShowCmdDelay>(show, index);
    if (delay)
        delay->Milliseconds = milliseconds;
    return delay != nullptr;
}

bool SetMousePosition(TShowList& show, int index, int32_t x, int32_t y) {
    auto* mouse = commandAt<TShowCmdMouse>(show, index);
    if (!mouse)
        return false;
    mouse->X = x;
    mouse->Y = y;
    return true;
}

// The numeric value of direction is the step added to index. Both places must lie in the show: a
// step of -1 from position 0 gives -1, and nothing is exchanged. The result is the command's new
// position, which lets a selection follow it.
int MoveCommand(TShowList& show, int index, TMoveDirection direction) {
    const int other = index + static_cast<int>(direction);
    if (index < 0 || index >= show.Count() || other < 0 || other >= show.Count())
        return -1;
    show.Exchange(index, other);
    return other;
}

void DeleteCommands(TShowList& show, const QList<int>& positions) {
    QList<int> sorted = positions;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    // Equal positions are neighbours after sorting, so unique can drop them: 1, 3, 3 becomes 3, 1.
    // A second deletion at 3 would remove the command that had moved up into that place.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // From the last position backwards, so that the positions still to go stay where they are.
    for (int position : std::as_const(sorted))
        show.Delete(position);
}

QList<int> NotePositions(const TShowList& show) {
    QList<int> positions;
    for (int i = 0; i < show.Count(); ++i)
        if (const TShowCmd* command = show.Items(i);
            command && command->Kind() == TShowCmdKind::Note)
            positions.append(i);
    return positions;
}

// The language is switched before the position is checked, so it changes even when an empty item
// is returned.
TNoteItem NoteInLanguage(TShowList& show, int position, int language) {
    show.SetCurrentLanguage(language);
    return position >= 0 && position < show.Count() ? show.GetNote(show.Items(position))
                                                    : TNoteItem{};
}

QStringList NoteLines(TShowList& show, const QList<int>& positions, int language) {
    QStringList lines;
    // Switching here as well makes the language current even when there are no positions and the
    // loop never runs.
    show.SetCurrentLanguage(language);
    for (int k = 0; k < positions.size(); ++k) {
        const TNoteItem note = NoteInLanguage(show, positions[k], language);
        // The number counts the notes from 1 and is not the position in the show: positions 4 and
        // 9 are listed as 1 and 2.
        lines.append(FormatText(
            QStringLiteral("%d) %d ms, %s"),
            {static_cast<long long>(k + 1), static_cast<long long>(note.DisplayTime), note.Text}));
    }
    return lines;
}

void SetNoteInLanguage(TShowList& show, int position, int language, int32_t displayTime,
                       const QString& text) {
    show.SetCurrentLanguage(language);
    // If the show did not take up the language, another one is still current and its text would be
    // overwritten, so nothing is written then.
    if (show.GetCurrentLanguage() == language && position >= 0 && position < show.Count())
        show.SetNote(show.Items(position), displayTime, text);
}

// The k-th note of other supplies the text for the k-th entry of positions, so both counts must
// agree. This and the language index are checked before the show is changed. Afterwards other is
// left in the given language if it had notes to read.
bool AddLanguageFromShow(TShowList& show, const QList<int>& positions, TShowList& other,
                         int language) {
    const QList<int> otherNotes = NotePositions(other);
    if (otherNotes.size() != positions.size() || language < 0 ||
        language >= other.Languages().size())
        return false;
    const QString name = other.GetLanguageName(language);
    show.AddLanguage(name);
    // A language of that name in another letter case that the show had already takes the texts.
    const QStringList& names = show.Languages();
    const auto found = std::find_if(names.begin(), names.end(), [&name](const QString& n) {
        return n.compare(name, Qt::CaseInsensitive) == 0;
    });
    // The index comes from the search because the name need not be the last one: with "English",
    // "Deutsch", "Polski" in the show, "deutsch" goes into 1.
    const int into = static_cast<int>(found - names.begin());
    for (int k = 0; k < positions.size(); ++k) {
        const TNoteItem note = NoteInLanguage(other, otherNotes[k], language);
        SetNoteInLanguage(show, positions[k], into, note.DisplayTime, note.Text);
    }
    return true;
}

// An unchanged count keeps the index, so a renamed language stays selected; clamping turns -1 into
// 0. Otherwise the old name is looked up, letter case included: when A, B, C becomes B, C, a
// selected C moves from 2 to 1. A name that is gone gives 0.
int ReselectLanguage(int oldCount, const QString& oldName, int oldIndex, const QStringList& names) {
    if (names.isEmpty())
        return -1;
    if (names.size() == oldCount)
        return std::clamp(oldIndex, 0, static_cast<int>(names.size()) - 1);
    const int same = static_cast<int>(names.indexOf(oldName));
    return same >= 0 ? same : 0;
}

} // namespace varnell
