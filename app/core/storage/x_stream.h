#pragma once
// TXStream: a wrapper that owns another stream (any QIODevice) and offers its size, position,
// end test and little-endian primitive reads and writes. The primitives throw TStreamError when
// the stream cannot give or take all the bytes.

#include "binary_io.h"

#include <QByteArray>
#include <QIODevice>

#include <cstdint>
#include <memory>

namespace varnell {

class TXStream {
public:
    // Takes the stream, opened for the work at hand.
    explicit TXStream(std::unique_ptr<QIODevice> stream);
    TXStream(const TXStream&) = delete;
    TXStream& operator=(const TXStream&) = delete;
    virtual ~TXStream();

    qint64 Size() const;
    qint64 Position() const;
    bool SetPosition(qint64 position);
    bool Eof() const { return Position() >= Size(); }

    void ReadBuffer(void* bytes, qint64 count);
    void WriteBuffer(const void* bytes, qint64 count);
    int32_t ReadInt32();
    void WriteInt32(int32_t value);
    // count characters, without a length.
    QByteArray ReadChars(qint64 count);
    void WriteChars(const QByteArray& chars);
    // A 32-bit length, then the characters.
    QByteArray ReadSizedString();
    void WriteSizedString(const QByteArray& chars);

protected:
    QIODevice& Device() { return *stream_; }
    const QIODevice& Device() const { return *stream_; }

private:
    std::unique_ptr<QIODevice> stream_;
};

} // namespace varnell
