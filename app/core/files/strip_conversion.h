#pragma once
// Between the decoder and the encoder of a conversion a strip at a time: starts the writer
// when the picture's size is known and hands it every strip once the work has been done on
// it. A failure on the way stops the reading.
//
// Overlapped, the work and the writer run on a thread of their own while the decoder fills
// the next strip: a few strips go round between the two, so that the decoding and the
// encoding of one picture take two cores and about the time of the longer of them. The
// conversion overlaps from the start or from any strip on, when its query first says so
// (asked before the first strip and every few strips). The strips are worked and written in
// the same order either way, so the bytes are the same.

#include "file_kit.h"
#include "file_kit_p.h"

#include "platform/core/safe_save.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace varnell::kit {

class StripConversion final : public StripConsumer {
public:
    StripConversion(KitStripWork& work, SafeSave& save, uint32_t flags, RowWriterStart start,
                    Progress& reading, const KitOverlapQuery& overlap);
    // Waits for the writing thread, which stops at the next strip.
    ~StripConversion() override;

    MemoryBlock* begin(int32_t width, int32_t height, int32_t ppmX, int32_t ppmY,
                       int32_t& code) override;
    int32_t take(int32_t top, int32_t rows, MemoryBlock*& next) override;
    // The end of the result, once every strip was handed on: the first failure of the work
    // or the writer, or the writer's end and the save's commit.
    int32_t finish();
    // Whether the failure, if any, was the result's (writing) rather than the source's.
    bool writing() const { return writing_; }

private:
    static constexpr int kStrips = kKitStrips;
    static constexpr int kQueryEvery = 8;
    struct Handed {
        int strip;
        int32_t top;
        int32_t rows;
    };

    // Works and writes strip `index`: kKitOk or the first failure.
    int32_t write(int index, int32_t top, int32_t rows);
    // Whether to overlap from here on: asked at the start and every kQueryEvery strips.
    bool overlapWanted();
    // Asks the work for strip `index` of the picture's width: kKitOk or why not.
    int32_t takeStrip(int index);
    // Takes the spare strips and starts the writing thread; false (and nothing changed) when
    // the memory or the thread cannot be had.
    bool startOverlap();
    void writeLoop();
    void stopWriting();

    KitStripWork& work_;
    SafeSave& save_;
    uint32_t flags_;
    RowWriterStart start_;
    Progress& reading_;
    Progress writeProgress_;
    const KitOverlapQuery& overlap_;
    int sinceQuery_ = 0;
    int32_t width_ = 0;
    int32_t stripRows_ = 0;
    std::array<MemoryBlock*, kStrips> blocks_{};
    std::array<DibInput, kStrips> rows_{};
    DibInput picture_;
    std::unique_ptr<ExportJob> job_;
    std::unique_ptr<RowWriter> writer_;
    std::atomic<bool> writing_{false};

    // The overlap: strips handed to the writing thread, strips free to fill, and its result;
    // the conversion is overlapped while the thread runs (joinable).
    int filling_ = 0; // the strip the decoder fills
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Handed> handed_;
    std::deque<int> free_;
    bool ending_ = false;
    int32_t writeCode_ = kKitOk;
    std::thread thread_;
};

} // namespace varnell::kit
