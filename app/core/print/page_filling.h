#pragma once
// TPageFilling: the used areas of the printer sheets, one 20-byte record each (left, top,
// right, bottom in printer dots and the sheet number, all 32-bit little-endian).

#include "app/core/storage/my_lists.h"
#include "platform/core/geometry.h"

#include <cstdint>

namespace varnell {

struct TFilledArea {
    TIntRect Rect;
    int32_t Sheet = 0;
};

class TPageFilling : public TMyList<TFilledArea> {
public:
    static constexpr int kRecordSize = 20;

    void AddArea(const TIntRect& rect, int32_t sheet);
    // Deletes every record of sheet n, from the last record to the first.
    void DeleteSheet(int32_t n);

protected:
    ItemPtr ReadItem(QIODevice& stream) override;
    void WriteItem(QIODevice& stream, const TFilledArea* area) override;
};

} // namespace varnell
