#pragma once
// Helpers of the file kit's tests: PPM pictures, DIB blocks built from them, comparisons,
// and a scratch folder.

#include "app/core/files/file_kit.h"
#include "platform/core/memory_block.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace varnell::test {

// A picture as red, green, blue bytes, rows from the top.
struct Rgb {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes;
    const uint8_t* at(int x, int y) const { return &bytes[3 * (size_t(y) * width + x)]; }
};

std::string fixture(const std::string& name);
Rgb readPpm(const std::string& path);
std::vector<uint8_t> readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// A 24-bit packed DIB of the picture.
std::unique_ptr<MemoryBlock> dibFromRgb(const Rgb& rgb, int32_t ppmX, int32_t ppmY);
// A picture with a pattern that shows swapped channels, flipped rows and lost columns.
// smooth leaves out the fine pattern, for lossy codecs.
Rgb patternPicture(int width, int height, bool smooth = false);

struct DibView {
    int32_t width, height, bitCount, ppmX, ppmY;
};
DibView dibHeader(const MemoryBlock& block);
// The largest difference of one channel between the DIB and the picture; 999 when the sizes
// differ.
int maxDifference(const MemoryBlock& block, const Rgb& rgb);
// The mean absolute difference of the channels; 999 when the sizes differ.
double meanDifference(const MemoryBlock& block, const Rgb& rgb);

struct Imported {
    int32_t code;
    std::unique_ptr<MemoryBlock> block;
};
Imported importFile(const std::string& path, KitProgressFunc progress = nullptr);
int32_t exportFile(const std::string& path, MemoryBlock& block, uint32_t flags,
                   KitProgressFunc progress = nullptr);

// A fresh empty folder, removed with everything in it when the object goes.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    std::vector<std::string> names() const;

private:
    std::filesystem::path dir_;
};

} // namespace varnell::test
