#pragma once
// Builds the bytes of show files field by field for the tests.

#include <QByteArray>

#include <cstdint>

class ShowBytes {
public:
    ShowBytes& raw(const QByteArray& bytes) {
        data_ += bytes;
        return *this;
    }
    ShowBytes& u8(uint8_t v) {
        data_ += static_cast<char>(v);
        return *this;
    }
    ShowBytes& i32(int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8)
            data_ += static_cast<char>((u >> shift) & 0xFF);
        return *this;
    }
    ShowBytes& zeros(int n) {
        data_ += QByteArray(n, '\0');
        return *this;
    }
    ShowBytes& str(const QByteArray& text) {
        return i32(static_cast<int32_t>(text.size())).raw(text);
    }
    // "KQSHOW" and a header of the given version with everything else zero.
    ShowBytes& start(int32_t version = 5) { return raw("KQSHOW").i32(version).zeros(88); }
    QByteArray bytes() const { return data_; }

private:
    QByteArray data_;
};
