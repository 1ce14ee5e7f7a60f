// Save, load and preset of processing files, and the application of the preset or a prepared
// correction to a picture block.
#include "engine_state.h"
#include "operations.h"
#include "processing_file.h"

#include "platform/core/memory_block.h"

namespace tintcore {

// An operation code without a slot is an invalid request, while a valid slot that holds no
// processing gives TNC_NOTHING_TO_REPEAT; in both cases no file is touched.
int32_t saveLastProcessing(const char* fileName, int32_t operation) {
    if (!isSlot(operation))
        return TNC_INVALID_REQUEST;
    const TRepeatBase& slot = *engineState().slots[operation];
    if (slot.Available == 0)
        return TNC_NOTHING_TO_REPEAT;
    return saveProcessingFile(fileName, operation, slot);
}

int32_t loadLastProcessing(const char* fileName, int32_t* operation) {
    LoadedProcessing loaded = readProcessingFile(fileName);
    // The code is reported as soon as the header was accepted, even if the body then fails to
    // load. The slot below is replaced only on full success.
    if (loaded.operation >= 0 && operation)
        *operation = loaded.operation;
    if (loaded.result == TNC_OK)
        engineState().slots[loaded.operation] = std::move(loaded.object);
    return loaded.result;
}

int32_t setPresetFile(const char* fileName) {
    EngineState& state = engineState();
    // The old preset is dropped before reading, so after a failed load applyPresetCorrection
    // answers TNC_NO_PRESET instead of applying the former one.
    state.preset.reset();
    state.presetOperation = -1;
    LoadedProcessing loaded = readProcessingFile(fileName);
    if (loaded.result == TNC_OK) {
        state.preset = std::move(loaded.object);
        state.presetOperation = loaded.operation;
    }
    return loaded.result;
}

namespace {

constexpr size_t minimalHeader = 16; // size, width, height, planes, bits per pixel

// Assembles the value byte by byte, lowest first, so neither the alignment of the block nor the
// byte order of the machine matters.
uint32_t readU32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// Runs a kept processing in place on a packed 24-bit bottom-up picture. The header must fit
// the block and the rows the header announces must fit after it.
int32_t applyToPacked(const TRepeatBase& object, int32_t operation, uint8_t* bytes, size_t size) {
    if (size < minimalHeader)
        return TNC_INVALID_REQUEST;
    const uint32_t headerSize = readU32(bytes);
    const auto width = static_cast<int32_t>(readU32(bytes + 4));
    const auto height = static_cast<int32_t>(readU32(bytes + 8));
    const uint16_t bitCount = static_cast<uint16_t>(bytes[14] | bytes[15] << 8);
    // Sizes of 2^31 and above turn negative in the casts and are refused here, as are rows stored
    // top-down with a negative height.
    if (bitCount != 24 || headerSize < minimalHeader || headerSize > size || width <= 0 ||
        height <= 0)
        return TNC_INVALID_REQUEST;
    // Rows are padded to a multiple of 4 bytes: width 5 has 15 bytes of pixels, (120 + 31) / 32 =
    // 4, times 4 gives 16. The 64-bit arithmetic keeps large widths from overflowing.
    const int64_t stride = ((24 * static_cast<int64_t>(width) + 31) / 32) * 4;
    // headerSize is at most size by now, so the subtraction cannot wrap, and the stride limit
    // keeps the product within 64 bits.
    if (stride > INT32_MAX ||
        static_cast<uint64_t>(stride) * static_cast<uint64_t>(height) > size - headerSize)
        return TNC_INVALID_REQUEST;
    uint8_t* pixels = bytes + headerSize;
    PicturePair p;
    // Orientation 0 makes row(0) the last stored row, which matches bottom-up storage.
    p.source = {width, height, static_cast<int32_t>(stride), 0, 3, pixels};
    p.destination = pixels;
    return object.Repeat(operation, p, nullptr);
}

int32_t applyToBlock(const TRepeatBase& object, int32_t operation, TBlockHandle handle) {
    if (!handle)
        return TNC_INVALID_REQUEST;
    auto* block = static_cast<varnell::MemoryBlock*>(handle);
    uint8_t* bytes = block->lock();
    if (!bytes)
        return TNC_INVALID_REQUEST;
    // Unlocks the block on leaving the function, after applyToPacked has finished with its bytes.
    struct Unlock {
        varnell::MemoryBlock* block;
        ~Unlock() { block->unlock(); }
    } unlock{block};
    return applyToPacked(object, operation, bytes, block->size());
}

} // namespace

int32_t applyPresetCorrection(TBlockHandle block) {
    const EngineState& state = engineState();
    if (!state.preset)
        return TNC_NO_PRESET;
    return applyToBlock(*state.preset, state.presetOperation, block);
}

// Uses the same prepared objects as doPreparedOperation, but on a whole picture block, without an
// area or progress callback.
int32_t applyPreparedCorrection(int32_t operation, TBlockHandle block) {
    const EngineState& state = engineState();
    if (operation == TNC_OP_IMAGE_CORRECTION)
        return applyToBlock(*state.preparedColor, operation, block);
    if (operation == TNC_OP_LAYER_CORRECTION)
        return applyToBlock(*state.preparedLayer, operation, block);
    return TNC_INVALID_REQUEST;
}

} // namespace tintcore
