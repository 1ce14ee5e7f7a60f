#pragma once
// How many pictures to do at the same time when -j is not given: the CPUs this process may
// run on (its affinity mask) and the CPU time its cgroup allows, the smaller of the two,
// rather than every core of the machine.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace varnell::batch {

// The CPUs of the process's affinity mask; 0 when the mask cannot be read.
int32_t affinityCpuCount();

// The CPUs a cgroup v2 cpu.max file allows: ceil(quota / period) for "quota period", none for
// "max ..." or text that is not a limit.
std::optional<int32_t> cpuLimitOf(std::string_view cpuMax);

// The cgroup v2 path of a process from its /proc/<pid>/cgroup text ("0::/a/b" gives "/a/b");
// empty when it has none.
std::string cgroupV2PathOf(std::string_view procCgroup);

// The smallest CPU limit of the cgroup at path and of its ancestors, their cpu.max files read
// under root (the cgroup v2 mount); none when no file sets one.
std::optional<int32_t> cgroupCpuLimit(const std::string& root, const std::string& path);

// The default number of jobs: the affinity mask's CPUs and the process's cgroup limit, the
// smaller of the two, at least 1.
int32_t availableCpuCount();

} // namespace varnell::batch
