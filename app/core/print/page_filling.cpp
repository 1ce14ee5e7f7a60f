/*
 * Keeps a list of occupied rectangles tagged with their sheet number, and reads and writes each as
 * five 32-bit integers in the order left, top, right, bottom, sheet.
 */
#include "page_filling.h"

#include <memory>

namespace varnell {

void TPageFilling::AddArea(const TIntRect& rect, int32_t sheet) {
    auto area = std::make_unique<TFilledArea>();
    area->Rect = rect;
    area->Sheet = sheet;
    Add(std::move(area));
}

void TPageFilling::DeleteSheet(int32_t n) {
    // Going backwards keeps the indexes still to be visited valid after a deletion.
    for (int i = Count() - 1; i >= 0; --i)
        if (Items(i) && Items(i)->Sheet == n)
            Delete(i);
}

TPageFilling::ItemPtr TPageFilling::ReadItem(QIODevice& stream) {
    // The record is read whole before it is made, so a short read leaves nothing behind.
    uint8_t bytes[kRecordSize];
    ReadExact(stream, bytes, kRecordSize);
    // Built from single bytes, so the result does not depend on the machine's byte order.
    auto field = [&bytes](int i) {
        return static_cast<int32_t>(uint32_t(bytes[4 * i]) | uint32_t(bytes[4 * i + 1]) << 8 |
                                    uint32_t(bytes[4 * i + 2]) << 16 |
                                    uint32_t(bytes[4 * i + 3]) << 24);
    };
    auto area = std::make_unique<TFilledArea>();
    area->Rect = {field(0), field(1), field(2), field(3)};
    area->Sheet = field(4);
    return area;
}

void TPageFilling::WriteItem(QIODevice& stream, const TFilledArea* area) {
    // A null entry is written as a default record to keep the record count; it reads back as a
    // record of sheet 0, not as null.
    const TFilledArea empty;
    const TFilledArea& a = area ? *area : empty;
    WriteInt32(stream, a.Rect.Left);
    WriteInt32(stream, a.Rect.Top);
    WriteInt32(stream, a.Rect.Right);
    WriteInt32(stream, a.Rect.Bottom);
    WriteInt32(stream, a.Sheet);
}

} // namespace varnell
