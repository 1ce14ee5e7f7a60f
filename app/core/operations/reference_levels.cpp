/*
 * Measures the colours of the reference regions and runs them through the correction the engine
 * holds. LevelReference picks the region for a kind; MeasureReferenceLevels asks the engine for
 * the black and white points and the picture itself for the gray colour. CorrectedLevels then
 * treats the measured colours as a picture of three pixels and has the last image correction
 * repeated on it, so an image correction must have run before.
 */
#include "reference_levels.h"

#include "app/core/marks/rect_conversions.h"
#include "operation_requests.h"
#include "tintcore.h"

namespace varnell {

namespace {

constexpr int32_t kBytesPerPixel = 3;

// The engine's white (or black) point of the rectangle in the program's point mode.
TLevelColor pointColor(const TDIBImage& image, const TIntRect& rect, bool white) {
    // A copy in the engine's own rectangle type, since the request takes its address; it has to
    // live until the engine call returns.
    TRect area = ToEngineRect(rect);
    TPointColorParams request{};
    request.Size = int32_t(sizeof request);
    request.Width = image.Width();
    request.Height = image.Height();
    request.Stride = image.RowSize();
    request.Orientation = 0; // rows bottom-up
    request.BytesPerPixel = kBytesPerPixel;
    // The engine only reads the pixels of a point request.
    request.Pixels = const_cast<uint8_t*>(image.Pixels());
    request.Rect = &area;
    request.Mode = kReferencePointMode;
    request.White = white ? 1 : 0;
    if (TNCDoImageOperation(TNC_OP_POINT_COLOR, &request, nullptr) != TNC_OK)
        return {};
    return {request.Answer[0], request.Answer[1], request.Answer[2]};
}

bool isKind(TRefKind kind, TLevelKind level) {
    switch (level) {
    case TLevelKind::Black:
        return kind == TRefKind::Black || kind == TRefKind::Dark;
    case TLevelKind::White:
        return kind == TRefKind::White || kind == TRefKind::Light;
    case TLevelKind::Gray:
        return kind == TRefKind::Gray;
    }
    return false;
}

} // namespace

const TRefRegion* LevelReference(const TRefRegionList& regions, TLevelKind kind) {
    if (regions.FindKind(TRefKind::Negative) != nullptr)
        return nullptr;
    // The first match in list order wins, so a light region ahead of a white one is the white
    // reference.
    for (int i = 0; i < regions.Count(); ++i)
        if (const TRefRegion* region = regions.Items(i); region && isKind(region->Kind, kind))
            return region;
    return nullptr;
}

TReferenceLevels MeasureReferenceLevels(const TDIBImage& image, const TRefRegionList& regions) {
    TReferenceLevels levels;
    // The point request is filled in for three bytes a pixel, so a picture of another format gets
    // no levels.
    if (image.IsEmpty() || image.BytesPerPixel() != kBytesPerPixel)
        return levels;
    if (const TRefRegion* black = LevelReference(regions, TLevelKind::Black))
        levels.Of(TLevelKind::Black) = pointColor(image, black->Rect, false);
    if (const TRefRegion* white = LevelReference(regions, TLevelKind::White))
        levels.Of(TLevelKind::White) = pointColor(image, white->Rect, true);
    if (const TRefRegion* gray = LevelReference(regions, TLevelKind::Gray))
        levels.Of(TLevelKind::Gray) = image.ExtractColor(ToEngineRect(gray->Rect));
    return levels;
}

std::optional<TReferenceLevels> CorrectedLevels(const TReferenceLevels& measured) {
    if (TNCIsRepeatedOperationAvailable(TNC_OP_IMAGE_CORRECTION) == 0)
        return std::nullopt;
    // The three levels as one row of pixels, padded to 4 bytes, corrected by a repeat.
    constexpr int32_t kStride = (kLevelKinds * kBytesPerPixel + 3) / 4 * 4;
    // Nine bytes round up to a row of 12: (3 * 3 + 3) / 4 * 4. Black takes bytes 0 to 2, gray 3 to
    // 5 and white 6 to 8; a kind without a level stays 0 here and is left out of the answer again
    // below.
    std::array<uint8_t, kStride> source{};
    for (size_t k = 0; k < measured.Levels.size(); ++k)
        if (measured.Levels[k])
            for (size_t c = 0; c < 3; ++c)
                source[k * kBytesPerPixel + c] = (*measured.Levels[k])[c];
    std::array<uint8_t, kStride> result{};
    TRepeatParams request{};
    request.Size = int32_t(sizeof request);
    request.Width = kLevelKinds;
    request.Height = 1;
    request.Stride = kStride;
    request.Orientation = 0;
    request.BytesPerPixel = kBytesPerPixel;
    request.Source = source.data();
    request.Destination = result.data();
    if (TNCDoRepeatedImageOperation(TNC_OP_IMAGE_CORRECTION, &request, nullptr) != TNC_OK)
        return std::nullopt;
    TReferenceLevels corrected;
    for (size_t k = 0; k < measured.Levels.size(); ++k)
        if (measured.Levels[k])
            corrected.Levels[k] =
                TLevelColor{result[k * kBytesPerPixel], result[k * kBytesPerPixel + 1],
                            result[k * kBytesPerPixel + 2]};
    return corrected;
}

} // namespace varnell
