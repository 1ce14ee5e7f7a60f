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
#include <cstring>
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

// A row in PNG form: filter type 3 (average), then each byte less the mean of the byte one
// pixel to the left and the byte above (none above the top row), in red, green, blue order.
void filterRow(const uint8_t* row, const uint8_t* above, int32_t width, uint8_t* out) {
    *out++ = 3;
    for (int32_t x = 0; x < width; ++x, out += 3)
        for (int32_t c = 0; c < 3; ++c) {
            const int32_t at = 3 * x + 2 - c; // the DIB keeps blue first
            const int left = x > 0 ? row[at - 3] : 0;
            const int up = above ? above[at] : 0;
            out[c] = static_cast<uint8_t>(row[at] - ((left + up) >> 1));
        }
}

struct Slice {
    int32_t firstRow = 0, rows = 0;
    std::vector<uint8_t> filtered;
    std::vector<uint8_t> deflated;
    uLong adler = 1;
    bool ok = false;
};

// The rows of a slice: its first row at first, the next at first + stride and so on, and the
// row above the first (null for the picture's top row).
struct SliceRows {
    const uint8_t* first;
    ptrdiff_t stride;
    const uint8_t* above;
};

// Filters and deflates one slice; the last one ends the deflate stream.
void compressSlice(const SliceRows& rows, int32_t width, Slice& slice, bool last) {
    const size_t rowBytes = 1 + size_t{3} * static_cast<uint32_t>(width);
    slice.filtered.resize(rowBytes * static_cast<uint32_t>(slice.rows));
    const uint8_t* above = rows.above;
    for (int32_t i = 0; i < slice.rows; ++i) {
        const uint8_t* row = rows.first + rows.stride * i;
        filterRow(row, above, width, slice.filtered.data() + rowBytes * static_cast<uint32_t>(i));
        above = row;
    }
    slice.adler = adler32_z(1, slice.filtered.data(), slice.filtered.size());
    z_stream z{};
    slice.ok = false;
    if (deflateInit2(&z, kCompressionLevel, Z_DEFLATED, -15, 8, kCompressionStrategy) != Z_OK)
        return;
    slice.deflated.resize(deflateBound(&z, slice.filtered.size()) + 16);
    z.next_in = slice.filtered.data();
    z.avail_in = static_cast<uInt>(slice.filtered.size());
    z.next_out = slice.deflated.data();
    z.avail_out = static_cast<uInt>(slice.deflated.size());
    const int result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    // With room left over, the flush has written everything it had.
    slice.ok =
        (last ? result == Z_STREAM_END : result == Z_OK) && z.avail_in == 0 && z.avail_out > 0;
    slice.deflated.resize(z.total_out);
    deflateEnd(&z);
}

// The rows of every slice but the last; the same for a whole picture and a stream of strips.
int32_t sliceRowsFor(int32_t width, int32_t height) {
    const size_t rowBytes = 1 + size_t{3} * static_cast<uint32_t>(width);
    return static_cast<int32_t>(
        std::max<size_t>(1, std::min<size_t>(kSliceBytes / rowBytes, static_cast<size_t>(height))));
}

// The file's start: signature, IHDR and the resolution.
void writeHead(FileWriter& out, const DibInput& dib) {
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
}

// Writes a compressed slice as an IDAT chunk: the first one after the zlib header, the last
// one before the check of all the filtered bytes (adler, carried from slice to slice).
void writeSlice(FileWriter& out, Slice& slice, int32_t width, bool first, bool last, uLong& adler) {
    const size_t rowBytes = 1 + size_t{3} * static_cast<uint32_t>(width);
    std::vector<uint8_t>& data = slice.deflated;
    if (first)
        data.insert(data.begin(), {0x78, 0x01}); // zlib header: deflate, 32 KB window
    adler = adler32_combine(adler, slice.adler,
                            static_cast<z_off_t>(rowBytes * static_cast<uint32_t>(slice.rows)));
    if (last) {
        uint8_t check[4];
        putBigU32(check, static_cast<uint32_t>(adler));
        data.insert(data.end(), check, check + 4);
    }
    writeChunk(out, "IDAT", data.data(), data.size());
}

// The slices of a picture that comes a strip at a time: rows are gathered until a slice is
// complete, each slice compressed as it fills, with the buffers reused from slice to slice.
class SliceStreamWriter : public FileRowWriter {
public:
    explicit SliceStreamWriter(ExportJob& job)
        : FileRowWriter(job), rowBytes_(size_t{3} * static_cast<uint32_t>(job.dib.width)),
          sliceRows_(sliceRowsFor(job.dib.width, job.dib.height)) {}

    int32_t start() {
        if (!slicesFit(job_.dib))
            return kKitNotStreamable;
        // The row above the slice, then the slice's rows.
        rows_.resize(rowBytes_ * (static_cast<size_t>(sliceRows_) + 1));
        writeHead(out_, job_.dib);
        return written();
    }

    int32_t put(int32_t top, int32_t count, const uint8_t* first, ptrdiff_t stride) override {
        const int32_t height = job_.dib.height;
        for (int32_t i = 0; i < count; ++i) {
            std::memcpy(rows_.data() + rowBytes_ * static_cast<size_t>(1 + held_),
                        first + stride * i, rowBytes_);
            ++held_;
            const bool last = slice_.firstRow + held_ == height;
            if (held_ < sliceRows_ && !last)
                continue;
            slice_.rows = held_;
            const SliceRows rows{rows_.data() + rowBytes_, static_cast<ptrdiff_t>(rowBytes_),
                                 slice_.firstRow > 0 ? rows_.data() : nullptr};
            compressSlice(rows, job_.dib.width, slice_, last);
            if (!slice_.ok)
                return kKitCodecError;
            writeSlice(out_, slice_, job_.dib.width, slice_.firstRow == 0, last, adler_);
            if (!out_.ok())
                return kKitWriteError;
            std::memcpy(rows_.data(), rows_.data() + rowBytes_ * static_cast<size_t>(held_),
                        rowBytes_);
            slice_.firstRow += held_;
            held_ = 0;
            if (!job_.progress.report(uint64_t(top + i + 1), uint64_t(height)))
                return kKitStopped;
        }
        return kKitOk;
    }

    int32_t finish() override {
        writeChunk(out_, "IEND", nullptr, 0);
        return written();
    }

private:
    size_t rowBytes_;
    int32_t sliceRows_;
    std::vector<uint8_t> rows_;
    int32_t held_ = 0;
    Slice slice_;
    uLong adler_ = 1;
};

} // namespace

bool slicesFit(const DibInput& dib) {
    // zlib counts in 32-bit units: a slice of one row must fit.
    return 1 + uint64_t{3} * static_cast<uint32_t>(dib.width) < (uint64_t{1} << 30);
}

int32_t writeSlices(ExportJob& job, int threads) {
    const DibInput& dib = job.dib;
    const int32_t sliceRows = sliceRowsFor(dib.width, dib.height);
    std::vector<Slice> slices;
    for (int32_t y = 0; y < dib.height; y += sliceRows)
        slices.push_back(Slice{y, std::min(sliceRows, dib.height - y), {}, {}, 1, false});

    FileWriter out(job.file);
    writeHead(out, dib);

    // A wave of slices is compressed at a time, then written in order and let go, so that
    // memory holds a wave rather than the whole picture twice.
    const size_t wave = static_cast<size_t>(std::max(1, threads)) * 2;
    const auto stride = -static_cast<ptrdiff_t>(dib.rowSize);
    uLong adler = 1;
    for (size_t first = 0; first < slices.size(); first += wave) {
        const size_t end = std::min(slices.size(), first + wave);
        std::atomic<size_t> next{first};
        std::atomic<bool> outOfMemory{false};
        const auto work = [&] {
            for (size_t i; (i = next.fetch_add(1)) < end;) {
                const int32_t y = slices[i].firstRow;
                const SliceRows rows{dib.row(y), stride, y > 0 ? dib.row(y - 1) : nullptr};
                try {
                    compressSlice(rows, dib.width, slices[i], i + 1 == slices.size());
                } catch (const std::bad_alloc&) {
                    outOfMemory = true;
                }
                // Only the deflated bytes wait for the wave to be written.
                std::vector<uint8_t>().swap(slices[i].filtered);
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
            writeSlice(out, slice, dib.width, i == 0, i + 1 == slices.size(), adler);
            std::vector<uint8_t>().swap(slice.deflated);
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

std::unique_ptr<RowWriter> startSliceStream(ExportJob& job, int32_t& code) {
    return startWriter<SliceStreamWriter>(job, code);
}

} // namespace varnell::kit::png
