/*
 * Answers what an operation code means by indexing a constant table with it, so the numeric value
 * of a code is also its row. A raw number from outside goes through OperationCodeOf first, which
 * refuses what has no row; TraitsOf then indexes without a check of its own. The order of the rows
 * is checked while compiling, so a wrong order stops the build instead of giving one operation the
 * traits of another.
 */
#include "operation_traits.h"

#include "tintcore.h"

#include <array>

namespace varnell {

namespace {

using Op = TOperationCode;
using Kind = TRequestKind;
using Refs = TReferenceSelection;
using Range = TLayerRange;
using Param = TLayerParameter;
namespace T = CommonText;

// clang-format off
constexpr std::array<TOperationTraits, kOperationCount> kTraits = {{
//   code                      engine operation          busy text               repeat busy text    request       references         layers             parameter             invert corrected gamma  preview file
    {Op::ImageCorrection,       TNC_OP_IMAGE_CORRECTION, T::CorrectingImage,     T::CorrectingImage,     Kind::Correction, Refs::All,          Range::None,        Param::None,         false, true,     true,  true,   true},
    {Op::LayerCorrection,       TNC_OP_LAYER_CORRECTION, T::CorrectingLayer,     T::CorrectingLayer,     Kind::Correction, Refs::All,          Range::LayerRange,  Param::None,         false, true,     true,  true,   true},
    {Op::LayerColorReplacement, TNC_OP_LAYER_REPLACE,    T::ReplacingLayerColor, T::ReplacingLayerColor, Kind::Layer,      Refs::None,         Range::LayerRange,  Param::CurrentColor, false, false,    false, false,  true},
    {Op::LayerFilling,          TNC_OP_LAYER_FILL,       T::FillingLayer,        T::FillingLayer,        Kind::Layer,      Refs::None,         Range::LayerRange,  Param::CurrentColor, false, false,    false, false,  true},
    {Op::LayerTransfer,         TNC_OP_LAYER_TRANSFER,   T::TransferringLayer,   T::TransferringLayer,   Kind::Layer,      Refs::None,         Range::LayerRange,  Param::White,        false, false,    false, false,  true},
    // Repeat of a colour filter shows the correction's text.
    {Op::ColorFilter,           TNC_OP_COLOR_FILTER,     T::FilteringColors,     T::CorrectingImage,     Kind::Layer,      Refs::None,         Range::FilterRange, Param::FilterPasses, false, false,    false, false,  true},
    // Negative correction is the image correction of the inverted picture; it keeps the
    // image correction's processing, not one of its own.
    {Op::NegativeCorrection,    TNC_OP_IMAGE_CORRECTION, T::CorrectingImage,     T::CorrectingImage,     Kind::Correction, Refs::NegativeOnly, Range::None,        Param::None,         true,  false,    false, false,  false},
}};
// clang-format on

constexpr bool tableFollowsTheCodes() {
    // Rows missing at the end of the list are filled with zeros; their Code of 0 then differs from
    // their index and fails here too.
    for (size_t i = 0; i < kTraits.size(); ++i)
        if (static_cast<size_t>(kTraits[i].Code) != i)
            return false;
    return true;
}
static_assert(tableFollowsTheCodes(), "the traits are listed in the order of the codes");

} // namespace

std::optional<TOperationCode> OperationCodeOf(int value) {
    // The range is tested on the int, before the cast: 256 cast to a byte first would become 0 and
    // pass as ImageCorrection.
    if (value < 0 || value >= kOperationCount)
        return std::nullopt;
    return static_cast<TOperationCode>(value);
}

uint8_t OperationByte(TOperationCode code) {
    return static_cast<uint8_t>(code);
}

// The code must be one of the seven enumerators; a value cast without OperationCodeOf could read
// beyond the table. The reference is to static data and stays valid for the whole run.
const TOperationTraits& TraitsOf(TOperationCode code) {
    return kTraits[static_cast<size_t>(code)];
}

std::optional<TOperationCode> RepeatedOperation(std::optional<TOperationCode> lastOperation,
                                                std::optional<TOperationCode> operation) {
    return lastOperation ? lastOperation : operation;
}

} // namespace varnell
