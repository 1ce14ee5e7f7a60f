#pragma once
// TXMapMode: a linear mapping between two integer coordinate systems A and B, and MulDiv.

#include "tintcore.h"

#include <cstdint>

namespace varnell {

// a x b / c with a 64-bit product, rounded to nearest with halves away from zero; -1 when
// c is 0 or the quotient does not fit 32 bits.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

struct TXPoint {
    int32_t x = 0;
    int32_t y = 0;
};

class TXMapMode {
public:
    // Identity: every extent (x, y) = extent, every origin 0.
    explicit TXMapMode(TXPoint extent = {1, 1});

    void SetOriginA(TXPoint origin) { originA_ = origin; }
    void SetOriginB(TXPoint origin) { originB_ = origin; }
    void SetExtentA(TXPoint extent) { extentA_ = extent; }
    void SetExtentB(TXPoint extent) { extentB_ = extent; }
    TXPoint OriginA() const { return originA_; }
    TXPoint OriginB() const { return originB_; }
    TXPoint ExtentA() const { return extentA_; }
    TXPoint ExtentB() const { return extentB_; }

    // x' = MulDiv(x - origin A.x, extent B.x, extent A.x) + origin B.x, likewise y, for
    // each of the four edges.
    TRect AToB(const TRect& rect) const;
    TRect BToA(const TRect& rect) const;
    int32_t XAToB(int32_t x) const;
    int32_t YAToB(int32_t y) const;
    int32_t XBToA(int32_t x) const;
    int32_t YBToA(int32_t y) const;

private:
    TXPoint originA_;
    TXPoint originB_;
    TXPoint extentA_;
    TXPoint extentB_;
    TXPoint spareExtentA_;
    TXPoint spareExtentB_;
};

} // namespace varnell
