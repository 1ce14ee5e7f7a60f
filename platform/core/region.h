#pragma once
// A set of pixels built from rectangles and polygons, kept as horizontal bands of disjoint
// x spans (y sorted, spans sorted and non-touching). The engine and the program share it:
// a region handle is a pointer to one of these.

#include <cstdint>
#include <span>
#include <vector>

namespace varnell {

struct PointF {
    double x;
    double y;
};

class Region {
public:
    struct Span {
        int32_t x0; // first pixel
        int32_t x1; // one past the last pixel
        bool operator==(const Span&) const = default;
    };
    struct Band {
        int32_t y0; // first row
        int32_t y1; // one past the last row
        std::vector<Span> spans;
    };

    Region() = default;
    // The pixels left <= x < right, top <= y < bottom; empty when either side is not positive.
    static Region fromRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // The pixels whose centres (x + 0.5, y + 0.5) lie inside the polygon by the winding rule.
    static Region fromPolygon(std::span<const PointF> points);

    bool isEmpty() const { return bands_.empty(); }
    bool contains(int32_t x, int32_t y) const;
    // The spans of row y, sorted by x; empty when the row holds no pixel of the region.
    std::span<const Span> rowSpans(int32_t y) const;
    // The smallest rectangle holding the region: left, top, right, bottom (all 0 when empty).
    void bounds(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const;
    const std::vector<Band>& bands() const { return bands_; }

    Region united(const Region& other) const;
    Region subtracted(const Region& other) const;
    Region intersected(const Region& other) const;
    Region translated(int32_t dx, int32_t dy) const;
    void unite(const Region& other) { *this = united(other); }
    void subtract(const Region& other) { *this = subtracted(other); }

    bool operator==(const Region& other) const;

private:
    enum class Op { Union, Subtract, Intersect };
    static Region combine(const Region& a, const Region& b, Op op);
    void appendBand(int32_t y0, int32_t y1, std::vector<Span>&& spans);

    std::vector<Band> bands_;
};

} // namespace varnell
