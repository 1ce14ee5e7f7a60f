/*
 * Forwards every call to the one owned QIODevice, whose position is the shared cursor for reads
 * and writes. The device is used without a null test, so the constructor must be given one.
 */
#include "x_stream.h"

namespace varnell {

TXStream::TXStream(std::unique_ptr<QIODevice> stream) : stream_(std::move(stream)) {}

TXStream::~TXStream() = default;

qint64 TXStream::Size() const {
    return stream_->size();
}

qint64 TXStream::Position() const {
    return stream_->pos();
}

bool TXStream::SetPosition(qint64 position) {
    // The end itself is a valid position. Anything beyond is refused here, because seeking a
    // writable QBuffer past its end would enlarge it.
    if (position < 0 || position > Size())
        return false;
    return stream_->seek(position);
}

void TXStream::ReadBuffer(void* bytes, qint64 count) {
    ReadExact(*stream_, bytes, count);
}

void TXStream::WriteBuffer(const void* bytes, qint64 count) {
    WriteExact(*stream_, bytes, count);
}

int32_t TXStream::ReadInt32() {
    // The qualifier is needed: the member of the same name hides the namespace function.
    return varnell::ReadInt32(*stream_);
}

void TXStream::WriteInt32(int32_t value) {
    varnell::WriteInt32(*stream_, value);
}

QByteArray TXStream::ReadChars(qint64 count) {
    return ReadBytes(*stream_, count);
}

void TXStream::WriteChars(const QByteArray& chars) {
    WriteBytes(*stream_, chars);
}

QByteArray TXStream::ReadSizedString() {
    return ReadRawString(*stream_);
}

void TXStream::WriteSizedString(const QByteArray& chars) {
    WriteRawString(*stream_, chars);
}

} // namespace varnell
