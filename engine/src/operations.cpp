/*
 * Runs picture operations and keeps what is needed to run them again. Corrections, layer
 * transformations and the colour filter follow one path: check the request, build an object with
 * the derived table, ranges, colour or passes, run the step with that object's data, and on
 * success move the object into the engine state slot of the operation. Repeats read that slot and
 * take only the picture from the new request. Prepared corrections live in two separate fields of
 * the state, so prepareOperation has to come before doPreparedOperation. The colour queries keep
 * nothing and write their result into the request.
 */
#include "operations.h"

#include "color_range.h"
#include "engine_state.h"
#include "layer_select.h"
#include "measure.h"
#include "operation_steps.h"

#include <new>

namespace tintcore {

namespace {

// Marks the object as available and puts it in the slot, which destroys the processing kept there
// before. The index is not checked here; callers pass operation codes they have already selected
// on. They call this only after a result of TNC_OK, so a failed run leaves the earlier processing
// repeatable.
template <typename Object> void keep(int32_t slot, std::unique_ptr<Object> object) {
    object->Available = -1;
    engineState().slots[slot] = std::move(object);
}

// The table is computed straight into the object to be kept, so the first run and later repeats
// use the same data. Tone is stored beside it because correctArea takes it as a separate argument.
int32_t imageCorrection(const TCorrectionParams& r, TProgressCallback callback) {
    const PicturePair p = picturePairOf(r);
    if (!p.source.hasValidFormat())
        return TNC_INVALID_REQUEST;
    auto kept = std::make_unique<TRepeatColorCorrection>();
    ComputeCorrectionTable(r, kept->table);
    kept->Tone = r.Tone;
    const int32_t result = correctArea(p, kept->table, r.Tone, callback);
    if (result == TNC_OK)
        keep(TNC_OP_IMAGE_CORRECTION, std::move(kept));
    return result;
}

// Ranges of the layer regions of a request: 1 without regions or with a region picture that
// has no pixels, 2 when out of memory.
int32_t layerRanges(const TLayerRegion* regions, int32_t count, std::vector<TColorRange>& out) {
    if (!regions || count <= 0 || !regionsHavePixels(regions, count))
        return TNC_INVALID_REQUEST;
    // An exception here becomes a result code, and the assignment has then not happened, so the
    // output keeps its former content.
    try {
        out = BuildRanges(regions, count);
    } catch (const std::bad_alloc&) {
        return TNC_OUT_OF_MEMORY;
    }
    return TNC_OK;
}

// The ranges are derived from the regions once and stored with the table. A repeat therefore needs
// neither the region pictures nor the correction parameters of this request.
int32_t layerCorrection(const TCorrectionParams& r, TProgressCallback callback) {
    const PicturePair p = picturePairOf(r);
    if (const int32_t check = checkPictures(p); check != TNC_OK)
        return check;
    auto kept = std::make_unique<TRepeatLayerCorrection>();
    ComputeCorrectionTable(r, kept->table);
    kept->Tone = r.Tone;
    if (const int32_t res = layerRanges(r.LayerRegions, r.LayerRegionCount, kept->ranges);
        res != TNC_OK)
        return res;
    const int32_t result = correctLayer(p, kept->ranges, kept->table, r.Tone, callback);
    if (result == TNC_OK)
        keep(TNC_OP_LAYER_CORRECTION, std::move(kept));
    return result;
}

// Serves the replace, fill and transfer codes with one body. The kept object goes into the slot of
// the code that was actually run, so the three do not overwrite each other's last processing.
int32_t layerTransformation(int32_t operation, const TLayerParams& r, TProgressCallback callback) {
    const PicturePair p = picturePairOf(r);
    if (const int32_t check = checkPictures(p); check != TNC_OK)
        return check;
    auto kept = std::make_unique<TRepeatLayerTransformation>();
    kept->color = colorFrom(r.Parameter.Color);
    if (const int32_t res = layerRanges(r.LayerRegions, r.LayerRegionCount, kept->ranges);
        res != TNC_OK)
        return res;
    // The mode is the distance from the replace code, so replace itself gives mode 0. The fill and
    // transfer codes have to keep their distance from it, or transformLayerRanges receives another
    // mode.
    const int32_t result = transformLayerRanges(p, kept->ranges, operation - TNC_OP_LAYER_REPLACE,
                                                kept->color, callback);
    if (result == TNC_OK)
        keep(operation, std::move(kept));
    return result;
}

int32_t colorFilter(const TLayerParams& r, TProgressCallback callback) {
    const PicturePair p = picturePairOf(r);
    if (const int32_t check = checkPictures(p); check != TNC_OK)
        return check;
    // A null region list counts as zero regions and a negative count is raised to zero, so the
    // calls below get no negative count.
    const int32_t count = r.LayerRegions ? std::max(r.LayerRegionCount, 0) : 0;
    if (!regionsHavePixels(r.LayerRegions, count))
        return TNC_INVALID_REQUEST;
    auto kept = std::make_unique<TRepeatLayerJpegFilter>();
    kept->passes = r.Parameter.Passes;
    try {
        // Every pixel of the filter regions gives a narrow range of its own.
        const std::vector<TLayerRegion> pixels = ExpandToPixels(r.LayerRegions, count);
        // The regions were already found to have pixels, so an empty expansion is reported as lack
        // of memory and not as an invalid request.
        if (pixels.empty())
            return TNC_OUT_OF_MEMORY;
        kept->ranges = BuildRanges(pixels.data(), static_cast<int32_t>(pixels.size()));
        // The matcher works on its own sorted copy of the ranges, so moving the kept object into
        // its slot further down does not disturb it. Zero or negative passes make filterPasses
        // return 2, and then nothing is kept.
        const RangeMatcher matcher(kept->ranges.data(), static_cast<int32_t>(kept->ranges.size()));
        const int32_t result = filterPasses(p, matcher, kept->passes, callback);
        if (result == TNC_OK)
            keep(TNC_OP_COLOR_FILTER, std::move(kept));
        return result;
    } catch (const std::bad_alloc&) {
        return TNC_OUT_OF_MEMORY;
    }
}

// Writes the white or black point into the request's Answer, which is why the request is not
// const. Without a Rect the whole picture is measured; a Rect that lies wholly outside is clipped
// to the empty 0, 0, 0, 0.
int32_t pointColor(TPointColorParams& r) {
    const Picture pic = pictureOf(r, r.Pixels);
    if (!pic.pixels || !pic.hasValidFormat())
        return TNC_INVALID_REQUEST;
    const Rect rect = r.Rect ? pic.clip(rectOf(*r.Rect)) : pic.bounds();
    storeColor(r.White ? WhitePoint(pic, rect, r.Mode) : BlackPoint(pic, rect, r.Mode), r.Answer);
    return TNC_OK;
}

} // namespace

// The operation code alone decides which structure the untyped request is read as:
// TCorrectionParams, TLayerParams or TPointColorParams. The caller must pass the matching one,
// since a mismatch cannot be detected here.
int32_t doImageOperation(int32_t operation, void* request, TProgressCallback callback) {
    if (!request)
        return TNC_INVALID_REQUEST;
    switch (operation) {
    case TNC_OP_IMAGE_CORRECTION:
        return imageCorrection(*static_cast<const TCorrectionParams*>(request), callback);
    case TNC_OP_LAYER_CORRECTION:
        return layerCorrection(*static_cast<const TCorrectionParams*>(request), callback);
    case TNC_OP_LAYER_REPLACE:
    case TNC_OP_LAYER_FILL:
    case TNC_OP_LAYER_TRANSFER:
        return layerTransformation(operation, *static_cast<const TLayerParams*>(request), callback);
    case TNC_OP_COLOR_FILTER:
        return colorFilter(*static_cast<const TLayerParams*>(request), callback);
    case TNC_OP_POINT_COLOR:
        return pointColor(*static_cast<TPointColorParams*>(request));
    default:
        return TNC_INVALID_REQUEST;
    }
}

// The slot is used without a null test, so each slot must own an object even while nothing is
// kept; an Available of 0 marks that state. isSlot has to come first because the code is used as
// an index.
int32_t doRepeatedOperation(int32_t operation, const TRepeatParams* request,
                            TProgressCallback callback) {
    if (!request || !isSlot(operation))
        return TNC_INVALID_REQUEST;
    return engineState().slots[operation]->Repeat(operation, picturePairOf(*request), callback);
}

// Measures the clipped Rect, or the whole picture when there is none, and writes the colour to
// Answer. On an invalid request Answer is left untouched.
int32_t extractImageColor(TImageColorParams* request) {
    if (!request || !request->Pixels)
        return TNC_INVALID_REQUEST;
    const Picture pic = pictureOf(*request, request->Pixels);
    if (!pic.hasValidFormat())
        return TNC_INVALID_REQUEST;
    const Rect rect = request->Rect ? pic.clip(rectOf(*request->Rect)) : pic.bounds();
    storeColor(DominantColor(pic, rect), request->Answer);
    return TNC_OK;
}

int32_t extractRegionsColor(TRegionsColorParams* request) {
    if (!request || !request->Pixels)
        return TNC_INVALID_REQUEST;
    const Picture pic = pictureOf(*request, request->Pixels);
    if (!pic.hasValidFormat())
        return TNC_INVALID_REQUEST;
    storeColor(ColorReferencesAverage(pic, request->References, request->ReferenceCount),
               request->Answer);
    return TNC_OK;
}

// Does the costly part of a correction ahead of time: table, tone and, for layers, the ranges. The
// source picture is only checked, not changed. Results go to preparedColor or preparedLayer and
// not to the slots, so preparing does not alter what doRepeatedOperation would repeat.
int32_t prepareOperation(int32_t operation, const TCorrectionParams* request) {
    if (!request)
        return TNC_INVALID_REQUEST;
    const Picture pic = pictureOf(*request, request->Source);
    if (!pic.pixels || !pic.hasValidFormat())
        return TNC_INVALID_REQUEST;
    EngineState& state = engineState();
    if (operation == TNC_OP_IMAGE_CORRECTION) {
        auto prepared = std::make_unique<TRepeatColorCorrection>();
        ComputeCorrectionTable(*request, prepared->table);
        prepared->Tone = request->Tone;
        prepared->Available = -1;
        state.preparedColor = std::move(prepared);
        return TNC_OK;
    }
    if (operation == TNC_OP_LAYER_CORRECTION) {
        auto prepared = std::make_unique<TRepeatLayerCorrection>();
        ComputeCorrectionTable(*request, prepared->table);
        prepared->Tone = request->Tone;
        // Returning here drops the new object before it reaches the state, so an earlier prepared
        // layer correction stays in force.
        if (const int32_t res =
                layerRanges(request->LayerRegions, request->LayerRegionCount, prepared->ranges);
            res != TNC_OK)
            return res;
        prepared->Available = -1;
        state.preparedLayer = std::move(prepared);
        return TNC_OK;
    }
    return TNC_INVALID_REQUEST;
}

// Takes the picture from this request and everything else from the last successful
// prepareOperation of the same code. Only the two correction codes can be prepared; others are
// refused.
int32_t doPreparedOperation(int32_t operation, const TRepeatParams* request,
                            TProgressCallback callback) {
    if (!request)
        return TNC_INVALID_REQUEST;
    const PicturePair p = picturePairOf(*request);
    EngineState& state = engineState();
    if (operation == TNC_OP_IMAGE_CORRECTION)
        return state.preparedColor->Repeat(operation, p, callback);
    if (operation == TNC_OP_LAYER_CORRECTION)
        return state.preparedLayer->Repeat(operation, p, callback);
    return TNC_INVALID_REQUEST;
}

} // namespace tintcore

namespace tintcore {
// The conditional binds last, so this reads as (valid slot and Available not 0) ? -1 : 0. An
// invalid code gives 0 without touching the slots.
int32_t repeatAvailable(int32_t operation) {
    return isSlot(operation) && engineState().slots[operation]->Available != 0 ? -1 : 0;
}
} // namespace tintcore
