#pragma once
// What each operation of the program is, in one table: the engine operation it calls, the busy
// texts it shows, the request it sends and which parameters that request takes, and what its
// result means. Start, Repeat, the correction preview and the processing files all ask here.

#include "app/core/texts/text_positions.h"

#include <cstdint>
#include <optional>

namespace varnell {

// The operation codes of the program (the Operation setting and the Operation menu).
enum class TOperationCode : uint8_t {
    ImageCorrection = 0,
    LayerCorrection = 1,
    LayerColorReplacement = 2,
    LayerFilling = 3,
    LayerTransfer = 4,
    ColorFilter = 5,
    NegativeCorrection = 6,
};
inline constexpr int kOperationCount = 7;

// The one conversion between the Operation setting's byte (or a menu item's number, a loaded
// processing file's code) and the code; none for a number that names no operation.
std::optional<TOperationCode> OperationCodeOf(int value);
uint8_t OperationByte(TOperationCode code);

// The engine request an operation sends.
enum class TRequestKind : uint8_t {
    // TCorrectionParams: references, contrast targets, reference colour, colour mode, tone.
    Correction,
    // TLayerParams: layers and one parameter.
    Layer,
};

// Which reference regions a correction passes to the engine.
enum class TReferenceSelection : uint8_t { None, All, NegativeOnly };

// Which range the layer descriptors are made with; an operation with layers needs a colour
// region.
enum class TLayerRange : uint8_t { None, LayerRange, FilterRange };

// The parameter of a layer request.
enum class TLayerParameter : uint8_t { None, CurrentColor, White, FilterPasses };

struct TOperationTraits {
    TOperationCode Code;
    int32_t EngineOperation; // the engine operation it calls (and whose processing it keeps)
    int BusyText;            // "Common" text shown while Start or the menu runs it
    int RepeatBusyText;      // "Common" text shown while Repeat runs it again
    TRequestKind Request;
    TReferenceSelection References;
    TLayerRange Layers;
    TLayerParameter Parameter;
    // The picture is inverted into the result first and the engine corrects the result; the
    // white and black points are then always found automatically.
    bool InvertFirst;
    // The result counts as corrected: its state flag is set.
    bool Corrected;
    // The gamma field returns to 1.00 after Start runs it.
    bool ResetsGamma;
    // The tune dialog previews it as a prepared correction.
    bool Previewed;
    // Its processing is kept in an engine slot of its own and goes to processing files.
    bool ProcessingFile;
};

const TOperationTraits& TraitsOf(TOperationCode code);

// The operation Repeat runs again: the last one Start ran, or before the first Start the
// Operation setting (a loaded processing file); none when neither names an operation.
std::optional<TOperationCode> RepeatedOperation(std::optional<TOperationCode> lastOperation,
                                                std::optional<TOperationCode> operation);

} // namespace varnell
