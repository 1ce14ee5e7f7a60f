/*
 * Converts the colour to Lab, scales a and b, and converts back with the same white point.
 */
#include "tune_color.h"

namespace varnell {

TBGR8 TunedColor(TBGR8 base, int percent) {
    // Black has no chroma to scale.
    if (base == TBGR8{0, 0, 0})
        return base;
    static const TColorSpace space = PreviewColorSpace(); // computed once
    const TWhitePoint white = WhitePointOf(kPreviewWhite);
    TLab lab = RGBToLab(space, ByteToNormalized(base), white);
    const double scale = percent / 100.0;
    lab.a *= scale;
    lab.b *= scale;
    return NormalizedToByte(LabToRGB(space, lab, white));
}

} // namespace varnell
