/*
 * Builds 256-entry lookup maps for one channel and averages histograms. CurveMap starts from the
 * LinearMap of its end points, clears the columns between them and plots a sampled Bezier curve
 * there, so columns outside the ends keep the clamped line. Single-precision slopes and truncated
 * curve heights both shape the resulting bytes.
 */
#include "channel_maps.h"

#include <algorithm>
#include <cmath>

namespace tintcore {

double roundEven(double v) {
    return std::nearbyint(v);
}

uint8_t roundToByte(double v) {
    if (!(v > 0.0)) // also NaN
        return 0;
    if (v >= 255.0)
        return 255;
    return static_cast<uint8_t>(std::nearbyint(v));
}

ChannelMap LinearMap(int32_t s0, int32_t t0, int32_t s1, int32_t t1) {
    // Slope and offset are kept as singles.
    const float k =
        s1 == s0 ? 255.0f
                 : static_cast<float>(static_cast<double>(t1 - t0) / static_cast<double>(s1 - s0));
    // The map is i * k - off. Through (10, 0) and (110, 200), k is 2 and off is 20, so i = 60
    // gives 100.
    const float off = static_cast<float>(static_cast<double>(s0) * k - t0);
    ChannelMap map{};
    for (int32_t i = 0; i < 256; ++i)
        map[i] = roundToByte(static_cast<double>(i) * k - off);
    return map;
}

namespace {

long double bezier(long double t, long double p0, long double p1, long double p2, long double p3) {
    const long double u = 1.0L - t;
    return u * u * u * p0 + 3.0L * t * u * u * p1 + 3.0L * t * t * u * p2 + t * t * t * p3;
}

// Truncates toward zero into a range an int holds safely.
int32_t truncClamped(long double v) {
    // Bounded before the cast, because converting a value an int cannot hold is undefined.
    if (v < -1.0e6L)
        return -1000000;
    if (v > 1.0e6L)
        return 1000000;
    return static_cast<int32_t>(v);
}

} // namespace

ChannelMap CurveMap(MapPoint pb, MapPoint pm, MapPoint pw) {
    ChannelMap map = LinearMap(pb.x, pb.y, pw.x, pw.y);
    for (int32_t i = std::max(pb.x + 1, 0); i <= std::min(pw.x - 1, 255); ++i)
        map[i] = 0;

    // The sample at which x(t) reaches the mid point's column; t steps by repeated addition.
    constexpr long double step = 0.001L;
    // The first sample whose x truncates to pm.x wins; 0.5 stays when none does.
    long double tm = 0.5L;
    for (long double t = 0.0L; t <= 1.0L; t += step) {
        if (truncClamped(bezier(t, pb.x, pm.x, pm.x, pw.x)) == pm.x) {
            tm = t;
            break;
        }
    }
    const long double um = 1.0L - tm;
    long double d = 3.0L * tm * um * um + 3.0L * tm * tm * um;
    if (d == 0.0L)
        d = 1e-9L;
    // Solves the curve's height at tm for the shared control height c. With pb.y = 0, pw.y = 200,
    // pm.y = 150 and tm = 0.5, d is 0.75 and c = (150 - 25) / 0.75, about 166.7.
    const long double c = (pm.y - um * um * um * pb.y - tm * tm * tm * pw.y) / d;

    // With ends within 0..255, x moves by at most 3 * 255 * 0.001 = 0.765 per step, so no column
    // between them is skipped. A coarser step could leave cleared columns at 0.
    for (long double t = 0.0L; t <= 1.0L; t += step) {
        const long double x = bezier(t, pb.x, pm.x, pm.x, pw.x);
        long double y = bezier(t, pb.y, c, c, pw.y);
        y = std::clamp(y, 0.0L, 255.0L);
        const int32_t xi = truncClamped(x);
        if (xi >= pb.x && xi <= pw.x && xi >= 0 && xi <= 255)
            map[xi] = static_cast<uint8_t>(y);
    }
    return map;
}

uint8_t HistogramMean(const Histogram& h) {
    double s1 = 0.0, s0 = 0.0;
    for (int32_t i = 0; i < 256; ++i) {
        s1 += static_cast<double>(i) * h[i];
        s0 += h[i];
    }
    if (s0 == 0.0)
        return 0;
    return roundToByte(s1 / s0);
}

} // namespace tintcore
