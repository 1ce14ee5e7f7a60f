#pragma once
// Runs the pictures of a batch, one after the other in this process or spread over worker
// processes. The engine keeps its preset and last processings in process-wide slots and is
// not re-entrant, so parallel pictures each get a process of their own: every worker is a
// fork of this process with its own copy of the engine's state, takes the next picture from
// a counter shared with the others and sends its outcome back through a pipe. Only this
// process prints; a worker that dies has its picture reported as failed and is replaced.
// Each process has one picture in hand at a time, on its main thread, so that N workers
// keep N cores busy and no more. Pictures in hand together stay within a memory budget: a
// picture that does not fit in what is left waits, one larger than the whole budget fails.
// A stop signal (stop_signals.h) ends the run early: workers are stopped, nothing of their
// unfinished results is left, and the report says which signal it was.

#include "picture_editor.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace varnell::batch {

// Does picture number index (0 .. count - 1) from loading to saving. Runs in a worker
// process when workers > 1, always on that process's main thread.
using PictureJob = std::function<PictureOutcome(size_t index)>;

// What a picture takes in memory while it is in hand.
struct PictureMemory {
    uint64_t bytes = 0; // 0: not known before it is read
    std::string size;   // for a message: "16384 x 16383"
};

struct RunCallbacks {
    // The callbacks are called in this process, on the thread that called runPictures.
    // A picture failed: its message.
    std::function<void(const std::string& message)> failure;
    // Pictures finished (done or failed) of the total; after each picture and about four times
    // a second while the run goes on. The end (finished == total) is reported once.
    std::function<void(size_t finished, size_t total)> progress;
    // The name a picture is reported under when its worker dies; "picture N" when empty.
    std::function<std::string(size_t index)> nameOf;
    // Weighs a picture against the memory budget before its job runs, in the process that
    // runs it; none: pictures are not weighed.
    std::function<PictureMemory(size_t index)> memoryOf;
};

struct RunReport {
    size_t done = 0;
    size_t failed = 0;
    int stopSignal = 0; // the stop signal that ended the run early, 0 when none did
};

// No limit on the memory of the pictures in hand.
inline constexpr uint64_t kNoMemoryBudget = 0;

// In a worker process of a parallel run, for its picture in hand: takes a second core when
// every picture has been handed out and the run keeps fewer cores busy than it has workers
// (one worker is a core, its picture's second core another). The core is the worker's until
// it takes its next picture. False, and nothing taken, outside a worker.
bool takeIdleCore();

// workers <= 1 runs every picture here; otherwise min(workers, count) worker processes.
// memoryBudget: the bytes the pictures in hand may take together.
RunReport runPictures(size_t count, int workers, const PictureJob& job,
                      const RunCallbacks& callbacks, uint64_t memoryBudget = kNoMemoryBudget);

} // namespace varnell::batch
