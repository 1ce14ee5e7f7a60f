// Writes a 24-bit DIB as a run-length encoded PCX file with three 8-bit planes.

#include "pcx_p.h"

#include <algorithm>
#include <vector>

namespace varnell::kit::pcx {

// A run becomes a code byte, 0xC0 plus its length, followed by the value. A single byte below 0xC0
// stands for itself, but one with both top bits set would be taken for a code and is written as a
// run of 1. So 5, 5, 5, 0xC8 becomes C3 05 C1 C8, and n bytes never need more than 2 x n.
size_t encodeLine(const uint8_t* line, size_t n, uint8_t* out) {
    size_t o = 0;
    for (size_t i = 0; i < n;) {
        const uint8_t v = line[i];
        size_t run = 1;
        // The length has six bits, so 100 equal bytes are split into runs of 63 and 37.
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

namespace {

// Lines are padded to an even length: width 5 gives a bpl_ of 6. The padding byte keeps the zero
// it got in the constructor, because put fills just the first width bytes of plane_. bpl_ has to
// be declared before the two buffers, whose sizes are computed from it.
class PcxWriter : public FileRowWriter {
public:
    explicit PcxWriter(ExportJob& job)
        : FileRowWriter(job), bpl_(static_cast<size_t>(job.dib.width) + (job.dib.width & 1)),
          plane_(bpl_, 0), encoded_(2 * bpl_) {}

    int32_t start() {
        using namespace pcx;
        const DibInput& dib = job_.dib;
        if (dib.width > 65535 || dib.height > 65535)
            return kKitTooLarge;
        uint8_t header[kHeaderSize] = {};
        header[0] = kManufacturer;
        header[1] = kVersion;
        header[2] = kEncodingRle;
        header[3] = 8;
        // The header holds the last column and row, not the size: width 640 is stored as 639. The
        // minimum corner stays at zero.
        putU16(header + 8, static_cast<uint32_t>(dib.width - 1));
        putU16(header + 10, static_cast<uint32_t>(dib.height - 1));
        putU16(header + 12, static_cast<uint32_t>(std::min(dpiFromPpm(dib.ppmX), 65535)));
        putU16(header + 14, static_cast<uint32_t>(std::min(dpiFromPpm(dib.ppmY), 65535)));
        header[65] = 3;
        putU16(header + 66, static_cast<uint32_t>(bpl_));
        putU16(header + 68, 1); // colour palette
        out_.write(header, sizeof header);
        return written();
    }

    int32_t put(int32_t top, int32_t count, const uint8_t* first, ptrdiff_t stride) override {
        const int32_t width = job_.dib.width;
        for (int32_t i = 0; i < count && out_.ok(); ++i) {
            const uint8_t* src = first + stride * i;
            // The DIB's pixels are blue, green, red, so counting down from 2 yields the plane
            // order of the file. Each plane line is encoded on its own, so no run crosses from one
            // into the next.
            for (int channel = 2; channel >= 0; --channel) { // red, green, blue
                for (int32_t x = 0; x < width; ++x)
                    plane_[x] = src[3 * x + channel];
                out_.write(encoded_.data(), pcx::encodeLine(plane_.data(), bpl_, encoded_.data()));
            }
            if (!job_.progress.report(top + i + 1, job_.dib.height))
                return kKitStopped;
        }
        return written();
    }

private:
    size_t bpl_;
    std::vector<uint8_t> plane_;
    std::vector<uint8_t> encoded_;
};

} // namespace

std::unique_ptr<RowWriter> startPcx(ExportJob& job, int32_t& code) {
    return startWriter<PcxWriter>(job, code);
}

} // namespace varnell::kit
