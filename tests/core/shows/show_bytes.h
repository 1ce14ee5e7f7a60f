#pragma once
// Builds the bytes of show files field by field for the tests, and moves a show to and from
// bytes through its stream operations.

#include "app/core/shows/show_list.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <initializer_list>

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

// Commands as this system writes them, and whole files of them.
namespace show_bytes {

// A click (event 2) on snZoomIn in image window 1, scaled in X only.
inline QByteArray mouse(int32_t x, int32_t y) {
    return ShowBytes().u8(0).u8(2).u8(13).u8(0).i32(x).i32(y).i32(1).u8(1).u8(0).zeros(22).bytes();
}
inline QByteArray delay(int32_t ms) {
    return ShowBytes().u8(2).zeros(3).i32(ms).bytes();
}
inline QByteArray openFile(const QByteArray& name) {
    return ShowBytes().u8(3).zeros(3).str(name).bytes();
}
struct Text {
    int32_t time;
    QByteArray text;
};
// A note with one text per entry, in language order.
inline QByteArray note(std::initializer_list<Text> texts) {
    ShowBytes b;
    b.u8(1).i32(static_cast<int32_t>(texts.size()));
    for (const Text& t : texts)
        b.i32(t.time).str(t.text);
    return b.bytes();
}
// A version 5 header of zeros, the languages, the snapshot "abc" and the commands.
inline QByteArray showFile(std::initializer_list<QByteArray> languages,
                           std::initializer_list<QByteArray> commands) {
    ShowBytes b;
    b.start().i32(static_cast<int32_t>(languages.size()));
    for (const QByteArray& name : languages)
        b.str(name);
    b.i32(3).raw("abc").i32(static_cast<int32_t>(commands.size()));
    for (const QByteArray& command : commands)
        b.raw(command);
    return b.bytes();
}

// What the show writes; empty when it cannot write.
inline QByteArray saved(varnell::TShowList& show) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    return show.SaveToStream(buffer) ? buffer.data() : QByteArray();
}
// Reads the show from bytes; false when they are refused.
inline bool load(varnell::TShowList& show, const QByteArray& bytes) {
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return show.LoadFromStream(buffer);
}

} // namespace show_bytes
