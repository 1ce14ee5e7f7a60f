/*
 * Turns show commands, note texts and the show header into bytes of a stream and back. A command's
 * Read takes the kind byte itself, so the stream has to stand on that byte, and its Write puts the
 * fields out in the order Read takes them. Texts are decoded for use, but their stored bytes and
 * code page stay beside them, and Write hands all three to StoredBytes. A kind that does not match
 * or a note list that does not load ends in a TStreamError.
 */
#include "show_commands.h"

#include <QFileInfo>

namespace varnell {

namespace {

template <size_t N> void readArray(QIODevice& stream, std::array<uint8_t, N>& bytes) {
    ReadExact(stream, bytes.data(), static_cast<qint64>(N));
}

template <size_t N> void writeArray(QIODevice& stream, const std::array<uint8_t, N>& bytes) {
    WriteExact(stream, bytes.data(), static_cast<qint64>(N));
}

// The byte is consumed even when it does not match, so after the exception the stream stands one
// past the kind.
void expectKind(QIODevice& stream, TShowCmdKind kind) {
    if (ReadUInt8(stream) != static_cast<uint8_t>(kind))
        throw TStreamError("unexpected command kind");
}

// The last part of a stored name, whichever separator the recording system used; "." and ".."
// name no file. The separators are ASCII, so the bytes of a name in any 8-bit code page or in
// UTF-8 split the same way as its text.
template <typename Text> Text bareFileName(const Text& stored) {
    // With neither separator both searches give -1 and the whole name is kept. In "C:\shows/a.bmp"
    // they give 2 and 8; the larger wins and leaves "a.bmp". A trailing separator leaves an empty
    // name.
    const qsizetype cut = std::max(stored.lastIndexOf('/'), stored.lastIndexOf('\\'));
    const Text name = stored.mid(cut + 1);
    return name == "." || name == ".." ? Text() : name;
}

} // namespace

std::unique_ptr<TShowCmd> TShowCmdMouse::Clone() const {
    return std::make_unique<TShowCmdMouse>(*this);
}

// The order of the reads is the layout: kind, event, target and one reserved byte fill offsets 0
// to 3, the three integers 4 to 15, the scale flags 16 and 17, the reserved arrays the rest up to
// 39. Write must change together with it.
std::unique_ptr<TShowCmdMouse> TShowCmdMouse::Read(QIODevice& stream) {
    auto cmd = std::make_unique<TShowCmdMouse>();
    expectKind(stream, TShowCmdKind::Mouse);
    cmd->Event = ReadUInt8(stream);
    cmd->Target = ReadUInt8(stream);
    cmd->Reserved1 = ReadUInt8(stream);
    cmd->X = ReadInt32(stream);
    cmd->Y = ReadInt32(stream);
    cmd->WindowId = ReadInt32(stream);
    cmd->ScaleX = ReadUInt8(stream);
    cmd->ScaleY = ReadUInt8(stream);
    readArray(stream, cmd->Reserved2);
    readArray(stream, cmd->Reserved3);
    return cmd;
}

void TShowCmdMouse::Write(QIODevice& stream) const {
    WriteUInt8(stream, static_cast<uint8_t>(TShowCmdKind::Mouse));
    WriteUInt8(stream, Event);
    WriteUInt8(stream, Target);
    WriteUInt8(stream, Reserved1);
    WriteInt32(stream, X);
    WriteInt32(stream, Y);
    WriteInt32(stream, WindowId);
    WriteUInt8(stream, ScaleX);
    WriteUInt8(stream, ScaleY);
    writeArray(stream, Reserved2);
    writeArray(stream, Reserved3);
}

std::unique_ptr<TShowCmd> TShowCmdDelay::Clone() const {
    return std::make_unique<TShowCmdDelay>(*this);
}

// One kind byte, three reserved bytes and a four-byte integer make up the 8 bytes. The value is
// taken as stored, negative ones included.
std::unique_ptr<TShowCmdDelay> TShowCmdDelay::Read(QIODevice& stream) {
    auto cmd = std::make_unique<TShowCmdDelay>();
    expectKind(stream, TShowCmdKind::Delay);
    readArray(stream, cmd->Reserved);
    cmd->Milliseconds = ReadInt32(stream);
    return cmd;
}

void TShowCmdDelay::Write(QIODevice& stream) const {
    WriteUInt8(stream, static_cast<uint8_t>(TShowCmdKind::Delay));
    writeArray(stream, Reserved);
    WriteInt32(stream, Milliseconds);
}

std::unique_ptr<TShowCmd> TShowCmdOpenFile::Clone() const {
    return std::make_unique<TShowCmdOpenFile>(*this);
}

std::unique_ptr<TShowCmdOpenFile> TShowCmdOpenFile::Read(QIODevice& stream, const QString& folder,
                                                         TCodePage codePage) {
    auto cmd = std::make_unique<TShowCmdOpenFile>();
    expectKind(stream, TShowCmdKind::OpenFile);
    readArray(stream, cmd->Reserved);
    // The name is cut down before it is kept, so NameBytes matches the bare name that Write takes
    // from Path. No separator is added to folder, and a name reduced to nothing leaves Path as the
    // folder alone.
    cmd->NameBytes = bareFileName(ReadRawString(stream));
    cmd->NameCodePage = codePage;
    cmd->Path = folder + DecodeStoredText(cmd->NameBytes, codePage);
    return cmd;
}

void TShowCmdOpenFile::Write(QIODevice& stream) const {
    WriteUInt8(stream, static_cast<uint8_t>(TShowCmdKind::OpenFile));
    writeArray(stream, Reserved);
    WriteRawString(stream, StoredBytes(bareFileName(Path), NameBytes, NameCodePage));
}

// Items are added behind those already present. An empty item is added too, because an item's
// index is its language. The list's own code pages are not copied; each item carries the one it
// was read in.
void TNoteList::CopyFrom(const TNoteList& other) {
    for (int i = 0; i < other.Count(); ++i) {
        const TNoteItem* item = other.Items(i);
        Add(item ? std::make_unique<TNoteItem>(*item) : nullptr);
    }
}

TNoteList::ItemPtr TNoteList::ReadItem(QIODevice& stream) {
    auto item = std::make_unique<TNoteItem>();
    item->DisplayTime = ReadInt32(stream);
    // Count() stands for the index of the language being read, which holds as long as the list
    // contains just the items read before this one. With two code pages set, the third item falls
    // back to Windows-1252.
    item->TextCodePage = codePages_.value(Count(), TCodePage::Windows1252);
    item->TextBytes = ReadRawString(stream);
    item->Text = DecodeStoredText(item->TextBytes, item->TextCodePage);
    return item;
}

void TNoteList::WriteItem(QIODevice& stream, const TNoteItem* item) {
    // An empty item is written as an empty text, so that the count stays true.
    WriteInt32(stream, item ? item->DisplayTime : 0);
    WriteRawString(stream, item ? StoredBytes(item->Text, item->TextBytes, item->TextCodePage)
                                : QByteArray());
}

// The notes are copied item by item into a new command, so changing a text in the copy leaves the
// original alone.
std::unique_ptr<TShowCmd> TShowCmdNote::Clone() const {
    auto copy = std::make_unique<TShowCmdNote>();
    copy->Notes.CopyFrom(Notes);
    return copy;
}

std::unique_ptr<TShowCmdNote> TShowCmdNote::Read(QIODevice& stream,
                                                 const QList<TCodePage>& codePages) {
    auto cmd = std::make_unique<TShowCmdNote>();
    // The code pages must be set before loading, since ReadItem looks them up for each text while
    // the list is being read.
    cmd->Notes.SetCodePages(codePages);
    expectKind(stream, TShowCmdKind::Note);
    if (!cmd->Notes.LoadFromStream(stream))
        throw TStreamError("note texts cut off");
    return cmd;
}

void TShowCmdNote::Write(QIODevice& stream) {
    WriteUInt8(stream, static_cast<uint8_t>(TShowCmdKind::Note));
    // The list reports failure by its return value; it becomes an exception here, so that callers
    // handle notes like the other commands.
    if (!Notes.SaveToStream(stream))
        throw TStreamError("cannot write the note texts");
}

// The array's size bounds the search as well, so a title that fills all 71 bytes without a zero is
// taken whole.
QString TShowHeader::TitleText(TCodePage codePage) const {
    size_t length = 0;
    while (length < Title.size() && Title[length] != 0)
        ++length;
    return DecodeStoredText(
        QByteArray(reinterpret_cast<const char*>(Title.data()), static_cast<qsizetype>(length)),
        codePage);
}

// Five four-byte integers, the window state and the 71 title bytes add up to 92. The values are
// not checked here.
TShowHeader TShowHeader::Read(QIODevice& stream) {
    TShowHeader header;
    header.Version = ReadInt32(stream);
    header.ScreenWidth = ReadInt32(stream);
    header.ScreenHeight = ReadInt32(stream);
    header.RefWidth = ReadInt32(stream);
    header.RefHeight = ReadInt32(stream);
    header.WindowState = ReadUInt8(stream);
    readArray(stream, header.Title);
    return header;
}

void TShowHeader::Write(QIODevice& stream) const {
    WriteInt32(stream, Version);
    WriteInt32(stream, ScreenWidth);
    WriteInt32(stream, ScreenHeight);
    WriteInt32(stream, RefWidth);
    WriteInt32(stream, RefHeight);
    WriteUInt8(stream, WindowState);
    writeArray(stream, Title);
}

} // namespace varnell
