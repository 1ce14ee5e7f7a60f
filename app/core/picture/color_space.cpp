/*
 * Converts single colours step by step between bytes, normalised RGB, XYZ and Lab, in both
 * directions. BuildColorSpace derives the pair of matrices that the RGB and XYZ steps use, and the
 * Lab steps take the white point separately, so a round trip needs the same space and white point
 * both ways. Values outside the gamut may pass through as doubles above 1 and are cut to range
 * only on the way to bytes.
 */
#include "color_space.h"

#include <cmath>

namespace varnell {

namespace {

using Matrix = double[3][3];

// Inverse by determinant and adjugate; false for a singular matrix.
bool Invert(const Matrix& m, Matrix& inverse) {
    const double c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    const double c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    const double c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    const double det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
    // Also catches NaN and overflow. The inverse is left unwritten on failure; on success it is
    // filled while m is still being read, so the two must not be the same matrix.
    if (det == 0 || !std::isfinite(det))
        return false;
    inverse[0][0] = c00 / det;
    inverse[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
    inverse[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
    inverse[1][0] = c01 / det;
    inverse[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
    inverse[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
    inverse[2][0] = c02 / det;
    inverse[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
    inverse[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
    return true;
}

void Multiply(const Matrix& m, const double (&v)[3], double (&out)[3]) {
    for (int r = 0; r < 3; ++r)
        out[r] = m[r][0] * v[0] + m[r][1] * v[1] + m[r][2] * v[2];
}

// Zero, negative and NaN input gives 0, because pow of a negative base with a fractional exponent
// would be NaN. Delinearise does the same on the way back.
double Linearise(double v, double gamma) {
    return v > 0 ? std::pow(v, gamma) : 0;
}
double Delinearise(double v, double gamma) {
    return v > 0 ? std::pow(v, 1 / gamma) : 0;
}

constexpr double kEpsilon = 0.008856;
// The straight line meets the cube root at kEpsilon, both giving about 0.2069, so there is no
// visible jump.
double F(double t) {
    return t > kEpsilon ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0;
}

uint8_t Clamp(double v) {
    // The cast below truncates, so callers round first.
    if (!(v > 0)) // also NaN
        return 0;
    return v > 255 ? 255 : uint8_t(v);
}

} // namespace

std::optional<TColorSpace> BuildColorSpace(TChromaticity white, TChromaticity red,
                                           TChromaticity green, TChromaticity blue,
                                           const double (&gamma)[3]) {
    // Must come before WhitePointOf, which divides by y.
    if (white.y == 0)
        return std::nullopt;
    // Columns: the xyz triples of red, green and blue.
    const TChromaticity primaries[3] = {red, green, blue};
    Matrix columns;
    for (int c = 0; c < 3; ++c) {
        columns[0][c] = primaries[c].x;
        columns[1][c] = primaries[c].y;
        columns[2][c] = 1 - primaries[c].x - primaries[c].y;
    }
    Matrix inverse;
    if (!Invert(columns, inverse))
        return std::nullopt;
    // Solves for the weight of each primary such that RGB (1, 1, 1) lands on the white point at Y
    // = 1. For the preview white, Xn = 0.3127 / 0.329, about 0.9505, and Zn is about 1.0891.
    const TWhitePoint w = WhitePointOf(white);
    const double whiteXYZ[3] = {w.Xn, 1.0, w.Zn};
    double scale[3];
    Multiply(inverse, whiteXYZ, scale);

    TColorSpace space{};
    for (int c = 0; c < 3; ++c) {
        space.Gamma[c] = gamma[c];
        for (int r = 0; r < 3; ++r)
            space.ToXYZ[r][c] = columns[r][c] * scale[c];
    }
    // Can still fail after the first inversion: a primary whose weight is 0 leaves a zero column.
    if (!Invert(space.ToXYZ, space.FromXYZ))
        return std::nullopt;
    return space;
}

TColorSpace PreviewColorSpace() {
    // The result is dereferenced unchecked, so the preview constants must stay non-degenerate.
    static const TColorSpace space =
        *BuildColorSpace(kPreviewWhite, kPreviewRed, kPreviewGreen, kPreviewBlue, {1.0, 1.0, 1.0});
    return space;
}

TWhitePoint WhitePointOf(TChromaticity white) {
    return {white.x / white.y, (1 - white.x - white.y) / white.y};
}

TRGB ByteToNormalized(TBGR8 color) {
    return {color.Red / 255.0, color.Green / 255.0, color.Blue / 255.0};
}

TBGR8 NormalizedToByte(TRGB color) {
    // Blue comes first to match the field order of TBGR8. A channel of 1.2 becomes 306 and is cut
    // to 255.
    return {Clamp(std::nearbyint(color.B * 255)), Clamp(std::nearbyint(color.G * 255)),
            Clamp(std::nearbyint(color.R * 255))};
}

TBGR8 IntToByte(int32_t red, int32_t green, int32_t blue) {
    // Clamps before narrowing, otherwise 300 would wrap to 44.
    auto clamp = [](int32_t v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); };
    return {clamp(blue), clamp(green), clamp(red)};
}

TXYZ RGBToXYZ(const TColorSpace& space, TRGB color) {
    const double linear[3] = {Linearise(color.R, space.Gamma[0]),
                              Linearise(color.G, space.Gamma[1]),
                              Linearise(color.B, space.Gamma[2])};
    double xyz[3];
    Multiply(space.ToXYZ, linear, xyz);
    return {xyz[0], xyz[1], xyz[2]};
}

TRGB XYZToRGB(const TColorSpace& space, TXYZ color) {
    const double xyz[3] = {color.X, color.Y, color.Z};
    double linear[3];
    Multiply(space.FromXYZ, xyz, linear);
    return {Delinearise(linear[0], space.Gamma[0]), Delinearise(linear[1], space.Gamma[1]),
            Delinearise(linear[2], space.Gamma[2])};
}

TLab XYZToLab(TXYZ color, TWhitePoint white) {
    const double fy = F(color.Y);
    // Y needs no division because Yn is 1.
    const double l = color.Y > kEpsilon ? 116 * fy - 16 : 903.3 * color.Y;
    return {l, 500 * (F(color.X / white.Xn) - fy), 200 * (fy - F(color.Z / white.Zn))};
}

TXYZ LabToXYZ(TLab color, TWhitePoint white) {
    // The limit is 903.3 x kEpsilon, so it must change together with XYZToLab. Below it the linear
    // part of F is undone for all three values: the 16 / 116 offsets cancel, leaving 3893.5 = 500
    // x 7.787 and 1557.4 = 200 x 7.787 as divisors.
    if (color.L <= 7.9996248) {
        const double y = color.L / 903.3;
        return {(color.a / 3893.5 + y) * white.Xn, y, (y - color.b / 1557.4) * white.Zn};
    }
    const double fy = (color.L + 16) / 116;
    const double fx = fy + color.a / 500;
    const double fz = fy - color.b / 200;
    return {white.Xn * fx * fx * fx, fy * fy * fy, white.Zn * fz * fz * fz};
}

TLab RGBToLab(const TColorSpace& space, TRGB color, TWhitePoint white) {
    return XYZToLab(RGBToXYZ(space, color), white);
}

TRGB LabToRGB(const TColorSpace& space, TLab color, TWhitePoint white) {
    return XYZToRGB(space, LabToXYZ(color, white));
}

} // namespace varnell
