#pragma once
// Field access at fixed offsets of a little-endian record held in a QByteArray, for the
// settings records. Callers check the record's size before reading.

#include <QByteArray>
#include <QtEndian>

#include <cstdint>

namespace varnell {

inline void PutRecordUInt8(QByteArray& r, int at, uint8_t v) {
    r[at] = static_cast<char>(v);
}
inline void PutRecordInt32(QByteArray& r, int at, int32_t v) {
    qToLittleEndian<qint32>(v, r.data() + at);
}
inline void PutRecordUInt32(QByteArray& r, int at, uint32_t v) {
    qToLittleEndian<quint32>(v, r.data() + at);
}
inline uint8_t RecordUInt8(const QByteArray& r, int at) {
    return static_cast<uint8_t>(r[at]);
}
inline int32_t RecordInt32(const QByteArray& r, int at) {
    return qFromLittleEndian<qint32>(r.constData() + at);
}
inline uint32_t RecordUInt32(const QByteArray& r, int at) {
    return qFromLittleEndian<quint32>(r.constData() + at);
}

} // namespace varnell
