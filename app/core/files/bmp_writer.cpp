// Writes a 24-bit DIB as an uncompressed 24-bit BMP file with its resolution.

#include "bmp_p.h"

namespace varnell::kit {

int32_t writeBmp(ExportJob& job) {
    const DibInput& dib = job.dib;
    const uint64_t imageSize = dib.rowSize * static_cast<uint64_t>(dib.height);
    const uint64_t fileSize = bmp::kFileHeaderSize + bmp::kInfoHeaderSize + imageSize;
    if (fileSize > 0xFFFFFFFFu)
        return kKitTooLarge;
    uint8_t header[bmp::kFileHeaderSize + bmp::kInfoHeaderSize] = {};
    header[0] = 'B';
    header[1] = 'M';
    putU32(header + 2, static_cast<uint32_t>(fileSize));
    putU32(header + 10, bmp::kFileHeaderSize + bmp::kInfoHeaderSize);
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
    FileWriter out(job.file);
    out.write(header, sizeof header);
    // The rows of a 24-bit DIB are those of the file, bottom-up with the same padding.
    for (int32_t r = 0; r < dib.height && out.ok(); ++r) {
        out.write(dib.pixels + dib.rowSize * static_cast<size_t>(r), dib.rowSize);
        if (!job.progress.report(r + 1, dib.height))
            return kKitStopped;
    }
    return out.ok() ? kKitOk : kKitWriteError;
}

} // namespace varnell::kit
