// varnell-batch measured from outside, as a user runs it, each figure beside its floor taken
// in the same run and interleaved with it, as medians of several rounds:
//
// - OnePicture: a 24-megapixel JPEG turned into a corrected JPEG (one processing file of an
//   image correction), run as a user runs it (default jobs: with one picture the reading and
//   the writing overlap on two cores) and kept to one core with -j 1 (one_core_x_floor),
//   against the bare libjpeg-turbo decode into a fresh buffer plus the encode of the same
//   picture on one core; the batch's resident memory; the same run right after
//   another process has churned through memory (the kernel then has to zero fresh pages for
//   every whole-picture buffer); and `vips maplut` on the same picture when the vips command
//   is installed. Goals: at most 0.9 x the bare decode + encode, churned or not; at most 16 MB
//   resident; at most 0.7 x vips.
// - Jobs: 30 photo-like 12-megapixel JPEGs with -j N for N up to the CPUs the process may use;
//   the rate against N x the one-job rate. Goal: at least 0.8. Beside it, the machine's own
//   ceiling: N separate one-job runs on the same pictures started together, which share
//   nothing but the machine (ceiling_share, and x_ceiling, the batch's rate against theirs);
//   the CPU time of the run against the one-job run's and how busy the N jobs kept their
//   cores, which tell a program that waits from cores that slow each other down.
//
// VARNELL_BENCH_BATCH names another varnell-batch to measure (an older build, for figures
// before and after a change); VARNELL_BENCH_ROUNDS sets the rounds of each median (default 7); the
// pictures are made in a temporary folder or under VARNELL_BENCH_FOLDER (a memory file system there
// takes the disk's syncs out of the figures).

#include "app/batch/cpu_count.h"
#include "app/batch/picture_files.h"
#include "app/core/picture/dib_image.h"
#include "bare_codecs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace varnell;
namespace fs = std::filesystem;

namespace {

constexpr int32_t kLargeWidth = 6000; // 24 megapixels
constexpr int32_t kLargeHeight = 4000;
constexpr int32_t kWidth = 4000; // 12 megapixels
constexpr int32_t kHeight = 3000;
constexpr int kJobPictures = 30;
constexpr int kJpegQuality = 80; // the batch's default quality step 8
constexpr size_t kChurnBytes = size_t{1} << 30;
constexpr double kMegabyte = 1024.0 * 1024.0;

struct Corpus {
    fs::path folder;
    std::string large;
    std::vector<std::string> pictures;
    std::string processing;
};

Corpus& corpus() {
    static Corpus instance;
    return instance;
}

int rounds() {
    const char* text = std::getenv("VARNELL_BENCH_ROUNDS");
    return text ? std::max(1, std::atoi(text)) : 7;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Smooth light across the frame, a mid-frequency pattern and grain: compresses like a photo.
std::unique_ptr<TDIBImage> photoLike(int32_t width, int32_t height, int seed) {
    TBitmapInfoHeader header;
    header.Width = width;
    header.Height = height;
    header.XPelsPerMeter = header.YPelsPerMeter = 11811;
    auto picture = std::make_unique<TDIBImage>();
    if (!picture->CreateFromHeader(header))
        return nullptr;
    uint32_t state = 2463534242u + uint32_t(seed) * 7919u;
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = picture->StoredRow(y);
        for (int32_t x = 0; x < width; ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const int grain = int(state & 15) - 8;
            const int wave = ((x / 37 + y / 53 + seed) & 7) * 6;
            const int light = (x * 160) / width + (y * 60) / height;
            const auto clamp = [](int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); };
            row[3 * x] = clamp(40 + light / 2 + wave + grain);
            row[3 * x + 1] = clamp(30 + light + grain);
            row[3 * x + 2] = clamp(50 + light + wave / 2 + grain);
        }
    }
    return picture;
}

void writeProcessingFile(const fs::path& path) {
    std::vector<uint8_t> bytes = {'K', 'Q', 'P', 'R', 'E', 'S', 'E', 'T', 0, 0,
                                  0,   0,   1,   0,   0,   0,   0,   0,   0, 0};
    for (int channel = 0; channel < 4; ++channel)
        for (int v = 0; v < 256; ++v)
            bytes.push_back(uint8_t(channel == 3 ? v : std::min(255, v * 9 / 8 + 4 * channel)));
    const double tone = 1.0;
    uint64_t bits;
    std::memcpy(&bits, &tone, sizeof bits);
    for (int i = 0; i < 8; ++i)
        bytes.push_back(uint8_t(bits >> (8 * i)));
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

bool prepare() {
    Corpus& c = corpus();
    if (!c.pictures.empty())
        return true;
    const char* where = std::getenv("VARNELL_BENCH_FOLDER");
    c.folder = (where ? fs::path(where) : fs::temp_directory_path()) /
               ("varnell-batch-bench-" + std::to_string(getpid()));
    fs::create_directories(c.folder / "in");
    c.processing = (c.folder / "correction.prs").string();
    writeProcessingFile(c.processing);
    std::fprintf(stderr, "making a %dx%d JPEG and %d of %dx%d...\n", kLargeWidth, kLargeHeight,
                 kJobPictures, kWidth, kHeight);
    batch::SaveSettings settings;
    c.large = (c.folder / "large.jpg").string();
    const auto large = photoLike(kLargeWidth, kLargeHeight, 0);
    if (!large || batch::savePicture(*large, c.large, settings) != 0)
        return false;
    // Eight different pictures, each saved under several names: the decoder sees real photo
    // data without spending minutes on making thirty different ones.
    constexpr int kVariants = 8;
    for (int i = 0; i < kJobPictures; ++i) {
        const std::string path =
            (c.folder / "in" / ("photo" + std::to_string(i) + ".jpg")).string();
        if (i < kVariants) {
            const auto picture = photoLike(kWidth, kHeight, i);
            if (!picture || batch::savePicture(*picture, path, settings) != 0)
                return false;
        } else {
            fs::copy_file(c.pictures[size_t(i % kVariants)], path);
        }
        c.pictures.push_back(path);
    }
    return true;
}

struct ChildRun {
    bool ok = false;
    double seconds = 0;
    double maxResidentMb = 0;
    double cpuSeconds = 0; // user and system time of the program and its workers
};

// Starts the programs measured and waits for them, from a small process forked at the start
// of main(): a program's largest resident size counts the memory of the process it was
// started from, and the benchmark's own pictures must not show in the batch's figure.
class Spawner {
public:
    void start() {
        int commands[2], answers[2];
        if (pipe(commands) != 0 || pipe(answers) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            close(commands[1]);
            close(answers[0]);
            serve(commands[0], answers[1]);
            _exit(0);
        }
        close(commands[0]);
        close(answers[1]);
        commands_ = commands[1];
        answers_ = answers[0];
    }

    ~Spawner() {
        if (pid_ <= 0)
            return;
        close(commands_);
        close(answers_);
        waitpid(pid_, nullptr, 0);
    }

    // Runs the command (program and arguments) to its end.
    ChildRun run(const std::vector<std::string>& command) {
        std::string message;
        for (const std::string& argument : command)
            message += argument + '\0';
        message += '\0';
        const uint32_t size = uint32_t(message.size());
        ChildRun result;
        if (!writeAll(commands_, &size, sizeof size) ||
            !writeAll(commands_, message.data(), message.size()) ||
            !readAll(answers_, &result, sizeof result))
            return ChildRun{};
        return result;
    }

private:
    static bool writeAll(int fd, const void* data, size_t n) {
        const auto* bytes = static_cast<const char*>(data);
        while (n > 0) {
            const ssize_t done = write(fd, bytes, n);
            if (done <= 0)
                return false;
            bytes += done;
            n -= size_t(done);
        }
        return true;
    }
    static bool readAll(int fd, void* data, size_t n) {
        auto* bytes = static_cast<char*>(data);
        while (n > 0) {
            const ssize_t done = read(fd, bytes, n);
            if (done <= 0)
                return false;
            bytes += done;
            n -= size_t(done);
        }
        return true;
    }

    static void serve(int commands, int answers) {
        uint32_t size = 0;
        while (readAll(commands, &size, sizeof size)) {
            std::vector<char> message(size);
            if (!readAll(commands, message.data(), size))
                return;
            std::vector<char*> argv;
            for (size_t at = 0; at < size && message[at] != '\0';
                 at += std::strlen(&message[at]) + 1)
                argv.push_back(&message[at]);
            argv.push_back(nullptr);
            ChildRun result;
            const auto start = std::chrono::steady_clock::now();
            const pid_t pid = fork();
            if (pid == 0) {
                execvp(argv[0], argv.data());
                _exit(127);
            }
            int status = 0;
            rusage usage{};
            if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
                result.seconds = secondsSince(start);
                result.maxResidentMb = double(usage.ru_maxrss) * 1024.0 / kMegabyte;
                const auto seconds = [](const timeval& t) {
                    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
                };
                result.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
                result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            }
            if (!writeAll(answers, &result, sizeof result))
                return;
        }
    }

    pid_t pid_ = -1;
    int commands_ = -1;
    int answers_ = -1;
};

Spawner& spawner() {
    static Spawner instance;
    return instance;
}

ChildRun run(const std::vector<std::string>& command) {
    return spawner().run(command);
}

std::vector<std::string> batchCommand(int jobs, const std::vector<std::string>& pictures,
                                      const fs::path& out) {
    const char* program = std::getenv("VARNELL_BENCH_BATCH");
    std::vector<std::string> command = {program ? program : VARNELL_BATCH_EXE, "-q",
                                        "--overwrite"};
    if (jobs > 0) // else the program's default: the CPUs it may use
        command.insert(command.end(), {"-j", std::to_string(jobs)});
    command.insert(command.end(), {"-p", corpus().processing, "-o", out.string()});
    command.insert(command.end(), pictures.begin(), pictures.end());
    return command;
}

// What another memory-heavy program leaves behind: a process that touches a gigabyte and
// ends, so that the pages the next one gets are fresh ones the kernel must zero.
void churnMemory() {
    const pid_t pid = fork();
    if (pid == 0) {
        auto* bytes = static_cast<uint8_t*>(std::malloc(kChurnBytes));
        if (bytes)
            std::memset(bytes, 1, kChurnBytes);
        _exit(bytes ? 0 : 1);
    }
    int status = 0;
    if (pid > 0)
        waitpid(pid, &status, 0);
}

// The floor: libjpeg-turbo decodes the file into a fresh buffer and encodes it to a file at
// the batch's quality, with nothing between. Seconds, or a negative value on failure.
double bareDecodeEncode(const std::string& input, const std::string& output) {
    const auto start = std::chrono::steady_clock::now();
    const bench::BarePicture picture = bench::bareDecodeJpeg(input);
    if (!picture.pixels || !bench::bareEncodeJpeg(picture, output, kJpegQuality))
        return -1;
    return secondsSince(start);
}

// The vips command on PATH, empty when there is none.
std::string vipsCommand() {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    for (size_t start = 0; start <= folders.size();) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const fs::path candidate = fs::path(folders.substr(start, end - start)) / "vips";
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
        start = end + 1;
    }
    return {};
}

void BM_OnePicture(benchmark::State& state) {
    if (!prepare()) {
        state.SkipWithError("cannot make the pictures");
        return;
    }
    const Corpus& c = corpus();
    const fs::path out = c.folder / "one";
    fs::create_directories(out);
    const std::string vips = vipsCommand();
    const std::string lut = (c.folder / "lut.v").string();
    if (vips.empty())
        std::fprintf(stderr, "vips is not installed: no comparison with vips maplut\n");
    else if (!run({vips, "identity", lut}).ok)
        state.SkipWithError("vips identity failed");
    for (auto _ : state) {
        std::vector<double> floor, batch, oneCore, churned, vipsTimes, resident;
        for (int round = 0; round < rounds(); ++round) {
            floor.push_back(bareDecodeEncode(c.large, (out / "bare.jpg").string()));
            // As a user runs it, with the default jobs; and kept to one core with -j 1.
            const ChildRun plain = run(batchCommand(0, {c.large}, out));
            const ChildRun single = run(batchCommand(1, {c.large}, out));
            churnMemory();
            const ChildRun afterChurn = run(batchCommand(0, {c.large}, out));
            if (floor.back() < 0 || !plain.ok || !single.ok || !afterChurn.ok) {
                state.SkipWithError("a run failed");
                return;
            }
            batch.push_back(plain.seconds);
            oneCore.push_back(single.seconds);
            churned.push_back(afterChurn.seconds);
            resident.push_back(plain.maxResidentMb);
            if (!vips.empty()) {
                const ChildRun v =
                    run({vips, "maplut", c.large, (out / "vips.jpg[Q=80]").string(), lut});
                if (v.ok)
                    vipsTimes.push_back(v.seconds);
            }
        }
        const double floorSeconds = median(floor);
        state.SetIterationTime(median(batch));
        state.counters["floor_decode_encode_ms"] = floorSeconds * 1000.0;
        state.counters["batch_ms"] = median(batch) * 1000.0;
        state.counters["x_floor"] = median(batch) / floorSeconds;
        state.counters["one_core_x_floor"] = median(oneCore) / floorSeconds;
        state.counters["churned_ms"] = median(churned) * 1000.0;
        state.counters["churned_x_floor"] = median(churned) / floorSeconds;
        state.counters["resident_MB"] = median(resident);
        if (!vipsTimes.empty()) {
            state.counters["vips_ms"] = median(vipsTimes) * 1000.0;
            state.counters["x_vips"] = median(batch) / median(vipsTimes);
        }
    }
    fs::remove_all(out);
}

// A word for sh -c: in single quotes, its own single quotes closed and escaped.
std::string shellWord(const std::string& word) {
    std::string quoted = "'";
    for (const char c : word) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted.push_back(c);
    }
    quoted.push_back('\'');
    return quoted;
}

// The machine's own ceiling for N jobs: N separate one-job runs started together, each on
// every Nth picture into a folder of its own, as one shell command that fails when any fails.
std::vector<std::string> independentRuns(int jobs, const fs::path& out) {
    std::string script = "s=0; pids=;";
    for (int run = 0; run < jobs; ++run) {
        std::vector<std::string> pictures;
        for (size_t i = size_t(run); i < corpus().pictures.size(); i += size_t(jobs))
            pictures.push_back(corpus().pictures[i]);
        const fs::path folder = out / ("alone" + std::to_string(run));
        fs::create_directories(folder);
        for (const std::string& word : batchCommand(1, pictures, folder)) {
            script.push_back(' ');
            script += shellWord(word);
        }
        script += " & pids=\"$pids $!\";";
    }
    script += " for p in $pids; do wait $p || s=1; done; exit $s";
    return {"/bin/sh", "-c", script};
}

void BM_Jobs(benchmark::State& state) {
    if (!prepare()) {
        state.SkipWithError("cannot make the pictures");
        return;
    }
    const int jobs = int(state.range(0));
    const fs::path out = corpus().folder / ("jobs" + std::to_string(jobs));
    fs::create_directories(out);
    for (auto _ : state) {
        // The one-job rate is measured again beside every N, interleaved with it.
        std::vector<double> one, many, alone, resident, oneCpu, manyCpu;
        for (int round = 0; round < rounds(); ++round) {
            const ChildRun single = run(batchCommand(1, corpus().pictures, out));
            const ChildRun parallel = run(batchCommand(jobs, corpus().pictures, out));
            const ChildRun separate = run(independentRuns(jobs, out));
            if (!single.ok || !parallel.ok || !separate.ok) {
                state.SkipWithError("varnell-batch failed");
                return;
            }
            one.push_back(single.seconds);
            many.push_back(parallel.seconds);
            alone.push_back(separate.seconds);
            resident.push_back(parallel.maxResidentMb);
            oneCpu.push_back(single.cpuSeconds);
            manyCpu.push_back(parallel.cpuSeconds);
        }
        state.SetIterationTime(median(many));
        state.counters["one_job_s"] = median(one);
        state.counters["jobs_s"] = median(many);
        state.counters["speed_up"] = median(one) / median(many);
        state.counters["share_of_N_x"] = median(one) / median(many) / double(jobs);
        // What the machine gives N programs that share nothing: N separate one-job runs on the
        // same pictures. x_ceiling is the batch's rate against theirs (1: the batch loses
        // nothing to its own coordination).
        state.counters["ceiling_share"] = median(one) / median(alone) / double(jobs);
        state.counters["x_ceiling"] = median(alone) / median(many);
        state.counters["worker_resident_MB"] = median(resident);
        // Where a share below 1 goes: the CPU time the same pictures take with N jobs against
        // one (above 1: the cores slow each other down, through the shared cache and memory or
        // the host), and how busy the N jobs kept their cores (below 1: they waited, for the
        // disk's syncs, for work or for each other).
        state.counters["cpu_time_x_one_job"] = median(manyCpu) / median(oneCpu);
        state.counters["busy_share"] = median(manyCpu) / (median(many) * double(jobs));
    }
    fs::remove_all(out);
}

void jobCounts(benchmark::internal::Benchmark* benchmark) {
    const int cpus = std::max(1, batch::availableCpuCount());
    for (int jobs = 2; jobs < cpus; jobs *= 2)
        benchmark->Arg(jobs);
    benchmark->Arg(cpus);
}

BENCHMARK(BM_OnePicture)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Jobs)->Apply(jobCounts)->ArgName("jobs")->Iterations(1)->UseManualTime()->Unit(
    benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    spawner().start();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!corpus().folder.empty())
        fs::remove_all(corpus().folder);
    return 0;
}
