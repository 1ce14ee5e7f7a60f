/*
 * Reads and writes fixed-size integers, byte blocks and length-prefixed strings on a QIODevice, as
 * little-endian data. Everything passes through ReadExact and WriteExact, which either transfer
 * the full count or throw TStreamError, so callers never see a short result. After an exception
 * the stream may already have moved past part of the data.
 */
#include "binary_io.h"

#include <QtEndian>

#include <algorithm>
#include <cstdint>

namespace varnell {

namespace {

constexpr qint64 kReadPiece = 64 * 1024;

} // namespace

qint64 BytesLeft(const QIODevice& stream) {
    if (stream.isSequential())
        return -1;
    // A position past the end counts as nothing left, which keeps -1 reserved for sequential
    // devices.
    return std::max<qint64>(0, stream.size() - stream.pos());
}

void ReadExact(QIODevice& stream, void* bytes, qint64 count) {
    if (count < 0)
        throw TStreamError("negative read size");
    if (count == 0)
        return;
    char* out = static_cast<char*>(bytes);
    qint64 done = 0;
    while (done < count) {
        const qint64 got = stream.read(out + done, count - done);
        if (got <= 0) {
            // Zero bytes is not yet the end on a sequential device; the loop goes on only if more
            // data is ready at once, since a timeout of 0 does not wait.
            if (got == 0 && stream.waitForReadyRead(0))
                continue;
            throw TStreamError("unexpected end of data");
        }
        done += got;
    }
}

void WriteExact(QIODevice& stream, const void* bytes, qint64 count) {
    if (count < 0)
        throw TStreamError("negative write size");
    const char* in = static_cast<const char*>(bytes);
    qint64 done = 0;
    while (done < count) {
        const qint64 put = stream.write(in + done, count - done);
        if (put <= 0)
            throw TStreamError("cannot write data");
        done += put;
    }
}

QByteArray ReadBytes(QIODevice& stream, qint64 count) {
    if (count < 0)
        throw TStreamError("negative read size");
    const qint64 left = BytesLeft(stream);
    // Checked before the buffer is sized, so a damaged length cannot cause a huge allocation.
    if (left >= 0 && count > left)
        throw TStreamError("size beyond the end of the data");
    QByteArray bytes;
    if (left >= 0) {
        bytes.resize(count);
        ReadExact(stream, bytes.data(), count);
        return bytes;
    }
    // The total is unknown here, so the buffer grows only as data arrives: 150000 bytes are read
    // as 65536, 65536 and 18928.
    while (bytes.size() < count) {
        const qint64 piece = std::min<qint64>(kReadPiece, count - bytes.size());
        const qsizetype at = bytes.size();
        bytes.resize(at + piece);
        ReadExact(stream, bytes.data() + at, piece);
    }
    return bytes;
}

void WriteBytes(QIODevice& stream, const QByteArray& bytes) {
    WriteExact(stream, bytes.constData(), bytes.size());
}

uint8_t ReadUInt8(QIODevice& stream) {
    uint8_t value = 0;
    ReadExact(stream, &value, 1);
    return value;
}

uint32_t ReadUInt32(QIODevice& stream) {
    uchar bytes[4];
    ReadExact(stream, bytes, 4);
    return qFromLittleEndian<quint32>(bytes);
}

int32_t ReadInt32(QIODevice& stream) {
    // The same 32 bits are read as signed, so FF FF FF FF gives -1.
    return static_cast<int32_t>(ReadUInt32(stream));
}

void WriteUInt8(QIODevice& stream, uint8_t value) {
    WriteExact(stream, &value, 1);
}

void WriteUInt32(QIODevice& stream, uint32_t value) {
    uchar bytes[4];
    qToLittleEndian<quint32>(value, bytes);
    WriteExact(stream, bytes, 4);
}

void WriteInt32(QIODevice& stream, int32_t value) {
    WriteUInt32(stream, static_cast<uint32_t>(value));
}

QByteArray ReadRawString(QIODevice& stream) {
    const int32_t length = ReadInt32(stream);
    if (length < 0)
        throw TStreamError("negative string length");
    return ReadBytes(stream, length);
}

void WriteRawString(QIODevice& stream, const QByteArray& bytes) {
    if (bytes.size() > INT32_MAX)
        throw TStreamError("string too long to store");
    // The length counts bytes and comes first, without a terminator: "abc" is stored as 03 00 00
    // 00 61 62 63.
    WriteInt32(stream, static_cast<int32_t>(bytes.size()));
    WriteBytes(stream, bytes);
}

QString ReadTextString(QIODevice& stream) {
    return QString::fromUtf8(ReadRawString(stream));
}

void WriteTextString(QIODevice& stream, const QString& text) {
    // The stored length is that of the UTF-8 form, which can exceed the number of characters.
    WriteRawString(stream, text.toUtf8());
}

} // namespace varnell
