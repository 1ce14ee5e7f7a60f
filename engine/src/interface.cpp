// The twelve exports of the engine. Each one catches everything so that no C++ exception
// crosses the C boundary: running out of memory gives 2, anything else 1.
#include "tintcore.h"

#include "operations.h"

#include <new>

namespace {

// Runs the call before returning, so lambdas may capture the export's parameters by reference. The
// call's own result passes through unchanged; only exceptions are translated here.
template <typename Call> int32_t guarded(Call&& call) noexcept {
    try {
        // The call has to stay inside the try block: with noexcept, an exception that got past the
        // handlers would end the process.
        return call();
    } catch (const std::bad_alloc&) {
        return TNC_OUT_OF_MEMORY;
    } catch (...) {
        return TNC_INVALID_REQUEST;
    }
}

} // namespace

extern "C" {

// The request is untyped, so nothing at this boundary can check that it fits the operation; the
// caller must pass the matching struct.
TNC_API int32_t TNCDoImageOperation(int32_t operation, void* request, TProgressCallback callback) {
    return guarded([&] { return tintcore::doImageOperation(operation, request, callback); });
}

TNC_API int32_t TNCDoRepeatedImageOperation(int32_t operation, TRepeatParams* request,
                                            TProgressCallback callback) {
    return guarded([&] { return tintcore::doRepeatedOperation(operation, request, callback); });
}

TNC_API int32_t TNCIsRepeatedOperationAvailable(int32_t operation) {
    return guarded([&] { return tintcore::repeatAvailable(operation); });
}

TNC_API int32_t TNCExtractImageColor(TImageColorParams* request) {
    return guarded([&] { return tintcore::extractImageColor(request); });
}

TNC_API int32_t TNCExtractImageRegionsColor(TRegionsColorParams* request) {
    return guarded([&] { return tintcore::extractRegionsColor(request); });
}

// No lock is taken here or in the other exports. They work on one global engine state, so the host
// must keep its calls on one thread.
TNC_API int32_t TNCSaveLastProcessing(const char* fileName, int32_t operation) {
    return guarded([&] { return tintcore::saveLastProcessing(fileName, operation); });
}

// Here operation is a pointer, unlike in the save call, and goes on unchecked by this wrapper.
TNC_API int32_t TNCLoadLastProcessing(const char* fileName, int32_t* operation) {
    return guarded([&] { return tintcore::loadLastProcessing(fileName, operation); });
}

TNC_API int32_t TNCSetPresetFile(const char* fileName) {
    return guarded([&] { return tintcore::setPresetFile(fileName); });
}

// Takes neither a file name nor an operation, so the correction has to come from the preset the
// engine holds.
TNC_API int32_t TNCApplyPresetCorrection(TBlockHandle block) {
    return guarded([&] { return tintcore::applyPresetCorrection(block); });
}

TNC_API int32_t TNCPrepareImageOperation(int32_t operation, TCorrectionParams* request) {
    return guarded([&] { return tintcore::prepareOperation(operation, request); });
}

// Only an operation and a block are passed: the correction itself must have been prepared by an
// earlier call and is kept in the engine state between calls.
TNC_API int32_t TNCApplyPreparedCorrection(int32_t operation, TBlockHandle block) {
    return guarded([&] { return tintcore::applyPreparedCorrection(operation, block); });
}

TNC_API int32_t TNCDoPreparedImageOperation(int32_t operation, TRepeatParams* request,
                                            TProgressCallback callback) {
    return guarded([&] { return tintcore::doPreparedOperation(operation, request, callback); });
}
}
