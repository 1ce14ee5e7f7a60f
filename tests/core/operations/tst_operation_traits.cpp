// The traits of every operation code, one row per code as the program's operations are
// described: engine call, busy texts, request and parameters, and what the result means.

#include "app/core/operations/operation_traits.h"

#include <gtest/gtest.h>

using namespace varnell;

namespace {

using Op = TOperationCode;
using Kind = TRequestKind;
using Refs = TReferenceSelection;
using Range = TLayerRange;
using Param = TLayerParameter;

struct TraitsCase {
    Op code;
    int32_t engine;
    int busyText;
    int repeatBusyText;
    Kind request;
    Refs references;
    Range layers;
    Param parameter;
    bool invertFirst;
    bool corrected;
    bool resetsGamma;
    bool previewed;
    bool processingFile;
};

std::ostream& operator<<(std::ostream& os, const TraitsCase& c) {
    return os << "operation " << int(c.code);
}

class OperationTraits : public testing::TestWithParam<TraitsCase> {};

TEST_P(OperationTraits, AreThoseOfTheCode) {
    const TraitsCase& c = GetParam();
    const TOperationTraits& t = TraitsOf(c.code);
    EXPECT_EQ(t.Code, c.code);
    EXPECT_EQ(t.EngineOperation, c.engine);
    EXPECT_EQ(t.BusyText, c.busyText);
    EXPECT_EQ(t.RepeatBusyText, c.repeatBusyText);
    EXPECT_EQ(t.Request, c.request);
    EXPECT_EQ(t.References, c.references);
    EXPECT_EQ(t.Layers, c.layers);
    EXPECT_EQ(t.Parameter, c.parameter);
    EXPECT_EQ(t.InvertFirst, c.invertFirst);
    EXPECT_EQ(t.Corrected, c.corrected);
    EXPECT_EQ(t.ResetsGamma, c.resetsGamma);
    EXPECT_EQ(t.Previewed, c.previewed);
    EXPECT_EQ(t.ProcessingFile, c.processingFile);
    // The setting's byte is the code's number, both ways.
    EXPECT_EQ(OperationByte(c.code), uint8_t(c.code));
    EXPECT_EQ(OperationCodeOf(int(c.code)), c.code);
}

// The busy texts are "Common" texts 12..17.
INSTANTIATE_TEST_SUITE_P(
    Table, OperationTraits,
    testing::Values(
        TraitsCase{Op::ImageCorrection, 0, 12, 12, Kind::Correction, Refs::All, Range::None,
                   Param::None, false, true, true, true, true},
        TraitsCase{Op::LayerCorrection, 1, 13, 13, Kind::Correction, Refs::All, Range::LayerRange,
                   Param::None, false, true, true, true, true},
        TraitsCase{Op::LayerColorReplacement, 2, 14, 14, Kind::Layer, Refs::None, Range::LayerRange,
                   Param::CurrentColor, false, false, false, false, true},
        TraitsCase{Op::LayerFilling, 3, 15, 15, Kind::Layer, Refs::None, Range::LayerRange,
                   Param::CurrentColor, false, false, false, false, true},
        TraitsCase{Op::LayerTransfer, 4, 16, 16, Kind::Layer, Refs::None, Range::LayerRange,
                   Param::White, false, false, false, false, true},
        // Repeat after a colour filter shows the image correction's text.
        TraitsCase{Op::ColorFilter, 5, 17, 12, Kind::Layer, Refs::None, Range::FilterRange,
                   Param::FilterPasses, false, false, false, false, true},
        // The image correction of the inverted picture, with the negative references only;
        // the result keeps the source's flag.
        TraitsCase{Op::NegativeCorrection, 0, 12, 12, Kind::Correction, Refs::NegativeOnly,
                   Range::None, Param::None, true, false, false, false, false}));

TEST(OperationCodes, NumbersOutsideTheMenuNameNone) {
    for (int value : {-1, 7, 255})
        EXPECT_EQ(OperationCodeOf(value), std::nullopt) << value;
}

struct RepeatCase {
    const char* name;
    std::optional<Op> last;
    std::optional<Op> operation;
    std::optional<Op> repeated;
};

class RepeatedOperations : public testing::TestWithParam<RepeatCase> {};

TEST_P(RepeatedOperations, FollowTheLastStart) {
    const RepeatCase& c = GetParam();
    EXPECT_EQ(RepeatedOperation(c.last, c.operation), c.repeated);
}

INSTANTIATE_TEST_SUITE_P(Table, RepeatedOperations,
                         testing::Values(
                             // The menu's choice after Start does not change what Repeat runs.
                             RepeatCase{"LastStart", Op::ImageCorrection, Op::LayerFilling,
                                        Op::ImageCorrection},
                             RepeatCase{"LastNegative", Op::NegativeCorrection, Op::ImageCorrection,
                                        Op::NegativeCorrection},
                             // Before the first Start: the operation of a loaded processing file.
                             RepeatCase{"LoadedFile", std::nullopt, Op::LayerColorReplacement,
                                        Op::LayerColorReplacement},
                             RepeatCase{"Nothing", std::nullopt, std::nullopt, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
