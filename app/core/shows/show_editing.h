#pragma once
// The changes the show editor and the example translator make to a show, and the lines they
// list its commands and notes by. The forms only call these; every change keeps one note text
// per show language, as the language operations of TShowList do.

#include "show_list.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace varnell {

// The language the editor gives a show that has none.
inline constexpr char DefaultShowLanguage[] = "English";

// Makes copy the editor's working copy of original: a deep copy (without empty entries), with
// the default language added when the show has none, and its first language current.
void MakeEditCopy(TShowList& copy, const TShowList& original);

// The editor's line for a command: "Note: %d ms, %s" with the time and text in the current
// language, "Delay: %d ms", "Mouse: %s, %s (%d, %d)" with the event and target names and the
// position, "Open file: %s" with the file name alone; empty for an empty entry.
QString CommandLine(const TShowList& show, const TShowCmd* command);
// The lines of every command that is not empty, in show order.
QStringList CommandLines(const TShowList& show);

// The delay at index gets the pause; false (nothing changed) when it is not a delay.
bool SetDelay(TShowList& show, int index, int32_t milliseconds);
// The mouse command at index gets the position; its event, target, window and scaling stay.
// false when it is not a mouse command.
bool SetMousePosition(TShowList& show, int index, int32_t x, int32_t y);

enum class TMoveDirection : int { Up = -1, Down = 1 };
// Exchanges the command at index with its neighbour in that direction; the command's new
// position, or -1 (nothing changed) when it has no such neighbour.
int MoveCommand(TShowList& show, int index, TMoveDirection direction);
// Deletes the commands at the positions (in any order; positions out of range and repeated
// ones count once or not at all); the others keep their order.
void DeleteCommands(TShowList& show, const QList<int>& positions);

// The positions of the note commands, in show order.
QList<int> NotePositions(const TShowList& show);
// The translator's lines "%d) %d ms, %s" (number from 1, time, text) of the notes at the
// positions, in the language; makes that language current (0 when it is not valid).
QStringList NoteLines(TShowList& show, const QList<int>& positions, int language);
// The time and text of the note at position in the language; makes the language current
// (0 when it is not valid).
TNoteItem NoteInLanguage(TShowList& show, int position, int language);
// Sets the time and text of the note at position in the language, which becomes current;
// nothing for another command or an invalid language.
void SetNoteInLanguage(TShowList& show, int position, int language, int32_t displayTime,
                       const QString& text);

// Adds a language of another show to show, with the notes of that language: language is a
// language of other, and other's notes, in order, fill show's notes at the positions. Without
// change and false when other has not as many notes as positions or language is not valid.
bool AddLanguageFromShow(TShowList& show, const QList<int>& positions, TShowList& other,
                         int language);

// The entry a language choice keeps after its list was refilled with names: with the same
// number of entries the same index (a renamed language stays chosen); otherwise the entry of
// the same name (exact match), else the first. -1 when names is empty.
int ReselectLanguage(int oldCount, const QString& oldName, int oldIndex, const QStringList& names);

} // namespace varnell
