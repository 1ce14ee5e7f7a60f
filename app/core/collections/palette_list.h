#pragma once
// TPaletteList: the colour collection, reference colours with comments and optional pictures,
// stored in collection files (".col").
//
// File: a 32-byte header ("KQPAL", 3 reserved bytes, a 32-bit version, 20 reserved bytes), a
// 32-bit entry count, then the entries in the layout of the header's version. Versions 1, 2
// and 3 are read, 3 is written; reserved bytes are carried through from the last loaded file.

#include "app/core/storage/my_lists.h"
#include "app/core/storage/stored_text.h"
#include "platform/core/memory_block.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

namespace varnell {

struct TPaletteEntry {
    uint32_t Reserved1 = 0;
    uint32_t Color = 0; // 0x00BBGGRR
    uint32_t Reserved2 = 0;
    // Byte size of Picture; 0 (or less) means no picture. When > 0, Picture holds at least
    // that many bytes of packed DIB.
    int32_t PictureSize = 0;
    std::unique_ptr<MemoryBlock> Picture;
    std::array<uint8_t, 8> Reserved3{};
    QString Comment;
    // The comment's bytes as read from a file, written back while Comment still reads as them.
    QByteArray CommentBytes;

    bool HasPicture() const { return PictureSize > 0 && Picture; }
    // Sets (or with empty bytes removes) the picture; false when the memory cannot be had.
    bool SetPicture(const uint8_t* bytes, size_t size);
};

enum class TPaletteStatus : uint8_t {
    NoError = 0,
    WrongSignature = 1,
    UnsupportedVersion = 2,
    ReadError = 3,
    WriteError = 4,
};

class TPaletteList : public TMyList<TPaletteEntry> {
public:
    static constexpr int kHeaderSize = 32;
    static constexpr int32_t kWrittenVersion = 3;

    TPaletteList();
    ~TPaletteList() override;

    // The result of the last load or save.
    TPaletteStatus Status() const { return status_; }
    // The header buffer: zero for a new list, else as read from the last loaded file (with
    // "KQPAL" and version 3 put in by the last save).
    const std::array<uint8_t, kHeaderSize>& HeaderBuffer() const { return header_; }
    // Version of the last loaded file (bytes 8..11 of the header buffer).
    int32_t Version() const;
    // The code page of comments that are not UTF-8: the one of the program's language.
    TCodePage CodePage() const { return codePage_; }
    void SetCodePage(TCodePage codePage) { codePage_ = codePage; }

    // A new entry as the program makes it: reserved fields zero, no picture.
    static std::unique_ptr<TPaletteEntry> NewEntry(uint32_t color, const QString& comment);

    bool LoadFromStream(QIODevice& stream) override;
    bool SaveToStream(QIODevice& stream) override;
    // As in TMyList, and a file that cannot be opened or committed sets the read or write error.
    bool LoadFromFile(const QString& path);
    bool SaveToFile(const QString& path);

protected:
    bool ReadHeader(QIODevice& stream) override;
    bool WriteHeader(QIODevice& stream) override;
    ItemPtr ReadItem(QIODevice& stream) override;
    void WriteItem(QIODevice& stream, const TPaletteEntry* entry) override;

private:
    TPaletteStatus status_ = TPaletteStatus::NoError;
    std::array<uint8_t, kHeaderSize> header_{};
    TCodePage codePage_ = TCodePage::Windows1252;
};

} // namespace varnell
