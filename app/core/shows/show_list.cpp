/*
 * Edits a show in memory: its languages, its commands and the note texts, which belong to
 * languages by index. Adding or deleting a language therefore walks the commands and changes the
 * text list of each note too. GetNote and SetNote go through currentNoteIndex, which turns the
 * current language into a usable index or -1. Command entries may be empty, and the loops here
 * skip those.
 */
#include "show_list.h"

namespace varnell {

TShowList::TShowList(const TLanguage& texts) : texts_(texts) {}

// The current language index and the file name are left as they were; GetCurrentLanguage checks
// the index against the list, so it gives -1 while the list is empty.
void TShowList::Clear() {
    TMyList::Clear();
    languages_.clear();
    languageBytes_.clear();
    StateSnapshot.clear();
    Header = TShowHeader{};
}

QString TShowList::GetLanguageName(int index) const {
    return languages_.value(index);
}

void TShowList::AddLanguage(const QString& name) {
    // A name already present, such as "english" beside "English", also leaves the current language
    // unchanged.
    if (languages_.contains(name, Qt::CaseInsensitive))
        return;
    languages_.append(name);
    for (int i = 0; i < Count(); ++i)
        if (auto* note = dynamic_cast<TShowCmdNote*>(Items(i)))
            note->Notes.Add(std::make_unique<TNoteItem>());
    currentLanguage_ = static_cast<int>(languages_.size()) - 1;
}

void TShowList::RenameLanguage(int index, const QString& name) {
    if (index >= 0 && index < languages_.size())
        languages_[index] = name;
}

void TShowList::DeleteLanguage(int index) {
    if (index < 0 || index >= languages_.size())
        return;
    // currentLanguage_ is not adjusted: with three languages and index 2 current,
    // GetCurrentLanguage gives -1 afterwards; with index 1 current, deleting 0 makes the following
    // language current.
    languages_.removeAt(index);
    for (int i = 0; i < Count(); ++i)
        if (auto* note = dynamic_cast<TShowCmdNote*>(Items(i)))
            note->Notes.Delete(index);
}

void TShowList::SetCurrentLanguage(int index) {
    currentLanguage_ = index >= 0 && index < languages_.size() ? index : 0;
}

int TShowList::GetCurrentLanguage() const {
    return currentLanguage_ >= 0 && currentLanguage_ < languages_.size() ? currentLanguage_ : -1;
}

int TShowList::AddMouse(const TShowCmdMouse& record) {
    return Add(std::make_unique<TShowCmdMouse>(record));
}

int TShowList::AddDelay(int32_t milliseconds) {
    return Add(std::make_unique<TShowCmdDelay>(milliseconds));
}

int TShowList::InsertDelay(int32_t milliseconds, int index) {
    // With 3 commands, index 7 becomes 3 (append) and -5 becomes 0, so callers need the returned
    // position, not the one they passed.
    index = std::clamp(index, 0, Count());
    Insert(index, std::make_unique<TShowCmdDelay>(milliseconds));
    return index;
}

int TShowList::AddOpenFile(const QString& path) {
    return Add(std::make_unique<TShowCmdOpenFile>(path));
}

int TShowList::InsertNote(const QString& text, int32_t displayTime, int index) {
    const int language = GetCurrentLanguage();
    if (language < 0)
        return -1;
    auto note = std::make_unique<TShowCmdNote>();
    for (qsizetype i = 0; i < languages_.size(); ++i)
        note->Notes.Add(std::make_unique<TNoteItem>());
    TNoteItem* item = note->Notes.Items(language);
    item->DisplayTime = displayTime;
    item->Text = text;
    index = std::clamp(index, 0, Count());
    Insert(index, std::move(note));
    return index;
}

int TShowList::currentNoteIndex(const TShowCmd* command) const {
    // The cast gives null for an empty entry as well as for another kind of command; GetNote and
    // SetNote rely on this check for their static_cast.
    const auto* note = dynamic_cast<const TShowCmdNote*>(command);
    const int language = GetCurrentLanguage();
    // A note read from a file may hold fewer texts than the show has languages.
    if (!note || language < 0 || language >= note->Notes.Count() || !note->Notes.Items(language))
        return -1;
    return language;
}

TNoteItem TShowList::GetNote(const TShowCmd* command) const {
    const int i = currentNoteIndex(command);
    return i < 0 ? TNoteItem{} : *static_cast<const TShowCmdNote*>(command)->Notes.Items(i);
}

void TShowList::SetNote(TShowCmd* command, int32_t displayTime, const QString& text) {
    const int i = currentNoteIndex(command);
    if (i < 0)
        return;
    // The stored bytes stay: they are written back while the text still reads as them.
    TNoteItem* item = static_cast<TShowCmdNote*>(command)->Notes.Items(i);
    item->DisplayTime = displayTime;
    item->Text = text;
}

void TShowList::Assign(const TShowList& other) {
    // Clear would otherwise empty the source before it is copied.
    if (&other == this)
        return;
    Clear();
    StateSnapshot = other.StateSnapshot;
    Header = other.Header;
    languages_ = other.languages_;
    languageBytes_ = other.languageBytes_;
    codePage_ = other.codePage_;
    currentLanguage_ = 0;
    // Positions close up over empty entries: the command after an empty entry at 1 moves from 2 to
    // 1.
    for (int i = 0; i < other.Count(); ++i)
        if (const TShowCmd* command = other.Items(i))
            Add(command->Clone());
}

} // namespace varnell
