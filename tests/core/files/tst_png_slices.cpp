// The PNG writer that deflates slices of rows on several threads: whatever the number of
// threads (and so of waves of slices), the joined slices are one valid zlib stream that our
// reader and another program decode to the very pixels, with the resolution kept.

#include "tests/support/file_kit_test_util.h"

#include "app/core/files/png_p.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <zlib.h>

using namespace varnell;
using namespace varnell::test;

namespace {

int32_t writeWithThreads(const std::string& path, const MemoryBlock& block, int threads) {
    kit::DibInput dib;
    if (kit::dibInputFromBlock(&block, dib) != kKitOk)
        return -1;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return -1;
    kit::Progress progress(nullptr);
    kit::ExportJob job{file, nullptr, path.c_str(), dib, kKitExportFlags, progress};
    const int32_t code = kit::png::writeSlices(job, threads);
    std::fclose(file);
    return code;
}

// The IDAT chunks of a file joined, inflated by zlib itself, which checks the stream's Adler-32
// sum (PNG readers stop at the last row and may never look at it): the inflated size, or -1.
long inflatedSize(const std::string& path) {
    const std::vector<uint8_t> file = readBytes(path);
    std::vector<uint8_t> stream;
    for (size_t at = 8; at + 12 <= file.size();) {
        const size_t length = size_t(file[at]) << 24 | size_t(file[at + 1]) << 16 |
                              size_t(file[at + 2]) << 8 | file[at + 3];
        if (std::string(file.begin() + long(at) + 4, file.begin() + long(at) + 8) == "IDAT")
            stream.insert(stream.end(), file.begin() + long(at) + 8,
                          file.begin() + long(at + 8 + length));
        at += 12 + length;
    }
    std::vector<uint8_t> out(64 << 20);
    uLongf size = out.size();
    return uncompress(out.data(), &size, stream.data(), stream.size()) == Z_OK ? long(size) : -1;
}

TEST(PngSlices, EveryThreadCountGivesTheSamePixels) {
    ScratchFolder folder;
    // About 4.2 MB of rows: several slices, and with one thread several waves of them.
    const Rgb source = patternPicture(1401, 1003);
    const auto block = dibFromRgb(source, 5906, 11811);
    for (int threads : {1, 3, 16}) {
        const std::string path = folder.path("t" + std::to_string(threads) + ".png");
        ASSERT_EQ(writeWithThreads(path, *block, threads), kKitOk) << threads;
        const Imported back = importFile(path);
        ASSERT_EQ(back.code, kKitOk) << threads;
        EXPECT_EQ(maxDifference(*back.block, source), 0) << threads;
        EXPECT_EQ(dibHeader(*back.block).ppmX, 5906);
        EXPECT_EQ(dibHeader(*back.block).ppmY, 11811);
        EXPECT_EQ(inflatedSize(path), long(1003 * (1 + 3 * 1401))) << threads;
    }
    if (std::system("convert -version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ImageMagick is not installed";
    const std::string ppm = folder.path("t3.ppm");
    ASSERT_EQ(
        std::system(
            ("convert '" + folder.path("t3.png") + "' -depth 8 '" + ppm + "' 2>/dev/null").c_str()),
        0);
    EXPECT_EQ(maxDifference(*dibFromRgb(readPpm(ppm), 0, 0), source), 0);
}

TEST(PngSlices, AFullDiskIsAWriteError) {
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    const auto block = dibFromRgb(patternPicture(800, 700), 0, 0);
    EXPECT_EQ(writeWithThreads("/dev/full", *block, 4), kKitWriteError);
}

} // namespace
