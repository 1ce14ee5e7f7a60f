// Writes a 24-bit DIB as an uncompressed 24-bit BMP file with its resolution.

#include "bmp_p.h"

namespace varnell::kit {

namespace {

constexpr size_t kHeadersSize = bmp::kFileHeaderSize + bmp::kInfoHeaderSize;

// The file's rows are a DIB's, bottom-up with the same padding: rows that come top-down are
// put in their places from the end of the file towards its start.
class BmpWriter : public FileRowWriter {
public:
    explicit BmpWriter(ExportJob& job) : FileRowWriter(job) {}

    int32_t start() {
        const DibInput& dib = job_.dib;
        const uint64_t imageSize = dib.rowSize * static_cast<uint64_t>(dib.height);
        const uint64_t fileSize = kHeadersSize + imageSize;
        if (fileSize > 0xFFFFFFFFu)
            return kKitTooLarge;
        uint8_t header[kHeadersSize] = {};
        header[0] = 'B';
        header[1] = 'M';
        putU32(header + 2, static_cast<uint32_t>(fileSize));
        putU32(header + 10, kHeadersSize);
        uint8_t* info = header + bmp::kFileHeaderSize;
        putU32(info, bmp::kInfoHeaderSize);
        putU32(info + 4, static_cast<uint32_t>(dib.width));
        putU32(info + 8, static_cast<uint32_t>(dib.height));
        putU16(info + 12, 1);
        putU16(info + 14, 24);
        putU32(info + 16, bmp::kRgb);
        putU32(info + 20, static_cast<uint32_t>(imageSize));
        putU32(info + 24, static_cast<uint32_t>(dib.ppmX));
        putU32(info + 28, static_cast<uint32_t>(dib.ppmY));
        out_.write(header, sizeof header);
        return written();
    }

    int32_t put(int32_t top, int32_t count, const uint8_t* first, ptrdiff_t stride) override {
        const DibInput& dib = job_.dib;
        const int32_t lowest = top + count - 1; // the first of these rows in the file
        out_.seek(kHeadersSize + dib.rowSize * static_cast<uint64_t>(dib.height - 1 - lowest));
        // The padding is written as zeros, whatever the DIB's rows hold there.
        static constexpr uint8_t kPadding[3] = {};
        const size_t pixelBytes = 3 * static_cast<size_t>(dib.width);
        for (int32_t i = count - 1; i >= 0 && out_.ok(); --i) {
            out_.write(first + stride * i, pixelBytes);
            out_.write(kPadding, dib.rowSize - pixelBytes);
            if (!job_.progress.report(++rows_, static_cast<uint64_t>(dib.height)))
                return kKitStopped;
        }
        return written();
    }

private:
    uint64_t rows_ = 0;
};

} // namespace

std::unique_ptr<RowWriter> startBmp(ExportJob& job, int32_t& code) {
    return startWriter<BmpWriter>(job, code);
}

} // namespace varnell::kit
