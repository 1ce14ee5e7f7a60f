#pragma once
// The engine requests of the operations, built from the state of one image window and the
// bottom panel given as values: the picture and its result, the reference regions, the
// processing area, the layer descriptors and the panel's settings. A request owns the arrays
// it points to, so it stays valid until it is destroyed; it is neither copied nor moved.

#include "app/core/marks/ref_region_list.h"
#include "app/core/operations/operation_traits.h"
#include "app/core/picture/dib_image.h"
#include "platform/core/region.h"
#include "tintcore.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace varnell {

// The white and black point mode of every correction the program asks for: the brightest
// (darkest) pixel of the reference without a channel at 255 (at 0).
inline constexpr int32_t kReferencePointMode = 2;

// What the operation takes from the window and the panel at the moment it runs.
struct TRequestInputs {
    TDIBImage* Source = nullptr; // the window's picture P
    TDIBImage* Result = nullptr; // the result R (P itself in place)
    const TRefRegionList* Regions = nullptr;
    // The window's AreaRegion; null when it has no hatch areas (no processing area then).
    const Region* AreaRegion = nullptr;
    // The window's LayerList of the range the operation uses (operations with layers).
    std::vector<TLayerRegion> Layers;
    bool AutoChecked = false;
    uint8_t LightLevel = 255;                // the light contrast dialog's level
    uint8_t DarkLevel = 0;                   // the dark contrast dialog's level
    std::array<uint8_t, 3> ReferenceColor{}; // blue, green, red: the tune dialog's colour
    std::array<uint8_t, 3> CurrentColor{};   // blue, green, red: the collection's colour
    uint8_t ColorMode = 0;
    int32_t FilterPasses = 1;
    double Tone = 1.0; // the gamma field
};

// The operations of the correction request. An operation that inverts first corrects the
// result, which holds the inverted picture.
class TCorrectionRequest {
public:
    TCorrectionRequest(TOperationCode code, TRequestInputs inputs);
    TCorrectionRequest(const TCorrectionRequest&) = delete;
    TCorrectionRequest& operator=(const TCorrectionRequest&) = delete;

    // False when the reference array could not be had (the request is not to be sent).
    bool Allocated() const { return allocated_; }
    TCorrectionParams& Params() { return params_; }
    const std::vector<TReference>& References() const { return references_; }

private:
    TCorrectionParams params_{};
    std::vector<TReference> references_;
    std::vector<TLayerRegion> layers_;
    TArea area_{};
    bool allocated_ = true;
};

// The operations of the layer request.
class TLayerRequest {
public:
    TLayerRequest(TOperationCode code, TRequestInputs inputs);
    TLayerRequest(const TLayerRequest&) = delete;
    TLayerRequest& operator=(const TLayerRequest&) = delete;

    TLayerParams& Params() { return params_; }

private:
    TLayerParams params_{};
    std::vector<TLayerRegion> layers_;
    TArea area_{};
};

// Repeat and prepared operations: picture geometry, source and destination, area.
class TRepeatRequest {
public:
    TRepeatRequest(TDIBImage& source, TDIBImage& result, const Region* areaRegion,
                   bool sourceIsResult = false);
    TRepeatRequest(const TRepeatRequest&) = delete;
    TRepeatRequest& operator=(const TRepeatRequest&) = delete;

    TRepeatParams& Params() { return params_; }

private:
    TRepeatParams params_{};
    TArea area_{};
};

// The message an engine result code gives the user.
enum class TEngineMessage { None, InvalidParameters, NotEnoughMemory, RepeatNotAvailable };
TEngineMessage EngineMessageOf(int32_t result);

// The operation Start runs on marked regions: negative correction when a negative region is
// marked, image correction otherwise.
TOperationCode StartOperationFor(const TRefRegionList& regions);

// Hands a correction request to the engine, with or without progress, and gives its result.
using TCorrectionCall = std::function<int32_t(int32_t engineOperation, TCorrectionParams& params)>;

// Runs a correction (image, layer or negative correction) from inputs.Source into
// inputs.Result: the operations that invert first invert the source into the result, the
// request is built and handed to call, which measures the references on the picture and
// corrects it. In place, a failed negative correction gives the picture back as it was. The
// engine's result; TNC_OUT_OF_MEMORY when the reference array could not be had.
int32_t RunCorrection(TOperationCode code, TRequestInputs inputs, const TCorrectionCall& call);

// Hands a repeat request to the engine, with or without progress, and gives its result.
using TRepeatCall = std::function<int32_t(int32_t engineOperation, TRepeatParams& params)>;

// Repeats the last processing of code from source into result, over the processing area of
// areaRegion (none: the whole picture), inverting first as RunCorrection does and, in place,
// giving the picture back as it was when the repeat fails. The engine's result.
int32_t RunRepeat(TOperationCode code, TDIBImage& source, TDIBImage& result,
                  const Region* areaRegion, const TRepeatCall& call);

// The processing area of a picture: the whole picture limited to the region; null without
// a region.
std::optional<TArea> ProcessingArea(int32_t width, int32_t height, const Region* areaRegion);

} // namespace varnell
