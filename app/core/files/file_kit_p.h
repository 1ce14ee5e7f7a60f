#pragma once
// What the codecs of the file kit share: the DIB being built or written, the progress
// reporter, limits, and buffered byte access to files.

#include "file_kit.h"
#include "platform/core/safe_save.h"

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

private:
    KitProgressFunc func_;
    int32_t last_ = -1;
    bool stopped_ = false;
};

// The packed 24-bit DIB an import builds.
class DibOutput {
public:
    // Checks the size against the limits and allocates the block: kKitOk or kKitTooLarge.
    int32_t allocate(int64_t width, int64_t height, int32_t ppmX, int32_t ppmY);
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    size_t rowSize() const { return rowSize_; }
    // Picture row y counted from the top (stored bottom-up).
    uint8_t* row(int32_t y) { return pixels_ + rowSize_ * static_cast<size_t>(height_ - 1 - y); }
    uint8_t* storedRow(int32_t r) { return pixels_ + rowSize_ * static_cast<size_t>(r); }
    void fill(uint8_t b, uint8_t g, uint8_t r);
    std::unique_ptr<MemoryBlock> release();

private:
    std::unique_ptr<MemoryBlock> block_;
    uint8_t* pixels_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
    size_t rowSize_ = 0;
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

// The codecs: each returns a KitResult.
int32_t readBmp(ImportJob& job);
int32_t writeBmp(ExportJob& job);
int32_t readJpeg(ImportJob& job);
int32_t writeJpeg(ExportJob& job);
int32_t readPng(ImportJob& job);
int32_t writePng(ExportJob& job);
int32_t readTiff(ImportJob& job);
int32_t writeTiff(ExportJob& job);
int32_t readPcx(ImportJob& job);
int32_t writePcx(ExportJob& job);

} // namespace varnell::kit
