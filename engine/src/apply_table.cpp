#include "apply_table.h"

#include "tone_step.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <new>

namespace tintcore {

namespace {

// Scalar pixel helper with a tone: table first, then the tone row of the largest channel.
inline void tonePixel(const uint8_t* src, uint8_t* dst, int32_t bpp, const TCorrectionTable& t,
                      const ToneTable& tone) {
    uint8_t p[4];
    uint8_t m = 0;
    for (int32_t c = 0; c < bpp; ++c) {
        p[c] = t.channels[c][src[c]];
        m = std::max(m, p[c]);
    }
    const uint8_t* row = tone.row(m);
    for (int32_t c = 0; c < bpp; ++c)
        dst[c] = row[p[c]];
}

void tonePixels(const uint8_t* src, uint8_t* dst, int32_t pixels, int32_t bpp,
                const TCorrectionTable& t, const ToneTable& tone) {
    if (bpp == 3) {
        const uint8_t* t0 = t.channels[0].data();
        const uint8_t* t1 = t.channels[1].data();
        const uint8_t* t2 = t.channels[2].data();
        for (int32_t i = 0; i < pixels; ++i, src += 3, dst += 3) {
            const uint8_t a = t0[src[0]], b = t1[src[1]], c = t2[src[2]];
            const uint8_t* row = tone.row(std::max(a, std::max(b, c)));
            dst[0] = row[a];
            dst[1] = row[b];
            dst[2] = row[c];
        }
        return;
    }
    for (int32_t i = 0; i < pixels; ++i, src += bpp, dst += bpp)
        tonePixel(src, dst, bpp, t, tone);
}

// One row: the processed pixels through the kernel, the others copied.
class RowApplier {
public:
    RowApplier(const TApplyParams& p, LutKernelKind kernel, const ToneStep* tone)
        : p_(p), lut_(*p.table, p.bpp, kernel), tone_(tone) {}

    void run(const uint8_t* src, uint8_t* dst, const uint8_t* maskRow) const {
        if (!maskRow) {
            process(src, dst, 0, p_.width);
            return;
        }
        // Whole mask bytes of one value extend runs that go through the kernel or are copied;
        // a mixed byte is done pixel by pixel, so speckled layers cost no call per pixel.
        enum class Run { None, Set, Clear } run = Run::None;
        int32_t runStart = 0;
        auto flush = [&](int32_t end) {
            if (run == Run::Set)
                process(src, dst, runStart, end);
            else if (run == Run::Clear)
                copy(src, dst, runStart, end);
            run = Run::None;
        };
        const int32_t wholeBytes = p_.width / 8;
        for (int32_t b = 0; b < wholeBytes; ++b) {
            const uint8_t bits = maskRow[b];
            const int32_t x = b * 8;
            if (bits == 0xFF || bits == 0x00) {
                const Run kind = bits ? Run::Set : Run::Clear;
                if (kind != run) {
                    flush(x);
                    run = kind;
                    runStart = x;
                }
                continue;
            }
            flush(x);
            // The eight pixels are copied at once, then the selected ones processed.
            copy(src, dst, x, x + 8);
            for (uint32_t left = bits; left != 0;) {
                const int32_t k = std::countl_zero(static_cast<uint8_t>(left)); // bit 7 first
                left &= ~(0x80u >> k);
                pixel(src, dst, x + k, true);
            }
        }
        flush(wholeBytes * 8);
        for (int32_t x = wholeBytes * 8; x < p_.width; ++x)
            pixel(src, dst, x, maskBit(maskRow, x));
    }

private:
    ptrdiff_t offset(int32_t x) const { return static_cast<ptrdiff_t>(x) * p_.bpp; }
    void process(const uint8_t* src, uint8_t* dst, int32_t x0, int32_t x1) const {
        if (!tone_) {
            lut_.run(src + offset(x0), dst + offset(x0), x1 - x0);
        } else if (tone_->vector()) {
            // The table, then the tone on the same piece while it is still in the cache.
            for (int32_t x = x0; x < x1; x += ToneStep::piece) {
                const int32_t n = std::min(ToneStep::piece, x1 - x);
                lut_.run(src + offset(x), dst + offset(x), n);
                tone_->run(dst + offset(x), n, p_.bpp);
            }
        } else {
            tonePixels(src + offset(x0), dst + offset(x0), x1 - x0, p_.bpp, *p_.table,
                       tone_->table());
        }
    }
    void copy(const uint8_t* src, uint8_t* dst, int32_t x0, int32_t x1) const {
        if (src != dst)
            std::memmove(dst + offset(x0), src + offset(x0), static_cast<size_t>(offset(x1 - x0)));
    }
    void pixel(const uint8_t* src, uint8_t* dst, int32_t x, bool in) const {
        const uint8_t* s = src + offset(x);
        uint8_t* d = dst + offset(x);
        if (!in) {
            if (s != d)
                std::memmove(d, s, static_cast<size_t>(p_.bpp));
        } else if (tone_) {
            tonePixel(s, d, p_.bpp, *p_.table, tone_->table());
        } else {
            lutPixel(s, d, p_.bpp, *p_.table);
        }
    }

    const TApplyParams& p_;
    ChannelLut lut_;
    const ToneStep* tone_;
};

} // namespace

int32_t ApplyTable(const TApplyParams& params, TProgressCallback callback) {
    // Small pictures do not repay building the vector kernel's tables.
    const int64_t pixels = static_cast<int64_t>(params.width) * params.height;
    return ApplyTable(params, callback, pixels >= 65536 ? bestLutKernel() : LutKernelKind::Scalar);
}

int32_t ApplyTable(const TApplyParams& params, TProgressCallback callback, LutKernelKind kernel) {
    if (!params.source || !params.destination || !params.table)
        return TNC_INVALID_REQUEST;
    std::unique_ptr<ToneStep> tone;
    if (params.tone != 1.0) {
        tone.reset(new (std::nothrow) ToneStep(params.tone, kernel != LutKernelKind::Scalar));
        if (!tone || !tone->valid())
            return TNC_OUT_OF_MEMORY;
    }
    const RowApplier applier(params, kernel, tone.get());
    const Picture src{params.width,       params.height, params.stride,
                      params.orientation, params.bpp,    const_cast<uint8_t*>(params.source)};
    const Picture dst{params.width,       params.height, params.stride,
                      params.orientation, params.bpp,    params.destination};
    for (int32_t y = 0; y < params.height; ++y) {
        const uint8_t* maskRow =
            params.maskBits ? params.maskBits + static_cast<ptrdiff_t>(y) * params.maskStride
                            : nullptr;
        applier.run(src.row(y), dst.row(y), maskRow);
        if (callback && !callback(static_cast<double>(y + 1) / params.height))
            return TNC_CANCELLED;
    }
    return TNC_OK;
}

} // namespace tintcore
