// The engine requests of the operations built from a window's state: which references, which
// automatic points, contrast targets, layers, area and parameters reach the engine.

#include "app/core/operations/operation_requests.h"
#include "app/core/picture/image_transforms.h"
#include "tests/support/picture_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace varnell;

namespace {

// One reference to put into a list: its kind and its rectangle, with right and bottom exclusive.
struct MarkedRegion {
    TRefKind kind;
    TIntRect rect;
};

void Fill(TRefRegionList& list, const std::vector<MarkedRegion>& marked) {
    // Added directly, in this order, so that the exclusion rules of Insert do not interfere.
    for (const MarkedRegion& s : marked) {
        auto r = std::make_unique<TRefRegion>();
        r->Kind = s.kind;
        r->Rect = s.rect;
        list.Add(std::move(r));
    }
}

// One row of the table: first the window's state, then the fields the request must hold for it.
struct CorrectionCase {
    std::string name;
    TOperationCode code;
    std::vector<MarkedRegion> regions;
    bool autoChecked;
    bool stateFlag;
    bool withArea;
    // expected
    int32_t auto_;
    // White and light map to 0, black and dark to 1, gray to 2 and colour to 3; a negative
    // reference goes out as 1.
    std::vector<int32_t> kinds; // engine kinds of the references in order
    // 1 is expected for the plain target, and 2 where the level set in the dialog takes its place.
    int32_t whiteTarget, blackTarget;
    // 255 and 0 unless a dialog level applies; then 230 and 20, the levels the test sets.
    uint8_t light, dark;
    int32_t layerCount;
    // True where the engine must read from the result picture, as it does for the negative
    // correction, which works on an inverted copy.
    bool sourceIsResult;
};

std::ostream& operator<<(std::ostream& os, const CorrectionCase& c) {
    return os << c.name;
}

// All three lie inside the 8 x 6 picture. The first and the last share the pixel (1, 1), which is
// no obstacle because Fill adds them directly.
const TIntRect A{1, 1, 3, 3}, B{4, 2, 6, 5}, C{0, 0, 2, 2};

class CorrectionRequests : public testing::TestWithParam<CorrectionCase> {};

TEST_P(CorrectionRequests, CarryTheWindowState) {
    const CorrectionCase& c = GetParam();
    auto source = test::SolidPicture(8, 6, test::Gray(0));
    // The flag marks a source that has been corrected before. It turns the automatic points off
    // for an image correction even when the box is checked, but not for the negative correction.
    source->SetStateFlag(c.stateFlag);
    auto result = test::SolidPicture(8, 6, test::Gray(0));
    TRefRegionList regions;
    Fill(regions, c.regions);
    // Smaller than the picture on purpose, so that its own bounds can be told from the picture's
    // in the area checks below.
    const Region area = Region::fromRect(0, 0, 4, 4);

    TRequestInputs in;
    in.Source = source.get();
    in.Result = result.get();
    in.Regions = &regions;
    in.AreaRegion = c.withArea ? &area : nullptr;
    in.Layers.resize(2); // what LayerList gave; only layer correction passes it on
    in.AutoChecked = c.autoChecked;
    // Both levels differ from the plain 255 and 0, so a row shows whether they were passed on or
    // left out.
    in.LightLevel = 230;
    in.DarkLevel = 20;
    in.ReferenceColor = {10, 20, 30};
    in.ColorMode = 2;
    in.Tone = 1.7;
    // The inputs are moved away here, so the checks below compare with the local pictures and the
    // case, not with them.
    TCorrectionRequest request(c.code, std::move(in));
    // Checked before the parameters are read, since nothing below means anything for a request
    // that could not be set up.
    ASSERT_TRUE(request.Allocated());
    const TCorrectionParams& p = request.Params();

    EXPECT_EQ(p.Size, int32_t(sizeof(TCorrectionParams)));
    EXPECT_EQ(p.Width, 8);
    EXPECT_EQ(p.Height, 6);
    // 8 pixels of 3 bytes make 24, already a multiple of 4, so there is no padding. The layer
    // requests below cover a padded row.
    EXPECT_EQ(p.Stride, 24);
    EXPECT_EQ(p.Orientation, 0);
    EXPECT_EQ(p.BytesPerPixel, 3);
    // Pointers are compared, not pixels: both pictures are the same gray and could not be told
    // apart by content.
    EXPECT_EQ(p.Source, c.sourceIsResult ? result->Pixels() : source->Pixels());
    EXPECT_EQ(p.Destination, result->Pixels());
    // -1 asks the engine for automatic points, 0 does without them.
    EXPECT_EQ(p.Auto, c.auto_);
    // Fatal on a mismatch, because the loop below indexes the array by the expected count.
    ASSERT_EQ(p.ReferenceCount, static_cast<int32_t>(c.kinds.size()));
    // Without references the pointer must be null, not an empty array's address.
    EXPECT_EQ(p.References == nullptr, c.kinds.empty());
    for (size_t i = 0; i < c.kinds.size(); ++i) {
        EXPECT_EQ(p.References[i].Kind, c.kinds[i]) << "reference " << i;
        // A reference is described by its rectangle alone, so its Region stays 0.
        EXPECT_EQ(p.References[i].Region, 0);
    }
    // Both modes are 2 in each row, with or without references; only the target modes below depend
    // on the kinds.
    EXPECT_EQ(p.WhiteMode, 2);
    EXPECT_EQ(p.BlackMode, 2);
    EXPECT_EQ(p.WhiteTargetMode, c.whiteTarget);
    EXPECT_EQ(p.BlackTargetMode, c.blackTarget);
    // The level is repeated in all four bytes.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p.LightValue[i], c.light);
        EXPECT_EQ(p.DarkValue[i], c.dark);
    }
    EXPECT_EQ(p.ReferenceColor[0], 10);
    EXPECT_EQ(p.ReferenceColor[1], 20);
    EXPECT_EQ(p.ReferenceColor[2], 30);
    EXPECT_EQ(p.ColorMode, 2);
    // Two layers are given in each row, yet the count is 2 for the layer correction only and 0
    // elsewhere, with a null pointer to match.
    EXPECT_EQ(p.LayerRegionCount, c.layerCount);
    EXPECT_EQ(p.LayerRegions == nullptr, c.layerCount == 0);
    if (c.withArea) {
        ASSERT_NE(p.Area, nullptr);
        // The rectangle is the whole 8 x 6 picture, not the 4 x 4 bounds of the area; the shape
        // travels in Region alone.
        EXPECT_EQ(p.Area->Left, 0);
        EXPECT_EQ(p.Area->Top, 0);
        EXPECT_EQ(p.Area->Right, 8);
        EXPECT_EQ(p.Area->Bottom, 6);
        // The request points at the caller's area and makes no copy, so the area must live as long
        // as the request is used.
        EXPECT_EQ(p.Area->Region, &area);
    } else {
        EXPECT_EQ(p.Area, nullptr);
    }
    EXPECT_DOUBLE_EQ(p.Tone, 1.7);
}

using K = TRefKind;
using Op = TOperationCode;

// The last row differs most. Of white, negative and dark only the negative reference is passed on,
// as kind 1. The automatic points stay on although the box is unchecked and the flag is set. The
// black target takes the dialog's 20 while the white one keeps 255, and the source is the result
// picture.
INSTANTIATE_TEST_SUITE_P(
    Table, CorrectionRequests,
    testing::Values(CorrectionCase{"NoRegionsAuto",
                                   Op::ImageCorrection,
                                   {},
                                   true,
                                   false,
                                   false,
                                   -1,
                                   {},
                                   1,
                                   1,
                                   255,
                                   0,
                                   0,
                                   false},
                    CorrectionCase{"AutoOffWhenAlreadyCorrected",
                                   Op::ImageCorrection,
                                   {},
                                   true,
                                   true,
                                   false,
                                   0,
                                   {},
                                   1,
                                   1,
                                   255,
                                   0,
                                   0,
                                   false},
                    CorrectionCase{"AutoUnchecked",
                                   Op::ImageCorrection,
                                   {},
                                   false,
                                   false,
                                   false,
                                   0,
                                   {},
                                   1,
                                   1,
                                   255,
                                   0,
                                   0,
                                   false},
                    CorrectionCase{"ReferencesInListOrder",
                                   Op::ImageCorrection,
                                   {{K::Gray, A}, {K::White, B}, {K::Black, C}},
                                   false,
                                   false,
                                   true,
                                   0,
                                   {2, 0, 1},
                                   1,
                                   1,
                                   255,
                                   0,
                                   0,
                                   false},
                    CorrectionCase{"LightAndDarkTakeTheDialogLevels",
                                   Op::ImageCorrection,
                                   {{K::Light, A}, {K::Dark, B}},
                                   false,
                                   false,
                                   false,
                                   0,
                                   {0, 1},
                                   2,
                                   2,
                                   230,
                                   20,
                                   0,
                                   false},
                    CorrectionCase{"LayerCorrectionPassesTheLayers",
                                   Op::LayerCorrection,
                                   {{K::Color, A}, {K::Color, B}},
                                   true,
                                   false,
                                   false,
                                   -1,
                                   {3, 3},
                                   1,
                                   1,
                                   255,
                                   0,
                                   2,
                                   false},
                    CorrectionCase{"NegativeOnlyNegativeRegionsAlwaysAuto",
                                   Op::NegativeCorrection,
                                   {{K::White, A}, {K::Negative, B}, {K::Dark, C}},
                                   false,
                                   true,
                                   true,
                                   -1,
                                   {1},
                                   1,
                                   2,
                                   255,
                                   20,
                                   0,
                                   true}),
    [](const auto& info) { return info.param.name; });

TEST(CorrectionRequests, ReferenceRectanglesAreTheRegions) {
    auto source = test::SolidPicture(8, 6, test::Gray(0));
    TRefRegionList regions;
    Fill(regions, {{K::White, B}});
    TRequestInputs in;
    // Source and result may be the same picture; here the request is only inspected and never run.
    in.Source = in.Result = source.get();
    in.Regions = &regions;
    TCorrectionRequest request(Op::ImageCorrection, std::move(in));
    const TReference& r = request.Params().References[0];
    // Compared as one vector, so a failure prints all four edges together.
    EXPECT_EQ((std::vector<int32_t>{r.Left, r.Top, r.Right, r.Bottom}),
              (std::vector<int32_t>{4, 2, 6, 5}));
}

// One layer operation and the parameter it must carry: four colour bytes or a number of passes.
struct LayerCase {
    std::string name;
    TOperationCode code;
    std::vector<uint8_t> color; // expected colour bytes, or empty for passes
    int32_t passes;
};

std::ostream& operator<<(std::ostream& os, const LayerCase& c) {
    return os << c.name;
}

class LayerRequests : public testing::TestWithParam<LayerCase> {};

TEST_P(LayerRequests, CarryTheirParameter) {
    const LayerCase& c = GetParam();
    // A width of 5 is chosen for its row padding: 15 bytes of pixels are rounded up to a stride of
    // 16.
    auto source = test::SolidPicture(5, 3, test::Gray(0));
    auto result = test::SolidPicture(5, 3, test::Gray(0));
    TRefRegionList regions;
    TRequestInputs in;
    in.Source = source.get();
    in.Result = result.get();
    in.Regions = &regions;
    in.Layers.resize(3);
    // Colour and passes are both set for each operation, so a request that took the wrong one
    // would show.
    in.CurrentColor = {40, 50, 60};
    in.FilterPasses = 4;
    TLayerRequest request(c.code, std::move(in));
    const TLayerParams& p = request.Params();
    EXPECT_EQ(p.Size, int32_t(sizeof(TLayerParams)));
    EXPECT_EQ(p.Stride, 16);
    EXPECT_EQ(p.Source, source->Pixels());
    EXPECT_EQ(p.Destination, result->Pixels());
    // All four operations pass the layers on, the colour filter too.
    EXPECT_EQ(p.LayerRegionCount, 3);
    EXPECT_EQ(p.Area, nullptr);
    // Only the member the operation uses is compared; the 0 passes in the colour rows are a filler
    // that is not checked.
    if (c.color.empty()) {
        EXPECT_EQ(p.Parameter.Passes, c.passes);
    } else {
        // The fourth byte is 0 for the current colour but 255 for the white of a transfer.
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(p.Parameter.Color[i], c.color[i]) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, LayerRequests,
    testing::Values(
        LayerCase{"ReplacementUsesCurrentColor", Op::LayerColorReplacement, {40, 50, 60, 0}, 0},
        LayerCase{"FillingUsesCurrentColor", Op::LayerFilling, {40, 50, 60, 0}, 0},
        LayerCase{"TransferUsesWhite", Op::LayerTransfer, {255, 255, 255, 255}, 0},
        LayerCase{"FilterUsesPasses", Op::ColorFilter, {}, 4}),
    [](const auto& info) { return info.param.name; });

TEST(RepeatRequests, SourceIsTheResultAfterInversion) {
    auto source = test::SolidPicture(4, 4, test::Gray(0));
    auto result = test::SolidPicture(4, 4, test::Gray(0));
    const Region area = Region::fromRect(1, 1, 2, 2);
    // The inversion argument is left out, so the engine reads the untouched source and, with no
    // area given, gets a null pointer.
    TRepeatRequest plain(*source, *result, nullptr);
    EXPECT_EQ(plain.Params().Size, int32_t(sizeof(TRepeatParams)));
    EXPECT_EQ(plain.Params().Source, source->Pixels());
    EXPECT_EQ(plain.Params().Area, nullptr);
    // With inversion asked for, the inverted pixels are expected in the result picture, so the
    // source pointer moves there. The request only sets the pointer; RunRepeat below covers the
    // inversion itself.
    TRepeatRequest inverted(*source, *result, &area, true);
    EXPECT_EQ(inverted.Params().Source, result->Pixels());
    ASSERT_NE(inverted.Params().Area, nullptr);
    EXPECT_EQ(inverted.Params().Area->Region, &area);
}

TEST(RepeatRuns, NegativeRepeatInvertsFirstAndGivesThePictureBackOnFailure) {
    const test::Rows rows = test::Numbered(4, 3);
    auto picture = test::MakePicture(rows);
    auto inverted = test::MakePicture(rows);
    // An inverted copy made in place serves as the expected content in the checks below.
    ASSERT_TRUE(InvertImage(*inverted, *inverted));
    std::vector<uint8_t*> sources;
    // Stands in for the engine and looks at the picture at the moment of the call, the only time
    // the inversion can be seen in a run that fails and is undone.
    const auto fail = [&](int32_t operation, TRepeatParams& params) {
        // The negative correction has no engine operation of its own: it runs as an image
        // correction of inverted pixels.
        EXPECT_EQ(operation, TNC_OP_IMAGE_CORRECTION);
        EXPECT_EQ(test::ReadPicture(*picture), test::ReadPicture(*inverted));
        sources.push_back(params.Source);
        return int32_t(TNC_INVALID_REQUEST);
    };
    // Source and result are the same picture, so the inversion overwrites the only copy and must
    // be undone when the engine refuses.
    EXPECT_EQ(RunRepeat(Op::NegativeCorrection, *picture, *picture, nullptr, fail),
              TNC_INVALID_REQUEST);
    EXPECT_EQ(test::ReadPicture(*picture), rows); // in place: as it was
    // A failure is not tried a second time.
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0], picture->Pixels());

    auto result = test::BlankLike(*picture);
    const auto succeed = [&](int32_t, TRepeatParams& params) {
        EXPECT_EQ(params.Source, result->Pixels()); // the inverted picture is the source
        return int32_t(TNC_OK);
    };
    EXPECT_EQ(RunRepeat(Op::NegativeCorrection, *picture, *result, nullptr, succeed), TNC_OK);
    EXPECT_EQ(test::ReadPicture(*result), test::ReadPicture(*inverted));
    // With a separate result the source is not touched, not even for a while as in the first run.
    EXPECT_EQ(test::ReadPicture(*picture), rows);
}

TEST(RepeatRuns, PlainRepeatReadsTheSource) {
    auto picture = test::MakePicture(test::Numbered(3, 2));
    auto result = test::BlankLike(*picture);
    // Starts at a value that is no operation, so the last check also fails if the engine was never
    // called.
    int32_t engine = -1;
    const auto call = [&](int32_t operation, TRepeatParams& params) {
        engine = operation;
        // No inversion for this operation: the engine reads the source picture directly and writes
        // to the other one.
        EXPECT_EQ(params.Source, picture->Pixels());
        EXPECT_EQ(params.Destination, result->Pixels());
        return int32_t(TNC_OK);
    };
    EXPECT_EQ(RunRepeat(Op::LayerFilling, *picture, *result, nullptr, call), TNC_OK);
    EXPECT_EQ(engine, TNC_OP_LAYER_FILL);
}

TEST(EngineMessages, OnlyThreeResultsSpeak) {
    // Results 1, 2 and 4 have a message. Success stays silent, and so do the failures 3 and 6,
    // which the caller must not take for success because no message came.
    EXPECT_EQ(EngineMessageOf(0), TEngineMessage::None);
    EXPECT_EQ(EngineMessageOf(1), TEngineMessage::InvalidParameters);
    EXPECT_EQ(EngineMessageOf(2), TEngineMessage::NotEnoughMemory);
    EXPECT_EQ(EngineMessageOf(3), TEngineMessage::None);
    EXPECT_EQ(EngineMessageOf(4), TEngineMessage::RepeatNotAvailable);
    EXPECT_EQ(EngineMessageOf(6), TEngineMessage::None);
}

// A request built for the engine is accepted by it: an image correction with a white and a
// black reference on a picture with a cast removes the cast.
TEST(CorrectionRequests, EngineAcceptsTheRequest) {
    // A light top half and a dark bottom half, both with a warm cast.
    auto source = test::MakePicture(8, 8, [](int32_t, int32_t y) {
        // The bytes are blue, green, red, so the third one being largest makes both halves warm:
        // 250 against 200 and 60 against 30.
        return y < 4 ? test::Pixel{200, 220, 250} : test::Pixel{30, 40, 60};
    });
    auto result = test::BlankLike(*source);
    TRefRegionList regions;
    // Each reference covers its whole half, so all pixels under it have the same colour and the
    // measured point does not depend on how it is picked.
    Fill(regions, {{K::White, {0, 0, 8, 4}}, {K::Black, {0, 4, 8, 8}}});
    TRequestInputs in;
    in.Source = source.get();
    in.Result = result.get();
    in.Regions = &regions;
    TCorrectionRequest request(Op::ImageCorrection, std::move(in));
    ASSERT_EQ(TNCDoImageOperation(0, &request.Params(), nullptr), TNC_OK);
    // The row is taken in storage order: in a bitmap stored from the bottom up, row 7 of 8 is the
    // top line of the light half.
    const uint8_t* white = result->StoredRow(7);
    // The source has blue 50 and green 30 below red; after the correction a difference of at most
    // 2 is left for rounding.
    EXPECT_NEAR(white[0], white[2], 2);
    EXPECT_NEAR(white[1], white[2], 2);
}

} // namespace
