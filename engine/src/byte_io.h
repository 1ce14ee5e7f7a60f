/*
 * Builds little-endian data in memory and reads it back from a file byte by byte, so that the
 * layout does not depend on struct padding or the host's byte order. ByteWriter appends to a
 * vector; FileReader sends every field through bytes(), which keeps the count of what is left.
 * Fields carry no tags, so they must be read in the order and widths in which they were written.
 */
#pragma once
// Little-endian fields of processing files, written and read one by one.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace tintcore {

class ByteWriter {
public:
    void bytes(const uint8_t* p, size_t n) {
        const size_t at = data_.size();
        data_.resize(at + n);
        // With n = 0 the pointer may be null, which memcpy must not be given.
        if (n)
            std::memcpy(data_.data() + at, p, n);
    }
    void u16(uint16_t v) {
        data_.push_back(static_cast<uint8_t>(v));
        data_.push_back(static_cast<uint8_t>(v >> 8));
    }
    void u32(uint32_t v) {
        for (int i = 0; i < 4; ++i)
            data_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void f64(double v) {
        uint64_t bits;
        // The bits are copied, not converted, so that the value comes back exactly.
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 8; ++i)
            data_.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    }
    const std::vector<uint8_t>& data() const { return data_; }

private:
    std::vector<uint8_t> data_;
};

// Reads from an open file and knows how many bytes are left, so that a count can be checked
// against the file before anything is allocated for it.
class FileReader {
public:
    FileReader(std::FILE* file, uint64_t size) : file_(file), left_(size) {}

    uint64_t left() const { return left_; }
    bool bytes(uint8_t* p, size_t n) {
        // The count is checked first, so a request beyond the stated size fails without reading.
        // After a short read the file position may have moved while left_ has not, so reading must
        // stop at the first false.
        if (n > left_ || std::fread(p, 1, n, file_) != n)
            return false;
        left_ -= n;
        return true;
    }
    bool u16(uint16_t& v) {
        uint8_t b[2];
        if (!bytes(b, 2))
            return false;
        v = static_cast<uint16_t>(b[0] | b[1] << 8);
        return true;
    }
    bool u32(uint32_t& v) {
        uint8_t b[4];
        if (!bytes(b, 4))
            return false;
        // Each byte is widened to unsigned 32 bits before its shift; as a plain int, a top byte
        // from 0x80 up would not fit.
        v = uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
        return true;
    }
    bool i32(int32_t& v) {
        uint32_t u;
        if (!u32(u))
            return false;
        v = static_cast<int32_t>(u);
        return true;
    }
    bool f64(double& v) {
        uint8_t b[8];
        if (!bytes(b, 8))
            return false;
        uint64_t bits = 0;
        for (int i = 7; i >= 0; --i)
            bits = bits << 8 | b[i];
        std::memcpy(&v, &bits, sizeof v);
        return true;
    }

private:
    // Not closed here: the caller keeps the file open while the reader is in use.
    std::FILE* file_;
    uint64_t left_;
};

} // namespace tintcore
