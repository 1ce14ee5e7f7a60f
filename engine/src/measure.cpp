/*
 * Measures colours inside a rectangle clipped to the picture. ExtremeScan ranks pixels by the sum
 * of their bytes, and FindExtreme reduces that to a single brightest or darkest pixel.
 * DominantHistogram instead finds the most frequent channel order and collects histograms of the
 * pixels that have it, from which DominantColor and ColorReferencesAverage take means. WhitePoint
 * and BlackPoint choose among these results by mode.
 */
#include "measure.h"

#include <vector>

namespace tintcore {

namespace {

// A candidate pixel with the sum of its bytes; a slot not yet filled carries a sum no pixel can
// have.
struct Entry {
    Color color;
    int32_t sum;
};

// Inserts (color, sum) into a list kept sorted so that `before(sum, entry)` holds for no
// entry ahead of it; entries of equal sum stay ahead. The last entry drops out.
template <typename Before>
void insertSorted(std::vector<Entry>& list, const Color& color, int32_t sum, Before before) {
    // The list must not be empty, and the new sum must beat the last entry, or `at` would run past
    // the end; ExtremeScan checks this before each call. Inserting 600 into 700, 600, 500 stops at
    // index 2 and gives 700, 600, 600.
    size_t at = 0;
    while (at < list.size() && !before(sum, list[at].sum))
        ++at;
    for (size_t i = list.size() - 1; i > at; --i)
        list[i] = list[i - 1];
    list[at] = {color, sum};
}

} // namespace

void ExtremeScan(const Picture& pic, const Rect& rect, int32_t n, int32_t m, bool skipFull,
                 bool skipEmpty, Color& brightest, Color& darkest) {
    n = std::max(n, 1);
    m = std::max(m, 1);
    const int32_t bpp = pic.bpp;
    const int32_t emptySum = -1;
    // Both marker sums lie outside the range of real ones: for 3-byte pixels these run from 0 to
    // 765, and the markers are -1 and 766. The first qualifying pixel therefore always enters its
    // list.
    const int32_t fullSum = bpp * 255 + 1;
    std::vector<Entry> bright(static_cast<size_t>(n), Entry{uniformColor(0), emptySum});
    std::vector<Entry> dark(static_cast<size_t>(m), Entry{uniformColor(255), fullSum});
    const Rect r = pic.clip(rect);
    for (int32_t y = r.top; y < r.bottom; ++y) {
        const uint8_t* p = pic.row(y) + static_cast<ptrdiff_t>(r.left) * bpp;
        for (int32_t x = r.left; x < r.right; ++x, p += bpp) {
            int32_t s = 0;
            bool hasFull = false, hasEmpty = false;
            for (int32_t c = 0; c < bpp; ++c) {
                s += p[c];
                hasFull |= p[c] == 255;
                hasEmpty |= p[c] == 0;
            }
            // Only a strictly larger sum gets in, so among equal pixels the one scanned first
            // keeps the last slot. A 255 byte can bar a pixel from the bright list only, a 0 byte
            // from the dark list only.
            if ((!skipFull || !hasFull) && s > bright.back().sum)
                insertSorted(bright, pixelColor(p, bpp), s,
                             [](int32_t v, int32_t e) { return v > e; });
            if ((!skipEmpty || !hasEmpty) && s < dark.back().sum)
                insertSorted(dark, pixelColor(p, bpp), s,
                             [](int32_t v, int32_t e) { return v < e; });
        }
    }
    // The search runs from the last slot towards the first, past unfilled ones. With n = 5 and
    // three qualifying pixels, slots 4 and 3 are unfilled and slot 2, the third brightest, is
    // returned.
    for (size_t i = bright.size(); i-- > 0;)
        if (bright[i].sum != emptySum) {
            brightest = bright[i].color;
            break;
        }
    for (size_t i = dark.size(); i-- > 0;)
        if (dark[i].sum != fullSum) {
            darkest = dark[i].color;
            break;
        }
}

Extreme FindExtreme(const Picture& pic, const Rect& rect, bool bright, bool skip) {
    Color brightest = uniformColor(0);
    Color darkest = uniformColor(255);
    ExtremeScan(pic, rect, 1, 1, skip, skip, brightest, darkest);
    // The starting colours double as the sign that nothing was found, so a brightest pixel that is
    // entirely 0 also reports found as false.
    if (bright)
        return {brightest, largestChannel(brightest, pic.bpp) != 0};
    return {darkest, smallestChannel(darkest, pic.bpp) != 255};
}

Color WhitePoint(const Picture& pic, const Rect& rect, int32_t mode) {
    switch (mode) {
    case 1:
        return FindExtreme(pic, rect, true, false).color;
    case 2: {
        // Pixels with a channel at 255 are passed over first; if that leaves nothing, the plain
        // brightest pixel is taken.
        const Extreme e = FindExtreme(pic, rect, true, true);
        return e.found ? e.color : FindExtreme(pic, rect, true, false).color;
    }
    case 3:
        return DominantColor(pic, rect);
    case 4:
        // When every pixel has a 0 byte, the darkest colour keeps its starting value and the
        // result is 255 in all channels.
        return FindExtreme(pic, rect, false, true).color;
    default:
        return uniformColor(255);
    }
}

Color BlackPoint(const Picture& pic, const Rect& rect, int32_t mode) {
    switch (mode) {
    case 1:
        return FindExtreme(pic, rect, false, false).color;
    case 2: {
        const Extreme e = FindExtreme(pic, rect, false, true);
        return e.found ? e.color : FindExtreme(pic, rect, false, false).color;
    }
    case 3:
        return DominantColor(pic, rect);
    case 4:
        // Mirrors mode 4 of WhitePoint: if every pixel has a 255 byte, the result is 0 in all
        // channels.
        return FindExtreme(pic, rect, true, true).color;
    default:
        return uniformColor(0);
    }
}

// Ties fall to the first test that holds, so a grey such as 9, 9, 9 is sector 1. The bytes 10,
// 200, 50 fail the first three tests and give 4, since 200 >= 50 >= 10.
int32_t Sector(uint8_t b0, uint8_t b1, uint8_t b2) {
    if (b0 >= b1 && b1 >= b2)
        return 1;
    if (b0 >= b2 && b2 >= b1)
        return 2;
    if (b1 >= b0 && b0 >= b2)
        return 3;
    if (b1 >= b2 && b2 >= b0)
        return 4;
    if (b2 >= b0 && b0 >= b1)
        return 5;
    return 6;
}

// With useSector the rectangle is read twice, once to count the sectors and once to add the pixels
// of the winning one. With clear false the counts are added to what the histograms already hold.
void DominantHistogram(const Picture& pic, const Rect& rect, bool useSector, bool clear,
                       ChannelHistograms& histograms) {
    if (clear)
        for (Histogram& h : histograms)
            h.fill(0);
    const int32_t bpp = pic.bpp;
    const Rect r = pic.clip(rect);
    int32_t dominant = 1;
    if (useSector) {
        // Sectors run from 1 to 6, so index 0 stays unused.
        std::array<uint32_t, 7> counts{};
        for (int32_t y = r.top; y < r.bottom; ++y) {
            const uint8_t* p = pic.row(y) + static_cast<ptrdiff_t>(r.left) * bpp;
            for (int32_t x = r.left; x < r.right; ++x, p += bpp)
                ++counts[Sector(p[0], p[1], p[2])];
        }
        // The strict comparison lets the lower sector number win a tie.
        for (int32_t s = 2; s <= 6; ++s)
            if (counts[s] > counts[dominant])
                dominant = s;
    }
    for (int32_t y = r.top; y < r.bottom; ++y) {
        const uint8_t* p = pic.row(y) + static_cast<ptrdiff_t>(r.left) * bpp;
        for (int32_t x = r.left; x < r.right; ++x, p += bpp) {
            if (useSector && Sector(p[0], p[1], p[2]) != dominant)
                continue;
            for (int32_t c = 0; c < bpp; ++c)
                ++histograms[c][p[c]];
        }
    }
}

namespace {
Color histogramMeans(const ChannelHistograms& h, int32_t bpp) {
    Color c = uniformColor(0);
    for (int32_t i = 0; i < bpp; ++i)
        c[i] = HistogramMean(h[i]);
    return c;
}
} // namespace

Color DominantColor(const Picture& pic, const Rect& rect) {
    // The histograms start uninitialised here, so the call below has to pass clear as true.
    ChannelHistograms h;
    DominantHistogram(pic, rect, true, true, h);
    return histogramMeans(h, pic.bpp);
}

Color ColorReferencesAverage(const Picture& pic, const TReference* references, int32_t count) {
    if (!references || count <= 0)
        return uniformColor(0);
    ChannelHistograms h;
    for (Histogram& one : h)
        one.fill(0);
    // Each colour reference finds its own dominant sector, but all add to the same histograms, so
    // a reference with more matching pixels weighs more in the mean.
    for (int32_t i = 0; i < count; ++i)
        if (references[i].Kind == TNC_REF_COLOR)
            DominantHistogram(pic, referenceRect(pic, references[i]), true, false, h);
    return histogramMeans(h, pic.bpp);
}

} // namespace tintcore
