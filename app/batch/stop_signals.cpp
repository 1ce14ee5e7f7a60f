#include "stop_signals.h"

#include "app/core/files/file_kit.h"
#include "platform/core/safe_save.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace varnell::batch {

namespace {

// What the handler reads and writes: nothing but these and async-signal-safe calls.
volatile std::sig_atomic_t receivedSignal = 0;
volatile std::sig_atomic_t heldOff = 0;

// The note of this process, set once after fork in a worker and read by nothing but it.
ScratchNote* ownNote = nullptr;

void onStopSignal(int signal) {
    receivedSignal = signal;
    if (heldOff > 0)
        return;
    // Nothing is being written: the default action ends the process as the handler returns.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

void installStopHandlers() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : kStopSignals)
        sigaddset(&action.sa_mask, signal);
    // Calls are restarted; poll() and sleeps still return early.
    action.sa_flags = SA_RESTART;
    for (const int signal : kStopSignals) {
        // A signal ignored from the start stays ignored: nohup's SIGHUP, a background job's
        // SIGINT.
        struct sigaction before {};
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &action, nullptr);
    }
}

int stopSignal() {
    return receivedSignal;
}

void endByStopSignal() {
    const int signal = receivedSignal;
    std::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(signal);
    _exit(128 + signal);
}

StopHeldOff::StopHeldOff() {
    heldOff = heldOff + 1;
}

StopHeldOff::~StopHeldOff() {
    heldOff = heldOff - 1;
}

int32_t stopWhenSignalled(int32_t) {
    return receivedSignal != 0 ? kKitCancel : kKitContinue;
}

void beginWorkerStops(ScratchNote* note) {
    heldOff = 0;
    ownNote = note;
}

char* scratchName(std::string& pattern) {
    if (!ownNote || pattern.size() >= ScratchNote::kCapacity)
        return pattern.data();
    std::memcpy(ownNote->path, pattern.c_str(), pattern.size() + 1);
    return ownNote->path;
}

void clearScratch() {
    if (ownNote)
        ownNote->path[0] = '\0';
}

void removeScratch(const std::string& path) {
    if (path.empty())
        return;
    const std::filesystem::path staging(path);
    std::error_code error;
    std::filesystem::remove(staging, error);
    const std::string prefix =
        std::filesystem::path(SafeSaveTemporaryPrefix(path)).filename().string();
    const std::filesystem::path folder =
        staging.has_parent_path() ? staging.parent_path() : std::filesystem::path(".");
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().filename().string().starts_with(prefix))
            std::filesystem::remove(entry.path(), error);
}

} // namespace varnell::batch
