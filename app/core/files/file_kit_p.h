#pragma once
// What the codecs of the file kit share: the DIB being built or written, the progress
// reporter, limits, and buffered byte access to files.

#include "file_kit.h"
#include "platform/core/safe_save.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace varnell::kit {

// No picture above this many pixels is read (about 800 MB as a 24-bit DIB); larger claims are
// refused before anything is allocated.
constexpr uint64_t kMaxPixels = uint64_t{1} << 28;
constexpr int64_t kMaxSide = 1 << 20;
constexpr size_t kDibHeaderSize = 40;

// Resolution conversions with halves to even: pixels per metre from dots per inch or cm.
int32_t ppmFromDpi(double dpi);
int32_t ppmFromDpcm(double dpcm);
int32_t dpiFromPpm(int32_t ppm);

inline uint16_t getU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
inline uint32_t getU32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
inline void putU16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void putU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Reports the share of the work done to the caller's callback whenever the percentage
// changes, and remembers a stop.
class Progress {
public:
    explicit Progress(KitProgressFunc func) : func_(func) {}
    // False once the callback asked to stop.
    bool report(uint64_t done, uint64_t total);
    bool finish() { return report(1, 1); }
    bool stopped() const { return stopped_; }
    // Stops the work from outside: the next report answers false.
    void stop() { stopped_ = true; }

private:
    KitProgressFunc func_;
    int32_t last_ = -1;
    bool stopped_ = false;
};

// The kit's code for a failed save of the file.
int32_t saveErrorCode(const SafeSave& save);

// Takes the rows of an import a strip at a time instead of a whole DIB: the decoder fills
// the strip, the consumer works and writes it, and says which strip comes next.
class StripConsumer {
public:
    virtual ~StripConsumer() = default;
    // The picture's size and resolution are known: the strip to fill, a packed 24-bit DIB
    // block of the width (its own top row first), or null with the kit's code for why not.
    virtual MemoryBlock* begin(int32_t width, int32_t height, int32_t ppmX, int32_t ppmY,
                               int32_t& code) = 0;
    // The strip's first `rows` rows hold picture rows top .. top + rows - 1: kKitOk to go on,
    // with `next` set to the strip to fill next (the same one, or another of the same size).
    virtual int32_t take(int32_t top, int32_t rows, MemoryBlock*& next) = 0;
};

// The packed 24-bit DIB an import builds, whole, or a strip at a time for a consumer. With a
// consumer, rows are reached top-down only (row(y) with y never falling), the storedRow and
// fill of a whole DIB are not there, and a decoder of a variant that needs the whole picture
// answers kKitNotStreamable before it allocates.
class DibOutput {
public:
    DibOutput() = default;
    explicit DibOutput(StripConsumer& consumer) : consumer_(&consumer) {}
    bool streaming() const { return consumer_ != nullptr; }
    // Checks the size against the limits and allocates the block (or has the consumer give
    // the strip): kKitOk or kKitTooLarge.
    int32_t allocate(int64_t width, int64_t height, int32_t ppmX, int32_t ppmY);
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    size_t rowSize() const { return rowSize_; }
    // Picture row y counted from the top (stored bottom-up).
    uint8_t* row(int32_t y) {
        if (consumer_ && (y < stripTop_ || y >= stripTop_ + stripRows_))
            y = moveStrip(y);
        return pixels_ + rowSize_ * static_cast<size_t>(stripBottom_ - y);
    }
    // The rows from y on that one strip holds (strips start at multiples of their height): a
    // decoder that fills several rows by one call fills no more than these.
    int32_t rowsHeld(int32_t y) const {
        return consumer_ ? stripRows_ - y % stripRows_ : height_ - y;
    }
    uint8_t* storedRow(int32_t r) { return pixels_ + rowSize_ * static_cast<size_t>(r); }
    void fill(uint8_t b, uint8_t g, uint8_t r);
    // Hands the last strip on: the first failure of the consumer, or kKitCodecError when a
    // decoder went back to a row it had left.
    int32_t finishStrips();
    // The first failure of the consumer so far, kKitOk when none.
    int32_t stripFailure() const { return stripCode_; }
    std::unique_ptr<MemoryBlock> release();

private:
    // Hands on the strips before row y; the row to use (a decoder that went back gets the
    // strip's first and the conversion fails).
    int32_t moveStrip(int32_t y);
    // Gives the consumer the strip's first rows and takes the strip it names to fill next.
    int32_t handOn(int32_t rows);
    StripConsumer* consumer_ = nullptr;
    std::unique_ptr<MemoryBlock> block_;
    uint8_t* pixels_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
    size_t rowSize_ = 0;
    // The picture rows the pixels hold: stripRows_ from stripTop_; the row at the lowest
    // address is stripBottom_ (the whole DIB: its last row).
    int32_t stripTop_ = 0;
    int32_t stripRows_ = 0;
    int32_t stripBottom_ = -1;
    int32_t stripCode_ = kKitOk;
};

// An existing packed 24-bit DIB that an export writes.
struct DibInput {
    int32_t width = 0;
    int32_t height = 0;
    int32_t ppmX = 0;
    int32_t ppmY = 0;
    size_t rowSize = 0;
    const uint8_t* pixels = nullptr;
    const uint8_t* row(int32_t y) const {
        return pixels + rowSize * static_cast<size_t>(height - 1 - y);
    }
};

// Reads the header of a block: kKitOk, kKitUnsupported for anything but an uncompressed
// bottom-up 24-bit DIB, kKitBadRequest for a block too small for what its header says.
int32_t dibInputFromBlock(const MemoryBlock* block, DibInput& out);

// Buffered little-endian reading of a file opened by the kit.
class FileReader {
public:
    FileReader(FILE* file, uint64_t size) : file_(file), size_(size) {}
    uint64_t size() const { return size_; }
    uint64_t tell() const;
    bool seek(uint64_t offset);
    // Reads exactly n bytes; false at the end of the file or on a read error.
    bool read(void* data, size_t n);
    bool skip(uint64_t n) { return seek(tell() + n); }
    // The next byte, or -1 at the end of the file.
    int byte() { return std::getc(file_); }
    bool failed() const { return std::ferror(file_) != 0; }

private:
    FILE* file_;
    uint64_t size_;
};

// Byte-by-byte reading through a buffer of its own, for the run-length decoders.
class ByteSource {
public:
    explicit ByteSource(FileReader& in) : in_(in) {}
    // The next byte, or -1 at the end of the data.
    int next() {
        if (pos_ == end_ && !refill())
            return -1;
        return buffer_[pos_++];
    }
    // Reads exactly n bytes; false at the end of the data.
    bool read(uint8_t* data, size_t n);
    // The bytes buffered and not yet taken (refilled when none are left), or null at the end
    // of the data; take(n) then consumes n of them.
    const uint8_t* peek(size_t& available) {
        if (pos_ == end_ && !refill())
            return nullptr;
        available = end_ - pos_;
        return buffer_ + pos_;
    }
    void take(size_t n) { pos_ += n; }

private:
    bool refill();
    FileReader& in_;
    uint8_t buffer_[65536];
    size_t pos_ = 0;
    size_t end_ = 0;
};

// Buffered writing of the kit's temporary file; remembers the first failure.
class FileWriter {
public:
    explicit FileWriter(FILE* file) : file_(file) {}
    void write(const void* data, size_t n) {
        if (ok_ && n && std::fwrite(data, 1, n, file_) != n)
            ok_ = false;
    }
    void put(uint8_t b) {
        if (ok_ && std::putc(b, file_) == EOF)
            ok_ = false;
    }
    // Moves to an offset from the start of the file (a writer that fills it out of order).
    void seek(uint64_t offset) {
        if (ok_ && fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0)
            ok_ = false;
    }
    bool ok() const { return ok_; }

private:
    FILE* file_;
    bool ok_ = true;
};

// One import: the opened file, its size and name, the progress and the DIB to fill.
struct ImportJob {
    FILE* file;
    uint64_t fileSize;
    const char* path;
    Progress& progress;
    DibOutput& dib;
};

// One export: the temporary file (as a stream, and the save itself for a codec that writes
// with calls of its own), the picture, the flags and the progress.
struct ExportJob {
    FILE* file;
    SafeSave* save;
    const char* path;
    const DibInput& dib;
    uint32_t flags;
    Progress& progress;
};

// A writer that takes the picture's rows top-down, some at a time: the whole picture at once
// on an export, a strip at a time on a conversion, with the same bytes either way. Each row is
// reported to the job's progress as it is written.
class RowWriter {
public:
    virtual ~RowWriter() = default;
    // Rows top .. top + count - 1; row top + i lies at first + i * stride (a negative stride
    // for the rows of a bottom-up DIB).
    virtual int32_t put(int32_t top, int32_t count, const uint8_t* first, ptrdiff_t stride) = 0;
    // After the last row: the end of the file.
    virtual int32_t finish() = 0;
};

// Starts a writer of the job's format: the header written, or null with the code. The job's
// DIB gives the size and resolution; on a conversion it has no pixels, and a variant that
// needs the whole picture answers kKitNotStreamable.
using RowWriterStart = std::unique_ptr<RowWriter> (*)(ExportJob& job, int32_t& code);

// A row writer that writes through the kit's buffered writer of the job's file.
class FileRowWriter : public RowWriter {
public:
    explicit FileRowWriter(ExportJob& job) : job_(job), out_(job.file) {}
    int32_t finish() override { return written(); }

protected:
    int32_t written() const { return out_.ok() ? kKitOk : kKitWriteError; }
    ExportJob& job_;
    FileWriter out_;
};

// Makes a writer of class W over the job and has it write its header (start()).
template <class W> std::unique_ptr<RowWriter> startWriter(ExportJob& job, int32_t& code) {
    auto writer = std::make_unique<W>(job);
    code = writer->start();
    if (code != kKitOk)
        return nullptr;
    return writer;
}

// An export through a row writer: every row of the job's DIB at once.
int32_t writeWhole(ExportJob& job, RowWriterStart start);

std::unique_ptr<RowWriter> startBmp(ExportJob& job, int32_t& code);
std::unique_ptr<RowWriter> startJpeg(ExportJob& job, int32_t& code);
std::unique_ptr<RowWriter> startPng(ExportJob& job, int32_t& code);
std::unique_ptr<RowWriter> startTiff(ExportJob& job, int32_t& code);
std::unique_ptr<RowWriter> startPcx(ExportJob& job, int32_t& code);

// The codecs: each returns a KitResult. Every format but PNG (whose interlaced files are
// written whole) is written through its row writer.
int32_t readBmp(ImportJob& job);
int32_t readJpeg(ImportJob& job);
int32_t readPng(ImportJob& job);
int32_t writePng(ExportJob& job);
int32_t readTiff(ImportJob& job);
int32_t readPcx(ImportJob& job);

} // namespace varnell::kit
