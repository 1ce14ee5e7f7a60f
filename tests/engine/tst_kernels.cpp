// The engine's inner helpers: every vector kernel equals the scalar reference byte for byte,
// the interval matcher equals the plain range loop, and the channel maps and tone table give
// their documented values.
#include "apply_table.h"
#include "brightness_filter.h"
#include "channel_maps.h"
#include "correction_table.h"
#include "kernel_set.h"
#include "layer_select.h"
#include "measure.h"
#include "range_matcher.h"
#include "ratio_table.h"
#include "thin_mask.h"
#include "tone_step.h"
#include "tone_table.h"
#include "vector_range_test.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>

using namespace tintcore;

namespace {

// The kernels this CPU runs, each beside the scalar reference of the other paths, and the set
// the engine takes here: every kernel is compared with the reference on the testing machine.
struct NamedKernels {
    const char* name;
    KernelSet kernels;
};
std::vector<NamedKernels> kernelsOfThisCpu() {
    const CpuFeatures cpu = hostCpuFeatures();
    std::vector<NamedKernels> sets{{"pairs", {.lut = pairLut}}};
    if (cpu.avx2) {
        sets.push_back({"gathered", {.lut = gatheredLut}});
        sets.push_back({"tone avx2", {.tone = &tonePixelsAvx2}});
        sets.push_back({"pairs, tone avx2", {.lut = pairLut, .tone = &tonePixelsAvx2}});
    }
    if (cpu.sse41)
        sets.push_back({"brightness sse4.1", {.brightness = &BrightnessFilter::candidates16Sse41}});
    if (cpu.avx2 && cpu.fma)
        sets.push_back({"ranges avx2 fma", {.rangeGroups = &VectorRangeTest::markGroupsAvx2Fma}});
    sets.push_back({"this CPU", hostKernels()});
    return sets;
}

bool sameKernels(const KernelSet& a, const KernelSet& b) {
    return a.lut.run == b.lut.run && a.lut.pairTables == b.lut.pairTables && a.tone == b.tone &&
           a.rangeGroups == b.rangeGroups && a.brightness == b.brightness;
}

// Each kernel is offered only to a CPU with its instructions (another CPU would stop at the
// first of them), and the engine's set here is the one of this CPU's features.
TEST(KernelSet, EachKernelOnlyWithItsInstructions) {
    struct Case {
        CpuFeatures cpu;
        LutKernel lut;
        ToneKernel tone;
        RangeGroupsKernel rangeGroups;
        BrightnessKernel brightness;
    };
    const ToneKernel tone = &tonePixelsAvx2;
    const RangeGroupsKernel ranges = &VectorRangeTest::markGroupsAvx2Fma;
    const BrightnessKernel brightness = &BrightnessFilter::candidates16Sse41;
    for (const Case& c : {
             Case{{}, pairLut, nullptr, nullptr, nullptr},
             Case{{.sse41 = true}, pairLut, nullptr, nullptr, brightness},
             Case{{.fma = true}, pairLut, nullptr, nullptr, nullptr},
             Case{{.sse41 = true, .avx2 = true}, pairLut, tone, nullptr, brightness},
             Case{{.sse41 = true, .avx2 = true, .fma = true}, pairLut, tone, ranges, brightness},
             Case{{.quickGathers = true}, pairLut, nullptr, nullptr, nullptr},
             Case{{.avx2 = true, .quickGathers = true}, gatheredLut, tone, nullptr, nullptr},
         }) {
        const KernelSet k = kernelsFor(c.cpu);
        const std::string features = std::string(c.cpu.sse41 ? " sse4.1" : "") +
                                     (c.cpu.avx2 ? " avx2" : "") + (c.cpu.fma ? " fma" : "") +
                                     (c.cpu.quickGathers ? " quick gathers" : "");
        EXPECT_TRUE(sameKernels(k, {c.lut, c.tone, c.rangeGroups, c.brightness})) << features;
    }
    EXPECT_TRUE(sameKernels(hostKernels(), kernelsFor(hostCpuFeatures())));
    EXPECT_TRUE(sameKernels(KernelSet{}, {scalarLut, nullptr, nullptr, nullptr}));
}

TCorrectionTable randomTable(std::mt19937& rng) {
    TCorrectionTable t;
    for (ChannelMap& m : t.channels)
        for (uint8_t& v : m)
            v = static_cast<uint8_t>(rng());
    return t;
}

TEST(LutKernels, PairKernelsEqualScalarForEveryLength) {
    std::mt19937 rng(5);
    for (int32_t bpp : {3, 4}) {
        const TCorrectionTable t = randomTable(rng);
        PairTables pairs;
        ASSERT_TRUE(buildPairTables(t, bpp, pairs));
        for (int32_t pixels = 0; pixels < 80; ++pixels) {
            std::vector<uint8_t> src(static_cast<size_t>(pixels) * bpp);
            for (uint8_t& b : src)
                b = static_cast<uint8_t>(rng());
            std::vector<uint8_t> a(src.size(), 0xEE);
            lutPixelsScalar(src.data(), a.data(), pixels, bpp, t);
            for (const auto& [name, k] : kernelsOfThisCpu())
                for (const Sweep sweep : {Sweep::Forward, Sweep::Backward}) {
                    std::vector<uint8_t> b(src.size(), 0xEE);
                    k.lut.run(src.data(), b.data(), pixels, bpp, t, pairs, sweep);
                    ASSERT_EQ(a, b) << name << " " << bpp << " " << pixels;
                    std::vector<uint8_t> inPlace = src; // in place as well
                    k.lut.run(inPlace.data(), inPlace.data(), pixels, bpp, t, pairs, sweep);
                    ASSERT_EQ(inPlace, a) << name << " " << bpp << " " << pixels;
                }
        }
    }
}

// Both storage orders (rows of a bottom-up picture are run from their end), widths that leave
// every remainder of the kernels' blocks and of the tone's pieces.
TEST(LutKernels, ApplyTableGivesTheSameBytesWithEveryKernel) {
    std::mt19937 rng(9);
    for (int32_t bpp : {3, 4})
        for (double tone : {1.0, 1.7, 0.3, 4.5})
            for (const auto& [w, orientation] : {std::pair{203, 0}, {203, 1}, {2061, 0}}) {
                const int32_t h = 9, stride = ((w * bpp + 3) / 4) * 4;
                std::vector<uint8_t> src(static_cast<size_t>(stride) * h);
                for (uint8_t& b : src)
                    b = static_cast<uint8_t>(rng());
                const TCorrectionTable t = randomTable(rng);
                auto mask = TSelectionMask::create(w, h);
                for (int32_t y = 0; y < h; ++y)
                    for (int32_t x = 0; x < w; ++x)
                        if ((x / 17 + y) % 3 != 0 || rng() % 5 == 0)
                            setMaskBit(mask->row(y), x);
                for (const bool masked : {false, true}) {
                    std::vector<uint8_t> a(src.size()), b(src.size());
                    TApplyParams p;
                    p.width = w;
                    p.height = h;
                    p.stride = stride;
                    p.orientation = orientation;
                    p.bpp = bpp;
                    p.source = src.data();
                    p.destination = a.data();
                    p.maskBits = masked ? mask->bits() : nullptr;
                    p.maskStride = mask->stride();
                    p.table = &t;
                    p.tone = tone;
                    ASSERT_EQ(ApplyTable(p, nullptr, KernelSet{}), TNC_OK);
                    for (const auto& [name, kernels] : kernelsOfThisCpu()) {
                        std::fill(b.begin(), b.end(), 0);
                        p.destination = b.data();
                        ASSERT_EQ(ApplyTable(p, nullptr, kernels), TNC_OK);
                        ASSERT_EQ(a, b) << name << " " << bpp << " " << tone << " " << masked;
                    }
                }
            }
}

// Every pair of a largest channel m and a channel v <= m, in 3- and 4-byte pixels whose largest
// channel sits in each position in turn.
std::vector<uint8_t> everyLargestAndChannel(int32_t bpp) {
    std::vector<uint8_t> pixels;
    for (int32_t m = 0; m < 256; ++m)
        for (int32_t v = 0; v <= m; ++v)
            for (int32_t c = 0; c < bpp; ++c) {
                const size_t at = pixels.size();
                pixels.resize(at + bpp, static_cast<uint8_t>(v));
                pixels[at + c] = static_cast<uint8_t>(m);
                pixels[at + (c + 1) % bpp] = static_cast<uint8_t>(v / 2);
            }
    return pixels;
}

TEST(ToneStep, VectorStepGivesTheTablesBytes) {
    if (!hostCpuFeatures().avx2)
        GTEST_SKIP() << "no AVX2 on this CPU";
    int32_t vectorTones = 0;
    for (double tone : {1.8, 2.0, 0.5, 1.3, 0.7, 0.3, 4.5, 0.05, 12.0}) {
        const ToneStep step(tone, &tonePixelsAvx2);
        ASSERT_TRUE(step.valid());
        vectorTones += step.vector();
        for (int32_t bpp : {3, 4}) {
            const std::vector<uint8_t> pixels = everyLargestAndChannel(bpp);
            const auto count = static_cast<int32_t>(pixels.size() / bpp);
            std::vector<uint8_t> expected = pixels, actual = pixels;
            tonePixelsScalar(expected.data(), count, bpp, step.table());
            step.run(actual.data(), count, bpp);
            ASSERT_EQ(expected, actual) << tone << " " << bpp;
            for (int32_t short_ : {1, 7, 8, 9, 1023, 1025}) { // pieces and tails
                std::vector<uint8_t> part(pixels.begin(), pixels.begin() + short_ * bpp);
                step.run(part.data(), short_, bpp);
                ASSERT_TRUE(std::equal(part.begin(), part.end(), expected.begin()))
                    << tone << " " << bpp << " " << short_;
            }
        }
    }
    // Every tone takes the vector step; 1.3 and 0.3 have a row that goes through the table.
    EXPECT_EQ(vectorTones, 9);
}

TEST(ToneStep, RowsThatSingleScalingMissesAreFound) {
    for (const auto& [tone, rows] : {std::pair{1.8, 0}, {1.3, 1}, {0.3, 1}}) {
        ToneTable table;
        buildToneTable(tone, table);
        EXPECT_EQ(rowsSingleScalingMisses(toneFactors(tone), table).count(), size_t(rows)) << tone;
    }
    ToneTable table;
    buildToneTable(1.8, table);
    ++table.entries[200][117];
    const std::bitset<256> missed = rowsSingleScalingMisses(toneFactors(1.8), table);
    EXPECT_EQ(missed.count(), 1u);
    EXPECT_TRUE(missed[200]);
}

TEST(ChannelMaps, LinearMapEdges) {
    const ChannelMap identity = LinearMap(0, 0, 255, 255);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(identity[i], i);
    const ChannelMap steep = LinearMap(100, 40, 100, 200);
    EXPECT_EQ(steep[99], 0);
    EXPECT_EQ(steep[100], 40);
    EXPECT_EQ(steep[101], 255);
}

TEST(ChannelMaps, CurveMapPassesThroughTheMidPointAndReachesEveryEntry) {
    const ChannelMap curve = CurveMap({10, 20}, {100, 160}, {240, 250});
    EXPECT_NEAR(curve[10], 20, 1); // later samples of the same column overwrite the first
    EXPECT_NEAR(curve[100], 160, 1);
    EXPECT_EQ(curve[240], 250);
    for (int i = 11; i < 240; ++i)
        ASSERT_GE(curve[i], curve[i - 1]) << i; // rising, and no entry left at 0
    EXPECT_EQ(curve[5], 15);                    // the straight line outside the curve's span
    EXPECT_EQ(curve[250], 255);
}

// Inside the channel tables the factor that gives the target colour the measured brightness is
// a single. Measured largest channel 1 and given largest 6: the given 3 becomes 3 x 0.16666667
// = 0.50000001 and rounds to 1, where the double product is the tie 0.5 and rounds to 0. With 1
// channel 0 takes the same curve through (1, 1) as the other two; with 0 it would take the
// straight line instead, whose entries differ.
TEST(ChannelMaps, TargetColourFactorIsSingleInsideTheTables) {
    const Color measured{1, 1, 1, 0}, given{3, 6, 6, 0};
    EXPECT_EQ(AdjustTarget(measured, given, 0, 3, FactorPrecision::Single), (Color{1, 1, 1, 0}));
    EXPECT_EQ(AdjustTarget(measured, given, 0, 3, FactorPrecision::Double), (Color{0, 1, 1, 0}));
    const ChannelTables t = BuildChannelTables(uniformColor(0), uniformColor(0), uniformColor(200),
                                               uniformColor(255), 0, given, measured, 3);
    const ChannelMap curve = CurveMap({0, 0}, {1, 1}, {200, 255});
    ASSERT_NE(curve, LinearMap(0, 0, 200, 255));
    EXPECT_TRUE(t.curved);
    for (int32_t c = 0; c < 3; ++c)
        EXPECT_EQ(t.table.channels[c], curve) << c;
}

TEST(Measure, SectorAndHistogramMean) {
    EXPECT_EQ(Sector(10, 10, 10), 1);
    EXPECT_EQ(Sector(0, 5, 5), 4);
    EXPECT_EQ(Sector(5, 0, 9), 5);
    EXPECT_EQ(Sector(1, 2, 3), 6);
    Histogram h{};
    EXPECT_EQ(HistogramMean(h), 0);
    h[10] = 1;
    h[11] = 1;
    EXPECT_EQ(HistogramMean(h), 10); // 10.5 rounds to even
}

TEST(ToneTable, DocumentedValues) {
    ToneTable t;
    buildToneTable(2.0, t);
    EXPECT_EQ(t.entries[255][255], 255);
    EXPECT_EQ(t.entries[128][128], 181);
    EXPECT_EQ(t.entries[128][64], 90);
    buildToneTable(0.5, t);
    EXPECT_EQ(t.entries[128][128], 75);
    EXPECT_EQ(t.entries[128][64], 38);
    buildToneTable(-3.0, t); // never passed by the program: clamped, not undefined
    EXPECT_EQ(t.entries[0][0], 0);
}

TEST(RatioTable, RoundsAndTakesGreenZeroAsOne) {
    EXPECT_EQ(ratio(120, 80), 150);
    EXPECT_EQ(ratio(1, 200), 0); // 0.5 rounds to even
    EXPECT_EQ(ratio(3, 200), 2); // 1.5 rounds to even
    EXPECT_EQ(ratio(255, 0), 25500);
    EXPECT_EQ(ratio(255, 1), 25500);
}

TEST(RangeMatcher, IntervalSetsEqualThePlainLoop) {
    std::mt19937 rng(21);
    for (int32_t count : {1, 5, 7, 9, 64, 65, 300, 5000}) {
        std::vector<TColorRange> ranges;
        for (int32_t i = 0; i < count; ++i) {
            auto pair = [&](int32_t maxValue) {
                uint16_t a = static_cast<uint16_t>(rng() % (maxValue + 1));
                uint16_t b = static_cast<uint16_t>(rng() % (maxValue + 1));
                return std::pair{std::min(a, b), std::max(a, b)};
            };
            const auto [rl, rh] = pair(30000);
            const auto [bl, bh] = pair(600);
            const auto [l, h] = pair(300);
            ranges.push_back({rl, rh, bl, bh, l, h});
        }
        ranges.push_back(ranges.front()); // a duplicate
        const RangeMatcher m(ranges.data(), static_cast<int32_t>(ranges.size()));
        EXPECT_EQ(m.distinctRanges(), static_cast<size_t>(count));
        for (int i = 0; i < 20000; ++i) {
            const auto rg = static_cast<uint16_t>(rng() % 25501);
            const auto bg = static_cast<uint16_t>(rng() % 700);
            const auto br = static_cast<uint8_t>(rng());
            bool expected = false;
            for (const TColorRange& r : ranges)
                expected |= r.RedGreenLow <= rg && rg <= r.RedGreenHigh && r.BlueGreenLow <= bg &&
                            bg <= r.BlueGreenHigh && r.BrightnessLow <= br &&
                            br <= r.BrightnessHigh;
            ASSERT_EQ(m.matches(rg, bg, br), expected) << count << " " << rg << " " << bg;
        }
    }
}

TEST(RangeMatcher, PixelTablesEqualTheRatioTest) {
    std::mt19937 rng(33);
    for (int32_t count = 1; count <= 8; ++count) {
        std::vector<TColorRange> ranges;
        for (int32_t i = 0; i < count; ++i) {
            const auto rl = static_cast<uint16_t>(rng() % 300);
            const auto bl = static_cast<uint16_t>(rng() % 300);
            const auto l = static_cast<uint16_t>(rng() % 200);
            ranges.push_back({rl, static_cast<uint16_t>(rl + rng() % 200), bl,
                              static_cast<uint16_t>(bl + rng() % 200), l,
                              static_cast<uint16_t>(l + rng() % 100)});
        }
        const RangeMatcher m(ranges.data(), count);
        ASSERT_NE(m.pixelTables(), nullptr);
        for (int i = 0; i < 50000; ++i) {
            const auto b = static_cast<uint8_t>(rng()), g = static_cast<uint8_t>(rng()),
                       r = static_cast<uint8_t>(rng());
            const uint8_t br = std::max({b, g, r});
            ASSERT_EQ(m.matchesPixel(b, g, r), m.matches(ratio(r, g), ratio(b, g), br))
                << count << " " << int(b) << "," << int(g) << "," << int(r);
        }
    }
}

// A row selected sixteen pixels at a time behind the brightness filter marks exactly the
// pixels that match, for spans that start and end anywhere, one to five ranges (the filter
// then has one to four intervals or gives way).
TEST(LayerSelect, BrightnessFilterKeepsEveryMatch) {
    std::mt19937 rng(44);
    int32_t filtered = 0;
    for (int32_t count = 1; count <= 5; ++count) {
        std::vector<TColorRange> ranges;
        for (int32_t i = 0; i < count; ++i) {
            const auto l = static_cast<uint16_t>(rng() % 240);
            ranges.push_back({0, 25500, 0, 25500, l, static_cast<uint16_t>(l + rng() % 16)});
            if (i % 2) // narrow hues as well, so that the tables decide too
                ranges.back() = {80, 140, 60, 120, l, static_cast<uint16_t>(l + 10)};
        }
        const RangeMatcher m(ranges.data(), count);
        ASSERT_NE(m.pixelTables(), nullptr);
        filtered += m.brightnessFilter() != nullptr;
        std::vector<uint8_t> row(203 * 3);
        for (uint8_t& b : row)
            b = static_cast<uint8_t>(rng());
        for (auto [x0, x1] : {std::pair{0, 203}, {3, 150}, {7, 9}, {9, 40}, {16, 48}, {5, 203}}) {
            std::vector<uint8_t> expected(26, 0);
            for (int32_t x = x0; x < x1; ++x) {
                const uint8_t* p = &row[size_t(x) * 3];
                if (m.matchesPixel(p[0], p[1], p[2]))
                    setMaskBit(expected.data(), x);
            }
            for (const auto& [name, kernels] : kernelsOfThisCpu()) {
                std::vector<uint8_t> mask(26, 0);
                selectRow(row.data(), 3, x0, x1, m, kernels, mask.data());
                ASSERT_EQ(mask, expected) << name << " " << count << " " << x0 << ".." << x1;
            }
        }
    }
    EXPECT_GE(filtered, 3);
}

// The vector test decides every colour as the ratio table does: all 2^24 colours as 3-byte
// rows, and a sample as 4-byte ones, rows taken from either end, for range sets with bounds of both
// parities (so that the halves that round to even decide some pixels), bounds at 0, at and beyond
// the largest ratio, empty ranges and brightness bounds beyond 255.
TEST(LayerSelect, VectorTestDecidesEveryColourAsTheTables) {
    const CpuFeatures cpu = hostCpuFeatures();
    if (!cpu.avx2 || !cpu.fma)
        GTEST_SKIP() << "no AVX2 with FMA";
    const KernelSet kernels{.rangeGroups = &VectorRangeTest::markGroupsAvx2Fma};
    std::mt19937 rng(45);
    auto randomRange = [&] {
        const auto rl = static_cast<uint16_t>(rng() % 260);
        const auto bl = static_cast<uint16_t>(rng() % 260);
        const auto l = static_cast<uint16_t>(rng() % 230);
        return TColorRange{rl, static_cast<uint16_t>(rl + rng() % 90),
                           bl, static_cast<uint16_t>(bl + rng() % 90),
                           l,  static_cast<uint16_t>(l + rng() % 60)};
    };
    const std::vector<std::vector<TColorRange>> sets{
        {randomRange()},
        {randomRange(), randomRange(), randomRange()},
        {{0, 0, 0, 25500, 0, 255}, {25500, 65535, 0, 65535, 200, 300}},
        {{13, 12, 0, 25500, 0, 255}, {40, 40, 41, 41, 0, 65535}, {1, 2, 3, 4, 5, 6}},
        {randomRange(), randomRange(), randomRange(), randomRange(), randomRange(), randomRange(),
         randomRange(), randomRange()},
    };
    constexpr int32_t width = 4096;
    std::vector<uint8_t> row(width * 3), row4(width * 4);
    for (const std::vector<TColorRange>& ranges : sets) {
        const RangeMatcher m(ranges.data(), static_cast<int32_t>(ranges.size()));
        ASSERT_NE(m.vectorTest(), nullptr);
        int64_t matched = 0;
        for (int32_t y = 0; y < 4096; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                const uint32_t colour = static_cast<uint32_t>(y) * width + x;
                for (int32_t c = 0; c < 3; ++c)
                    row[x * 3 + c] = row4[x * 4 + c] = static_cast<uint8_t>(colour >> (8 * c));
                row4[x * 4 + 3] = static_cast<uint8_t>(rng());
            }
            std::vector<uint8_t> mask(width / 8, 0), expected(width / 8, 0);
            const Sweep sweep = y % 2 ? Sweep::Backward : Sweep::Forward;
            selectRow(row.data(), 3, 0, width, m, kernels, mask.data(), sweep);
            for (int32_t x = 0; x < width; ++x) {
                const uint8_t* p = &row[size_t(x) * 3];
                if (m.matchesPixel(p[0], p[1], p[2]))
                    setMaskBit(expected.data(), x);
            }
            ASSERT_EQ(mask, expected) << "row " << y;
            for (uint8_t bits : mask)
                matched += std::popcount(bits);
            if (y % 61 == 0) {
                std::vector<uint8_t> mask4(width / 8, 0);
                selectRow(row4.data(), 4, 5, width - 3, m, kernels, mask4.data(), sweep);
                for (int32_t x = 0; x < 5; ++x)
                    fillMaskBits(expected.data(), x, x + 1, false);
                for (int32_t x = width - 3; x < width; ++x)
                    fillMaskBits(expected.data(), x, x + 1, false);
                ASSERT_EQ(mask4, expected) << "4-byte row " << y;
            }
        }
        EXPECT_GT(matched, 0);
    }
}

TEST(ThinMask, RunsLoseGroupsOfThreeAndTheNextRowIsNotRead) {
    auto mask = TSelectionMask::create(32, 2);
    fillMaskBits(mask->row(0), 0, 7, true);   // run of 7
    fillMaskBits(mask->row(0), 10, 12, true); // run of 2
    fillMaskBits(mask->row(0), 30, 32, true); // pair at the row end
    fillMaskBits(mask->row(1), 0, 4, true);   // the next row starts set
    ThinMask(*mask, nullptr, nullptr, 2);
    for (int32_t x = 0; x < 6; ++x)
        EXPECT_FALSE(maskBit(mask->row(0), x)) << x;
    EXPECT_TRUE(maskBit(mask->row(0), 6));
    EXPECT_TRUE(maskBit(mask->row(0), 10));
    EXPECT_TRUE(maskBit(mask->row(0), 11));
    EXPECT_TRUE(maskBit(mask->row(0), 30));
    EXPECT_TRUE(maskBit(mask->row(0), 31));
    EXPECT_FALSE(maskBit(mask->row(1), 0));
    EXPECT_TRUE(maskBit(mask->row(1), 3));
}

} // namespace
