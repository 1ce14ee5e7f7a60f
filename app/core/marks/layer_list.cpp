/*
 * Translates reference regions into what the engine takes: colour regions become layer descriptors
 * that share one picture, and a light or dark region becomes a single brightness number.
 */
#include "layer_list.h"

#include "rect_conversions.h"

#include <algorithm>

namespace varnell {

TImageDesc ImageDescOf(TDIBImage& image) {
    TImageDesc desc{};
    desc.Width = image.Width();
    desc.Height = image.Height();
    desc.Stride = image.RowSize();
    desc.Orientation = 0;
    desc.BytesPerPixel = image.BytesPerPixel();
    desc.Pixels = image.Pixels();
    return desc;
}

std::vector<TLayerRegion> LayerList(const TRefRegionList& regions, TDIBImage& image,
                                    int32_t range) {
    std::vector<TLayerRegion> list;
    for (int i = 0; i < regions.Count(); ++i) {
        const TRefRegion* region = regions.Items(i);
        if (region == nullptr || region->Kind != TRefKind::Color)
            continue;
        TLayerRegion entry{};
        entry.Left = region->Rect.Left;
        entry.Top = region->Rect.Top;
        entry.Right = region->Rect.Right;
        entry.Bottom = region->Rect.Bottom;
        entry.Region = nullptr;
        // Each entry gets its own descriptor but the same pixel pointer, so the picture must
        // outlive the list and keep its pixel buffer in place.
        entry.Image = ImageDescOf(image);
        entry.Range = range;
        list.push_back(entry);
    }
    return list;
}

int32_t ReferenceLevel(const TRefRegionList& regions, const TDIBImage& image, TRefKind kind) {
    if (kind != TRefKind::Light && kind != TRefKind::Dark)
        return -1;
    const TRefRegion* region = regions.FindKind(kind);
    if (region == nullptr)
        return -1;
    const std::array<uint8_t, 3> color = image.ExtractColor(ToEngineRect(region->Rect));
    // The channels are bytes, so a real level lies in 0 to 255 and cannot be mistaken for -1; an
    // average of 200, 180, 150 gives 200.
    return std::max({color[0], color[1], color[2]});
}

} // namespace varnell
