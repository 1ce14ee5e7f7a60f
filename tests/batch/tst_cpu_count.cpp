// The default number of jobs: the CPUs of the affinity mask and of the cgroup's CPU limit,
// the smaller of the two, never the machine's cores regardless.

#include "app/batch/cpu_count.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <sched.h>
#include <unistd.h>

using namespace varnell::batch;
namespace fs = std::filesystem;

namespace {

// One content of a cpu.max file and the CPU count expected from it; nullopt stands for no usable
// limit.
struct CpuMaxCase {
    const char* name;
    const char* text;
    std::optional<int32_t> cpus;
};

class CpuMaxTest : public testing::TestWithParam<CpuMaxCase> {};

TEST_P(CpuMaxTest, GivesTheCpusOfTheQuota) {
    EXPECT_EQ(cpuLimitOf(GetParam().text), GetParam().cpus);
}

// The text holds a quota and a period, and the count is their quotient rounded up: 150000 / 100000
// is 1.5 and gives 2, 20000 / 100000 is 0.2 and gives 1, so a small quota never yields zero CPUs.
// Unreadable text and a zero period count as no limit.
INSTANTIATE_TEST_SUITE_P(Batch, CpuMaxTest,
                         testing::Values(CpuMaxCase{"noLimit", "max 100000\n", std::nullopt},
                                         CpuMaxCase{"twoWhole", "200000 100000\n", 2},
                                         CpuMaxCase{"oneAndAHalfRoundsUp", "150000 100000\n", 2},
                                         CpuMaxCase{"lessThanOne", "20000 100000", 1},
                                         CpuMaxCase{"otherPeriod", "350000 50000\n", 7},
                                         CpuMaxCase{"empty", "", std::nullopt},
                                         CpuMaxCase{"garbage", "lots 100000\n", std::nullopt},
                                         CpuMaxCase{"zeroPeriod", "100000 0\n", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

// The unified hierarchy's line starts with "0::", wherever it stands among the lines of the older
// controllers. With only those older lines present the path is empty, which differs from "/" for
// the root group.
TEST(CgroupPath, IsTheUnifiedHierarchysLine) {
    EXPECT_EQ(cgroupV2PathOf("0::/user.slice/session-2.scope\n"), "/user.slice/session-2.scope");
    EXPECT_EQ(cgroupV2PathOf("4:memory:/docker/ab\n1:cpu:/docker/ab\n0::/docker/ab\n"),
              "/docker/ab");
    EXPECT_EQ(cgroupV2PathOf("0::/\n"), "/");
    EXPECT_EQ(cgroupV2PathOf("4:memory:/a\n1:cpu,cpuacct:/a\n"), "");
}

// Gives each test a folder tree shaped like a cgroup mount, so that limits can be set without
// touching the machine's own groups.
class CgroupTree : public testing::Test {
protected:
    void SetUp() override {
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        // The process id and the test's name keep tests running at the same time out of each
        // other's trees.
        root_ =
            fs::temp_directory_path() / ("varnell-cgroup-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(root_);
        fs::create_directories(root_ / "jobs/job7");
    }
    void TearDown() override { fs::remove_all(root_); }

    void cpuMax(const std::string& folder, const std::string& text) {
        std::ofstream(root_ / folder / "cpu.max") << text;
    }

    fs::path root_;
};

struct TreeCase {
    const char* name;
    // cpu.max of the root, of jobs and of jobs/job7; null for no file.
    const char* root;
    const char* jobs;
    const char* job;
    std::optional<int32_t> cpus;
};

// CgroupTree already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CgroupTreeTest : public CgroupTree, public testing::WithParamInterface<TreeCase> {};

TEST_P(CgroupTreeTest, TakesTheSmallestLimitOfTheCgroupAndItsAncestors) {
    const TreeCase& c = GetParam();
    for (const auto& [folder, text] :
         {std::pair{"", c.root}, {"jobs", c.jobs}, {"jobs/job7", c.job}})
        if (text)
            cpuMax(folder, text);
    EXPECT_EQ(cgroupCpuLimit(root_.string(), "/jobs/job7"), c.cpus);
}

// In smallerOfBoth the limits are 8, 3 and 5 CPUs from the root down, and the middle one wins. A
// level with no file or with "max" sets no limit, so rootOnly still gives the root's 2.
INSTANTIATE_TEST_SUITE_P(
    Batch, CgroupTreeTest,
    testing::Values(TreeCase{"noFiles", nullptr, nullptr, nullptr, std::nullopt},
                    TreeCase{"unlimited", nullptr, "max 100000\n", "max 100000\n", std::nullopt},
                    TreeCase{"ownLimit", nullptr, "max 100000\n", "150000 100000\n", 2},
                    TreeCase{"parentsLimit", nullptr, "300000 100000\n", "max 100000\n", 3},
                    TreeCase{"smallerOfBoth", "800000 100000\n", "300000 100000\n",
                             "500000 100000\n", 3},
                    TreeCase{"rootOnly", "200000 100000\n", nullptr, nullptr, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Sets the process's affinity mask for the test and puts the old one back.
class NarrowedMask {
public:
    explicit NarrowedMask(const std::vector<int>& cpus) {
        // The old mask is read before anything is changed, and the new one is set only if that
        // worked. A pid of 0 means the calling thread.
        ok_ = sched_getaffinity(0, sizeof saved_, &saved_) == 0;
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int cpu : cpus)
            CPU_SET(cpu, &set);
        ok_ = ok_ && sched_setaffinity(0, sizeof set, &set) == 0;
    }
    // Runs also when a failed ASSERT leaves the test early, so later tests get the old mask back.
    ~NarrowedMask() { sched_setaffinity(0, sizeof saved_, &saved_); }
    bool ok() const { return ok_; }

private:
    cpu_set_t saved_{};
    bool ok_ = false;
};

// The CPUs this process may run on now, as the test sees them.
std::vector<int> allowedCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cpus;
    // On failure the list stays empty, which the caller has to check before taking its first
    // element.
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &set))
                cpus.push_back(cpu);
    return cpus;
}

TEST(AffinityCpuCount, FollowsTheMask) {
    const std::vector<int> cpus = allowedCpus();
    ASSERT_FALSE(cpus.empty());
    EXPECT_EQ(affinityCpuCount(), int32_t(cpus.size()));
    {
        // Uses a CPU from the current mask, as CPU 0 may not be allowed here. One CPU is also the
        // lowest limit a quota can give, so both counts must be 1 whatever the cgroup says.
        NarrowedMask one({cpus[0]});
        ASSERT_TRUE(one.ok());
        EXPECT_EQ(affinityCpuCount(), 1);
        EXPECT_EQ(availableCpuCount(), 1);
    }
    // Needs two allowed CPUs. The mask alone gives exactly 2, but the machine's own cgroup limit
    // may lower the combined count to 1, hence the range.
    if (cpus.size() >= 2) {
        NarrowedMask two({cpus[0], cpus.back()});
        ASSERT_TRUE(two.ok());
        EXPECT_EQ(affinityCpuCount(), 2);
        EXPECT_LE(availableCpuCount(), 2);
        EXPECT_GE(availableCpuCount(), 1);
    }
    // Both narrowed masks have gone out of scope, so the count must be the starting one again; a
    // value remembered from an earlier call would show up here.
    EXPECT_EQ(affinityCpuCount(), int32_t(cpus.size()));
}

} // namespace
