#include "job_runner.h"

#include "memory_budget.h"
#include "stop_signals.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace varnell::batch {

namespace {

static_assert(std::atomic<int64_t>::is_always_lock_free, "shared counters need lock-free atomics");

constexpr int kTickMilliseconds = 250;
// A record is written with one write() of at most PIPE_BUF bytes, so records of different
// workers never interleave.
constexpr size_t kMaxMessage = 3000;
// The last record of a worker that ran out of pictures: "end <worker>".
constexpr const char* kFarewell = "end ";
// A worker whose parent died before it could ask to be told ends with this status.
constexpr int kExitOrphaned = 1;
// How long a worker sleeps before it looks again whether its picture fits the budget left;
// workers wait for different times, so that two that keep making room for each other part.
constexpr int kBudgetWaitMilliseconds = 5;
constexpr int kBudgetWaitSpread = 4;

std::string pictureName(const RunCallbacks& callbacks, size_t index) {
    return callbacks.nameOf ? callbacks.nameOf(index) : "picture " + std::to_string(index + 1);
}

// Runs the work of a picture; an exception out of it becomes the picture's failure.
PictureOutcome guarded(const PictureJob& job, size_t index, const RunCallbacks& callbacks) {
    const auto failure = [&](const char* text) {
        return PictureOutcome{false, pictureName(callbacks, index) + ": " + text};
    };
    try {
        return job(index);
    } catch (const std::bad_alloc&) {
        return failure("out of memory");
    } catch (const std::exception& error) {
        return failure(error.what());
    } catch (...) {
        return failure("unexpected failure");
    }
}

// The memory a picture takes in hand, or why it is not done: it takes more than the budget.
struct Weighing {
    uint64_t bytes = 0;
    std::string refusal;
};

Weighing weigh(const RunCallbacks& callbacks, uint64_t budget, size_t index) {
    if (!callbacks.memoryOf || budget == kNoMemoryBudget)
        return {};
    const PictureMemory memory = callbacks.memoryOf(index);
    if (memory.bytes <= budget)
        return {memory.bytes, {}};
    return {0, pictureName(callbacks, index) + ": the " + memory.size + " picture takes " +
                   byteSizeText(memory.bytes) +
                   " of memory, more than the whole memory budget of " + byteSizeText(budget) +
                   " (--memory-budget)"};
}

// Runs the pictures that next() hands out, one after the other, until a stop signal comes.
// started(index) tells which picture is in hand (-1 none); take(bytes) waits until the
// picture's memory fits in the budget left and holds it, take(0) lets it go; report(index,
// outcome) is called as each picture ends, before the picture is let go, so that a process
// that dies in between loses nothing. A picture stopped by a signal is not reported.
template <class Next, class Started, class Take, class Report>
void runInTurn(const PictureJob& job, const RunCallbacks& callbacks, uint64_t budget, Next next,
               Started started, Take take, Report report) {
    for (int64_t index; stopSignal() == 0 && (index = next()) >= 0;) {
        started(index);
        const Weighing weighing = weigh(callbacks, budget, size_t(index));
        PictureOutcome outcome{false, weighing.refusal};
        if (weighing.refusal.empty()) {
            take(weighing.bytes);
            outcome = guarded(job, size_t(index), callbacks);
            take(0);
        }
        if (stopSignal() != 0)
            return;
        report(size_t(index), outcome);
        started(-1);
    }
}

// The counter of the next picture and, per worker, the picture it has in hand (-1: none), the
// memory it holds of the budget and the staging file it writes, in memory shared by the
// workers and this process.
class SharedCounters {
public:
    explicit SharedCounters(int workers) : workers_(workers) {
        const size_t slots = 1 + kSlotsPerWorker * size_t(workers);
        bytes_ = sizeof(std::atomic<int64_t>) * slots + sizeof(ScratchNote) * size_t(workers);
        void* memory =
            mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            return;
        slots_ = static_cast<std::atomic<int64_t>*>(memory);
        new (&slots_[0]) std::atomic<int64_t>(0);
        for (int worker = 0; worker < workers; ++worker) {
            new (&inHand(worker)) std::atomic<int64_t>(-1);
            new (&taken(worker)) std::atomic<int64_t>(0);
            new (&secondCore(worker)) std::atomic<int64_t>(0);
        }
        notes_ = new (slots_ + slots) ScratchNote[size_t(workers)];
    }
    ~SharedCounters() {
        if (slots_)
            munmap(slots_, bytes_);
    }
    SharedCounters(const SharedCounters&) = delete;
    SharedCounters& operator=(const SharedCounters&) = delete;

    bool valid() const { return slots_ != nullptr; }
    int workers() const { return workers_; }
    std::atomic<int64_t>& next() { return slots_[0]; }
    std::atomic<int64_t>& inHand(int worker) { return slots_[1 + kSlotsPerWorker * worker]; }
    // The bytes of the budget the worker's picture holds.
    std::atomic<int64_t>& taken(int worker) { return slots_[2 + kSlotsPerWorker * worker]; }
    // 1 while the worker's picture in hand takes a second core.
    std::atomic<int64_t>& secondCore(int worker) { return slots_[3 + kSlotsPerWorker * worker]; }
    ScratchNote& note(int worker) { return notes_[worker]; }

    // Waits until bytes fit beside what the other workers hold and holds them (0: holds
    // nothing). Each worker writes only its own share and then adds up every share: of two
    // workers that take at the same time at least one sees the other, so that together they
    // never hold more than the budget; a worker that died holds nothing once its share is
    // cleared.
    void take(int worker, uint64_t bytes, uint64_t budget) {
        std::atomic<int64_t>& own = taken(worker);
        own.store(int64_t(bytes));
        while (bytes > 0 && heldByAll() > budget) {
            own.store(0);
            const int wait = kBudgetWaitMilliseconds * (1 + worker % kBudgetWaitSpread);
            poll(nullptr, 0, wait);
            own.store(int64_t(bytes));
        }
    }

private:
    static constexpr int kSlotsPerWorker = 3;

    uint64_t heldByAll() {
        uint64_t sum = 0;
        for (int worker = 0; worker < workers_; ++worker)
            sum += uint64_t(taken(worker).load());
        return sum;
    }

    int workers_;
    size_t bytes_ = 0;
    std::atomic<int64_t>* slots_ = nullptr;
    ScratchNote* notes_ = nullptr;
};

// In a worker process: the run's shared counters, its number of pictures and this worker's
// own number; no counters outside a worker.
struct ThisWorker {
    SharedCounters* shared = nullptr;
    size_t pictures = 0;
    int number = -1;
};
ThisWorker thisWorker;

// False when the record could not be written: the parent is gone (EPIPE).
bool writeRecord(int fd, size_t index, const PictureOutcome& outcome) {
    std::string message = outcome.message.substr(0, kMaxMessage);
    std::replace(message.begin(), message.end(), '\n', ' ');
    const std::string record =
        std::to_string(index) + (outcome.done ? " 1 " : " 0 ") + message + "\n";
    const char* data = record.data();
    size_t left = record.size();
    while (left > 0) {
        const ssize_t written = write(fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= size_t(written);
    }
    return true;
}

[[noreturn]] void workerMain(const PictureJob& job, const RunCallbacks& callbacks, size_t count,
                             uint64_t budget, SharedCounters& shared, int worker, int fd) {
    beginWorkerStops(&shared.note(worker));
    thisWorker = {&shared, count, worker};
    // A parent that is gone reads no more records: the worker ends rather than go on alone.
    std::signal(SIGPIPE, SIG_IGN);
    runInTurn(
        job, callbacks, budget,
        [&]() -> int64_t {
            const int64_t index = shared.next().fetch_add(1);
            return index < int64_t(count) ? index : -1;
        },
        [&](int64_t index) {
            shared.secondCore(worker).store(0); // a second core is had for one picture
            shared.inHand(worker).store(index);
        },
        [&](uint64_t bytes) { shared.take(worker, bytes, budget); },
        [&](size_t index, const PictureOutcome& outcome) {
            if (!writeRecord(fd, index, outcome))
                _exit(kExitOrphaned);
        });
    if (stopSignal() != 0)
        endByStopSignal();
    const std::string farewell = kFarewell + std::to_string(worker) + "\n";
    [[maybe_unused]] const ssize_t written = write(fd, farewell.data(), farewell.size());
    _exit(0);
}

class ParallelRun {
public:
    ParallelRun(size_t count, int workers, const PictureJob& job, const RunCallbacks& callbacks,
                uint64_t budget)
        : count_(count), budget_(budget), job_(job), callbacks_(callbacks), shared_(workers),
          pids_(size_t(workers), -1), state_(count, Pending) {}

    bool start() {
        if (!shared_.valid() || pipe2(fds_, O_CLOEXEC) != 0)
            return false;
        fcntl(fds_[0], F_SETFL, O_NONBLOCK);
        for (size_t worker = 0; worker < pids_.size(); ++worker)
            spawn(int(worker));
        return alive_ > 0;
    }

    RunReport run() {
        while (alive_ > 0) {
            pollfd wait{fds_[0], POLLIN, 0};
            poll(&wait, 1, kTickMilliseconds);
            if (stopSignal() != 0 && !stopping_)
                stopWorkers();
            readRecords();
            reap();
            report();
        }
        readRecords();
        report_.stopSignal = stopSignal();
        if (report_.stopSignal != 0)
            return report_;
        for (size_t index = 0; index < count_; ++index)
            if (state_[index] == Pending)
                fail(index, pictureName(callbacks_, index) +
                                ": not done: its worker process ended unexpectedly");
        report();
        return report_;
    }

    ~ParallelRun() {
        for (int fd : fds_)
            if (fd >= 0)
                close(fd);
    }

private:
    enum State : uint8_t { Pending, Done, Failed };

    void spawn(int worker) {
        std::fflush(nullptr);
        const pid_t parent = getpid();
        const pid_t pid = fork();
        if (pid == 0) {
            // A worker ends with its parent, as if stopped by a signal; a parent that died
            // before the worker asked is seen by the worker having another parent now.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent)
                _exit(kExitOrphaned);
            close(fds_[0]);
            workerMain(job_, callbacks_, count_, budget_, shared_, worker, fds_[1]);
        }
        if (pid > 0) {
            pids_[size_t(worker)] = pid;
            ++alive_;
        }
    }

    void reap() {
        for (size_t worker = 0; worker < pids_.size(); ++worker) {
            if (pids_[worker] <= 0)
                continue;
            int status = 0;
            if (waitpid(pids_[worker], &status, WNOHANG) != pids_[worker])
                continue;
            pids_[worker] = -1;
            --alive_;
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
                continue;
            // What the worker was writing is removed and the memory it held is free again.
            ScratchNote& note = shared_.note(int(worker));
            removeScratch(note.path);
            note.path[0] = '\0';
            shared_.taken(int(worker)).store(0);
            shared_.secondCore(int(worker)).store(0);
            if (stopping_)
                continue;
            // Whatever the worker wrote before it died counts; its pictures in hand fail.
            readRecords();
            const std::string how = WIFSIGNALED(status)
                                        ? "signal " + std::to_string(WTERMSIG(status))
                                        : "status " + std::to_string(WEXITSTATUS(status));
            const int64_t index = shared_.inHand(int(worker)).exchange(-1);
            if (index >= 0 && state_[size_t(index)] == Pending)
                fail(size_t(index), pictureName(callbacks_, size_t(index)) +
                                        ": the worker process ended unexpectedly (" + how + ")");
            if (shared_.next().load() < int64_t(count_))
                spawn(int(worker));
        }
    }

    // Passes the stop signal on to the workers; each ends by it once its result in hand, if it
    // was writing one, is stopped and removed.
    void stopWorkers() {
        stopping_ = true;
        for (const pid_t pid : pids_)
            if (pid > 0)
                kill(pid, stopSignal());
    }

    void readRecords() {
        char chunk[4096];
        while (true) {
            const ssize_t got = read(fds_[0], chunk, sizeof chunk);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            pending_.append(chunk, size_t(got));
        }
        size_t start = 0;
        for (size_t end; (end = pending_.find('\n', start)) != std::string::npos; start = end + 1)
            takeRecord(std::string_view(pending_).substr(start, end - start));
        pending_.erase(0, start);
    }

    void takeRecord(std::string_view record) {
        if (record.starts_with(kFarewell)) {
            // The worker is about to end: wait for it here rather than at the next tick.
            const size_t worker = std::stoull(std::string(record.substr(4)));
            if (worker < pids_.size() && pids_[worker] > 0) {
                int status = 0;
                if (waitpid(pids_[worker], &status, 0) == pids_[worker]) {
                    pids_[worker] = -1;
                    --alive_;
                }
            }
            return;
        }
        const size_t space = record.find(' ');
        if (space == std::string_view::npos || record.size() < space + 3)
            return;
        const size_t index = std::stoull(std::string(record.substr(0, space)));
        if (index >= count_ || state_[index] != Pending)
            return;
        if (record[space + 1] == '1') {
            state_[index] = Done;
            ++report_.done;
        } else {
            fail(index, std::string(record.substr(space + 3)));
        }
    }

    void fail(size_t index, const std::string& message) {
        state_[index] = Failed;
        ++report_.failed;
        if (callbacks_.failure)
            callbacks_.failure(message);
    }

    // Called at every tick: the line is redrawn while pictures are left, for its rate and time
    // left, but the end of the run is reported once.
    void report() {
        const size_t finished = report_.done + report_.failed;
        if (!callbacks_.progress || (finished == reported_ && finished == count_))
            return;
        reported_ = finished;
        callbacks_.progress(finished, count_);
    }

    size_t count_;
    uint64_t budget_;
    const PictureJob& job_;
    const RunCallbacks& callbacks_;
    SharedCounters shared_;
    std::vector<pid_t> pids_;
    std::vector<State> state_;
    int fds_[2] = {-1, -1};
    int alive_ = 0;
    std::string pending_;
    RunReport report_;
    size_t reported_ = 0; // pictures finished at the last progress report
    bool stopping_ = false;
    // A stop signal is taken in the loop of run(), which stops the workers.
    StopHeldOff holdOff_;
};

RunReport runHere(size_t count, const PictureJob& job, const RunCallbacks& callbacks,
                  uint64_t budget) {
    RunReport report;
    int64_t next = 0;
    runInTurn(
        job, callbacks, budget, [&]() -> int64_t { return next < int64_t(count) ? next++ : -1; },
        [](int64_t) {}, [](uint64_t) {},
        [&](size_t, const PictureOutcome& outcome) {
            if (outcome.done) {
                ++report.done;
            } else {
                ++report.failed;
                if (callbacks.failure)
                    callbacks.failure(outcome.message);
            }
            if (callbacks.progress)
                callbacks.progress(report.done + report.failed, count);
        });
    report.stopSignal = stopSignal();
    return report;
}

} // namespace

bool takeIdleCore() {
    if (!thisWorker.shared)
        return false;
    SharedCounters& shared = *thisWorker.shared;
    // While pictures are left to hand out, a worker without one is about to take one.
    if (shared.next().load() < int64_t(thisWorker.pictures))
        return false;
    int64_t used = 0;
    for (int worker = 0; worker < shared.workers(); ++worker)
        used += int64_t(shared.inHand(worker).load() >= 0) + shared.secondCore(worker).load();
    // Two workers that ask at once may both take the last idle core: one core too many for
    // the rest of a picture, which costs less than keeping a core idle.
    if (used >= shared.workers())
        return false;
    shared.secondCore(thisWorker.number).store(1);
    return true;
}

RunReport runPictures(size_t count, int workers, const PictureJob& job,
                      const RunCallbacks& callbacks, uint64_t memoryBudget) {
    const int used = int(std::min<size_t>(size_t(std::max(workers, 1)), count));
    if (used <= 1)
        return runHere(count, job, callbacks, memoryBudget);
    ParallelRun run(count, used, job, callbacks, memoryBudget);
    if (!run.start())
        return runHere(count, job, callbacks, memoryBudget);
    return run.run();
}

} // namespace varnell::batch
