/*
 * Keeps the marked regions free of forbidden combinations and moves the active flag between them.
 * Insert first removes what conflicts with the new region, saving a copy of each, then adds it and
 * hands over to SetActive, which clears the old flag before setting the new one. Deleting the
 * active region passes the flag to a neighbour. The searches skip null entries.
 */
#include "ref_region_list.h"

#include <optional>

namespace varnell {

namespace {

// The kind a new region of kind k replaces when no region of its own kind exists.
std::optional<TRefKind> partnerOf(TRefKind k) {
    switch (k) {
    case TRefKind::Black:
        return TRefKind::Dark;
    case TRefKind::Dark:
        return TRefKind::Black;
    case TRefKind::White:
        return TRefKind::Light;
    case TRefKind::Light:
        return TRefKind::White;
    default:
        return std::nullopt;
    }
}

} // namespace

TRefRegion* TRefRegionList::FindKind(TRefKind k) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i) && Items(i)->Kind == k)
            return Items(i);
    return nullptr;
}

void TRefRegionList::removeKind(TRefKind k, std::vector<TRefRegion>& removed) {
    // Runs backwards so that a deletion does not shift entries still to be visited; the copy is
    // taken before the entry is destroyed.
    for (int i = Count() - 1; i >= 0; --i) {
        if (Items(i) && Items(i)->Kind == k) {
            removed.push_back(*Items(i));
            Delete(i);
        }
    }
}

std::vector<TRefRegion> TRefRegionList::Insert(std::unique_ptr<TRefRegion> region) {
    std::vector<TRefRegion> removed;
    if (!region)
        return removed;
    region->Active = false;
    TRefRegion* added = region.get();
    const TRefKind kind = region->Kind;
    if (kind == TRefKind::Negative) {
        for (int i = 0; i < Count(); ++i)
            if (Items(i))
                removed.push_back(*Items(i));
        Clear();
        Add(std::move(region));
    } else {
        if (TRefRegion* negative = FindKind(TRefKind::Negative)) {
            removed.push_back(*negative);
            Remove(negative);
        }
        if (kind == TRefKind::Color) {
            if (TRefRegion* gray = FindKind(TRefKind::Gray)) {
                removed.push_back(*gray);
                Remove(gray);
            }
            Add(std::move(region));
        } else {
            if (kind == TRefKind::Gray)
                removeKind(TRefKind::Color, removed);
            // A region of the same kind is replaced first, its partner only when there is none: a
            // new Black takes the place of an old Black, otherwise of a Dark one.
            TRefRegion* replaced = FindKind(kind);
            if (!replaced) {
                if (const auto partner = partnerOf(kind))
                    replaced = FindKind(*partner);
            }
            if (replaced) {
                removed.push_back(*replaced);
                Remove(replaced);
            }
            // Named through the base because the Insert overloads of this class hide it. Kinds
            // other than colour and negative go to the front of the list.
            TMyList::Insert(0, std::move(region));
        }
    }
    SetActive(added);
    return removed;
}

std::vector<TRefRegion> TRefRegionList::Insert(const TIntRect& rect, TRefKind k, uint32_t color) {
    auto region = std::make_unique<TRefRegion>();
    region->Rect = rect;
    region->Kind = k;
    region->RegionColor = k == TRefKind::Color ? color : 0;
    return Insert(std::move(region));
}

TRefRegion* TRefRegionList::ActiveRegion() const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i) && Items(i)->Active)
            return Items(i);
    return nullptr;
}

TRefRegion* TRefRegionList::SetActive(TRefRegion* region) {
    TRefRegion* previous = ClearActive();
    // A pointer that is not in the list activates nothing, yet the old flag is already cleared.
    if (region && IndexOf(region) >= 0)
        region->Active = true;
    return previous == region ? nullptr : previous;
}

TRefRegion* TRefRegionList::ClearActive() {
    TRefRegion* last = nullptr;
    for (int i = 0; i < Count(); ++i) {
        if (Items(i) && Items(i)->Active) {
            Items(i)->Active = false;
            last = Items(i);
        }
    }
    return last;
}

bool TRefRegionList::DeleteActiveRegion(TRefRegion* removed) {
    TRefRegion* active = ActiveRegion();
    if (!active)
        return false;
    const int at = IndexOf(active);
    if (removed)
        *removed = *active;
    Delete(at);
    // With the active region at index 2, index 1 takes over; at index 0 it is the entry that moved
    // up into 0. An emptied list has no active region, and the result is still true.
    if (!IsEmpty())
        SetActive(Items(at > 0 ? at - 1 : 0));
    return true;
}

// Several kinds share a number: Light counts as White (0), Dark and Negative as Black (1), so the
// kind cannot be read back from it.
int32_t TRefRegionList::EngineType(TRefKind k) {
    switch (k) {
    case TRefKind::Black:
        return 1;
    case TRefKind::White:
        return 0;
    case TRefKind::Gray:
        return 2;
    case TRefKind::Color:
        return 3;
    case TRefKind::Light:
        return 0;
    case TRefKind::Dark:
        return 1;
    case TRefKind::Negative:
        return 1;
    }
    return 0;
}

} // namespace varnell
