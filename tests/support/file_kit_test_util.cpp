/*
 * Supplies tests of the file kit with pictures, files and calls into the kit. An Rgb picture runs
 * from the top row down; dibFromRgb turns it into a 24-bit DIB for exportFile, and the block from
 * importFile is compared with an Rgb by maxDifference or meanDifference. The code that writes the
 * DIB and the code that reads it share the same 40-byte header and row layout, so they must change
 * together. ScratchFolder gives a test a folder that goes away with the object.
 */
#include "file_kit_test_util.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace varnell::test {

std::string fixture(const std::string& name) {
    return std::string(VARNELL_TEST_DATA) + "/files/" + name;
}

// A file that cannot be opened gives an empty vector, which readPpm then rejects for its missing
// magic.
std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

Rgb readPpm(const std::string& path) {
    const std::vector<uint8_t> data = readBytes(path);
    std::string text(data.begin(), data.end());
    std::istringstream in(text);
    std::string magic;
    int maxValue = 0;
    Rgb rgb;
    in >> magic >> rgb.width >> rgb.height >> maxValue;
    // A comment in the header also ends here: reading the number fails and maxValue stays 0.
    if (magic != "P6" || maxValue != 255)
        throw std::runtime_error("not an 8-bit PPM: " + path);
    // Reading stops right behind maxValue, and one blank byte separates it from the pixels. For
    // "P6\n2 1\n255\n" the position is 10 and the pixels start at 11.
    const size_t start = size_t(in.tellg()) + 1;
    rgb.bytes.assign(data.begin() + std::ptrdiff_t(start), data.end());
    // Pads a short file with zeros and cuts extra bytes, so that every pixel can be indexed.
    rgb.bytes.resize(size_t(rgb.width) * rgb.height * 3);
    return rgb;
}

static void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

std::unique_ptr<MemoryBlock> dibFromRgb(const Rgb& rgb, int32_t ppmX, int32_t ppmY) {
    // Rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and become (15 + 3) / 4
    // * 4 = 16.
    const size_t rowSize = (size_t(rgb.width) * 3 + 3) / 4 * 4;
    // The header fields and padding bytes not set below rely on a new block being all zero.
    auto block = MemoryBlock::create(40 + rowSize * rgb.height);
    uint8_t* h = block->data();
    put32(h, 40);
    put32(h + 4, uint32_t(rgb.width));
    put32(h + 8, uint32_t(rgb.height));
    h[12] = 1;
    h[14] = 24;
    put32(h + 20, uint32_t(rowSize * rgb.height));
    put32(h + 24, uint32_t(ppmX));
    put32(h + 28, uint32_t(ppmY));
    for (int y = 0; y < rgb.height; ++y) {
        // A DIB with positive height stores its bottom row first, so y = 0 goes into the last row.
        uint8_t* row = h + 40 + rowSize * size_t(rgb.height - 1 - y);
        for (int x = 0; x < rgb.width; ++x) {
            const uint8_t* p = rgb.at(x, y);
            // A DIB pixel is stored as blue, green, red.
            row[3 * x] = p[2];
            row[3 * x + 1] = p[1];
            row[3 * x + 2] = p[0];
        }
    }
    return block;
}

Rgb patternPicture(int width, int height, bool smooth) {
    Rgb rgb{width, height, std::vector<uint8_t>(size_t(width) * height * 3)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgb.bytes[3 * (size_t(y) * width + x)];
            // The max keeps a picture one pixel wide from dividing by zero; the lines below do the
            // same for their sizes.
            p[0] = uint8_t(x * 255 / std::max(1, width - 1));
            p[1] = uint8_t(y * 255 / std::max(1, height - 1));
            // The rough variant makes blue jump between neighbours: at (3, 2) it is 111 + 182 =
            // 293, which wraps to 37.
            p[2] = smooth ? uint8_t((x + y) * 255 / std::max(1, width + height - 2))
                          : uint8_t((x * 37 + y * 91) & 0xFF);
        }
    return rgb;
}

static int32_t get32(const uint8_t* p) {
    // The top byte is widened to unsigned first, because shifting it as an int could reach the
    // sign bit.
    return int32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24);
}

DibView dibHeader(const MemoryBlock& block) {
    // The block must hold at least 32 bytes, as the last field read starts at offset 28.
    const uint8_t* h = block.data();
    return {get32(h + 4), get32(h + 8), h[14] | h[15] << 8, get32(h + 24), get32(h + 28)};
}

// Calls f with every channel difference; false when the sizes differ.
template <typename F> static bool eachDifference(const MemoryBlock& block, const Rgb& rgb, F f) {
    const DibView v = dibHeader(block);
    // A DIB with negative height, stored top row first, is turned down here as well.
    if (v.width != rgb.width || v.height != rgb.height || v.bitCount != 24)
        return false;
    const size_t rowSize = (size_t(v.width) * 3 + 3) / 4 * 4;
    if (block.size() != 40 + rowSize * v.height)
        return false;
    for (int y = 0; y < v.height; ++y) {
        const uint8_t* row = block.data() + 40 + rowSize * size_t(v.height - 1 - y);
        for (int x = 0; x < v.width; ++x)
            for (int c = 0; c < 3; ++c)
                f(std::abs(int(row[3 * x + 2 - c]) - int(rgb.at(x, y)[c])));
    }
    return true;
}

int maxDifference(const MemoryBlock& block, const Rgb& rgb) {
    int most = 0;
    // 999 lies above the largest possible difference of 255, so a mismatch in size or format fails
    // any sensible tolerance.
    return eachDifference(block, rgb, [&](int d) { most = std::max(most, d); }) ? most : 999;
}

double meanDifference(const MemoryBlock& block, const Rgb& rgb) {
    double sum = 0;
    const bool same = eachDifference(block, rgb, [&](int d) { sum += d; });
    return same ? sum / (3.0 * rgb.width * rgb.height) : 999;
}

Imported importFile(const std::string& path, KitProgressFunc progress) {
    KitFileRecord record;
    record.size = kKitRecordSize;
    record.flags = kKitImportFlags;
    // The record only borrows the characters of path, which must stay alive until the call
    // returns.
    record.fileName = path.c_str();
    record.progress = progress;
    const int32_t code = ipImportInd(&record);
    // Ownership of the block passes to the result whatever the code says, so a block is freed even
    // after a failure.
    return {code, std::unique_ptr<MemoryBlock>(record.block)};
}

int32_t exportFile(const std::string& path, MemoryBlock& block, uint32_t flags,
                   KitProgressFunc progress) {
    KitFileRecord record;
    record.size = kKitRecordSize;
    record.flags = flags;
    record.fileName = path.c_str();
    record.progress = progress;
    // Only lent to the kit: the caller still owns the block afterwards.
    record.block = &block;
    return ipExportInd(&record);
}

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "filekit-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("no scratch folder");
    dir_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // Gives the owner full rights back first, so that a folder a test made read-only can still be
    // emptied. Errors are ignored because a destructor must not throw.
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(dir_, ignored);
}

std::vector<std::string> ScratchFolder::names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified, so sorting lets tests compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace varnell::test
