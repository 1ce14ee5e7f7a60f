/*
 * Translates a window's state into the parameter blocks the engine takes and runs corrections and
 * repeats with them. Each request object fills a zeroed block whose pointers lead into its own
 * members and into the caller's pictures and region, which therefore have to outlive it.
 * RunCorrection and RunRepeat build their request inside runInverting, so that an operation that
 * inverts first finds the inverted pixels in the result. The engine's code is passed back, and
 * EngineMessageOf reduces it to a user message.
 */
#include "operation_requests.h"

#include "app/core/picture/image_transforms.h"

#include <new>

namespace varnell {

namespace {

constexpr int32_t kTargetFixed = 1;    // light 255 / dark 0
constexpr int32_t kTargetMeasured = 2; // the contrast dialog's level

// The geometry is read from the source even where a request takes its pixels from the result, so
// both pictures must have the same size and row layout.
void fillGeometry(TDIBImage& source, int32_t& width, int32_t& height, int32_t& stride,
                  int32_t& orientation, int32_t& bytesPerPixel) {
    width = source.Width();
    height = source.Height();
    stride = source.RowSize();
    orientation = 0;
    bytesPerPixel = 3;
}

void fillAll(uint8_t (&bytes)[4], uint8_t value) {
    for (uint8_t& b : bytes)
        b = value;
}

TReference referenceOf(const TRefRegion& region) {
    TReference r{};
    r.Left = region.Rect.Left;
    r.Top = region.Rect.Top;
    r.Right = region.Rect.Right;
    r.Bottom = region.Rect.Bottom;
    r.Region = 0;
    r.Kind = TRefRegionList::EngineType(region.Kind);
    return r;
}

} // namespace

// Without a region the requests leave their Area pointer null. With one, the area refers to the
// caller's region instead of copying it.
std::optional<TArea> ProcessingArea(int32_t width, int32_t height, const Region* areaRegion) {
    if (areaRegion == nullptr)
        return std::nullopt;
    return TArea{0, 0, width, height, areaRegion};
}

// Source, Result and Regions must not be null. For an operation that inverts first, the result
// must hold the inverted picture before the request is sent, as runInverting arranges.
TCorrectionRequest::TCorrectionRequest(TOperationCode code, TRequestInputs in) {
    const TOperationTraits& traits = TraitsOf(code);
    const bool inverted = traits.InvertFirst;
    const bool negativeOnly = traits.References == TReferenceSelection::NegativeOnly;
    TCorrectionParams& p = params_;
    p.Size = sizeof(TCorrectionParams);
    fillGeometry(*in.Source, p.Width, p.Height, p.Stride, p.Orientation, p.BytesPerPixel);
    p.Source = inverted ? in.Result->Pixels() : in.Source->Pixels();
    p.Destination = in.Result->Pixels();
    // -1 stands for on. Operations that invert first switch it on regardless of the check box; the
    // others need the box checked and the source's StateFlag clear.
    p.Auto = inverted || (in.AutoChecked && !in.Source->StateFlag()) ? -1 : 0;

    const TRefRegionList& regions = *in.Regions;
    try {
        references_.reserve(static_cast<size_t>(regions.Count()));
        for (int i = 0; i < regions.Count(); ++i) {
            const TRefRegion* region = regions.Items(i);
            // Empty slots are skipped, and a NegativeOnly operation takes just the negative
            // regions, so fewer references than regions.Count() may result.
            if (region != nullptr && (!negativeOnly || region->Kind == TRefKind::Negative))
                references_.push_back(referenceOf(*region));
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory does not leave the constructor as an exception. The list is
        // emptied so that pointer and count agree, and RunCorrection checks Allocated() before it
        // calls the engine.
        allocated_ = false;
        references_.clear();
    }
    // The address is taken after the last push_back, since growing the vector could move its
    // elements.
    p.References = references_.empty() ? nullptr : references_.data();
    p.ReferenceCount = static_cast<int32_t>(references_.size());

    p.WhiteMode = kReferencePointMode;
    p.BlackMode = kReferencePointMode;
    // The dialog's level counts only if a light region is marked; otherwise the target is a fixed
    // 255. The whole region list is searched, including regions that NegativeOnly kept out of the
    // references. Dark works alike with 0.
    if (regions.FindKind(TRefKind::Light) != nullptr) {
        fillAll(p.LightValue, in.LightLevel);
        p.WhiteTargetMode = kTargetMeasured;
    } else {
        fillAll(p.LightValue, 255);
        p.WhiteTargetMode = kTargetFixed;
    }
    if (regions.FindKind(TRefKind::Dark) != nullptr) {
        fillAll(p.DarkValue, in.DarkLevel);
        p.BlackTargetMode = kTargetMeasured;
    } else {
        fillAll(p.DarkValue, 0);
        p.BlackTargetMode = kTargetFixed;
    }
    for (size_t i = 0; i < 3; ++i)
        p.ReferenceColor[i] = in.ReferenceColor[i];
    p.ReferenceColor[3] = 0;
    p.ColorMode = in.ColorMode;

    // The descriptors are moved into the request before their address is taken, so the block
    // points to memory it owns. Operations without layers keep a null pointer and a count of 0.
    if (traits.Layers != TLayerRange::None) {
        layers_ = std::move(in.Layers);
        p.LayerRegions = layers_.empty() ? nullptr : layers_.data();
        p.LayerRegionCount = static_cast<int32_t>(layers_.size());
    }
    if (auto area = ProcessingArea(p.Width, p.Height, in.AreaRegion)) {
        // The area is copied into a member because the block keeps its address; the local optional
        // ends with this if.
        area_ = *area;
        p.Area = &area_;
    }
    p.Tone = in.Tone;
}

TLayerRequest::TLayerRequest(TOperationCode code, TRequestInputs in) {
    TLayerParams& p = params_;
    p.Size = sizeof(TLayerParams);
    fillGeometry(*in.Source, p.Width, p.Height, p.Stride, p.Orientation, p.BytesPerPixel);
    p.Source = in.Source->Pixels();
    p.Destination = in.Result->Pixels();
    layers_ = std::move(in.Layers);
    p.LayerRegions = layers_.empty() ? nullptr : layers_.data();
    p.LayerRegionCount = static_cast<int32_t>(layers_.size());
    if (auto area = ProcessingArea(p.Width, p.Height, in.AreaRegion)) {
        area_ = *area;
        p.Area = &area_;
    }
    // The operation's traits decide whether Parameter receives a colour or a pass count; with None
    // it stays as initialised.
    switch (TraitsOf(code).Parameter) {
    case TLayerParameter::CurrentColor:
        for (size_t i = 0; i < 3; ++i)
            p.Parameter.Color[i] = in.CurrentColor[i];
        p.Parameter.Color[3] = 0;
        break;
    case TLayerParameter::White:
        fillAll(p.Parameter.Color, 255);
        break;
    case TLayerParameter::FilterPasses:
        p.Parameter.Passes = in.FilterPasses;
        break;
    case TLayerParameter::None:
        break;
    }
}

TRepeatRequest::TRepeatRequest(TDIBImage& source, TDIBImage& result, const Region* areaRegion,
                               bool sourceIsResult) {
    TRepeatParams& p = params_;
    p.Size = sizeof(TRepeatParams);
    fillGeometry(source, p.Width, p.Height, p.Stride, p.Orientation, p.BytesPerPixel);
    // With sourceIsResult the engine reads and writes the same pixels, which RunRepeat uses after
    // inverting into the result.
    p.Source = sourceIsResult ? result.Pixels() : source.Pixels();
    p.Destination = result.Pixels();
    if (auto area = ProcessingArea(p.Width, p.Height, areaRegion)) {
        area_ = *area;
        p.Area = &area_;
    }
}

// One negative region is enough, whatever other kinds are marked.
TOperationCode StartOperationFor(const TRefRegionList& regions) {
    return regions.FindKind(TRefKind::Negative) != nullptr ? TOperationCode::NegativeCorrection
                                                           : TOperationCode::ImageCorrection;
}

namespace {

// Runs an operation of code from source into result: the operations that invert first invert
// the source into the result before run; in place, a failed one gives the picture back as it
// was.
template <class Run>
int32_t runInverting(TOperationCode code, TDIBImage& source, TDIBImage& result, Run run) {
    const bool invert = TraitsOf(code).InvertFirst;
    // This must come before run, which builds the request and lets the engine read the result's
    // pixels.
    if (invert)
        InvertImage(source, result);
    const int32_t answer = run();
    // A second inversion undoes the first, provided the failed run left the pixels alone. With a
    // separate result the source was not changed, so nothing needs restoring.
    if (answer != TNC_OK && invert && &source == &result)
        InvertImage(source, source);
    return answer;
}

} // namespace

int32_t RunCorrection(TOperationCode code, TRequestInputs inputs, const TCorrectionCall& call) {
    // Both references are taken before the lambda moves inputs into the request. That move also
    // means the lambda can serve for a single run.
    TDIBImage& source = *inputs.Source;
    TDIBImage& result = *inputs.Result;
    return runInverting(code, source, result, [&] {
        TCorrectionRequest request(code, std::move(inputs));
        // The request lives until call returns, so call must not keep the parameters. A failed
        // allocation counts as a failed run, and runInverting then restores an in-place picture.
        return request.Allocated() ? call(TraitsOf(code).EngineOperation, request.Params())
                                   : TNC_OUT_OF_MEMORY;
    });
}

int32_t RunRepeat(TOperationCode code, TDIBImage& source, TDIBImage& result,
                  const Region* areaRegion, const TRepeatCall& call) {
    const TOperationTraits& traits = TraitsOf(code);
    return runInverting(code, source, result, [&] {
        // InvertFirst doubles as sourceIsResult: after an inversion the repeat has to start from
        // the result's pixels, not from the untouched source.
        TRepeatRequest request(source, result, areaRegion, traits.InvertFirst);
        return call(traits.EngineOperation, request.Params());
    });
}

TEngineMessage EngineMessageOf(int32_t result) {
    switch (result) {
    case TNC_INVALID_REQUEST:
        return TEngineMessage::InvalidParameters;
    case TNC_OUT_OF_MEMORY:
        return TEngineMessage::NotEnoughMemory;
    case TNC_NOTHING_TO_REPEAT:
        return TEngineMessage::RepeatNotAvailable;
    // Success ends here, but so does any code not listed above, so None alone does not prove that
    // the operation succeeded.
    default:
        return TEngineMessage::None;
    }
}

} // namespace varnell
