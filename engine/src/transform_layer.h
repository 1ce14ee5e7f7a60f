#pragma once
// TransformLayer: recolours the pixels inside (or, for layer transfer, outside) a layer mask.

#include "picture.h"

namespace tintcore {

enum TransformMode : int32_t {
    ReplaceColor = 0,  // the colour at the pixel's own brightness
    FillColor = 1,     // the colour
    TransferColor = 2, // everything outside the layer takes the colour
    NeutralGray = 3,   // every channel = the largest one
    LumaGray = 4       // every channel = 0.3 red + 0.59 green + 0.11 blue
};

struct TTransformParams {
    int32_t width = 0, height = 0, stride = 0, orientation = 0, bpp = 3;
    const uint8_t* source = nullptr;
    uint8_t* destination = nullptr;
    const uint8_t* maskBits = nullptr;
    int32_t maskStride = 0;
    int32_t mode = 0;
    Color color{};
};

// The scalar pixel helper: p transformed in place when the mode applies to it.
void transformPixel(uint8_t* p, int32_t bpp, bool in, int32_t mode, const Color& color,
                    uint8_t colorLargest);

int32_t TransformLayer(const TTransformParams& params, TProgressCallback callback);

} // namespace tintcore
