/*
 * Reads and writes the colour collection by giving TMyList the header and entry steps of its
 * format. The version kept in header_ decides how ReadItem parses an entry, so a header has to be
 * accepted before entries are read. Each step sets status_ to NoError at its start and to a
 * specific code when it fails. The public load and save calls add a general read or write error if
 * TMyList fails while status_ still says NoError.
 */
#include "palette_list.h"

#include <QtEndian>

#include <cstring>
#include <new>

namespace varnell {

namespace {

// Five characters are compared and written, without the closing zero of the literal, so bytes 5 to
// 7 of the header stay out of the signature test.
constexpr char kSignature[] = "KQPAL";
constexpr int kSignatureSize = 5;
constexpr int kVersionOffset = 8;

int32_t versionOf(const std::array<uint8_t, TPaletteList::kHeaderSize>& header) {
    return qFromLittleEndian<qint32>(header.data() + kVersionOffset);
}

// Reads the entry's picture block. A size beyond the end of the file is refused before
// anything is allocated; on a stream of unknown size the bytes are gathered first.
void readPicture(QIODevice& stream, int32_t size, TPaletteEntry& entry) {
    // A negative result means the stream cannot tell its size. The caller passes only sizes above
    // zero.
    const qint64 left = BytesLeft(stream);
    if (left < 0) {
        const QByteArray bytes = ReadBytes(stream, size);
        if (!entry.SetPicture(reinterpret_cast<const uint8_t*>(bytes.constData()),
                              static_cast<size_t>(bytes.size())))
            throw std::bad_alloc();
        return;
    }
    if (size > left)
        throw TStreamError("picture beyond the end of the file");
    auto block = MemoryBlock::create(static_cast<size_t>(size));
    if (!block)
        throw std::bad_alloc();
    ReadExact(stream, block->data(), size);
    // The entry is touched only after the whole block has been read, so Picture and PictureSize
    // change together.
    entry.Picture = std::move(block);
    entry.PictureSize = size;
}

} // namespace

// The new block is allocated and filled before the old one is let go. A failure therefore leaves
// the current picture as it was, and `bytes` may even point into that picture.
bool TPaletteEntry::SetPicture(const uint8_t* bytes, size_t size) {
    if (size == 0 || !bytes) {
        Picture.reset();
        PictureSize = 0;
        return true;
    }
    // PictureSize is a signed 32-bit number, in memory as in the file, so a larger picture could
    // not be described.
    if (size > static_cast<size_t>(INT32_MAX))
        return false;
    auto block = MemoryBlock::create(size);
    if (!block)
        return false;
    std::memcpy(block->data(), bytes, size);
    Picture = std::move(block);
    PictureSize = static_cast<int32_t>(size);
    return true;
}

TPaletteList::TPaletteList() = default;

TPaletteList::~TPaletteList() {
    Clear();
}

int32_t TPaletteList::Version() const {
    return versionOf(header_);
}

std::unique_ptr<TPaletteEntry> TPaletteList::NewEntry(uint32_t color, const QString& comment) {
    auto entry = std::make_unique<TPaletteEntry>();
    entry->Color = color;
    entry->Comment = comment;
    return entry;
}

bool TPaletteList::LoadFromStream(QIODevice& stream) {
    status_ = TPaletteStatus::NoError;
    const bool ok = TMyList::LoadFromStream(stream);
    if (!ok && status_ == TPaletteStatus::NoError)
        status_ = TPaletteStatus::ReadError; // the count was missing or negative
    return ok;
}

bool TPaletteList::SaveToStream(QIODevice& stream) {
    status_ = TPaletteStatus::NoError;
    const bool ok = TMyList::SaveToStream(stream);
    if (!ok && status_ == TPaletteStatus::NoError)
        status_ = TPaletteStatus::WriteError;
    return ok;
}

bool TPaletteList::LoadFromFile(const QString& path) {
    status_ = TPaletteStatus::NoError;
    const bool ok = TMyList::LoadFromFile(path);
    if (!ok && status_ == TPaletteStatus::NoError)
        status_ = TPaletteStatus::ReadError;
    return ok;
}

bool TPaletteList::SaveToFile(const QString& path) {
    status_ = TPaletteStatus::NoError;
    const bool ok = TMyList::SaveToFile(path);
    if (!ok && status_ == TPaletteStatus::NoError)
        status_ = TPaletteStatus::WriteError;
    return ok;
}

bool TPaletteList::ReadHeader(QIODevice& stream) {
    status_ = TPaletteStatus::NoError;
    std::array<uint8_t, kHeaderSize> header{};
    try {
        ReadExact(stream, header.data(), kHeaderSize);
    } catch (const TStreamError&) {
        status_ = TPaletteStatus::ReadError;
        return false;
    }
    // The signature is tested before the version, so a file of another kind is reported as
    // WrongSignature whatever its bytes 8 to 11 hold.
    if (std::memcmp(header.data(), kSignature, kSignatureSize) != 0) {
        status_ = TPaletteStatus::WrongSignature;
        return false;
    }
    const int32_t version = versionOf(header);
    if (version < 1 || version > 3) {
        status_ = TPaletteStatus::UnsupportedVersion;
        return false;
    }
    // Only a valid header is kept, so a refused file leaves no stray bytes for the next save.
    header_ = header;
    return true;
}

bool TPaletteList::WriteHeader(QIODevice& stream) {
    status_ = TPaletteStatus::NoError;
    // The stamp goes into header_ itself, not into a copy: from here on Version() returns 3, even
    // if the write below fails. All other header bytes keep their values.
    std::memcpy(header_.data(), kSignature, kSignatureSize);
    qToLittleEndian<qint32>(kWrittenVersion, header_.data() + kVersionOffset);
    try {
        WriteExact(stream, header_.data(), kHeaderSize);
    } catch (const TStreamError&) {
        status_ = TPaletteStatus::WriteError;
        return false;
    }
    return true;
}

TPaletteList::ItemPtr TPaletteList::ReadItem(QIODevice& stream) {
    status_ = TPaletteStatus::NoError;
    try {
        const int32_t version = Version();
        auto entry = std::make_unique<TPaletteEntry>();
        entry->Reserved1 = ReadUInt32(stream);
        entry->Color = ReadUInt32(stream);
        entry->Reserved2 = ReadUInt32(stream);
        const int32_t pictureSize = ReadInt32(stream);
        // Version 1 has neither the handle nor the eight reserved bytes; reading them there would
        // eat into the comment. Its third field is read to keep the place in the stream, then
        // replaced by the colour.
        if (version >= 2) {
            ReadUInt32(stream); // the picture handle at the time of writing: meaningless here
            ReadExact(stream, entry->Reserved3.data(), 8);
        } else {
            entry->Reserved2 = entry->Color;
        }
        entry->CommentBytes = ReadRawString(stream);
        entry->Comment = DecodeStoredText(entry->CommentBytes, codePage_);
        // Versions 1 and 2 carry a size but no picture bytes. The size is dropped for them, and
        // PictureSize stays 0.
        if (version == 3 && pictureSize > 0)
            readPicture(stream, pictureSize, *entry);
        return entry;
    } catch (...) {
        // Every exception is noted, a failed allocation included, and then passed on to the
        // caller.
        status_ = TPaletteStatus::ReadError;
        throw;
    }
}

void TPaletteList::WriteItem(QIODevice& stream, const TPaletteEntry* entry) {
    status_ = TPaletteStatus::NoError;
    try {
        // A null entry is written as a default one, so it still takes up a full record in the
        // file.
        const TPaletteEntry empty;
        const TPaletteEntry& e = entry ? *entry : empty;
        const bool picture = e.PictureSize > 0;
        // Checked before the first field goes out, so a bad entry leaves no partial record, and
        // the write of the picture cannot run past its block.
        if (picture && (!e.Picture || e.Picture->size() < static_cast<size_t>(e.PictureSize)))
            throw TStreamError("picture smaller than its stated size");
        WriteUInt32(stream, e.Reserved1);
        WriteUInt32(stream, e.Color);
        WriteUInt32(stream, e.Reserved2);
        WriteInt32(stream, e.PictureSize);
        WriteUInt32(stream, 0); // handle field: carries no meaning in the file
        WriteExact(stream, e.Reserved3.data(), 8);
        WriteRawString(stream, StoredBytes(e.Comment, e.CommentBytes, codePage_));
        if (picture)
            WriteExact(stream, e.Picture->data(), e.PictureSize);
    } catch (...) {
        status_ = TPaletteStatus::WriteError;
        throw;
    }
}

} // namespace varnell
