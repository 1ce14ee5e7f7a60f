#pragma once
// The 256-entry channel maps the correction is built from: straight lines and the Bezier
// curve through a mid point, plus the histogram mean used by the measurements.

#include <array>
#include <cstdint>

namespace tintcore {

using ChannelMap = std::array<uint8_t, 256>;
using Histogram = std::array<uint32_t, 256>;

// Round to nearest, halves to even, under the default rounding mode.
double roundEven(double v);
// Round and clamp into 0..255.
uint8_t roundToByte(double v);

// The straight line through (s0, t0) and (s1, t1), slope 255 when s0 = s1.
ChannelMap LinearMap(int32_t s0, int32_t t0, int32_t s1, int32_t t1);

struct MapPoint {
    int32_t x, y;
};
// The cubic Bezier curve from pb to pw whose two inner control points share x = pm.x and a
// height chosen so that the curve passes through pm. Needs pb.x < pm.x < pw.x.
ChannelMap CurveMap(MapPoint pb, MapPoint pm, MapPoint pw);

// Mean bin of a histogram, rounded; 0 for an empty histogram.
uint8_t HistogramMean(const Histogram& h);

} // namespace tintcore
