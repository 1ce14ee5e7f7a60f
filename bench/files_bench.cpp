// The file kit on a 6000 x 4000 photo-like picture: load and save of every format through the
// kit, and beside them the bare codec calls into a plain buffer (libjpeg-turbo, libpng,
// libtiff), memcpy of the same bytes, and PNG saving at zlib's default level for comparison.
// The file size of each save is reported as the counter "bytes".

#include "app/core/files/file_kit.h"
#include "bare_codecs.h"

#include <benchmark/benchmark.h>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace varnell;

namespace {

// Times the kit's export and import against bare codec calls and plain copies, with one generated
// DIB as the common input. picture() builds that block at its first call and keeps it, so the
// benchmarks touch it before their loops where building it would otherwise be timed. Save and Load
// pick a row of kFormats by the benchmark argument and meet through files in one scratch
// directory. The bare decoders first save the kit's own file there and then decode it, so both
// sides read the same format from the same picture.
constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// Smooth shading with fine noise, as in a photograph: neither trivially compressible nor noise.
std::unique_ptr<MemoryBlock> photoLike() {
    // Rows are padded to a multiple of 4 bytes, as a DIB requires. At 6000 pixels a row is 18000
    // bytes and needs no padding, so the block is 40 + 72,000,000 bytes.
    const size_t rowSize = (size_t(kWidth) * 3 + 3) / 4 * 4;
    auto block = MemoryBlock::create(40 + rowSize * kHeight);
    uint8_t* h = block->data();
    // The first three header fields are header size, width and height, written low byte first
    // whatever the machine's byte order: 6000 is 0x1770 and becomes 70 17 00 00. The positive
    // height means that the bottom row is stored first.
    const uint32_t fields[] = {40, kWidth, kHeight};
    for (int f = 0; f < 3; ++f)
        for (int i = 0; i < 4; ++i)
            h[4 * f + i] = uint8_t(fields[f] >> (8 * i));
    // One plane at offset 12 and 24 bits per pixel at offset 14.
    h[12] = 1;
    h[14] = 24;
    h[24] = h[28] = 0x13; // 2835 pixels per metre
    h[25] = h[29] = 0x0B;
    // The fixed seed repeats the same noise in each run, which keeps file sizes and timings
    // comparable between runs.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> noise(-6, 6);
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* row = h + 40 + rowSize * size_t(y);
        for (int x = 0; x < kWidth; ++x) {
            const double u = x / double(kWidth), v = y / double(kHeight);
            // The channels, stored blue, green, red, stay within 10 to 218, so noise of up to 6
            // either way cannot reach 0 or 255. The first pixel, at u = v = 0, has the base 128,
            // 200, 194.
            const double base[3] = {128 + 90 * std::sin(6 * u + 2 * v), 120 + 80 * std::cos(5 * v),
                                    110 + 100 * std::sin(3 * u * v + 1)};
            for (int c = 0; c < 3; ++c)
                row[3 * x + c] = uint8_t(std::clamp(int(base[c]) + noise(random), 0, 255));
        }
    }
    return block;
}

// The static keeps ownership; callers borrow the block and must not delete it or change its
// pixels, since later benchmarks read the same ones.
MemoryBlock& picture() {
    static std::unique_ptr<MemoryBlock> block = photoLike();
    return *block;
}

// The directory is made at the first call. Nothing here deletes it, so its files outlive the run.
std::string scratch(const std::string& name) {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / "varnell-files-bench";
        std::filesystem::create_directories(d);
        return d;
    }();
    return (dir / name).string();
}

// The record borrows both the path and the picture, so the path string must live until the export
// returns.
int32_t save(const std::string& path, uint32_t flags) {
    KitFileRecord record;
    record.size = kKitRecordSize;
    record.flags = flags;
    record.fileName = path.c_str();
    record.block = &picture();
    return ipExportInd(&record);
}

// Benchmark arguments are indexes into this table, so its order and length are tied to the
// DenseRange calls below. The bmp, png and pcx rows share the same flags and differ just in file
// name, so the name decides the format.
const struct Format {
    const char* name;
    const char* file;
    uint32_t flags;
} kFormats[] = {
    {"bmp", "b.bmp", 0x30A},  {"jpeg_q8", "j.jpg", 0x830A},
    {"png", "p.png", 0x30A},  {"png_interlaced", "i.png", 0x1030A},
    {"tiff", "t.tif", 0x32A}, {"tiff_packbits", "k.tif", 0x3CA},
    {"pcx", "x.pcx", 0x30A},
};

void Save(benchmark::State& state) {
    const Format& f = kFormats[state.range(0)];
    state.SetLabel(f.name);
    picture(); // made once, outside the timed loop
    for (auto _ : state)
        if (save(scratch(f.file), f.flags) != kKitOk)
            state.SkipWithError("save failed");
    // Each iteration overwrites the same file, so this is the size of the last save.
    state.counters["bytes"] = double(std::filesystem::file_size(scratch(f.file)));
}

void Load(benchmark::State& state) {
    const Format& f = kFormats[state.range(0)];
    state.SetLabel(f.name);
    const std::string path = scratch(f.file);
    // An existing file is reused, even one from an earlier run; saving a missing one happens
    // before timing starts.
    if (!std::filesystem::exists(path))
        save(path, f.flags);
    for (auto _ : state) {
        KitFileRecord record;
        record.size = kKitRecordSize;
        record.flags = kKitImportFlags;
        record.fileName = path.c_str();
        if (ipImportInd(&record) != kKitOk)
            state.SkipWithError("load failed");
        // The caller owns the imported block. It is freed at the end of the iteration, so the time
        // includes releasing it.
        std::unique_ptr<MemoryBlock> block(record.block);
        benchmark::DoNotOptimize(block.get());
    }
    // Counts pixel bytes, 72,000,000 per load, not the compressed file size. The cast comes first
    // because the product would overflow a 32-bit int from 30 iterations on.
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 3);
}

// The memory a load needs beyond the picture it delivers: a child process loads the file and
// reports how far its peak resident size grew.
void LoadPeakMemory(benchmark::State& state) {
    const Format& f = kFormats[state.range(0)];
    state.SetLabel(f.name);
    const std::string path = scratch(f.file);
    if (!std::filesystem::exists(path))
        save(path, f.flags);
    double extra = 0;
    for (auto _ : state) {
        int pipeFds[2];
        if (pipe(pipeFds) != 0)
            state.SkipWithError("no pipe");
        // The peak resident size never falls when memory is freed, so a load in this process could
        // hide beneath the peak of an earlier benchmark.
        const pid_t child = fork();
        if (child == 0) {
            rusage before{}, after{};
            getrusage(RUSAGE_SELF, &before);
            KitFileRecord record;
            record.size = kKitRecordSize;
            record.flags = kKitImportFlags;
            record.fileName = path.c_str();
            ipImportInd(&record);
            getrusage(RUSAGE_SELF, &after);
            const long grown = after.ru_maxrss - before.ru_maxrss; // kilobytes
            const ssize_t ignored = write(pipeFds[1], &grown, sizeof grown);
            (void)ignored;
            // _exit skips exit handlers and does not flush output buffers inherited from the
            // parent, which would print their contents twice.
            _exit(0);
        }
        long grown = 0;
        // Blocks until the child has written its figure; waitpid then reaps the child.
        if (read(pipeFds[0], &grown, sizeof grown) != sizeof grown)
            state.SkipWithError("child failed");
        waitpid(child, nullptr, 0);
        close(pipeFds[0]);
        close(pipeFds[1]);
        // Converts kilobytes to units of 2^20 bytes and takes off the picture's own 68.66: a
        // growth of 80,000 kilobytes gives 78.13 - 68.66, about 9.5.
        extra = grown / 1024.0 - double(picture().size()) / (1 << 20);
    }
    state.counters["MB_beyond_picture"] = extra;
}

void Memcpy(benchmark::State& state) {
    // The vector zeroes its bytes, so its pages are already mapped before the timed copies.
    std::vector<uint8_t> target(picture().size());
    for (auto _ : state) {
        std::memcpy(target.data(), picture().data(), picture().size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(picture().size()));
}

// memcpy into a buffer allocated for every copy: the first touch of fresh memory included.
void MemcpyFresh(benchmark::State& state) {
    picture();
    for (auto _ : state) {
        // new without parentheses leaves the bytes unwritten, so the page faults fall into the
        // memcpy.
        std::unique_ptr<uint8_t[]> target(new uint8_t[picture().size()]);
        std::memcpy(target.get(), picture().data(), picture().size());
        benchmark::DoNotOptimize(target.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(picture().size()));
}

// The bare codecs (bare_codecs.h) decode into a plain buffer of top-down rows, allocated (not
// cleared) for every decoding as the kit allocates a block for every picture.

void BareJpegDecode(benchmark::State& state) {
    const std::string path = scratch("j.jpg");
    // Saved anew before timing, unlike in Load, so the decoder reads a file of the current
    // picture.
    save(path, 0x830A);
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::bareDecodeJpeg(path).pixels);
}

void BareJpegEncode(benchmark::State& state) {
    picture();
    const std::string path = scratch("bare.jpg");
    const size_t rowSize = (size_t(kWidth) * 3 + 3) / 4 * 4;
    for (auto _ : state) {
        FILE* file = std::fopen(path.c_str(), "wb");
        jpeg_compress_struct info{};
        jpeg_error_mgr errors{};
        // The error manager must be in place before jpeg_create_compress, which may already report
        // through it.
        info.err = jpeg_std_error(&errors);
        jpeg_create_compress(&info);
        jpeg_stdio_dest(&info, file);
        info.image_width = kWidth;
        info.image_height = kHeight;
        info.input_components = 3;
        // The colour space must be set before jpeg_set_defaults, which derives its settings from
        // it; the quality comes after, or the defaults would replace it. This libjpeg-turbo value
        // accepts the DIB's byte order directly.
        info.in_color_space = JCS_EXT_BGR;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, 80, TRUE);
        jpeg_start_compress(&info, TRUE);
        while (info.next_scanline < info.image_height) {
            // JPEG wants the top row first, but the DIB stores it last: scanline 0 is stored row
            // 3999, at offset 71,982,040.
            JSAMPROW row = picture().data() + 40 + rowSize * (kHeight - 1 - info.next_scanline);
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        std::fclose(file);
    }
}

void BarePngDecode(benchmark::State& state) {
    const std::string path = scratch("p.png");
    save(path, 0x30A);
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::bareDecodePng(path).pixels);
}

// PNG at zlib's default level and libpng's default filters, the reference for the fast level.
void BarePngEncodeDefault(benchmark::State& state) {
    picture();
    const std::string path = scratch("default.png");
    const size_t rowSize = (size_t(kWidth) * 3 + 3) / 4 * 4;
    for (auto _ : state) {
        FILE* file = std::fopen(path.c_str(), "wb");
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_init_io(png, file);
        png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // libpng expects this transformation after png_write_info and before the first row; it
        // swaps the DIB's blue-first bytes into PNG's red-first order.
        png_set_bgr(png);
        // Walks the stored rows backwards, since the DIB is bottom-up and PNG top-down.
        for (int y = 0; y < kHeight; ++y)
            png_write_row(png, picture().data() + 40 + rowSize * (kHeight - 1 - y));
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
    }
    state.counters["bytes"] = double(std::filesystem::file_size(path));
}

void BareTiffDecode(benchmark::State& state) {
    const std::string path = scratch("t.tif");
    save(path, 0x32A);
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::bareDecodeTiff(path).pixels);
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 3);
}

} // namespace

// DenseRange includes both ends, so 0 to 6 covers the seven rows of kFormats; a new row needs all
// three ranges extended. Save is registered ahead of Load, so a full run in the default order
// loads freshly written files.
BENCHMARK(Save)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Load)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->Iterations(3);
// One iteration is enough, as the counter keeps just the last iteration's figure.
BENCHMARK(LoadPeakMemory)->DenseRange(0, 6)->Iterations(1);
BENCHMARK(Memcpy)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(MemcpyFresh)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BareJpegDecode)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BareJpegEncode)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BarePngDecode)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BarePngEncodeDefault)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BareTiffDecode)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
