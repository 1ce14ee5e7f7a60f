/*
 * Tintcore: the colour-correction engine of Varnell.
 *
 * Plain C interface. Pictures cross by pointer and stay the caller's; every call is
 * synchronous, single-threaded and returns a result code. The engine keeps the last
 * processing of each operation, two prepared corrections and one preset between calls.
 */
#ifndef TINTCORE_H
#define TINTCORE_H

#include <stdint.h>

#if defined(TINTCORE_BUILDING)
#define TNC_API __attribute__((visibility("default")))
#else
#define TNC_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Operation codes; the same numbers name the last-processing slots 0..5. */
enum {
    TNC_OP_IMAGE_CORRECTION = 0,
    TNC_OP_LAYER_CORRECTION = 1,
    TNC_OP_LAYER_REPLACE = 2,
    TNC_OP_LAYER_FILL = 3,
    TNC_OP_LAYER_TRANSFER = 4,
    TNC_OP_COLOR_FILTER = 5,
    TNC_OP_POINT_COLOR = 6
};

/* Result codes. */
enum {
    TNC_OK = 0,
    TNC_INVALID_REQUEST = 1,
    TNC_OUT_OF_MEMORY = 2,
    TNC_CANCELLED = 3,
    TNC_NOTHING_TO_REPEAT = 4,
    TNC_CANNOT_WRITE_FILE = 5,
    TNC_CANNOT_READ_FILE = 6,
    TNC_NOT_PROCESSING_FILE = 7,
    TNC_NO_PRESET = 8
};

/* What a processing file may hold, as the program's fields offer it: the passes of the colour
 * filter and the tone (gamma) of the two corrections. A file with other values is refused with
 * TNC_NOT_PROCESSING_FILE. */
enum {
    TNC_MIN_FILTER_PASSES = 1,
    TNC_MAX_FILTER_PASSES = 10
};
#define TNC_MIN_TONE 0.01
#define TNC_MAX_TONE 9.99

/* Reference kinds of TReference.Kind. */
enum {
    TNC_REF_WHITE = 0,
    TNC_REF_BLACK = 1,
    TNC_REF_GRAY = 2,
    TNC_REF_COLOR = 3
};

/* Fraction of work done (0..1) -> nonzero to continue, 0 to cancel. May be null. */
typedef int32_t (*TProgressCallback)(double fraction);

/* A region handle: a pointer to the region object the program and the engine share
 * (varnell::Region); null means none. The engine only asks it whether it holds a point. */
typedef const void* TRegionHandle;

/* A picture block handle: a pointer to a movable memory block (varnell::MemoryBlock) holding
 * a packed bitmap: 40-byte header, then the rows bottom-up, each padded to 4 bytes. */
typedef void* TBlockHandle;

typedef struct TRect {
    int32_t Left, Top, Right, Bottom; /* Right and Bottom exclusive */
} TRect;

/* Pixel rows of a picture. Orientation 0: rows bottom-up; 1: top-down. */
typedef struct TImageDesc {
    int32_t Width;
    int32_t Height;
    int32_t Stride;
    int32_t Orientation;
    int32_t BytesPerPixel;
    uint8_t* Pixels;
} TImageDesc;

/* Processing area: a pixel belongs when it lies in the rectangle and, with a region, in it. */
typedef struct TArea {
    int32_t Left, Top, Right, Bottom;
    TRegionHandle Region;
} TArea;

/* A reference rectangle, 28 bytes. Region is not read by the engine; Reserved neither. */
typedef struct TReference {
    int32_t Left, Top, Right, Bottom;
    int32_t Region;
    int32_t Kind;
    int32_t Reserved;
} TReference;

/* A sample region of a colour layer; Range in percent, -99..100. */
typedef struct TLayerRegion {
    int32_t Left, Top, Right, Bottom;
    TRegionHandle Region;
    TImageDesc Image;
    int32_t Range;
} TLayerRegion;

/* Colour range of a layer: ratios x100 and brightness (largest channel). */
typedef struct TColorRange {
    uint16_t RedGreenLow, RedGreenHigh;
    uint16_t BlueGreenLow, BlueGreenHigh;
    uint16_t BrightnessLow, BrightnessHigh;
} TColorRange;

/* Operations 0 and 1, TNCPrepareImageOperation. */
typedef struct TCorrectionParams {
    int32_t Size;
    int32_t Width, Height, Stride, Orientation;
    int32_t BytesPerPixel;
    uint8_t* Source;
    uint8_t* Destination;
    int32_t Auto;
    TReference* References;
    int32_t ReferenceCount;
    int32_t WhiteMode;
    int32_t BlackMode;
    uint8_t LightValue[4];
    uint8_t DarkValue[4];
    int32_t WhiteTargetMode;
    int32_t BlackTargetMode;
    uint8_t ReferenceColor[4];
    int32_t ColorMode;
    TLayerRegion* LayerRegions;
    int32_t LayerRegionCount;
    TArea* Area;
    double Tone;
} TCorrectionParams;

/* Operations 2..5. Parameter: a colour (blue, green, red, 0) for 2..4, the pass count for 5. */
typedef struct TLayerParams {
    int32_t Size;
    int32_t Width, Height, Stride, Orientation;
    int32_t BytesPerPixel;
    uint8_t* Source;
    uint8_t* Destination;
    TLayerRegion* LayerRegions;
    int32_t LayerRegionCount;
    TArea* Area;
    union {
        uint8_t Color[4];
        int32_t Passes;
    } Parameter;
} TLayerParams;

/* Repeats, prepared and preset application. */
typedef struct TRepeatParams {
    int32_t Size;
    int32_t Width, Height, Stride, Orientation;
    int32_t BytesPerPixel;
    uint8_t* Source;
    uint8_t* Destination;
    TArea* Area;
} TRepeatParams;

/* Operation 6: white or black point of a rectangle. */
typedef struct TPointColorParams {
    int32_t Size;
    int32_t Width, Height, Stride, Orientation;
    int32_t BytesPerPixel;
    uint8_t* Pixels;
    TRect* Rect;
    int32_t Mode;
    int32_t White;
    uint8_t Answer[4];
} TPointColorParams;

/* TNCExtractImageColor: dominant colour of a rectangle. */
typedef struct TImageColorParams {
    int32_t Size;
    int32_t Width, Height, Stride, Orientation;
    int32_t BytesPerPixel;
    uint8_t* Pixels;
    TRect* Rect;
    uint8_t Answer[4];
} TImageColorParams;

/* TNCExtractImageRegionsColor: joint dominant colour of the colour references. */
typedef struct TRegionsColorParams {
    int32_t Size;
    int32_t Width, Height, Stride, Orientation;
    int32_t BytesPerPixel;
    uint8_t* Pixels;
    TReference* References;
    int32_t ReferenceCount;
    uint8_t Answer[4];
} TRegionsColorParams;

/* request: TCorrectionParams* (0, 1), TLayerParams* (2..5) or TPointColorParams* (6). */
TNC_API int32_t TNCDoImageOperation(int32_t operation, void* request, TProgressCallback callback);
TNC_API int32_t TNCDoRepeatedImageOperation(int32_t operation, TRepeatParams* request,
                                            TProgressCallback callback);
/* -1 when the slot of the operation holds a processing, else 0. */
TNC_API int32_t TNCIsRepeatedOperationAvailable(int32_t operation);
TNC_API int32_t TNCExtractImageColor(TImageColorParams* request);
TNC_API int32_t TNCExtractImageRegionsColor(TRegionsColorParams* request);
TNC_API int32_t TNCSaveLastProcessing(const char* fileName, int32_t operation);
TNC_API int32_t TNCLoadLastProcessing(const char* fileName, int32_t* operation);
TNC_API int32_t TNCSetPresetFile(const char* fileName);
TNC_API int32_t TNCApplyPresetCorrection(TBlockHandle block);
TNC_API int32_t TNCPrepareImageOperation(int32_t operation, TCorrectionParams* request);
TNC_API int32_t TNCApplyPreparedCorrection(int32_t operation, TBlockHandle block);
TNC_API int32_t TNCDoPreparedImageOperation(int32_t operation, TRepeatParams* request,
                                            TProgressCallback callback);

#ifdef __cplusplus
}
#endif

#endif /* TINTCORE_H */
