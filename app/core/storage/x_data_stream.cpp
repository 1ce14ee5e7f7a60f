/*
 * Writes and reads nested groups of tagged chunks over the stream that TXStream owns. Reading
 * works on one current header: NextItem steps over data nobody read and loads the next header, and
 * EnterGroup, LeaveGroup and the Read calls test it. depth_ counts the nesting and target_ is the
 * level of the caller's loop, so groups that were not entered are passed by counting alone.
 */
#include "x_data_stream.h"

#include <QBuffer>

namespace varnell {

TChunkId TXDataStream::MakeId(std::string_view name) {
    TChunkId id = 0;
    // The uint8_t cast keeps characters above 0x7F from sign-extending over the other bytes. "CLR"
    // gives 0x00524C43.
    for (size_t i = 0; i < 4 && i < name.size(); ++i)
        id |= TChunkId(static_cast<uint8_t>(name[i])) << (8 * i);
    return id;
}

void TXDataStream::writeHeader(TChunkId id, int32_t size) {
    WriteInt32(static_cast<int32_t>(id));
    WriteInt32(size);
}

void TXDataStream::BeginGroup(std::string_view id) {
    writeHeader(MakeId(id), kGroupBegin);
}

void TXDataStream::EndGroup(std::string_view id) {
    writeHeader(MakeId(id), kGroupEnd);
}

void TXDataStream::WriteInteger(std::string_view id, int32_t value) {
    writeHeader(MakeId(id), 4);
    WriteInt32(value);
}

void TXDataStream::WriteString(std::string_view id, const QString& text) {
    WriteData(id, text.toUtf8());
}

void TXDataStream::WriteData(std::string_view id, const QByteArray& bytes) {
    // Tested before the header goes out, so an oversized chunk leaves nothing written.
    if (bytes.size() > INT32_MAX)
        throw TStreamError("chunk too large");
    writeHeader(MakeId(id), static_cast<int32_t>(bytes.size()));
    WriteChars(bytes);
}

bool TXDataStream::readHeader() {
    haveHeader_ = true;
    dataRead_ = false;
    // The throws below land in this function's own catch, so end, short read and bad size leave
    // the same state.
    try {
        if (atEnd_ || Eof())
            throw TStreamError("end of the chunks");
        id_ = static_cast<TChunkId>(ReadInt32());
        size_ = ReadInt32();
        dataPosition_ = Position();
        // A size below -2, or data beyond the end, cannot be followed further.
        if (size_ < kGroupEnd || (isData() && size_ > Size() - dataPosition_))
            throw TStreamError("broken chunk header");
        return true;
    } catch (const TStreamError&) {
        atEnd_ = true;
        id_ = 0;
        size_ = 0;
        return false;
    }
}

bool TXDataStream::EnterGroup(std::string_view id) {
    if (!haveHeader_)
        readHeader();
    if (atEnd_ || size_ != kGroupBegin)
        return false;
    const TChunkId wanted = MakeId(id);
    if (wanted != 0 && wanted != id_)
        return false;
    ++depth_;
    target_ = depth_;
    return true;
}

bool TXDataStream::NextItem() {
    // Taken before the move, as reading a header does not change depth_.
    const bool atLevel = depth_ == target_;
    if (atEnd_)
        return atLevel;
    // Group headers have no bytes to skip, and data already read has moved the position past
    // itself.
    if (haveHeader_ && isData() && !dataRead_ && !SetPosition(dataPosition_ + size_))
        atEnd_ = true;
    readHeader();
    return atLevel;
}

bool TXDataStream::ReadInteger(std::string_view id, int32_t& value) {
    if (atEnd_ || !haveHeader_ || size_ != 4 || id_ != MakeId(id) || dataRead_)
        return false;
    try {
        value = ReadInt32();
        dataRead_ = true;
        return true;
    } catch (const TStreamError&) {
        atEnd_ = true;
        return false;
    }
}

bool TXDataStream::ReadData(std::string_view id, QByteArray& bytes) {
    if (atEnd_ || !haveHeader_ || !isData() || id_ != MakeId(id) || dataRead_)
        return false;
    try {
        bytes = ReadChars(size_); // the header check keeps size_ within the stream
        dataRead_ = true;
        return true;
    } catch (const TStreamError&) {
        atEnd_ = true;
        return false;
    }
}

bool TXDataStream::ReadString(std::string_view id, QString& text) {
    QByteArray bytes;
    if (!ReadData(id, bytes))
        return false;
    text = QString::fromUtf8(bytes);
    return true;
}

bool TXDataStream::LeaveGroup(std::string_view id) {
    if (atEnd_)
        return true;
    if (!haveHeader_)
        return false;
    const TChunkId wanted = MakeId(id);
    // Only target_ drops here. The end header stays current and the enclosing loop's LeaveGroup
    // counts it: leaving ENTR gives depth_ 2 and target_ 1, then the COLC call lowers depth_ to 1
    // and returns false.
    if (depth_ == target_ && size_ == kGroupEnd && (wanted == 0 || id_ == wanted)) {
        --target_;
        return true;
    }
    if (size_ == kGroupBegin)
        ++depth_;
    else if (size_ == kGroupEnd)
        --depth_;
    return false;
}

void TXDataStream::Rewind() {
    // dataPosition_ may stay stale: with haveHeader_ cleared, the next header read sets it before
    // use.
    SetPosition(0);
    depth_ = 0;
    target_ = 0;
    haveHeader_ = false;
    atEnd_ = false;
    id_ = 0;
    size_ = 0;
    dataRead_ = false;
}

TXDataMemoryStream::TXDataMemoryStream() : TXDataStream(std::make_unique<QBuffer>()) {
    Device().open(QIODevice::ReadWrite);
}

void TXDataMemoryStream::Clear() {
    SetBytes(QByteArray());
}

const QByteArray& TXDataMemoryStream::Bytes() const {
    return static_cast<const QBuffer&>(Device()).data();
}

void TXDataMemoryStream::SetBytes(const QByteArray& bytes) {
    auto& buffer = static_cast<QBuffer&>(Device());
    // QBuffer ignores setData while it is open, so it has to be closed first.
    buffer.close();
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadWrite);
    Rewind();
}

} // namespace varnell
