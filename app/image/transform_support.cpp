/*
 * Prepares the target picture of a transform: source header and colour table with new dimensions,
 * the pixels left for the caller to fill.
 */
#include "transform_support.h"

namespace varnell::transform {

std::unique_ptr<TDIBImage> MakeSized(const TDIBImage& source, int32_t width, int32_t height,
                                     bool exchangeResolution) {
    if (source.IsEmpty())
        return nullptr;
    TBitmapInfoHeader header = source.Info();
    header.Width = width;
    header.Height = height;
    if (exchangeResolution)
        std::swap(header.XPelsPerMeter, header.YPelsPerMeter);
    // The source's byte count belongs to its old dimensions, so it is computed anew; a header that
    // says 0 keeps its 0.
    if (header.SizeImage != 0)
        header.SizeImage = uint32_t(header.ImageSize());
    auto image = std::make_unique<TDIBImage>();
    if (!image->CreateFromHeader(header))
        return nullptr;
    std::memcpy(image->ColorTable(), source.ColorTable(),
                size_t(source.HeaderSize()) - TBitmapInfoHeader::kSize);
    image->SetStateFlag(source.StateFlag());
    return image;
}

} // namespace varnell::transform
