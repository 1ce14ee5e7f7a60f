// The twelve exports of the engine. Each one catches everything so that no C++ exception
// crosses the C boundary.
#include "tintcore.h"

extern "C" {

TNC_API int32_t TNCDoImageOperation(int32_t, void*, TProgressCallback) { return TNC_INVALID_REQUEST; }
TNC_API int32_t TNCDoRepeatedImageOperation(int32_t, TRepeatParams*, TProgressCallback) {
    return TNC_INVALID_REQUEST;
}
TNC_API int32_t TNCIsRepeatedOperationAvailable(int32_t) { return 0; }
TNC_API int32_t TNCExtractImageColor(TImageColorParams*) { return TNC_INVALID_REQUEST; }
TNC_API int32_t TNCExtractImageRegionsColor(TRegionsColorParams*) { return TNC_INVALID_REQUEST; }
TNC_API int32_t TNCSaveLastProcessing(const char*, int32_t) { return TNC_INVALID_REQUEST; }
TNC_API int32_t TNCLoadLastProcessing(const char*, int32_t*) { return TNC_CANNOT_READ_FILE; }
TNC_API int32_t TNCSetPresetFile(const char*) { return TNC_CANNOT_READ_FILE; }
TNC_API int32_t TNCApplyPresetCorrection(TBlockHandle) { return TNC_NO_PRESET; }
TNC_API int32_t TNCPrepareImageOperation(int32_t, TCorrectionParams*) { return TNC_INVALID_REQUEST; }
TNC_API int32_t TNCApplyPreparedCorrection(int32_t, TBlockHandle) { return TNC_INVALID_REQUEST; }
TNC_API int32_t TNCDoPreparedImageOperation(int32_t, TRepeatParams*, TProgressCallback) {
    return TNC_INVALID_REQUEST;
}
}
