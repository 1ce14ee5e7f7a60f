/*
 * Declares the calls that run, repeat, prepare, store and reload picture operations. They work
 * together through the shared engine state: a successful doImageOperation or loadLastProcessing
 * supplies what doRepeatedOperation and saveLastProcessing use. Likewise setPresetFile comes
 * before applyPresetCorrection, and prepareOperation before doPreparedOperation and
 * applyPreparedCorrection.
 */
#pragma once
// The operation handlers behind the exports.

#include "tintcore.h"

namespace tintcore {

int32_t doImageOperation(int32_t operation, void* request, TProgressCallback callback);
int32_t doRepeatedOperation(int32_t operation, const TRepeatParams* request,
                            TProgressCallback callback);
int32_t extractImageColor(TImageColorParams* request);
int32_t extractRegionsColor(TRegionsColorParams* request);
int32_t prepareOperation(int32_t operation, const TCorrectionParams* request);
int32_t doPreparedOperation(int32_t operation, const TRepeatParams* request,
                            TProgressCallback callback);

int32_t saveLastProcessing(const char* fileName, int32_t operation);
int32_t loadLastProcessing(const char* fileName, int32_t* operation);
int32_t setPresetFile(const char* fileName);
int32_t applyPresetCorrection(TBlockHandle block);
int32_t applyPreparedCorrection(int32_t operation, TBlockHandle block);

} // namespace tintcore

namespace tintcore {
// -1 when the slot of operation 0..5 holds a processing, else 0.
int32_t repeatAvailable(int32_t operation);
} // namespace tintcore
