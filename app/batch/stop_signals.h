#pragma once
// Ending a run early on SIGINT, SIGTERM or SIGHUP without leaving half-written results.
//
// A process of the run dies of such a signal at once, with the signal's default action, unless
// it is writing a result: the writing is then stopped through the file kit's progress callback,
// the kit and the staging file remove their temporary files, and the process ends by the
// signal when the save has returned. The parent of worker processes holds the signal off for
// the whole run: it stops its workers, removes what a dead worker left and ends by the signal.
//
// A process writing a result notes the staging file's name, before creating it, where its
// parent reads it: a worker killed outright (SIGKILL) has its files removed by the parent.

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <string>

namespace varnell::batch {

// The signals that stop a run.
inline constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Installs the handlers of the stop signals in this process, but for those it was started
// ignoring; workers inherit them.
void installStopHandlers();
// The stop signal received, 0 while none was.
int stopSignal();
// Ends this process by the stop signal received: its default action, raised again.
[[noreturn]] void endByStopSignal();

// While one lives, a stop signal is remembered instead of ending the process at once.
class StopHeldOff {
public:
    StopHeldOff();
    ~StopHeldOff();
    StopHeldOff(const StopHeldOff&) = delete;
    StopHeldOff& operator=(const StopHeldOff&) = delete;
};

// The file kit's progress callback of a result being written: stops it once a stop signal came.
int32_t stopWhenSignalled(int32_t percent);

// The name of the staging file a process is writing, in memory its parent can read.
struct ScratchNote {
    static constexpr size_t kCapacity = 4096;
    char path[kCapacity] = {};
};

// In a new worker process: nothing is held off any more (whatever its parent held), and the
// names of its staging files are noted in note.
void beginWorkerStops(ScratchNote* note);
// The buffer a staging file's name is chosen in, mkostemps' template: this process's note,
// holding pattern, so that its parent finds the name even while the file is being created;
// pattern's own buffer when the process has no note or the name does not fit it.
char* scratchName(std::string& pattern);
// The staging file was put in place or removed: the note holds nothing.
void clearScratch();

// Removes the staging file at path and the temporary files that the file kit's safe save of it
// left beside it (SafeSaveTemporaryPrefix).
void removeScratch(const std::string& path);

} // namespace varnell::batch
