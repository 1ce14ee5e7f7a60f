/*
 * Turns a correction request into one lookup map per channel. ComputeCorrectionTable first settles
 * the white and black points of the source, then their targets, then the maps, since each step
 * needs the results before it. AdjustTarget derives the target colours; BuildChannelTables chooses
 * for each channel between a curve through a mid colour and a straight line.
 */
#include "correction_table.h"

#include "measure.h"

namespace tintcore {

Color AdjustTarget(const Color& measured, const Color& given, int32_t mode, int32_t bpp,
                   FactorPrecision precision) {
    // A zero denominator gives the factor 255 instead of a division by zero. Single rounds the
    // factor through a float, which can tip a product to a neighbouring byte.
    auto factor = [precision](uint8_t num, uint8_t den) {
        const double f = den == 0 ? 255.0 : static_cast<double>(num) / den;
        return precision == FactorPrecision::Single ? static_cast<double>(static_cast<float>(f))
                                                    : f;
    };
    Color out = measured;
    switch (mode) {
    case 0: {
        // Brightness here is the largest channel. If it is 200 in the measured colour and the
        // given one is (50, 100, 25), the factor is 2 and the result (100, 200, 50).
        const double f = factor(largestChannel(measured, bpp), largestChannel(given, bpp));
        for (size_t c = 0; c < 4; ++c) {
            const double v = given[c] * f;
            out[c] = v > 255.0 ? 255 : roundToByte(v);
        }
        break;
    }
    case 1:
        out = given;
        break;
    case 2: {
        // The reverse of mode 0: measured (200, 120, 80) with a given brightness of 100 has the
        // factor 0.5 and becomes (100, 60, 40).
        const double f = factor(largestChannel(given, bpp), largestChannel(measured, bpp));
        for (size_t c = 0; c < 4; ++c)
            out[c] = roundToByte(measured[c] * f);
        break;
    }
    default:
        break;
    }
    return out;
}

ChannelTables BuildChannelTables(const Color& b0, const Color& bt, const Color& w0, const Color& wt,
                                 int32_t mode, const Color& x, const Color& y, int32_t bpp) {
    // Here y is the measured mid colour and x the given one; t is where y should end up.
    const Color t = AdjustTarget(y, x, mode, bpp, FactorPrecision::Single);
    ChannelTables out{{}, true};
    for (int32_t c = 0; c < bpp; ++c) {
        // CurveMap needs the mid column strictly between the ends, and the targets must rise
        // strictly too. Otherwise the channel takes the straight line and ignores the mid colour;
        // one such channel is enough to clear curved.
        if (b0[c] < y[c] && y[c] < w0[c] && bt[c] < t[c] && t[c] < wt[c]) {
            out.table.channels[c] = CurveMap({b0[c], bt[c]}, {y[c], t[c]}, {w0[c], wt[c]});
        } else {
            out.table.channels[c] = LinearMap(b0[c], bt[c], w0[c], wt[c]);
            out.curved = false;
        }
    }
    return out;
}

int32_t autoCount(int32_t mode) {
    switch (mode) {
    case 1:
    case 2:
        return 5;
    case 3:
        return 50;
    case 4:
        return 100;
    default:
        return 2;
    }
}

namespace {

// The first match in list order wins, so later references of the same kind are ignored here. A
// null list counts as empty whatever its count says.
const TReference* firstOfKind(const TCorrectionParams& request, int32_t kind) {
    if (!request.References)
        return nullptr;
    for (int32_t i = 0; i < request.ReferenceCount; ++i)
        if (request.References[i].Kind == kind)
            return &request.References[i];
    return nullptr;
}

} // namespace

bool ComputeCorrectionTable(const TCorrectionParams& request, TCorrectionTable& table) {
    if (!request.Source)
        return false;
    const Picture pic = pictureOf(request, request.Source);
    const int32_t bpp = pic.bpp;
    const bool wFlag = request.WhiteMode != 0;
    const bool bFlag = request.BlackMode != 0;
    const TReference* white = firstOfKind(request, TNC_REF_WHITE);
    const TReference* black = firstOfKind(request, TNC_REF_BLACK);
    const bool needAuto = request.Auto != 0 && ((wFlag && !white) || (bFlag && !black));
    if (!wFlag)
        white = nullptr;
    if (!bFlag)
        black = nullptr;

    // With both modes off these defaults are also the targets, which makes every line the
    // identity.
    Color w0 = uniformColor(255);
    Color b0 = uniformColor(0);
    // The scan has to come before the references, which then overwrite their own point.
    if (needAuto)
        ExtremeScan(pic, pic.bounds(), autoCount(request.WhiteMode), autoCount(request.BlackMode),
                    true, true, w0, b0);
    if (white)
        w0 = WhitePoint(pic, referenceRect(pic, *white), request.WhiteMode);
    if (black)
        b0 = BlackPoint(pic, referenceRect(pic, *black), request.BlackMode);

    // An end whose mode is off gets its own source colour as target, so it stays where it is.
    const Color wt = wFlag ? AdjustTarget(w0, colorFrom(request.LightValue),
                                          request.WhiteTargetMode, bpp, FactorPrecision::Double)
                           : w0;
    const Color bt = bFlag ? AdjustTarget(b0, colorFrom(request.DarkValue), request.BlackTargetMode,
                                          bpp, FactorPrecision::Double)
                           : b0;

    TCorrectionTable result;
    bool curved = true;
    if (const TReference* gray = firstOfKind(request, TNC_REF_GRAY)) {
        const Color y = DominantColor(pic, referenceRect(pic, *gray));
        uint8_t m = 0;
        // The gray's channels go through the plain lines and the largest result becomes the common
        // target. If they map to 120, 130 and 125, all three curves aim at 130, which makes the
        // gray neutral without darkening it.
        for (int32_t c = 0; c < bpp; ++c)
            m = std::max(m, LinearMap(b0[c], bt[c], w0[c], wt[c])[y[c]]);
        const ChannelTables t = BuildChannelTables(b0, bt, w0, wt, 1, uniformColor(m), y, bpp);
        result = t.table;
        curved = t.curved;
    } else if (firstOfKind(request, TNC_REF_COLOR)) {
        // Reached only without a gray reference, which takes precedence over colour references.
        const Color y = ColorReferencesAverage(pic, request.References, request.ReferenceCount);
        const ChannelTables t = BuildChannelTables(b0, bt, w0, wt, request.ColorMode,
                                                   colorFrom(request.ReferenceColor), y, bpp);
        result = t.table;
        curved = t.curved;
    } else {
        for (int32_t c = 0; c < bpp; ++c)
            result.channels[c] = LinearMap(b0[c], bt[c], w0[c], wt[c]);
    }
    // The table is written even when curved is false, so a false result with a source present
    // means that a mid colour was given and some channel fell back to its line.
    table = result;
    return curved;
}

} // namespace tintcore
