/*
 * Keeps one packed bitmap in an owned memory block and answers questions about it from the header
 * bytes inside that block. CreateFromHeader, CreateLike and Attach prepare or check a new block
 * first and then pass it to Take, so a refusal leaves the current picture alone. Take locks the
 * block and caches its header pointer, pixel pointer and row size; Detach unlocks it and clears
 * them. StateFlag lives outside the block, so Clone and Assign carry it over separately.
 */
#include "dib_image.h"

#include "image_transforms.h"

#include <cstring>

namespace varnell {

TDIBImage::~TDIBImage() {
    Release();
}

// The block must already contain an accepted header, because the pixel start is computed from it.
// header_ has to be set before the sizes are asked for: HeaderSize and RowSize return 0 while it
// is null. With 8 bits and ClrUsed 0 the pixels start at byte 40 + 4 * 256 = 1064.
void TDIBImage::Take(std::unique_ptr<MemoryBlock> block) {
    Release();
    block_ = std::move(block);
    header_ = block_->lock();
    pixels_ = header_ + HeaderSize();
    rowSize_ = RowSize();
}

bool TDIBImage::CreateFromHeader(const TBitmapInfoHeader& header) {
    if (!header.IsValid())
        return false;
    auto block = MemoryBlock::create(size_t(header.HeaderSize() + header.ImageSize()));
    if (!block)
        return false;
    header.Write(block->data());
    Take(std::move(block));
    return true;
}

bool TDIBImage::CreateLike(const TDIBImage& other) {
    if (other.IsEmpty())
        return false;
    auto block = MemoryBlock::create(size_t(other.HeaderSize()) + size_t(other.ImageSize()));
    if (!block)
        return false;
    // Must precede Take, which frees the old block: when other is this picture, its header_ points
    // into that block.
    std::memcpy(block->data(), other.header_, size_t(other.HeaderSize()));
    Take(std::move(block));
    return true;
}

bool TDIBImage::Attach(std::unique_ptr<MemoryBlock> block) {
    TBitmapInfoHeader header;
    if (!block || !TBitmapInfoHeader::Read({block->data(), block->size()}, header) ||
        !header.IsValid())
        return false;
    if (block->size() < size_t(header.HeaderSize() + header.ImageSize()))
        return false;
    Take(std::move(block));
    return true;
}

std::unique_ptr<MemoryBlock> TDIBImage::Detach() {
    if (block_)
        block_->unlock();
    header_ = pixels_ = nullptr;
    rowSize_ = 0;
    // Moving out of block_ leaves it null, which is what IsEmpty tests.
    return std::move(block_);
}

void TDIBImage::Release() {
    Detach().reset();
}

std::unique_ptr<TDIBImage> TDIBImage::Clone() const {
    if (!block_)
        return nullptr;
    auto copy = std::make_unique<TDIBImage>();
    std::unique_ptr<MemoryBlock> block = block_->clone();
    if (!block || !copy->Attach(std::move(block)))
        return nullptr;
    copy->stateFlag_ = stateFlag_;
    return copy;
}

// The cached pointers have to travel with their blocks, which stay locked throughout.
void TDIBImage::Swap(TDIBImage& other) noexcept {
    std::swap(block_, other.block_);
    std::swap(header_, other.header_);
    std::swap(pixels_, other.pixels_);
    std::swap(rowSize_, other.rowSize_);
    std::swap(stateFlag_, other.stateFlag_);
}

int32_t TDIBImage::Width() const {
    return header_ ? int32_t(ReadLE32(header_ + dib_field::kWidth)) : 0;
}

int32_t TDIBImage::Height() const {
    return header_ ? int32_t(ReadLE32(header_ + dib_field::kHeight)) : 0;
}

int32_t TDIBImage::BitCount() const {
    return header_ ? ReadLE16(header_ + dib_field::kBitCount) : 0;
}

// An empty picture yields the record's defaults, so the BitCount field is 24 here while BitCount()
// returns 0.
TBitmapInfoHeader TDIBImage::Info() const {
    TBitmapInfoHeader header;
    if (header_)
        TBitmapInfoHeader::Read({header_, TBitmapInfoHeader::kSize}, header);
    return header;
}

// The header was accepted when the block was taken, so the derived sizes fit 32 bits.
int32_t TDIBImage::HeaderSize() const {
    return header_ ? int32_t(Info().HeaderSize()) : 0;
}
int32_t TDIBImage::RowSize() const {
    return header_ ? int32_t(Info().RowSize()) : 0;
}
int32_t TDIBImage::ImageSize() const {
    return header_ ? int32_t(Info().ImageSize()) : 0;
}

int32_t TDIBImage::XPelsPerMeter() const {
    return header_ ? int32_t(ReadLE32(header_ + dib_field::kXPelsPerMeter)) : 0;
}

int32_t TDIBImage::YPelsPerMeter() const {
    return header_ ? int32_t(ReadLE32(header_ + dib_field::kYPelsPerMeter)) : 0;
}

void TDIBImage::SetPelsPerMeter(int32_t x, int32_t y) {
    if (!header_)
        return;
    WriteLE32(header_ + dib_field::kXPelsPerMeter, uint32_t(x));
    WriteLE32(header_ + dib_field::kYPelsPerMeter, uint32_t(y));
}

// The request borrows pixels_ and rect, so both must stay valid while it is in use.
TImageColorParams TDIBImage::ColorRequest(TRect* rect) const {
    TImageColorParams request{};
    request.Size = int32_t(sizeof(TImageColorParams));
    request.Width = Width();
    request.Height = Height();
    request.Stride = RowSize();
    request.Orientation = 0; // rows bottom-up
    request.BytesPerPixel = 3;
    request.Pixels = pixels_;
    request.Rect = rect;
    return request;
}

std::array<uint8_t, 3> TDIBImage::ExtractColor(const TRect& rect) const {
    TRect area = rect;
    TImageColorParams request = ColorRequest(&area);
    // IsEmpty is tested first, so the engine is not called for a picture without pixels.
    if (IsEmpty() || TNCExtractImageColor(&request) != TNC_OK)
        return {0, 0, 0};
    return {request.Answer[0], request.Answer[1], request.Answer[2]};
}

std::unique_ptr<MemoryBlock> TDIBImage::CopyRectToBlock(const TRect& rect) const {
    TTransformResult copy = CropImage(*this, rect);
    if (!copy.Image)
        return nullptr;
    return copy.Image->Detach();
}

bool TPPDIBImage::Assign(const TDIBImage& other) {
    if (&other == this)
        return true;
    if (other.IsEmpty()) {
        Release();
        return true;
    }
    // The full rectangle goes through CropImage, and Attach checks the resulting block before the
    // old one is released.
    auto block = other.CopyRectToBlock({0, 0, other.Width(), other.Height()});
    if (!block || !Attach(std::move(block)))
        return false;
    SetStateFlag(other.StateFlag());
    return true;
}

} // namespace varnell
