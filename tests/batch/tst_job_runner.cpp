// The work on one picture (load, steps in order, save) over a recording editor, and the
// runner that spreads pictures over worker processes: every picture is done exactly once,
// failures are counted and reported while the others are done, a worker that dies costs
// only its own picture, and the pictures in hand together stay within the memory budget.

#include "app/batch/job_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

using namespace varnell::batch;

namespace {

// Records the calls it gets; fails the call whose text is failOn.
class RecordingEditor : public PictureEditor {
public:
    explicit RecordingEditor(std::string failOn = {}) : failOn_(std::move(failOn)) {}

    StepError load(const std::string& path) override { return note("load " + path); }
    StepError transform(const Step& step) override {
        return note("transform " + std::to_string(int(step.kind)));
    }
    StepError applyProcessing(const std::string& file) override {
        return note("processing " + file);
    }
    StepError save(const std::string& path, const SaveSettings& settings) override {
        return note("save " + path + " q" + std::to_string(settings.jpegQuality));
    }

    std::vector<std::string> calls;

private:
    StepError note(const std::string& call) {
        calls.push_back(call);
        return call == failOn_ ? "broken" : "";
    }
    std::string failOn_;
};

std::vector<Step> someSteps() {
    Step gray;
    gray.kind = StepKind::Gray;
    Step prs;
    prs.kind = StepKind::Processing;
    prs.processingFile = "x.prs";
    Step rotate;
    rotate.kind = StepKind::Rotate;
    rotate.degrees = 90;
    return {gray, prs, rotate};
}

TEST(ProcessPicture, RunsTheStepsInOrderBetweenLoadAndSave) {
    RecordingEditor editor;
    SaveSettings settings;
    settings.jpegQuality = 3;
    const PictureOutcome outcome =
        processPicture(editor, {"in.jpg", "out.jpg", ""}, someSteps(), settings);
    EXPECT_TRUE(outcome.done);
    EXPECT_EQ(editor.calls,
              (std::vector<std::string>{"load in.jpg", "transform 3", "processing x.prs",
                                        "transform 1", "save out.jpg q3"}));
}

struct FailureCase {
    const char* failOn;
    size_t callsMade;
    const char* message;
};

class ProcessPictureFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(ProcessPictureFailure, StopsAndSavesNothing) {
    RecordingEditor editor(GetParam().failOn);
    const PictureOutcome outcome =
        processPicture(editor, {"in.jpg", "out.jpg", ""}, someSteps(), SaveSettings{});
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(outcome.message, GetParam().message);
    EXPECT_EQ(editor.calls.size(), GetParam().callsMade);
}

INSTANTIATE_TEST_SUITE_P(Batch, ProcessPictureFailure,
                         testing::Values(FailureCase{"load in.jpg", 1, "in.jpg: broken"},
                                         FailureCase{"processing x.prs", 3, "in.jpg: broken"},
                                         FailureCase{"transform 1", 4, "in.jpg: broken"},
                                         FailureCase{"save out.jpg q8", 5,
                                                     "in.jpg: out.jpg: broken"}),
                         [](const auto& info) { return "call" + std::to_string(info.index); });

TEST(ProcessPicture, RefusedPictureIsNotTouched) {
    RecordingEditor editor;
    const PictureOutcome outcome = processPicture(
        editor, {"in.jpg", "in.jpg", "would replace the input"}, someSteps(), SaveSettings{});
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(outcome.message, "in.jpg: would replace the input");
    EXPECT_TRUE(editor.calls.empty());
}

PictureOutcome prepared(bool saved, std::string message = {}) {
    return PictureOutcome{saved, std::move(message)};
}
PictureOutcome failedEarly(std::string message) {
    return PictureOutcome{false, std::move(message)};
}

struct RunCase {
    int workers;
    size_t count;
};

class RunPicturesTest : public testing::TestWithParam<RunCase> {};

// Every third picture fails on the way, every fifth when it is saved.
TEST_P(RunPicturesTest, DoesEveryPictureOnceAndCountsFailures) {
    const size_t count = GetParam().count;
    const PictureJob job = [](size_t index) {
        const std::string name = "p" + std::to_string(index);
        if (index % 3 == 2)
            return failedEarly(name + " failed in " + std::to_string(getpid()));
        return prepared(index % 5 != 4, name + " not saved");
    };
    std::multiset<std::string> failures;
    size_t lastFinished = 0;
    size_t endsReported = 0;
    bool progressWentBack = false;
    RunCallbacks callbacks;
    callbacks.failure = [&](const std::string& message) {
        failures.insert(message.substr(0, message.find(' ')));
    };
    callbacks.progress = [&](size_t finished, size_t total) {
        EXPECT_EQ(total, count);
        progressWentBack |= finished < lastFinished;
        lastFinished = finished;
        endsReported += finished == total;
    };
    const RunReport report = runPictures(count, GetParam().workers, job, callbacks);

    std::multiset<std::string> expected;
    for (size_t i = 0; i < count; ++i)
        if (i % 3 == 2 || i % 5 == 4)
            expected.insert("p" + std::to_string(i));
    EXPECT_EQ(failures, expected);
    EXPECT_EQ(report.failed, expected.size());
    EXPECT_EQ(report.done, count - expected.size());
    EXPECT_EQ(lastFinished, count);
    // The last report is the summary line on a terminal: drawn once, not again at each tick.
    EXPECT_EQ(endsReported, count > 0 ? 1u : 0u);
    EXPECT_FALSE(progressWentBack);
}

INSTANTIATE_TEST_SUITE_P(Batch, RunPicturesTest,
                         testing::Values(RunCase{1, 10}, RunCase{4, 50}, RunCase{8, 3},
                                         RunCase{3, 0}),
                         [](const auto& info) {
                             return std::to_string(info.param.workers) + "workers_" +
                                    std::to_string(info.param.count) + "pictures";
                         });

// One job has one picture in hand at a time, on the caller's thread, where the engine may be
// called.
TEST(RunPictures, OneJobDoesOnePictureAtATimeOnTheCallersThread) {
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> inHand{0};
    std::atomic<bool> together{false};
    std::atomic<bool> elsewhere{false};
    const PictureJob job = [&](size_t) {
        elsewhere = elsewhere || std::this_thread::get_id() != caller;
        together = together || ++inHand > 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        --inHand;
        return prepared(true);
    };
    const RunReport report = runPictures(4, 1, job, RunCallbacks{});
    EXPECT_EQ(report.done, 4u);
    EXPECT_FALSE(together);
    EXPECT_FALSE(elsewhere);
}

TEST(RunPictures, ParallelPicturesRunInOtherProcesses) {
    const pid_t self = getpid();
    const PictureJob job = [self](size_t) {
        return getpid() == self ? failedEarly("ran in the caller") : prepared(true);
    };
    const RunReport report = runPictures(6, 3, job, RunCallbacks{});
    EXPECT_EQ(report.done, 6u);
}

TEST(RunPictures, WorkerThatDiesCostsOnlyItsPicture) {
    const PictureJob job = [](size_t index) {
        if (index == 4) {
            // Long enough for the worker's previous picture to report.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            std::raise(SIGKILL);
        }
        if (index == 7)
            throw std::runtime_error("thrown");
        return prepared(true);
    };
    std::vector<std::string> failures;
    RunCallbacks callbacks;
    callbacks.failure = [&](const std::string& message) { failures.push_back(message); };
    callbacks.nameOf = [](size_t index) { return "pic" + std::to_string(index); };
    const RunReport report = runPictures(12, 2, job, callbacks);
    EXPECT_EQ(report.done, 10u);
    EXPECT_EQ(report.failed, 2u);
    ASSERT_EQ(failures.size(), 2u);
    std::sort(failures.begin(), failures.end());
    EXPECT_NE(failures[0].find("pic4: the worker process ended unexpectedly (signal 9)"),
              std::string::npos)
        << failures[0];
    EXPECT_EQ(failures[1], "pic7: thrown");
}

// A picture takes a second core only at the end of a run, when every picture has been handed
// out and a worker's core is idle; never outside a worker process.
TEST(RunPictures, APictureTakesAnIdleCoreOnlyWhenNothingIsLeftToHandOut) {
    using std::chrono::milliseconds;
    const PictureJob job = [](size_t index) {
        switch (index) {
        case 0: // by now picture 2 is in the other worker's hand: both cores are busy
            std::this_thread::sleep_for(milliseconds(300));
            break;
        case 1:
            return prepared(true);
        default: // by now the first worker is done with picture 0 and idle
            std::this_thread::sleep_for(milliseconds(800));
            break;
        }
        return failedEarly(std::to_string(index) + (takeIdleCore() ? " took a core" : " did not"));
    };
    std::vector<std::string> answers;
    RunCallbacks callbacks;
    callbacks.failure = [&](const std::string& message) { answers.push_back(message); };
    runPictures(3, 2, job, callbacks);
    std::sort(answers.begin(), answers.end());
    EXPECT_EQ(answers, (std::vector<std::string>{"0 did not", "2 took a core"}));

    answers.clear();
    runPictures(1, 1, [](size_t) { return failedEarly(takeIdleCore() ? "took" : "in process"); },
                callbacks);
    EXPECT_EQ(answers, std::vector<std::string>{"in process"});
}

// Counters the jobs of every worker process share with the test.
class SharedTally {
public:
    SharedTally() {
        void* memory = mmap(nullptr, sizeof(Counts), PROT_READ | PROT_WRITE,
                            MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        EXPECT_NE(memory, MAP_FAILED);
        counts_ = new (memory) Counts;
    }
    ~SharedTally() { munmap(counts_, sizeof(Counts)); }
    SharedTally(const SharedTally&) = delete;
    SharedTally& operator=(const SharedTally&) = delete;

    // A job holds its picture for a while; the most pictures held at once are kept.
    void hold() {
        const int now = ++counts_->inHand;
        for (int most = counts_->most;
             now > most && !counts_->most.compare_exchange_weak(most, now);)
            ;
        ++counts_->ran;
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        --counts_->inHand;
    }
    int most() const { return counts_->most; }
    int ran() const { return counts_->ran; }

private:
    struct Counts {
        std::atomic<int> inHand{0};
        std::atomic<int> most{0};
        std::atomic<int> ran{0};
    };
    Counts* counts_ = nullptr;
};

constexpr uint64_t kPictureBytes = 100;

RunCallbacks weighedCallbacks(std::vector<std::string>& failures,
                              std::function<uint64_t(size_t)> bytesOf) {
    RunCallbacks callbacks;
    callbacks.failure = [&failures](const std::string& message) { failures.push_back(message); };
    callbacks.nameOf = [](size_t index) { return "pic" + std::to_string(index); };
    callbacks.memoryOf = [bytesOf](size_t index) { return PictureMemory{bytesOf(index), "9 x 9"}; };
    return callbacks;
}

// Pictures weighed by bytesOf whose jobs hold them a while, run under a budget.
struct WeighedRun {
    RunReport run(size_t count, int workers, std::function<uint64_t(size_t)> bytesOf,
                  uint64_t budget) {
        const PictureJob job = [this](size_t) {
            tally.hold();
            return prepared(true);
        };
        return runPictures(count, workers, job, weighedCallbacks(failures, std::move(bytesOf)),
                           budget);
    }
    SharedTally tally;
    std::vector<std::string> failures;
};

// Four workers under a budget of two pictures: two are in hand at a time, never more, and
// every picture is done.
TEST(RunPictures, PicturesInHandStayWithinTheMemoryBudget) {
    WeighedRun weighed;
    const RunReport report = weighed.run(
        12, 4, [](size_t) { return kPictureBytes; }, 2 * kPictureBytes + 50);
    EXPECT_EQ(report.done, 12u);
    EXPECT_TRUE(weighed.failures.empty());
    EXPECT_EQ(weighed.tally.most(), 2);
}

struct BudgetCase {
    const char* name;
    int workers;
};

class LargerThanTheBudget : public testing::TestWithParam<BudgetCase> {};

// A picture larger than the whole budget fails unrun, with its size and the budget named; the
// others are done.
TEST_P(LargerThanTheBudget, FailsWithItsSizeAndIsNotRun) {
    WeighedRun weighed;
    const RunReport report = weighed.run(
        5, GetParam().workers,
        [](size_t index) { return index == 2 ? 3 * 1024 * 1024 : kPictureBytes; }, 1024 * 1024);
    EXPECT_EQ(report.done, 4u);
    EXPECT_EQ(report.failed, 1u);
    EXPECT_EQ(weighed.tally.ran(), 4);
    const std::vector<std::string>& failures = weighed.failures;
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], "pic2: the 9 x 9 picture takes 3M of memory, more than the whole "
                           "memory budget of 1M (--memory-budget)");
}

INSTANTIATE_TEST_SUITE_P(Batch, LargerThanTheBudget,
                         testing::Values(BudgetCase{"here", 1}, BudgetCase{"workers", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// A worker killed with its picture in hand gives its share of the budget back: the pictures
// after it, each needing nearly all of the budget, are still done.
TEST(RunPictures, KilledWorkersShareOfTheBudgetIsFreeAgain) {
    const PictureJob job = [](size_t index) {
        if (index == 0)
            std::raise(SIGKILL);
        return prepared(true);
    };
    std::vector<std::string> failures;
    const RunCallbacks callbacks = weighedCallbacks(failures, [](size_t) { return kPictureBytes; });
    const RunReport report = runPictures(6, 2, job, callbacks, kPictureBytes + 1);
    EXPECT_EQ(report.done, 5u);
    EXPECT_EQ(report.failed, 1u);
}

} // namespace
