#pragma once
// TRefRegionList: the reference regions marked in one image window. Inserting a region applies
// the exclusion rules (at most one of black or dark, one of white or light, one gray; colour
// regions accumulate but never beside a gray one; a negative region only alone) and makes the
// new region the active one. Regions are never stored.

#include "app/core/storage/my_lists.h"
#include "platform/core/geometry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace varnell {

enum class TRefKind : uint8_t {
    Black = 0,
    White = 1,
    Gray = 2,
    Color = 3,
    Light = 4,
    Dark = 5,
    Negative = 6,
};

struct TRefRegion {
    TIntRect Rect;
    TRefKind Kind = TRefKind::Black;
    uint32_t RegionColor = 0; // kind Color: the reference colour 0x00BBGGRR
    bool Active = false;
};

class TRefRegionList : public TMyList<TRefRegion> {
public:
    // First region of kind k in list order, or null.
    TRefRegion* FindKind(TRefKind k) const;
    // Adds region with the exclusion rules and makes it active. Returns copies of the regions
    // it removed, so that the caller can repaint where they were.
    std::vector<TRefRegion> Insert(std::unique_ptr<TRefRegion> region);
    // Convenience: a region of kind k over rect (colour for kind Color).
    std::vector<TRefRegion> Insert(const TIntRect& rect, TRefKind k, uint32_t color = 0);

    TRefRegion* ActiveRegion() const;
    // Makes region the only active one; returns the region that was active before when it
    // differs from region (else null).
    TRefRegion* SetActive(TRefRegion* region);
    // Clears every Active flag; returns the last region that had it (or null).
    TRefRegion* ClearActive();
    // Removes the active region; the one before it becomes active, or the first when it was
    // first. Returns false when no region was active.
    bool DeleteActiveRegion(TRefRegion* removed = nullptr);

    // The region type the engine expects for kind k.
    static int32_t EngineType(TRefKind k);

private:
    void removeKind(TRefKind k, std::vector<TRefRegion>& removed);
};

} // namespace varnell
