#pragma once
// Saving a file so that a failure never costs the file that was there: everything is written to
// a new file beside the target, every write, the flush and the sync to the disk are checked,
// and only then is the new file renamed over the target. On any failure the new file is
// removed, the target is left as it was and the caller gets the error (an errno value).
//
// A caller that writes bytes calls write(); a codec that wants a stdio stream gets stream(),
// whose writes go through the same checks; a codec that writes through a descriptor of its
// own gets descriptor().

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace varnell {

// The step of a save that failed.
enum class SafeSaveStep : uint8_t { None, Create, Write, Sync, Rename };

// The environment variable that makes a save fail on purpose with ENOSPC, so that tests reach
// every failure path without a full disk: "write:N" fails the N-th write of each save (counted
// from 1), "sync" fails the sync to the disk, "rename" fails putting the file in place.
inline constexpr char kSafeSaveFaultVariable[] = "VARNELL_SAFE_SAVE_FAULT";

// The start of the names of the temporary files that a save of `target` writes beside it:
// the target's folder, "." + its file name + "." (random letters follow). Whoever cleans up
// after a killed process finds them by it.
std::string SafeSaveTemporaryPrefix(const std::string& target);

class SafeSave {
public:
    // Creates the temporary file beside the target (a symbolic link is followed: the file it
    // points to is replaced). error() tells whether that worked.
    explicit SafeSave(const std::string& target);
    ~SafeSave();
    SafeSave(const SafeSave&) = delete;
    SafeSave& operator=(const SafeSave&) = delete;

    // Writes all n bytes; false once anything has failed.
    bool write(const void* data, size_t n);
    // A buffered stream whose writes go through write() and whose seeks move the descriptor;
    // commit() flushes and closes it.
    FILE* stream();
    // The temporary file's descriptor, for a codec that writes with calls of its own.
    int descriptor() const { return fd_; }
    // The temporary file's name, for messages of a codec.
    const std::string& temporaryPath() const { return temporary_; }

    // Flushes, syncs and renames the file over the target: 0, or the errno of the failure
    // (after which the target is untouched and the temporary file gone).
    int commit();

    // The errno of the first failure, 0 when nothing failed.
    int error() const { return error_; }
    SafeSaveStep failedStep() const { return failedStep_; }

private:
    struct Fault {
        int failingWrite = 0;
        SafeSaveStep step = SafeSaveStep::None;
    };
    static Fault faultFromEnvironment();
    void create();
    void fail(SafeSaveStep step, int error);
    bool injected(SafeSaveStep step) const { return fault_.step == step; }
    void discard();

    std::string target_;
    std::string temporary_;
    int fd_ = -1;
    FILE* stream_ = nullptr;
    int writes_ = 0;
    int error_ = 0;
    SafeSaveStep failedStep_ = SafeSaveStep::None;
    Fault fault_;
};

// Saves size bytes as the whole content of the target: 0 or the errno of the failure.
int SafeSaveBytes(const std::string& target, const void* data, size_t size);

} // namespace varnell
