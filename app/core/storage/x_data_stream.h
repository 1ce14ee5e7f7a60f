#pragma once
// TXDataStream: the chunk stream. Every item starts with an 8-byte header: a four-character
// identifier (first character in the lowest byte, shorter names padded with zero bytes, longer
// ones cut) and a 32-bit size: >= 0 for a data item whose bytes follow, -1 for the beginning
// and -2 for the end of a group with that identifier. Groups nest.
//
// Reading skips what the reader does not ask for:
//
//   if (s.EnterGroup("COLC")) {
//       do {
//           if (s.NextItem() && s.EnterGroup("ENTR")) {
//               do {
//                   if (s.NextItem()) {
//                       s.ReadInteger("CLR", color);
//                       s.ReadString("CMNT", comment);
//                   }
//               } while (!s.LeaveGroup("ENTR"));
//           }
//       } while (!s.LeaveGroup("COLC"));
//   }
//
// NextItem moves to the next item and tells whether it lies at the level the reader is at;
// LeaveGroup keeps the nesting count and is true at the end of the reader's group or of the
// stream. Reading never throws: broken or truncated data end the loops.
//
// TXDataMemoryStream: the same over a memory stream it owns (the clipboard carries its bytes).

#include "x_stream.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string_view>

namespace varnell {

using TChunkId = uint32_t;

// The clipboard format under which collection entries travel as chunk stream bytes.
inline constexpr char kCollectionClipboardFormat[] = "KQ_ColorCollection format";

class TXDataStream : public TXStream {
public:
    static constexpr int32_t kGroupBegin = -1;
    static constexpr int32_t kGroupEnd = -2;

    using TXStream::TXStream;

    // The identifier of a name: its first four characters, padded with zeros ("" is 0, any).
    static TChunkId MakeId(std::string_view name);

    // Writing; these throw TStreamError when the stream cannot take the bytes.
    void BeginGroup(std::string_view id);
    void EndGroup(std::string_view id);
    void WriteInteger(std::string_view id, int32_t value);
    void WriteString(std::string_view id, const QString& text);
    void WriteData(std::string_view id, const QByteArray& bytes);

    // Reading.
    bool EnterGroup(std::string_view id);
    bool NextItem();
    bool ReadInteger(std::string_view id, int32_t& value);
    bool ReadString(std::string_view id, QString& text);
    bool ReadData(std::string_view id, QByteArray& bytes);
    bool LeaveGroup(std::string_view id);
    // Starts reading again from the beginning of the stream.
    void Rewind();

private:
    void writeHeader(TChunkId id, int32_t size);
    // Reads the next header; false (and at the end) when there is none or it is broken.
    bool readHeader();
    bool isData() const { return size_ >= 0; }

    int depth_ = 0;
    int target_ = 0;
    bool haveHeader_ = false;
    bool atEnd_ = false;
    TChunkId id_ = 0;
    int32_t size_ = 0;
    qint64 dataPosition_ = 0;
    bool dataRead_ = false;
};

class TXDataMemoryStream : public TXDataStream {
public:
    TXDataMemoryStream();

    // Empties the stream.
    void Clear();
    const QByteArray& Bytes() const;
    // Replaces the contents, reading from position 0 (as pasting does).
    void SetBytes(const QByteArray& bytes);

    // The clipboard format the bytes travel under ("KQ_ColorCollection format").
    const QString& FormatName() const { return formatName_; }
    void SetFormatName(const QString& name) { formatName_ = name; }

private:
    QString formatName_;
};

} // namespace varnell
