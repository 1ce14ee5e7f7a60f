// Reading and writing ".shw" show files.

#include "app/core/texts/format_text.h"
#include "app/core/texts/language_texts.h"
#include "show_list.h"

#include <QFileInfo>

#include <cstring>
#include <limits>

namespace varnell {

void TShowList::clearError() {
    lastError_.clear();
    lastErrorText_ = 0;
}

void TShowList::fail(int text) {
    lastErrorText_ = text;
    lastError_ = FormatText(texts_.GetString(QStringLiteral("Common"), text), {fileName_});
    if (reporter_)
        reporter_(lastError_);
}

bool TShowList::loadFile(const QString& path, bool headerOnly) {
    clearError();
    fileName_ = path;
    headerOnly_ = headerOnly;
    const bool ok = TMyList::LoadFromFile(path);
    headerOnly_ = false;
    if (!ok)
        fileName_.clear();
    return ok;
}

bool TShowList::LoadFromFile(const QString& path) {
    return loadFile(path, false);
}

bool TShowList::LoadLanguagesOnly(const QString& path) {
    return loadFile(path, true);
}

bool TShowList::SaveToFile(const QString& path) {
    clearError();
    fileName_ = path;
    streamSaved_ = false;
    const bool ok = TMyList::SaveToFile(path);
    if (!ok) {
        // The data were all written but the file could not be completed (a full disk shows
        // only when the written bytes are flushed): that is a write error too.
        if (streamSaved_)
            fail(ShowTextWriteError);
        fileName_.clear();
    }
    return ok;
}

std::unique_ptr<TShowCmd> TShowList::readCommand(QIODevice& stream, const QString& folder,
                                                 const QList<TCodePage>& codePages) {
    char kind = 0;
    if (stream.peek(&kind, 1) != 1)
        return nullptr;
    try {
        switch (static_cast<TShowCmdKind>(kind)) {
        case TShowCmdKind::Mouse:
            return TShowCmdMouse::Read(stream);
        case TShowCmdKind::Note:
            return TShowCmdNote::Read(stream, codePages);
        case TShowCmdKind::Delay:
            return TShowCmdDelay::Read(stream);
        case TShowCmdKind::OpenFile:
            return TShowCmdOpenFile::Read(stream, folder, codePage_);
        }
    } catch (const std::exception&) {
    }
    return nullptr;
}

bool TShowList::LoadFromStream(QIODevice& stream) {
    clearError();
    Clear();
    int32_t commandCount = 0;
    try {
        char signature[6];
        ReadExact(stream, signature, sizeof signature);
        if (std::memcmp(signature, ShowSignature, sizeof signature) != 0) {
            fail(ShowTextWrongSignature);
            return false;
        }
        Header = TShowHeader::Read(stream);
        if (Header.Version != ShowVersion) {
            fail(ShowTextWrongVersion);
            return false;
        }
        const int32_t languageCount = ReadInt32(stream);
        if (languageCount < 0)
            throw TStreamError("negative language count");
        // Every name is read from the data before it is kept, so a count larger than the file
        // ends in a read error, never in a large allocation.
        for (int32_t i = 0; i < languageCount; ++i) {
            const QByteArray bytes = ReadRawString(stream);
            const QString name = DecodeStoredText(bytes, codePage_);
            languageBytes_.insert(name, bytes);
            languages_.append(name);
        }
        if (headerOnly_)
            return true;
        const int32_t snapshotSize = ReadInt32(stream);
        if (snapshotSize < 0)
            throw TStreamError("negative snapshot size");
        if (snapshotSize > 0)
            StateSnapshot = ReadBytes(stream, snapshotSize);
        commandCount = ReadInt32(stream);
        if (commandCount < 0)
            throw TStreamError("negative command count");
    } catch (const std::exception&) {
        TMyList::Clear();
        fail(ShowTextReadError);
        return false;
    }

    const QString folder =
        fileName_.isEmpty() ? QString() : QFileInfo(fileName_).absolutePath() + u'/';
    // A note in the show's n-th language is read in that language's code page.
    QList<TCodePage> codePages;
    for (const QString& language : std::as_const(languages_))
        codePages.append(CodePageOfLanguage(language));
    try {
        for (int32_t i = 0; i < commandCount; ++i) {
            std::unique_ptr<TShowCmd> command = readCommand(stream, folder, codePages);
            const bool stop = !command;
            Add(std::move(command));
            // A command of unknown kind or one cut off leaves no way to find where the next
            // one starts: it becomes one empty entry and reading ends there.
            if (stop)
                break;
        }
    } catch (const std::exception&) {
        TMyList::Clear();
        fail(ShowTextReadError);
        return false;
    }
    return true;
}

bool TShowList::SaveToStream(QIODevice& stream) {
    clearError();
    streamSaved_ = false;
    try {
        WriteExact(stream, ShowSignature, 6);
        Header.Version = ShowVersion;
        Header.Write(stream);
        WriteInt32(stream, static_cast<int32_t>(languages_.size()));
        for (const QString& name : languages_)
            WriteRawString(stream, StoredBytes(name, languageBytes_.value(name), codePage_));
        if (StateSnapshot.size() > std::numeric_limits<int32_t>::max())
            throw TStreamError("snapshot too large");
        WriteInt32(stream, static_cast<int32_t>(StateSnapshot.size()));
        WriteBytes(stream, StateSnapshot);
        // Empty entries have nothing to write; they are not counted either, so that the file
        // holds exactly the commands it announces.
        int32_t commandCount = 0;
        for (int i = 0; i < Count(); ++i)
            commandCount += Items(i) ? 1 : 0;
        WriteInt32(stream, commandCount);
        for (int i = 0; i < Count(); ++i) {
            TShowCmd* command = Items(i);
            if (!command)
                continue;
            switch (command->Kind()) {
            case TShowCmdKind::Mouse:
                static_cast<TShowCmdMouse*>(command)->Write(stream);
                break;
            case TShowCmdKind::Note:
                static_cast<TShowCmdNote*>(command)->Write(stream);
                break;
            case TShowCmdKind::Delay:
                static_cast<TShowCmdDelay*>(command)->Write(stream);
                break;
            case TShowCmdKind::OpenFile:
                static_cast<TShowCmdOpenFile*>(command)->Write(stream);
                break;
            }
        }
    } catch (const std::exception&) {
        fail(ShowTextWriteError);
        return false;
    }
    streamSaved_ = true;
    return true;
}

} // namespace varnell
