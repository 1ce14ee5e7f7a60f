/*
 * Converts palette entries to nested stream groups and back, for a caller's stream or for a byte
 * array. The byte array functions only wrap WriteCollectionChunks and ReadCollectionChunks around
 * a memory stream, so both routes give the same format. Writer and reader share the group and item
 * names below. CopyEntry duplicates an entry directly, without passing through a stream.
 */
#include "collection_chunks.h"

namespace varnell {

namespace {

constexpr char kCollectionGroup[] = "COLC";
constexpr char kEntryGroup[] = "COLR";
constexpr char kColorItem[] = "RGB";
constexpr char kCommentItem[] = "TEXT";
constexpr char kPictureItem[] = "HDIB";

QByteArray pictureBytes(const TPaletteEntry& entry) {
    if (!entry.HasPicture())
        return {};
    // The smaller of the recorded size and the block's real length is taken, so the copy never
    // reads past the block: a PictureSize of 100 over an 80-byte block gives 80 bytes.
    const size_t size = std::min(static_cast<size_t>(entry.PictureSize), entry.Picture->size());
    return QByteArray(reinterpret_cast<const char*>(entry.Picture->data()),
                      static_cast<qsizetype>(size));
}

std::unique_ptr<TPaletteEntry> readEntry(TXDataStream& s, TCodePage codePage) {
    int32_t color = 0;
    QByteArray comment;
    QByteArray picture;
    // Each pass offers the current item to all three reads, so the order of the items does not
    // matter. A variable whose item never comes keeps its 0 or empty value.
    do {
        if (s.NextItem()) {
            s.ReadInteger(kColorItem, color);
            s.ReadData(kCommentItem, comment);
            s.ReadData(kPictureItem, picture);
        }
    } while (!s.LeaveGroup(kEntryGroup));
    auto entry =
        TPaletteList::NewEntry(static_cast<uint32_t>(color), DecodeStoredText(comment, codePage));
    // The raw bytes stay beside the decoded text, because a later write hands both to StoredBytes.
    entry->CommentBytes = comment;
    // Without the memory for the picture the entry comes without it.
    if (!entry->SetPicture(reinterpret_cast<const uint8_t*>(picture.constData()),
                           static_cast<size_t>(picture.size())))
        entry->SetPicture(nullptr, 0);
    return entry;
}

} // namespace

void WriteCollectionChunks(TXDataStream& s, std::span<const TPaletteEntry* const> entries,
                           TCodePage codePage) {
    s.BeginGroup(kCollectionGroup);
    for (const TPaletteEntry* entry : entries) {
        // Null pointers are skipped, so there can be fewer groups than elements in the span.
        if (!entry)
            continue;
        s.BeginGroup(kEntryGroup);
        // The cast changes only the type; readEntry casts back, so a colour with its top bit set
        // survives the round trip.
        s.WriteInteger(kColorItem, static_cast<int32_t>(entry->Color));
        s.WriteData(kCommentItem, StoredBytes(entry->Comment, entry->CommentBytes, codePage));
        s.WriteData(kPictureItem, pictureBytes(*entry));
        s.EndGroup(kEntryGroup);
    }
    s.EndGroup(kCollectionGroup);
}

std::vector<std::unique_ptr<TPaletteEntry>> ReadCollectionChunks(TXDataStream& s,
                                                                 TCodePage codePage) {
    std::vector<std::unique_ptr<TPaletteEntry>> entries;
    if (!s.EnterGroup(kCollectionGroup))
        return entries;
    do {
        if (s.NextItem() && s.EnterGroup(kEntryGroup))
            entries.push_back(readEntry(s, codePage));
    } while (!s.LeaveGroup(kCollectionGroup));
    return entries;
}

QByteArray CollectionChunkBytes(std::span<const TPaletteEntry* const> entries, TCodePage codePage) {
    TXDataMemoryStream stream;
    WriteCollectionChunks(stream, entries, codePage);
    return stream.Bytes();
}

std::vector<std::unique_ptr<TPaletteEntry>> EntriesOfChunkBytes(const QByteArray& bytes,
                                                                TCodePage codePage) {
    TXDataMemoryStream stream;
    stream.SetBytes(bytes);
    return ReadCollectionChunks(stream, codePage);
}

std::unique_ptr<TPaletteEntry> CopyEntry(const TPaletteEntry& entry) {
    auto copy = std::make_unique<TPaletteEntry>();
    copy->Reserved1 = entry.Reserved1;
    copy->Color = entry.Color;
    copy->Reserved2 = entry.Reserved2;
    copy->Reserved3 = entry.Reserved3;
    copy->Comment = entry.Comment;
    copy->CommentBytes = entry.CommentBytes;
    if (entry.HasPicture()) {
        copy->Picture = entry.Picture->clone();
        // Without a cloned block the size is 0, so the copy never claims bytes it does not hold.
        copy->PictureSize = copy->Picture ? entry.PictureSize : 0;
    }
    return copy;
}

} // namespace varnell
