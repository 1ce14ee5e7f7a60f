/*
 * Reports finished pictures, their rate and the time left or taken on stdout, either as one line
 * rewritten in place or as a new line whenever the count changes. update measures the time since
 * construction and has formatProgress build the text; shown_, set when a line is rewritten in
 * place, lets clear and breakLine act on it.
 */
#include "progress_line.h"

#include <cmath>
#include <cstdio>

namespace varnell::batch {

namespace {

std::string duration(double seconds) {
    const long total = std::lround(seconds);
    char text[32];
    if (total >= 3600)
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60,
                      total % 60);
    else
        std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
    return text;
}

} // namespace

std::string formatProgress(size_t finished, size_t total, double elapsedSeconds) {
    std::string line = std::to_string(finished) + "/" + std::to_string(total) + " pictures";
    // Without a finished picture or elapsed time there is no usable rate, and the time left is
    // divided by it.
    if (finished == 0 || elapsedSeconds <= 0)
        return line;
    const double rate = double(finished) / elapsedSeconds;
    char text[32];
    std::snprintf(text, sizeof text, "  %.1f/s", rate);
    line += text;
    // With 10 of 40 finished in 5 seconds the rate is 2 a second, so the other 30 give "0:15
    // left".
    if (finished < total)
        line += "  " + duration(double(total - finished) / rate) + " left";
    else
        line += "  " + duration(elapsedSeconds) + " in all";
    return line;
}

ProgressLine::ProgressLine(bool enabled, bool lines)
    : enabled_(enabled), lines_(lines), start_(std::chrono::steady_clock::now()) {}

void ProgressLine::update(size_t finished, size_t total) {
    if (!enabled_)
        return;
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    if (lines_) {
        if (finished != printed_)
            std::printf("%s\n", formatProgress(finished, total, elapsed).c_str());
        std::fflush(stdout);
        printed_ = finished;
        return;
    }
    // \r back to the start of the line, \033[K clears what a longer line left behind.
    std::printf("\r%s\033[K", formatProgress(finished, total, elapsed).c_str());
    std::fflush(stdout);
    shown_ = true;
}

void ProgressLine::clear() {
    if (shown_) {
        std::printf("\r\033[K");
        std::fflush(stdout);
    }
}

void ProgressLine::breakLine() {
    if (shown_) {
        std::printf("\n");
        std::fflush(stdout);
        // Forgetting the line keeps a second call from printing an empty one.
        shown_ = false;
    }
}

} // namespace varnell::batch
