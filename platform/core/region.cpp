/*
 * Builds pixel sets from rectangles and polygons and combines them by sweeping over sorted edges.
 * Set operations go through combine, which cuts the plane into rows between band edges and hands
 * each strip's spans to mergeSpans. Both combine and fromPolygon add their rows through
 * appendBand, which drops empty rows and joins equal neighbours. Lookups depend on that order and
 * use binary search, while operator== depends on equal pixel sets having equal band lists.
 */
#include "region.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace varnell {

namespace {

using Span = Region::Span;

// Merges two sorted span lists by the operation: a pixel is in the result when
// (in a) op (in b). Sweeps the span boundaries once.
template <typename Keep>
std::vector<Span> mergeSpans(const std::vector<Span>& a, const std::vector<Span>& b, Keep keep) {
    // Membership can change only at a span's edge, so one test at the start of each interval
    // between neighbouring edges settles the whole interval. Subtracting {4, 6} from {0, 10} gives
    // the edges 0, 4, 6, 10 and keeps {0, 4} and {6, 10}.
    std::vector<int32_t> xs;
    xs.reserve(2 * (a.size() + b.size()));
    for (const Span& s : a) {
        xs.push_back(s.x0);
        xs.push_back(s.x1);
    }
    for (const Span& s : b) {
        xs.push_back(s.x0);
        xs.push_back(s.x1);
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());

    std::vector<Span> out;
    size_t ia = 0, ib = 0;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        const int32_t x = xs[i];
        // The edges rise, so the indices only move forward; a span ending at x no longer covers
        // it.
        while (ia < a.size() && a[ia].x1 <= x)
            ++ia;
        while (ib < b.size() && b[ib].x1 <= x)
            ++ib;
        const bool inA = ia < a.size() && a[ia].x0 <= x;
        const bool inB = ib < b.size() && b[ib].x0 <= x;
        if (!keep(inA, inB))
            continue;
        // Kept intervals that touch become one span: the union of {0, 4} and {4, 8} is {0, 8}, not
        // two spans.
        if (!out.empty() && out.back().x1 == x)
            out.back().x1 = xs[i + 1];
        else
            out.push_back({x, xs[i + 1]});
    }
    return out;
}

} // namespace

Region Region::fromRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Region r;
    if (right > left && bottom > top)
        r.bands_.push_back({top, bottom, {{left, right}}});
    return r;
}

Region Region::fromPolygon(std::span<const PointF> points) {
    Region r;
    const size_t n = points.size();
    if (n < 3)
        return r;
    double minY = std::numeric_limits<double>::max();
    double maxY = std::numeric_limits<double>::lowest();
    for (const PointF& p : points) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Only rows whose centre y + 0.5 lies between minY and maxY are scanned: minY 0.6 starts at
    // row 1, and maxY 3.0 ends at row 2.
    const int32_t yFirst = static_cast<int32_t>(std::ceil(minY - 0.5));
    const int32_t yLast = static_cast<int32_t>(std::floor(maxY - 0.5)); // inclusive
    struct Crossing {
        double x;
        int dir;
    };
    std::vector<Crossing> crossings;
    for (int32_t y = yFirst; y <= yLast; ++y) {
        const double cy = y + 0.5;
        crossings.clear();
        for (size_t i = 0; i < n; ++i) {
            const PointF& a = points[i];
            // The modulo closes the polygon with an edge from the last point to the first.
            const PointF& b = points[(i + 1) % n];
            // Half-open in y so that a vertex on the scan line counts once.
            if ((a.y <= cy && b.y > cy) || (b.y <= cy && a.y > cy)) {
                // The test above rejects horizontal edges, so the divisor is not zero.
                const double t = (cy - a.y) / (b.y - a.y);
                crossings.push_back({a.x + t * (b.x - a.x), b.y > a.y ? 1 : -1});
            }
        }
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
        std::vector<Span> spans;
        // The running sum of edge directions is the winding number to the right of each crossing.
        // Any non-zero value counts as inside, so an area circled twice in the same direction
        // stays filled.
        int winding = 0;
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += crossings[i].dir;
            if (winding == 0)
                continue;
            // Pixels whose centre x + 0.5 lies in [xa, xb).
            const auto x0 = static_cast<int32_t>(std::ceil(crossings[i].x - 0.5));
            // Crossings at 1.5 and 3.5 give {1, 3}: the centre of pixel 1 lies on the left edge
            // and is in, that of pixel 3 lies on the right edge and is out.
            const auto x1 = static_cast<int32_t>(std::ceil(crossings[i + 1].x - 0.5));
            if (x1 <= x0)
                continue;
            // A crossing where the winding stays non-zero splits one filled run in two; the pieces
            // are joined again here.
            if (!spans.empty() && spans.back().x1 >= x0)
                spans.back().x1 = std::max(spans.back().x1, x1);
            else
                spans.push_back({x0, x1});
        }
        r.appendBand(y, y + 1, std::move(spans));
    }
    return r;
}

// Rows must arrive from top to bottom without overlap, as only the last band is looked at. Rows 0
// to 1 and 1 to 2 with equal spans become one band 0 to 2. Since empty span lists are dropped, a
// stored band has at least one span.
void Region::appendBand(int32_t y0, int32_t y1, std::vector<Span>&& spans) {
    if (spans.empty() || y1 <= y0)
        return;
    if (!bands_.empty() && bands_.back().y1 == y0 && bands_.back().spans == spans) {
        bands_.back().y1 = y1;
        return;
    }
    bands_.push_back({y0, y1, std::move(spans)});
}

// Finds the first span that ends after x; since spans are sorted and disjoint, no other can hold
// x.
bool Region::contains(int32_t x, int32_t y) const {
    const auto spans = rowSpans(y);
    auto it = std::upper_bound(spans.begin(), spans.end(), x,
                               [](int32_t v, const Span& s) { return v < s.x1; });
    return it != spans.end() && it->x0 <= x;
}

// The result points into this region's own storage, so it must not be used after the region is
// changed or destroyed.
std::span<const Region::Span> Region::rowSpans(int32_t y) const {
    auto it = std::upper_bound(bands_.begin(), bands_.end(), y,
                               [](int32_t v, const Band& b) { return v < b.y1; });
    if (it == bands_.end() || it->y0 > y)
        return {};
    return it->spans;
}

void Region::bounds(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const {
    left = top = right = bottom = 0;
    if (bands_.empty())
        return;
    top = bands_.front().y0;
    bottom = bands_.back().y1;
    left = std::numeric_limits<int32_t>::max();
    right = std::numeric_limits<int32_t>::min();
    // The outer bands give top and bottom, but any band may reach furthest left or right. front()
    // and back() are valid because no band is stored without spans.
    for (const Band& b : bands_) {
        left = std::min(left, b.spans.front().x0);
        right = std::max(right, b.spans.back().x1);
    }
}

// Between two neighbouring band edges of either region the spans of both are constant, so one
// mergeSpans call serves the whole strip. Bands 0 to 10 and 5 to 15 give the strips 0 to 5, 5 to
// 10 and 10 to 15.
Region Region::combine(const Region& a, const Region& b, Op op) {
    std::vector<int32_t> ys;
    for (const Band& band : a.bands_) {
        ys.push_back(band.y0);
        ys.push_back(band.y1);
    }
    for (const Band& band : b.bands_) {
        ys.push_back(band.y0);
        ys.push_back(band.y1);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    // Used where a region has no band in the strip, letting sa and sb be references without
    // copying spans.
    static const std::vector<Span> none;
    Region out;
    size_t ia = 0, ib = 0;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        const int32_t y = ys[i];
        while (ia < a.bands_.size() && a.bands_[ia].y1 <= y)
            ++ia;
        while (ib < b.bands_.size() && b.bands_[ib].y1 <= y)
            ++ib;
        const auto& sa = (ia < a.bands_.size() && a.bands_[ia].y0 <= y) ? a.bands_[ia].spans : none;
        const auto& sb = (ib < b.bands_.size() && b.bands_[ib].y0 <= y) ? b.bands_[ib].spans : none;
        std::vector<Span> spans;
        switch (op) {
        case Op::Union:
            spans = mergeSpans(sa, sb, [](bool x, bool y2) { return x || y2; });
            break;
        case Op::Subtract:
            spans = mergeSpans(sa, sb, [](bool x, bool y2) { return x && !y2; });
            break;
        case Op::Intersect:
            spans = mergeSpans(sa, sb, [](bool x, bool y2) { return x && y2; });
            break;
        }
        out.appendBand(y, ys[i + 1], std::move(spans));
    }
    return out;
}

Region Region::united(const Region& other) const { return combine(*this, other, Op::Union); }
Region Region::subtracted(const Region& other) const {
    return combine(*this, other, Op::Subtract);
}
Region Region::intersected(const Region& other) const {
    return combine(*this, other, Op::Intersect);
}

// A uniform shift keeps order and gaps, so nothing needs merging again; the shifted edges must fit
// in int32_t.
Region Region::translated(int32_t dx, int32_t dy) const {
    Region r = *this;
    for (Band& b : r.bands_) {
        b.y0 += dy;
        b.y1 += dy;
        for (Span& s : b.spans) {
            s.x0 += dx;
            s.x1 += dx;
        }
    }
    return r;
}

bool Region::operator==(const Region& other) const {
    if (bands_.size() != other.bands_.size())
        return false;
    for (size_t i = 0; i < bands_.size(); ++i) {
        const Band& l = bands_[i];
        const Band& r = other.bands_[i];
        if (l.y0 != r.y0 || l.y1 != r.y1 || l.spans != r.spans)
            return false;
    }
    return true;
}

} // namespace varnell
