#pragma once
// Turning the frames a SANE device delivers for one page into a packed 24-bit DIB: a 40-byte
// header and blue-green-red rows, bottom-up, each padded to 4 bytes. Gray and colour frames of
// 1, 8 and 16 bits per sample are converted; three-pass scanners send red, green and blue as
// separate frames, which are merged.

#include "platform/core/memory_block.h"

#include <QByteArray>

#include <sane/sane.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace varnell {

// One frame as read: the parameters the device reported and the bytes that came, top row first.
struct TSaneFrame {
    SANE_Frame Format = SANE_FRAME_GRAY;
    int Depth = 8;
    int PixelsPerLine = 0;
    int BytesPerLine = 0;
    QByteArray Data; // whole rows; a short last row is ignored
    int Lines() const { return BytesPerLine > 0 ? int(Data.size() / BytesPerLine) : 0; }
};

enum class TFrameConversion {
    Done,
    Unsupported, // a format or depth that has no 24-bit form, or frames that do not fit together
    Empty,       // no whole row came
    OutOfMemory,
};

struct TDibResult {
    std::unique_ptr<MemoryBlock> Block;
    TFrameConversion Status = TFrameConversion::Done;
};

constexpr int kDibHeaderSize = 40;

// Bytes of one 24-bit DIB row of width pixels, padded to 4.
int64_t DibRowSize24(int64_t width);

// The page's DIB; resolution in dots per inch goes into the header as pixels per metre.
TDibResult FramesToDib(const std::vector<TSaneFrame>& frames, double dpi);

// A block with a DIB header only, telling the bit count of a page that could not be converted,
// so that the caller can refuse it as a picture of another depth.
std::unique_ptr<MemoryBlock> HeaderOnlyDib(int32_t width, int32_t height, uint16_t bitCount);

// Reads the header fields the callers check.
struct TDibHeaderInfo {
    int32_t Width = 0;
    int32_t Height = 0;
    uint16_t BitCount = 0;
    int32_t XPelsPerMeter = 0;
    int32_t YPelsPerMeter = 0;
};
bool ReadDibHeader(const MemoryBlock& block, TDibHeaderInfo& info);

} // namespace varnell
