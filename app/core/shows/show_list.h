#pragma once
// TShowList: one example show in memory - its languages, the header, the main window's state
// snapshot and the list of commands - and its ".shw" file.
//
// File: "KQSHOW", the 92-byte header (version 5), the language count and names, the snapshot
// size and bytes, the command count and the commands. Failures of a load or save are reported
// with the "Common" texts 41 (signature), 42 (version), 43 (read error) and 44 (write error),
// formatted with the file name, through the error reporter; a file that cannot be opened or
// created gives false without a message.

#include "app/core/storage/my_lists.h"
#include "show_commands.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace varnell {

class TLanguage;

constexpr int32_t ShowVersion = 5;
inline constexpr char ShowSignature[] = "KQSHOW"; // 6 bytes in the file, no terminator

// Texts of section "Common" used for show file errors.
enum TShowFileText : int {
    ShowTextWrongSignature = 41,
    ShowTextWrongVersion = 42,
    ShowTextReadError = 43,
    ShowTextWriteError = 44,
};

class TShowList final : public TMyList<TShowCmd> {
public:
    using ErrorReporter = std::function<void(const QString& message)>;

    // texts: the table the error messages come from; it outlives the show.
    explicit TShowList(const TLanguage& texts);

    // The table the error messages come from, for another show of the same program.
    const TLanguage& Texts() const { return texts_; }

    // Shows the message of a failed load or save; the program passes ShowError. Without a
    // reporter the message is only kept in LastError.
    void SetErrorReporter(ErrorReporter reporter) { reporter_ = std::move(reporter); }
    // The message of the last failed load or save and its "Common" text number (a
    // TShowFileText); empty and 0 after a success.
    QString LastError() const { return lastError_; }
    int LastErrorText() const { return lastErrorText_; }

    // Deletes every command, empties the languages and the snapshot, zeroes the header.
    void Clear();

    // Loads or saves the file and keeps its path as FileName (emptied when the load or save
    // fails). A failed save leaves the file that was there untouched.
    bool LoadFromFile(const QString& path);
    bool SaveToFile(const QString& path);
    // Like LoadFromFile, but stops after the header and the languages: no snapshot, no commands.
    bool LoadLanguagesOnly(const QString& path);

    bool LoadFromStream(QIODevice& stream) override;
    bool SaveToStream(QIODevice& stream) override;

    QString FileName() const { return fileName_; }
    void SetFileName(const QString& path) { fileName_ = path; }

    // Languages. An index is valid when 0 <= index < the number of languages.
    const QStringList& Languages() const { return languages_; }
    void GetLanguages(QStringList& list) const { list = languages_; }
    bool HasSeveralLanguages() const { return languages_.size() > 1; }
    QString GetLanguageName(int index) const;
    // Appends the language (unless one equals it without regard to letter case), gives every
    // note an empty text for it and makes it the current language.
    void AddLanguage(const QString& name);
    void RenameLanguage(int index, const QString& name);
    // Removes the language and its text from every note; the current language is kept as is.
    void DeleteLanguage(int index);
    void SetCurrentLanguage(int index);
    // The current language, or -1 when it is not a valid index.
    int GetCurrentLanguage() const;

    // Commands. Each returns the position of the new command.
    int AddMouse(const TShowCmdMouse& record);
    int AddDelay(int32_t milliseconds);
    int InsertDelay(int32_t milliseconds, int index);
    int AddOpenFile(const QString& path);
    // A note with an empty text per language and (time, text) for the current language, put at
    // index; -1 without change when the current language is not valid.
    int InsertNote(const QString& text, int32_t displayTime, int index);
    // The current language's text of a note; (0, empty) for another command or no valid language.
    TNoteItem GetNote(const TShowCmd* command) const;
    void SetNote(TShowCmd* command, int32_t displayTime, const QString& text);

    // Becomes a deep copy of other (snapshot, header, languages, commands without the empty
    // entries); the current language is 0 and FileName is kept.
    void Assign(const TShowList& other);

    TShowHeader Header;
    // The main window's working state when recording started, kept as opaque bytes.
    QByteArray StateSnapshot;

private:
    bool loadFile(const QString& path, bool headerOnly);
    void clearError();
    void fail(int text);
    // Reads one command; null for an unknown kind or a command cut off by the end of the data.
    std::unique_ptr<TShowCmd> readCommand(QIODevice& stream, const QString& folder,
                                          const QList<TCodePage>& codePages);
    // Position of the current language's text in a note command, or -1 when there is none.
    int currentNoteIndex(const TShowCmd* command) const;

    QStringList languages_;
    bool headerOnly_ = false;
    int currentLanguage_ = 0;
    QString fileName_;
    const TLanguage& texts_;
    ErrorReporter reporter_;
    QString lastError_;
    int lastErrorText_ = 0;
    bool streamSaved_ = false;
};

} // namespace varnell
