#pragma once
// The progress line shown on a terminal: pictures finished of the total, the rate and the
// time left, rewritten in place.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace varnell::batch {

// "12/200 pictures  3.4/s  0:55 left"; the rate and time left appear once a picture is done.
std::string formatProgress(size_t finished, size_t total, double elapsedSeconds);

class ProgressLine {
public:
    // lines: each update on a line of its own, once for every picture finished, for a program
    // that reads standard output; otherwise the line is rewritten in place on a terminal.
    explicit ProgressLine(bool enabled, bool lines = false);
    // Rewrites the line on standard output when enabled.
    void update(size_t finished, size_t total);
    // Wipes the line, so that a message can take its place; the next update redraws it.
    void clear();
    // Leaves the line, so that the next text starts on a line of its own.
    void breakLine();

private:
    bool enabled_;
    bool lines_;
    size_t printed_ = SIZE_MAX; // pictures finished at the last line printed
    bool shown_ = false;
    std::chrono::steady_clock::time_point start_;
};

} // namespace varnell::batch
