// Writes a 24-bit DIB as a non-interlaced 8-bit RGB PNG file whose rows are filtered and
// deflated in slices on every core. Each slice of rows is compressed on its own as raw
// deflate data ended by a sync flush, so the slices joined in order form one zlib stream: the
// run-length strategy only looks back one byte, so a slice loses nothing worth having by
// starting without the bytes before it. The rows get the average filter, as in the
// single-threaded writer, and the file the same chunks: IHDR, pHYs with a resolution, IDAT, IEND.

#include "png_p.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace varnell::kit::png {

namespace {

// About this many filtered bytes a slice: large enough for the cost of a slice's start and
// flush to vanish, small enough for every core to get several.
constexpr size_t kSliceBytes = size_t{1} << 20;

void putBigU32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

void writeChunk(FileWriter& out, const char (&type)[5], const uint8_t* data, size_t size) {
    uint8_t head[8];
    putBigU32(head, static_cast<uint32_t>(size));
    std::copy(type, type + 4, head + 4);
    uLong crc = crc32(0, head + 4, 4);
    if (size)
        crc = crc32_z(crc, data, size);
    uint8_t tail[4];
    putBigU32(tail, static_cast<uint32_t>(crc));
    out.write(head, sizeof head);
    out.write(data, size);
    out.write(tail, sizeof tail);
}

// Row y (0 = top) in PNG form: filter type 3 (average), then each byte less the mean of the
// byte one pixel to the left and the byte above, in red, green, blue order.
void filterRow(const DibInput& dib, int32_t y, uint8_t* out) {
    const uint8_t* row = dib.row(y);
    const uint8_t* above = y > 0 ? dib.row(y - 1) : nullptr;
    *out++ = 3;
    for (int32_t x = 0; x < dib.width; ++x, out += 3)
        for (int32_t c = 0; c < 3; ++c) {
            const int32_t at = 3 * x + 2 - c; // the DIB keeps blue first
            const int left = x > 0 ? row[at - 3] : 0;
            const int up = above ? above[at] : 0;
            out[c] = static_cast<uint8_t>(row[at] - ((left + up) >> 1));
        }
}

struct Slice {
    int32_t firstRow = 0, rows = 0;
    std::vector<uint8_t> deflated;
    uLong adler = 1;
    bool ok = false;
};

// Filters and deflates one slice; the last one ends the deflate stream.
void compressSlice(const DibInput& dib, Slice& slice, bool last) {
    const size_t rowBytes = 1 + size_t{3} * static_cast<uint32_t>(dib.width);
    std::vector<uint8_t> filtered(rowBytes * static_cast<uint32_t>(slice.rows));
    for (int32_t i = 0; i < slice.rows; ++i)
        filterRow(dib, slice.firstRow + i, filtered.data() + rowBytes * static_cast<uint32_t>(i));
    slice.adler = adler32_z(1, filtered.data(), filtered.size());
    z_stream z{};
    if (deflateInit2(&z, kCompressionLevel, Z_DEFLATED, -15, 8, kCompressionStrategy) != Z_OK)
        return;
    slice.deflated.resize(deflateBound(&z, filtered.size()) + 16);
    z.next_in = filtered.data();
    z.avail_in = static_cast<uInt>(filtered.size());
    z.next_out = slice.deflated.data();
    z.avail_out = static_cast<uInt>(slice.deflated.size());
    const int result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    // With room left over, the flush has written everything it had.
    slice.ok =
        (last ? result == Z_STREAM_END : result == Z_OK) && z.avail_in == 0 && z.avail_out > 0;
    slice.deflated.resize(z.total_out);
    deflateEnd(&z);
}

} // namespace

bool slicesFit(const DibInput& dib) {
    // zlib counts in 32-bit units: a slice of one row must fit.
    return 1 + uint64_t{3} * static_cast<uint32_t>(dib.width) < (uint64_t{1} << 30);
}

int32_t writeSlices(ExportJob& job, int threads) {
    const DibInput& dib = job.dib;
    const size_t rowBytes = 1 + size_t{3} * static_cast<uint32_t>(dib.width);
    const int32_t sliceRows = static_cast<int32_t>(std::max<size_t>(
        1, std::min<size_t>(kSliceBytes / rowBytes, static_cast<size_t>(dib.height))));
    std::vector<Slice> slices;
    for (int32_t y = 0; y < dib.height; y += sliceRows)
        slices.push_back(Slice{y, std::min(sliceRows, dib.height - y), {}, 1, false});

    FileWriter out(job.file);
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.write(kSignature, sizeof kSignature);
    uint8_t header[13] = {};
    putBigU32(header, static_cast<uint32_t>(dib.width));
    putBigU32(header + 4, static_cast<uint32_t>(dib.height));
    header[8] = 8; // bits per channel
    header[9] = 2; // RGB
    writeChunk(out, "IHDR", header, sizeof header);
    if (dib.ppmX > 0 && dib.ppmY > 0) {
        uint8_t phys[9];
        putBigU32(phys, static_cast<uint32_t>(dib.ppmX));
        putBigU32(phys + 4, static_cast<uint32_t>(dib.ppmY));
        phys[8] = 1; // per metre
        writeChunk(out, "pHYs", phys, sizeof phys);
    }

    // A wave of slices is compressed at a time, then written in order and let go, so that
    // memory holds a wave rather than the whole picture twice.
    const size_t wave = static_cast<size_t>(std::max(1, threads)) * 2;
    uLong adler = 1;
    for (size_t first = 0; first < slices.size(); first += wave) {
        const size_t end = std::min(slices.size(), first + wave);
        std::atomic<size_t> next{first};
        std::atomic<bool> outOfMemory{false};
        const auto work = [&] {
            for (size_t i; (i = next.fetch_add(1)) < end;) {
                try {
                    compressSlice(dib, slices[i], i + 1 == slices.size());
                } catch (const std::bad_alloc&) {
                    outOfMemory = true;
                }
            }
        };
        std::vector<std::thread> helpers;
        for (int t = 1; t < threads && size_t(t) < end - first; ++t) {
            try {
                helpers.emplace_back(work);
            } catch (const std::system_error&) {
                break; // fewer threads: the rest is done here
            }
        }
        work();
        for (std::thread& helper : helpers)
            helper.join();
        if (outOfMemory)
            return kKitTooLarge;
        for (size_t i = first; i < end; ++i) {
            Slice& slice = slices[i];
            if (!slice.ok)
                return kKitCodecError;
            std::vector<uint8_t>& data = slice.deflated;
            if (i == 0)
                data.insert(data.begin(), {0x78, 0x01}); // zlib header: deflate, 32 KB window
            adler =
                adler32_combine(adler, slice.adler,
                                static_cast<z_off_t>(rowBytes * static_cast<uint32_t>(slice.rows)));
            if (i + 1 == slices.size()) {
                uint8_t check[4];
                putBigU32(check, static_cast<uint32_t>(adler));
                data.insert(data.end(), check, check + 4);
            }
            writeChunk(out, "IDAT", data.data(), data.size());
            std::vector<uint8_t>().swap(data);
        }
        if (!out.ok())
            return kKitWriteError;
        if (!job.progress.report(uint64_t(slices[end - 1].firstRow + slices[end - 1].rows),
                                 uint64_t(dib.height)))
            return kKitStopped;
    }
    writeChunk(out, "IEND", nullptr, 0);
    return out.ok() ? kKitOk : kKitWriteError;
}

} // namespace varnell::kit::png
