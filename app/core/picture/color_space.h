#pragma once
// Conversions of single colours between 8-bit RGB, normalised RGB, CIE XYZ and CIE 1976
// L*a*b*, for a colour space given by the chromaticities of its primaries and white point
// and a gamma per channel.

#include <cstdint>
#include <optional>

namespace varnell {

struct TChromaticity {
    double x, y; // z = 1 - x - y
};

struct TBGR8 {
    uint8_t Blue, Green, Red; // pixel order
    bool operator==(const TBGR8&) const = default;
};
struct TRGB {
    double R, G, B; // normalised, 0..1 inside the gamut
};
struct TXYZ {
    double X, Y, Z;
};
struct TLab {
    double L, a, b;
};
struct TWhitePoint {
    double Xn, Zn; // Yn = 1
};

struct TColorSpace {
    double Gamma[3];      // red, green, blue
    double ToXYZ[3][3];   // RGB -> XYZ, row-major
    double FromXYZ[3][3]; // its inverse
};

// The colour space the colour-correction preview works in.
constexpr TChromaticity kPreviewWhite{0.3127, 0.329};
constexpr TChromaticity kPreviewRed{0.64, 0.33};
constexpr TChromaticity kPreviewGreen{0.29, 0.6};
constexpr TChromaticity kPreviewBlue{0.15, 0.06};

// The matrices from the primaries and the white point; none when the primaries are
// degenerate (their xyz triples do not span the space) or the white point has y = 0.
std::optional<TColorSpace> BuildColorSpace(TChromaticity white, TChromaticity red,
                                           TChromaticity green, TChromaticity blue,
                                           const double (&gamma)[3]);
// The preview's colour space, all gammas 1.0.
TColorSpace PreviewColorSpace();

// Xn = x / y, Zn = (1 - x - y) / y.
TWhitePoint WhitePointOf(TChromaticity white);

TRGB ByteToNormalized(TBGR8 color);
// Round(v x 255) per channel, clamped to 0..255.
TBGR8 NormalizedToByte(TRGB color);
// Three values clamped to 0..255, red, green, blue in.
TBGR8 IntToByte(int32_t red, int32_t green, int32_t blue);

TXYZ RGBToXYZ(const TColorSpace& space, TRGB color);
TRGB XYZToRGB(const TColorSpace& space, TXYZ color);
TLab XYZToLab(TXYZ color, TWhitePoint white);
TXYZ LabToXYZ(TLab color, TWhitePoint white);
TLab RGBToLab(const TColorSpace& space, TRGB color, TWhitePoint white);
TRGB LabToRGB(const TColorSpace& space, TLab color, TWhitePoint white);

} // namespace varnell
