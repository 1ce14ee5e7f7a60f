#pragma once
// Runs the pictures of a batch, one after the other in this process or spread over worker
// processes. The engine keeps its preset and last processings in process-wide slots and is
// not re-entrant, so parallel pictures each get a process of their own: every worker is a
// fork of this process with its own copy of the engine's state, takes the next picture from
// a counter shared with the others and sends its outcome back through a pipe. Only this
// process prints; a worker that dies has its picture reported as failed and is replaced.
// Each process has one picture in hand at a time, on its main thread, so that N workers
// keep N cores busy and no more.

#include "picture_editor.h"

#include <cstddef>
#include <functional>
#include <string>

namespace varnell::batch {

// Does picture number index (0 .. count - 1) from loading to saving. Runs in a worker
// process when workers > 1, always on that process's main thread.
using PictureJob = std::function<PictureOutcome(size_t index)>;

struct RunCallbacks {
    // The callbacks are called in this process, on the thread that called runPictures.
    // A picture failed: its message.
    std::function<void(const std::string& message)> failure;
    // Pictures finished (done or failed) of the total; after each picture and about four times
    // a second while the run goes on. The end (finished == total) is reported once.
    std::function<void(size_t finished, size_t total)> progress;
    // The name a picture is reported under when its worker dies; "picture N" when empty.
    std::function<std::string(size_t index)> nameOf;
};

struct RunReport {
    size_t done = 0;
    size_t failed = 0;
};

// workers <= 1 runs every picture here; otherwise min(workers, count) worker processes.
RunReport runPictures(size_t count, int workers, const PictureJob& job,
                      const RunCallbacks& callbacks);

} // namespace varnell::batch
