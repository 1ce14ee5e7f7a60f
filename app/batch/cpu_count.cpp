/*
 * Works out how many CPUs the process can really use. The affinity mask gives the first figure,
 * with the hardware count in its place when the mask cannot be read; the process's cgroup path is
 * then followed up to the root for CPU time limits, and the smaller figure wins. Failures on the
 * way count as "no information" and are not reported.
 */
#include "cpu_count.h"

#include "whole_number.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include <sched.h>

namespace varnell::batch {

namespace {

constexpr const char* kCgroupRoot = "/sys/fs/cgroup";
constexpr const char* kOwnCgroups = "/proc/self/cgroup";
constexpr const char* kCpuMaxFile = "cpu.max";
// The line of the unified (v2) hierarchy in /proc/<pid>/cgroup.
constexpr std::string_view kV2Prefix = "0::";
// Masks larger than the default cpu_set_t are tried up to this many CPUs.
constexpr int kMaxMaskCpus = 1 << 16;

// Lets unique_ptr release a set from CPU_ALLOC with the matching CPU_FREE on each return path.
struct CpuSetFree {
    void operator()(cpu_set_t* set) const { CPU_FREE(set); }
};

std::optional<std::string> readText(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in)
        return std::nullopt;
    // Reads to the end of the stream without asking for a size, which files under /proc report as
    // 0.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

int32_t affinityCpuCount() {
    // The mask may hold more CPUs than cpu_set_t does: grow it until the kernel's fits.
    for (int cpus = CPU_SETSIZE; cpus <= kMaxMaskCpus; cpus *= 2) {
        const std::unique_ptr<cpu_set_t, CpuSetFree> set(CPU_ALLOC(size_t(cpus)));
        if (!set)
            return 0;
        // The size is rounded up to whole mask words; the system call and the count must both use
        // it, or they would disagree about the extent of the set.
        const size_t bytes = CPU_ALLOC_SIZE(size_t(cpus));
        if (sched_getaffinity(0, bytes, set.get()) == 0)
            return CPU_COUNT_S(bytes, set.get());
        // EINVAL says the mask was too small, so the loop doubles it and tries again. Other errors
        // would not go away with a larger one.
        if (errno != EINVAL)
            return 0;
    }
    return 0;
}

std::optional<int32_t> cpuLimitOf(std::string_view cpuMax) {
    while (!cpuMax.empty() && (cpuMax.back() == '\n' || cpuMax.back() == ' '))
        cpuMax.remove_suffix(1);
    const size_t space = cpuMax.find(' ');
    if (space == std::string_view::npos)
        return std::nullopt;
    const auto quota = parseWholeNumber<int64_t>(cpuMax.substr(0, space));
    const auto period = parseWholeNumber<int64_t>(cpuMax.substr(space + 1));
    // A word such as "max" in place of the quota gives no number and so no limit. Refusing a
    // period of 0 also guards the division below.
    if (!quota || !period || *quota <= 0 || *period <= 0)
        return std::nullopt;
    // Rounds up, so part of a CPU counts as a whole one: "150000 100000" gives 249999 / 100000 =
    // 2.
    const int64_t cpus = (*quota + *period - 1) / *period;
    return int32_t(std::min<int64_t>(cpus, INT32_MAX));
}

std::string cgroupV2PathOf(std::string_view procCgroup) {
    while (!procCgroup.empty()) {
        const size_t end = procCgroup.find('\n');
        const std::string_view line = procCgroup.substr(0, end);
        if (line.starts_with(kV2Prefix))
            return std::string(line.substr(kV2Prefix.size()));
        if (end == std::string_view::npos)
            break;
        // Drops the line with its newline, so the text shrinks each round and the loop ends.
        procCgroup.remove_prefix(end + 1);
    }
    return {};
}

std::optional<int32_t> cgroupCpuLimit(const std::string& root, const std::string& path) {
    std::optional<int32_t> limit;
    // The process's own cgroup first, then each ancestor up to the root: any of them may cap
    // the CPU time.
    for (std::filesystem::path at = std::filesystem::path(path).relative_path();;
         at = at.parent_path()) {
        // For "/a/b" the rounds read a/b, a and then the root itself, where the path is empty. A
        // level without a readable file or limit is skipped, and the smallest limit found is kept.
        if (const auto text = readText(std::filesystem::path(root) / at / kCpuMaxFile))
            if (const auto cpus = cpuLimitOf(*text))
                limit = std::min(limit.value_or(*cpus), *cpus);
        if (at.empty())
            break;
    }
    return limit;
}

int32_t availableCpuCount() {
    int32_t cpus = affinityCpuCount();
    // hardware_concurrency may itself return 0; the cgroup limit then stands alone, and the last
    // line raises a remaining 0 to 1.
    if (cpus <= 0)
        cpus = int32_t(std::thread::hardware_concurrency());
    if (const auto own = readText(kOwnCgroups)) {
        const std::string path = cgroupV2PathOf(*own);
        if (!path.empty())
            if (const auto limit = cgroupCpuLimit(kCgroupRoot, path))
                cpus = cpus > 0 ? std::min(cpus, *limit) : *limit;
    }
    return std::max(cpus, 1);
}

} // namespace varnell::batch
