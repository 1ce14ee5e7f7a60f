#pragma once
// TXRegion: a set of rectangles, started from one rectangle, from which others are
// subtracted; what remains is enumerated rectangle by rectangle (image windows paint the
// background around their picture with it).

#include "platform/core/region.h"
#include "tintcore.h"

#include <vector>

namespace varnell {

class TXRegion {
public:
    explicit TXRegion(const TRect& rect);

    void Subtract(const TRect& rect);
    bool IsEmpty() const { return region_.isEmpty(); }
    int32_t Count() const { return int32_t(rects_.size()); }
    // The rectangle of that index; the empty rectangle past the end.
    TRect Rect(int32_t index) const;
    const Region& region() const { return region_; }

private:
    void Collect();

    Region region_;
    std::vector<TRect> rects_;
};

} // namespace varnell
