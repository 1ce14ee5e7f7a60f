/*
 * Carries a picture from the decoder to a row writer through a small ring of reusable strips.
 * begin() obtains strip 0 and starts the writer, each take() accepts a filled strip and names the
 * next to fill, and finish() ends the result. take() either writes the strip itself or queues its
 * index in handed_ for writeLoop(), which returns it through free_. One mutex guards both queues,
 * ending_ and writeCode_, the first failure on the thread. take() needs a begin() that succeeded,
 * since write() uses writer_ unchecked.
 */
#include "strip_conversion.h"

#include <algorithm>

namespace varnell::kit {

namespace {

// A strip: about this many bytes, so that it stays in the cache between the decoder, the work
// and the encoder, and a whole number of the 16 rows a JPEG decoder gives at once.
constexpr int32_t kStripRowStep = 16;
constexpr size_t kStripBytes = size_t{256} << 10;

int32_t stripRowsFor(int32_t width) {
    // Rows are padded to 4 bytes: width 1000 gives 3000 bytes, so 262144 / 3000 = 87 rows, rounded
    // down to 80. At width 10000 only 8 would fit, which rounds to 0, hence the minimum of 16.
    const size_t rowSize = ((static_cast<size_t>(width) * 24 + 31) / 32) * 4;
    const size_t rows = kStripBytes / rowSize / kStripRowStep * kStripRowStep;
    return static_cast<int32_t>(std::max<size_t>(kStripRowStep, rows));
}

} // namespace

StripConversion::StripConversion(KitStripWork& work, SafeSave& save, uint32_t flags,
                                 RowWriterStart start, Progress& reading,
                                 const KitOverlapQuery& overlap)
    : work_(work), save_(save), flags_(flags), start_(start), reading_(reading),
      writeProgress_(nullptr), overlap_(overlap) {}

StripConversion::~StripConversion() {
    {
        // Without finish() the result is given up: strips still handed on are not written.
        std::lock_guard lock(mutex_);
        // A failure code makes writeLoop() drop what is still queued; an earlier failure is kept.
        if (writeCode_ == kKitOk)
            writeCode_ = kKitStopped;
    }
    stopWriting();
}

MemoryBlock* StripConversion::begin(int32_t width, int32_t height, int32_t ppmX, int32_t ppmY,
                                    int32_t& code) {
    width_ = width;
    stripRows_ = stripRowsFor(width);
    // Strip 0 comes first because the picture's description below takes its row size.
    if (const int32_t taken = takeStrip(0); taken != kKitOk) {
        code = taken;
        return nullptr;
    }
    picture_ = DibInput{width, height, ppmX, ppmY, rows_[0].rowSize, nullptr};
    // Set while the output is opened, so that a failure here counts as the result's; cleared once
    // the writer exists.
    writing_ = true;
    FILE* stream = save_.stream();
    if (save_.error() != 0) {
        code = saveErrorCode(save_);
        return nullptr;
    }
    // A member declared before writer_, so the job outlives the writer that was started on it.
    job_ = std::make_unique<ExportJob>(
        ExportJob{stream, &save_, save_.temporaryPath().c_str(), picture_, flags_, writeProgress_});
    writer_ = start_(*job_, code);
    if (!writer_)
        return nullptr;
    writing_ = false;
    filling_ = 0;
    if (overlapWanted())
        startOverlap();
    return blocks_[filling_];
}

bool StripConversion::overlapWanted() {
    sinceQuery_ = 0;
    return overlap_ && overlap_();
}

int32_t StripConversion::takeStrip(int index) {
    MemoryBlock*& block = blocks_[size_t(index)];
    DibInput& rows = rows_[size_t(index)];
    block = work_.strip(index, width_, stripRows_);
    if (!block)
        return kKitTooLarge;
    // The block must have exactly the size asked for, as write() relies on its row size.
    if (dibInputFromBlock(block, rows) != kKitOk || rows.width != width_ ||
        rows.height != stripRows_)
        return kKitCodecError;
    return kKitOk;
}

bool StripConversion::startOverlap() {
    // The strip being filled is left out: the decoder still holds it, and take() hands it on
    // later.
    for (int i = 0; i < kStrips; ++i)
        if (i != filling_ && takeStrip(i) != kKitOk)
            return false;
    {
        std::lock_guard lock(mutex_);
        free_.clear();
        for (int i = 0; i < kStrips; ++i)
            if (i != filling_)
                free_.push_back(i);
    }
    try {
        thread_ = std::thread([this] { writeLoop(); });
    } catch (...) {
        return false; // no thread to be had: the strips are written here
    }
    return true;
}

int32_t StripConversion::write(int index, int32_t top, int32_t rows) {
    // Stays the result when the work declines the strip; writing_ is then left alone, as the
    // writer did not fail.
    int32_t code = kKitStopped;
    if (work_.work(index, rows)) {
        const DibInput& strip = rows_[size_t(index)];
        code = writer_->put(top, rows, strip.row(0), -static_cast<ptrdiff_t>(strip.rowSize));
        if (code != kKitOk)
            writing_ = true;
    }
    return code;
}

int32_t StripConversion::take(int32_t top, int32_t rows, MemoryBlock*& next) {
    int32_t code = kKitOk;
    // begin() resets the count, so the eighth take() asks again, before its own strip is written.
    // That strip can then be the first one handed to the new thread.
    if (!thread_.joinable() && ++sinceQuery_ >= kQueryEvery && overlapWanted())
        startOverlap();
    if (!thread_.joinable()) { // not overlapped: the strip is written here
        code = write(filling_, top, rows);
        next = blocks_[size_t(filling_)];
    } else {
        std::unique_lock lock(mutex_);
        handed_.push_back({filling_, top, rows});
        changed_.notify_all();
        // Waits while the writing thread holds all the other strips; a failure ends the wait too,
        // as no strip may come free after it.
        changed_.wait(lock, [this] { return !free_.empty() || writeCode_ != kKitOk; });
        code = writeCode_;
        if (code == kKitOk) {
            filling_ = free_.front();
            free_.pop_front();
            next = blocks_[size_t(filling_)];
        }
    }
    if (code != kKitOk)
        reading_.stop();
    return code;
}

void StripConversion::writeLoop() {
    while (true) {
        Handed strip{};
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return !handed_.empty() || ending_; });
            // ending_ alone does not end the loop: strips still queued are taken first.
            if (handed_.empty())
                return; // ending, and everything handed on was written
            strip = handed_.front();
            handed_.pop_front();
            if (writeCode_ != kKitOk)
                continue; // after a failure the rest is only let go
        }
        // Runs without the lock, so that take() can queue strips meanwhile.
        const int32_t code = write(strip.strip, strip.top, strip.rows);
        std::lock_guard lock(mutex_);
        if (code != kKitOk && writeCode_ == kKitOk)
            writeCode_ = code;
        free_.push_back(strip.strip);
        changed_.notify_all();
    }
}

void StripConversion::stopWriting() {
    // Also covers a second call, from the destructor after finish(): a joined thread is no longer
    // joinable.
    if (!thread_.joinable())
        return;
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
        changed_.notify_all();
    }
    thread_.join();
}

int32_t StripConversion::finish() {
    stopWriting();
    // Read without the lock, since the writing thread has ended by now.
    if (writeCode_ != kKitOk)
        return writeCode_;
    writing_ = true;
    int32_t code = writer_ ? writer_->finish() : kKitCodecError;
    // The save is committed only after the writer has ended its file without failure.
    if (code == kKitOk && save_.commit() != 0)
        code = saveErrorCode(save_);
    return code;
}

} // namespace varnell::kit
