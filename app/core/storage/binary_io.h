#pragma once
// Little-endian reading and writing of the fields of stored layouts on a QIODevice. Every
// function throws TStreamError when the device cannot give or take all the bytes asked for, so
// that a record is either read whole or its reader unwinds.

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <cstdint>
#include <stdexcept>

namespace varnell {

class TStreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bytes left to read on a random-access device, or -1 when the device cannot tell.
qint64 BytesLeft(const QIODevice& stream);

void ReadExact(QIODevice& stream, void* bytes, qint64 count);
void WriteExact(QIODevice& stream, const void* bytes, qint64 count);

// Reads count bytes. A count larger than what the device holds fails before anything is
// allocated; on a device of unknown size the bytes are gathered piece by piece, so memory grows
// only with what is really there.
QByteArray ReadBytes(QIODevice& stream, qint64 count);
void WriteBytes(QIODevice& stream, const QByteArray& bytes);

uint8_t ReadUInt8(QIODevice& stream);
int32_t ReadInt32(QIODevice& stream);
uint32_t ReadUInt32(QIODevice& stream);
void WriteUInt8(QIODevice& stream, uint8_t value);
void WriteInt32(QIODevice& stream, int32_t value);
void WriteUInt32(QIODevice& stream, uint32_t value);

// A stored string: a 32-bit byte count, then that many 8-bit characters, no terminator.
// A negative count or one beyond the end of the device is a read error.
QByteArray ReadRawString(QIODevice& stream);
void WriteRawString(QIODevice& stream, const QByteArray& bytes);

// The same, as text in the system's 8-bit encoding (UTF-8 here).
QString ReadTextString(QIODevice& stream);
void WriteTextString(QIODevice& stream, const QString& text);

} // namespace varnell
