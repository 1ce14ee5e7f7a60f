#pragma once
// The last processings: what an operation keeps so that it can be repeated on another
// picture, written to a processing file and read back.

#include "byte_io.h"
#include "correction_table.h"
#include "operation_steps.h"

#include <memory>
#include <vector>

namespace tintcore {

class TRepeatBase {
public:
    virtual ~TRepeatBase() = default;
    // -1 when a processing is kept, 0 when empty.
    int32_t Available = 0;

    virtual void Clear() { Available = 0; }
    // Reads the body of a processing file; false on a read error or when out of memory.
    virtual bool ReadData(FileReader& in) = 0;
    virtual void WriteData(ByteWriter& out) const = 0;
    // Runs the kept processing on the picture; `operation` is the slot's code (it fixes the
    // transformation mode of the layer transformations).
    virtual int32_t Repeat(int32_t operation, const PicturePair& p,
                           TProgressCallback callback) const = 0;
};

class TRepeatColorCorrection : public TRepeatBase {
public:
    TCorrectionTable table;
    double Tone = 1.0;

    bool ReadData(FileReader& in) override;
    void WriteData(ByteWriter& out) const override;
    int32_t Repeat(int32_t operation, const PicturePair& p,
                   TProgressCallback callback) const override;
};

class TRepeatLayerCorrection : public TRepeatBase {
public:
    TCorrectionTable table;
    double Tone = 1.0;
    std::vector<TColorRange> ranges; // one per layer region: the count

    void Clear() override;
    bool ReadData(FileReader& in) override;
    void WriteData(ByteWriter& out) const override;
    int32_t Repeat(int32_t operation, const PicturePair& p,
                   TProgressCallback callback) const override;
};

class TRepeatLayerTransformation : public TRepeatBase {
public:
    Color color{};
    std::vector<TColorRange> ranges;

    void Clear() override;
    bool ReadData(FileReader& in) override;
    void WriteData(ByteWriter& out) const override;
    int32_t Repeat(int32_t operation, const PicturePair& p,
                   TProgressCallback callback) const override;
};

class TRepeatLayerJpegFilter : public TRepeatBase {
public:
    int32_t passes = 0;
    std::vector<TColorRange> ranges; // one per pixel of the filter regions

    void Clear() override;
    bool ReadData(FileReader& in) override;
    void WriteData(ByteWriter& out) const override;
    int32_t Repeat(int32_t operation, const PicturePair& p,
                   TProgressCallback callback) const override;
};

// An empty object of the class that serves the operation 0..5; null for other codes.
std::unique_ptr<TRepeatBase> createRepeatObject(int32_t operation);

} // namespace tintcore
