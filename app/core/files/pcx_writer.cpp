// Writes a 24-bit DIB as a run-length encoded PCX file with three 8-bit planes.

#include "pcx_p.h"

#include <algorithm>
#include <vector>

namespace varnell::kit::pcx {

size_t encodeLine(const uint8_t* line, size_t n, uint8_t* out) {
    size_t o = 0;
    for (size_t i = 0; i < n;) {
        const uint8_t v = line[i];
        size_t run = 1;
        while (i + run < n && run < kMaxRun && line[i + run] == v)
            ++run;
        if (run > 1 || (v & 0xC0) == 0xC0)
            out[o++] = static_cast<uint8_t>(0xC0 | run);
        out[o++] = v;
        i += run;
    }
    return o;
}

} // namespace varnell::kit::pcx

namespace varnell::kit {

int32_t writePcx(ExportJob& job) {
    using namespace pcx;
    const DibInput& dib = job.dib;
    if (dib.width > 65535 || dib.height > 65535)
        return kKitTooLarge;
    const size_t bpl = static_cast<size_t>(dib.width) + (dib.width & 1);
    uint8_t header[kHeaderSize] = {};
    header[0] = kManufacturer;
    header[1] = kVersion;
    header[2] = kEncodingRle;
    header[3] = 8;
    putU16(header + 8, static_cast<uint32_t>(dib.width - 1));
    putU16(header + 10, static_cast<uint32_t>(dib.height - 1));
    putU16(header + 12, static_cast<uint32_t>(std::min(dpiFromPpm(dib.ppmX), 65535)));
    putU16(header + 14, static_cast<uint32_t>(std::min(dpiFromPpm(dib.ppmY), 65535)));
    header[65] = 3;
    putU16(header + 66, static_cast<uint32_t>(bpl));
    putU16(header + 68, 1); // colour palette
    FileWriter out(job.file);
    out.write(header, sizeof header);
    std::vector<uint8_t> plane(bpl, 0);
    std::vector<uint8_t> encoded(2 * bpl);
    for (int32_t y = 0; y < dib.height && out.ok(); ++y) {
        const uint8_t* src = dib.row(y);
        for (int channel = 2; channel >= 0; --channel) { // red, green, blue
            for (int32_t x = 0; x < dib.width; ++x)
                plane[x] = src[3 * x + channel];
            out.write(encoded.data(), encodeLine(plane.data(), bpl, encoded.data()));
        }
        if (!job.progress.report(y + 1, dib.height))
            return kKitStopped;
    }
    return out.ok() ? kKitOk : kKitWriteError;
}

} // namespace varnell::kit
