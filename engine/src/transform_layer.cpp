/*
 * Recolours the pixels of a picture that a bit mask selects, or with TransferColor those it leaves
 * out. TransformLayer checks the pointers and goes row by row; transformRow copies the source row
 * and then changes runs of pixels in the destination, where transformPixel applies the mode.
 */
#include "transform_layer.h"

#include "apply_table.h"
#include "channel_maps.h"

#include <cstring>

namespace tintcore {

void transformPixel(uint8_t* p, int32_t bpp, bool in, int32_t mode, const Color& color,
                    uint8_t colorLargest) {
    switch (mode) {
    case ReplaceColor:
        if (in) {
            const double brightness = largestChannel(p, bpp);
            // Scales the colour to the pixel's brightness and drops the fraction: colour 200, 100,
            // 50 on a pixel whose largest channel is 101 gives 101, 50, 25.
            for (int32_t c = 0; c < bpp; ++c)
                p[c] = static_cast<uint8_t>(std::min(255.0, color[c] * brightness / colorLargest));
        }
        break;
    case FillColor:
        if (in)
            std::copy(color.begin(), color.begin() + bpp, p);
        break;
    case TransferColor:
        if (!in)
            std::copy(color.begin(), color.begin() + bpp, p);
        break;
    case NeutralGray:
        if (in)
            std::fill(p, p + bpp, largestChannel(p, bpp));
        break;
    case LumaGray:
        // The weights add up to 1, so a gray pixel keeps its value; p[2] is read, so bpp must be
        // at least 3.
        if (in)
            std::fill(p, p + bpp, roundToByte(0.3 * p[2] + 0.59 * p[1] + 0.11 * p[0]));
        break;
    default:
        break;
    }
}

namespace {

// The row function: unselected pixels keep their bytes unless the mode paints them, so a
// row is copied first and only the pixels the mode changes are visited.
void transformRow(const uint8_t* src, uint8_t* dst, const uint8_t* maskRow,
                  const TTransformParams& p, uint8_t colorLargest) {
    const int32_t bpp = p.bpp;
    // transformPixel reads its input from dst, so the copy must come first; in place the bytes are
    // already there.
    if (src != dst)
        std::memcpy(dst, src, static_cast<size_t>(p.width) * bpp);
    auto visit = [&](bool in) {
        return [&, in](int32_t x0, int32_t x1) {
            for (int32_t x = x0; x < x1; ++x)
                transformPixel(dst + static_cast<ptrdiff_t>(x) * bpp, bpp, in, p.mode, p.color,
                               colorLargest);
        };
    };
    auto skip = [](int32_t, int32_t) {};
    if (p.mode == TransferColor)
        forEachMaskRun(maskRow, p.width, skip, visit(false));
    else
        forEachMaskRun(maskRow, p.width, visit(true), skip);
}

} // namespace

int32_t TransformLayer(const TTransformParams& params, TProgressCallback callback) {
    if (!params.source || !params.destination || !params.maskBits)
        return TNC_INVALID_REQUEST;
    uint8_t colorLargest = largestChannel(params.color, params.bpp);
    // A black colour would make ReplaceColor divide by zero; with 1 the result is still black.
    if (colorLargest == 0)
        colorLargest = 1;
    const Picture src{params.width,       params.height, params.stride,
                      params.orientation, params.bpp,    const_cast<uint8_t*>(params.source)};
    const Picture dst{params.width,       params.height, params.stride,
                      params.orientation, params.bpp,    params.destination};
    for (int32_t y = 0; y < params.height; ++y) {
        transformRow(src.row(y), dst.row(y),
                     params.maskBits + static_cast<ptrdiff_t>(y) * params.maskStride, params,
                     colorLargest);
        // Cancelling keeps the rows already written, and a false return after the last row still
        // reports TNC_CANCELLED.
        if (callback && !callback(static_cast<double>(y + 1) / params.height))
            return TNC_CANCELLED;
    }
    return TNC_OK;
}

} // namespace tintcore
