#pragma once
// TDIBImage: one packed device-independent bitmap (40-byte header, colour table, pixel rows
// bottom-up, each row padded to 4 bytes) kept in a single movable memory block that the
// picture owns. Pictures held by windows are 24 bits per pixel, blue-green-red.

#include "dib_header.h"
#include "platform/core/memory_block.h"
#include "tintcore.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include <QString>

namespace varnell {

// The file kit builds on pictures, so its types are only named here; the file methods of the
// picture are defined with the kit (app/core/files/dib_image_files.cpp).
struct ImageExportOptions;
class TLanguage;
using KitProgressFunc = int32_t (*)(int32_t percent); // the file kit's progress callback

class TDIBImage {
public:
    TDIBImage() = default;
    ~TDIBImage();
    TDIBImage(const TDIBImage&) = delete;
    TDIBImage& operator=(const TDIBImage&) = delete;

    // A block of HeaderSize + ImageSize bytes for the header, which is written into it;
    // colour table and pixels are left for the caller to fill. False when the header is
    // refused (see TBitmapInfoHeader::IsValid) or the memory cannot be had; the picture then
    // keeps what it held.
    bool CreateFromHeader(const TBitmapInfoHeader& header);
    // CreateFromHeader with the other picture's header, then its header and colour table
    // copied; pixels are left for the caller. The other picture may be this one.
    bool CreateLike(const TDIBImage& other);
    // Takes ownership of a packed bitmap block (clipboard, scanner, file kit). False, and the
    // picture unchanged, when the block's header is refused or the block is smaller than the
    // header says; the block is freed then.
    bool Attach(std::unique_ptr<MemoryBlock> block);
    // Hands out the block (unlocked) and leaves the picture empty.
    std::unique_ptr<MemoryBlock> Detach();
    // Frees the block; the picture is empty.
    void Release();
    // A complete copy (header, colour table, pixels and StateFlag) in one block copy; null
    // when this picture is empty or the memory cannot be had.
    std::unique_ptr<TDIBImage> Clone() const;
    // Exchanges blocks and StateFlags with the other picture; nothing is copied.
    void Swap(TDIBImage& other) noexcept;

    bool IsEmpty() const { return !block_; }
    int32_t Width() const;
    int32_t Height() const;
    int32_t BitCount() const;
    int32_t HeaderSize() const; // 40 + 4 x colour-table entries
    int32_t RowSize() const;    // bytes of one stored row, a multiple of 4
    int32_t ImageSize() const;  // RowSize x Height
    int32_t BytesPerPixel() const { return BitCount() / 8; }

    // The header as a record; a default record for an empty picture.
    TBitmapInfoHeader Info() const;
    int32_t XPelsPerMeter() const;
    int32_t YPelsPerMeter() const;
    void SetPelsPerMeter(int32_t x, int32_t y);

    // Start of the block (the header), the colour table and the first stored (bottom) row.
    const uint8_t* Header() const { return header_; }
    uint8_t* ColorTable() { return header_ ? header_ + TBitmapInfoHeader::kSize : nullptr; }
    const uint8_t* ColorTable() const {
        return header_ ? header_ + TBitmapInfoHeader::kSize : nullptr;
    }
    uint8_t* Pixels() { return pixels_; }
    const uint8_t* Pixels() const { return pixels_; }
    // Stored row y (0 = bottom row of the picture).
    uint8_t* StoredRow(int32_t y) { return pixels_ + int64_t(y) * rowSize_; }
    const uint8_t* StoredRow(int32_t y) const { return pixels_ + int64_t(y) * rowSize_; }
    MemoryBlock* Block() { return block_.get(); }

    bool StateFlag() const { return stateFlag_; }
    void SetStateFlag(bool flag) { stateFlag_ = flag; }

    // The engine's colour of a rectangle of this picture (picture coordinates, right and
    // bottom exclusive), blue, green, red; 0, 0, 0 when the engine refuses.
    std::array<uint8_t, 3> ExtractColor(const TRect& rect) const;
    // The engine request ExtractColor sends; answer and rect are the caller's.
    TImageColorParams ColorRequest(TRect* rect) const;

    // A copy of the rectangle as a new block, owned by the caller; null when the copy failed.
    std::unique_ptr<MemoryBlock> CopyRectToBlock(const TRect& rect) const;

    // Files, through the file kit (dib_image_files.cpp); the name is an 8-bit file name. 0
    // success, -1 stopped by the progress callback, any other value a kit result code for
    // ErrorText. A failed load leaves the picture as it was.
    int32_t LoadFromFile(const std::string& fileName, KitProgressFunc progress = nullptr);
    int32_t SaveToFile(const std::string& fileName, KitProgressFunc progress,
                       const ImageExportOptions& options) const;
    // The user's text for a kit result code ("INPUT_OUTPUT" texts 0..9 of the given text
    // table); empty for others.
    static QString ErrorText(int32_t code, const TLanguage& texts);

private:
    void Take(std::unique_ptr<MemoryBlock> block);

    std::unique_ptr<MemoryBlock> block_;
    uint8_t* header_ = nullptr;
    uint8_t* pixels_ = nullptr;
    int32_t rowSize_ = 0;
    bool stateFlag_ = false;
};

// A picture that previews draw and copy (Qt-side drawing in dib_draw.h).
class TPPDIBImage : public TDIBImage {
public:
    // Becomes empty when the other is empty, otherwise a complete copy of it with its
    // StateFlag. False, and this picture unchanged, when the copy cannot be made.
    bool Assign(const TDIBImage& other);
};

} // namespace varnell
