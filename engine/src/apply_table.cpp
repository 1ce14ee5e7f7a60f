/*
 * Maps the pixels of a picture through a per-channel lookup table and, for a tone other than 1.0,
 * through a tone step, writing to a destination that may be the source itself. The short
 * ApplyTable picks the kernels by picture size; the other checks the request, builds the tone step
 * and walks the rows. Each row goes to a RowApplier, which cuts it by the mask into runs to
 * process and runs to copy. Progress is reported after each row, and the callback can stop the
 * work there.
 */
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
    // Holds the mapped channels until the largest is known, and bounds bpp to 4.
    uint8_t p[4];
    uint8_t m = 0;
    for (int32_t c = 0; c < bpp; ++c) {
        p[c] = t.channels[c][src[c]];
        m = std::max(m, p[c]);
    }
    // One row serves all channels of the pixel: mapped values 10, 200 and 90 all look up row 200.
    const uint8_t* row = tone.row(m);
    for (int32_t c = 0; c < bpp; ++c)
        dst[c] = row[p[c]];
}

// Scalar path for a whole run. Three-byte pixels get an unrolled loop, other sizes go through
// tonePixel; both give the same result for the same pixel.
void tonePixels(const uint8_t* src, uint8_t* dst, int32_t pixels, int32_t bpp,
                const TCorrectionTable& t, const ToneTable& tone, Sweep sweep) {
    const BlockWalk walk(pixels, 1, sweep);
    if (bpp == 3) {
        const uint8_t* t0 = t.channels[0].data();
        const uint8_t* t1 = t.channels[1].data();
        const uint8_t* t2 = t.channels[2].data();
        for (int32_t k = 0; k < walk.count; ++k) {
            const ptrdiff_t at = static_cast<ptrdiff_t>(walk.at(k)) * 3;
            const uint8_t* s = src + at;
            uint8_t* d = dst + at;
            // All three source bytes are read before the first write, so the pixel may be mapped
            // in place.
            const uint8_t a = t0[s[0]], b = t1[s[1]], c = t2[s[2]];
            const uint8_t* row = tone.row(std::max(a, std::max(b, c)));
            d[0] = row[a];
            d[1] = row[b];
            d[2] = row[c];
        }
        return;
    }
    for (int32_t k = 0; k < walk.count; ++k) {
        const ptrdiff_t at = static_cast<ptrdiff_t>(walk.at(k)) * bpp;
        tonePixel(src + at, dst + at, bpp, t, tone);
    }
}

// One row: the processed pixels through the kernel, the others copied.
class RowApplier {
public:
    RowApplier(const TApplyParams& p, LutKernel kernel, const ToneStep* tone)
        : p_(p), lut_(*p.table, p.bpp, kernel), tone_(tone), sweep_(sweepFor(p.orientation)) {}

    // Without a mask the row is a single run. With one, a set bit means process and a clear bit
    // means copy. For mask bytes FF FF 00 A0, pixels 0 to 15 are processed in one call, 16 to 23
    // copied in one call, and 24 to 31 copied with 24 and 26 then processed.
    void run(const uint8_t* src, uint8_t* dst, const uint8_t* maskRow) const {
        if (!maskRow) {
            process(src, dst, 0, p_.width, sweep_);
            return;
        }
        // Whole mask bytes of one value extend runs that go through the kernel or are copied;
        // a mixed byte is done pixel by pixel, so speckled layers cost no call per pixel.
        enum class Run { None, Set, Clear } run = Run::None;
        int32_t runStart = 0;
        // Ends the pending run before pixel end. Resetting to None matters after a mixed byte: the
        // next whole byte must open a new run, or the old runStart would stay and pixels already
        // done in place would be mapped twice.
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
            // Visits only the set bits, from the left: A0 gives k = 0, leaves 20 hex, then gives k
            // = 2 and ends.
            for (uint32_t left = bits; left != 0;) {
                const int32_t k = std::countl_zero(static_cast<uint8_t>(left)); // bit 7 first
                left &= ~(0x80u >> k);
                pixel(src, dst, x + k, true);
            }
        }
        // The last run must be written out here, as no later byte closes it. A width of 21 has two
        // whole bytes, and pixels 16 to 20 follow one by one.
        flush(wholeBytes * 8);
        for (int32_t x = wholeBytes * 8; x < p_.width; ++x)
            pixel(src, dst, x, maskBit(maskRow, x));
    }

private:
    ptrdiff_t offset(int32_t x) const { return static_cast<ptrdiff_t>(x) * p_.bpp; }
    // Whole rows are run in the sweep's order (see Sweep); the runs of a masked row forward.
    void process(const uint8_t* src, uint8_t* dst, int32_t x0, int32_t x1,
                 Sweep sweep = Sweep::Forward) const {
        if (!tone_) {
            lut_.run(src + offset(x0), dst + offset(x0), x1 - x0, sweep);
        } else if (tone_->vector()) {
            // The table, then the tone on the same piece while it is still in the cache.
            const BlockWalk pieces(x1 - x0, ToneStep::piece, sweep);
            // The tone works on the destination, so it must follow the table for the same pixels.
            const auto piece = [&](int32_t x, int32_t n) {
                lut_.run(src + offset(x), dst + offset(x), n, sweep);
                tone_->run(dst + offset(x), n, p_.bpp);
            };
            for (int32_t k = 0; k < pieces.count; ++k)
                piece(x0 + pieces.at(k), ToneStep::piece);
            if (pieces.rest > 0)
                piece(x0 + pieces.restBegin, pieces.rest);
        } else {
            tonePixels(src + offset(x0), dst + offset(x0), x1 - x0, p_.bpp, *p_.table,
                       tone_->table(), sweep);
        }
    }
    // An in-place call has nothing to copy.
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

    // Held by reference, and tone_ is not owned: both must outlive the applier.
    const TApplyParams& p_;
    ChannelLut lut_;
    const ToneStep* tone_;
    const Sweep sweep_;
};

} // namespace

int32_t ApplyTable(const TApplyParams& params, TProgressCallback callback) {
    // Small pictures do not repay building the vector kernels' tables.
    constexpr int64_t smallPicture = 65536;
    static constexpr KernelSet scalar{};
    // Widened before multiplying so that a large picture cannot overflow 32 bits. 300 x 200 gives
    // 60000 and stays scalar; 256 x 256 reaches the limit and takes the host's kernels.
    const int64_t pixels = static_cast<int64_t>(params.width) * params.height;
    return ApplyTable(params, callback, pixels >= smallPicture ? hostKernels() : scalar);
}

int32_t ApplyTable(const TApplyParams& params, TProgressCallback callback,
                   const KernelSet& kernels) {
    if (!params.source || !params.destination || !params.table)
        return TNC_INVALID_REQUEST;
    // Stays null for a tone of exactly 1.0, which makes the applier run the table alone.
    std::unique_ptr<ToneStep> tone;
    if (params.tone != 1.0) {
        tone.reset(new (std::nothrow) ToneStep(params.tone, kernels.tone));
        if (!tone || !tone->valid())
            return TNC_OUT_OF_MEMORY;
    }
    const RowApplier applier(params, kernels.lut, tone.get());
    // The cast only fits the pointer to Picture; the rows of src are passed on as const.
    const Picture src{params.width,       params.height, params.stride,
                      params.orientation, params.bpp,    const_cast<uint8_t*>(params.source)};
    const Picture dst{params.width,       params.height, params.stride,
                      params.orientation, params.bpp,    params.destination};
    for (int32_t y = 0; y < params.height; ++y) {
        const uint8_t* maskRow =
            params.maskBits ? params.maskBits + static_cast<ptrdiff_t>(y) * params.maskStride
                            : nullptr;
        applier.run(src.row(y), dst.row(y), maskRow);
        // A cancel leaves the rows done so far in the destination. With four rows the fractions
        // are 0.25, 0.5, 0.75 and 1; a zero returned at 1 still counts as a cancel.
        if (callback && !callback(static_cast<double>(y + 1) / params.height))
            return TNC_CANCELLED;
    }
    return TNC_OK;
}

} // namespace tintcore
