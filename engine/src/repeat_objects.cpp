/*
 * Keeps the data of a processing, stores it in a processing file and runs it again on another
 * picture. createRepeatObject picks the class for an operation code; the new object is empty, and
 * its Repeat refuses to run while Available is 0. ReadData and WriteData of a class go through the
 * same fields in the same order, as the body carries no tags. Neither touches Available, so
 * setting it after a successful read is left to the caller.
 */
#include "repeat_objects.h"

#include <new>

namespace tintcore {

namespace {

// Six limits of two bytes each, as writeRanges stores them; the two must change together.
constexpr size_t rangeBytes = 12;

void writeTable(ByteWriter& out, const TCorrectionTable& t) {
    for (const ChannelMap& map : t.channels)
        out.bytes(map.data(), map.size());
}
// Overwrites the table in place, so a failed read can leave new channels beside old ones.
bool readTable(FileReader& in, TCorrectionTable& t) {
    for (ChannelMap& map : t.channels)
        if (!in.bytes(map.data(), map.size()))
            return false;
    return true;
}

void writeRanges(ByteWriter& out, const std::vector<TColorRange>& ranges) {
    // The count goes first so that readRanges can test it before it allocates; an empty list is a
    // lone zero.
    out.i32(static_cast<int32_t>(ranges.size()));
    for (const TColorRange& r : ranges) {
        out.u16(r.RedGreenLow);
        out.u16(r.RedGreenHigh);
        out.u16(r.BlueGreenLow);
        out.u16(r.BlueGreenHigh);
        out.u16(r.BrightnessLow);
        out.u16(r.BrightnessHigh);
    }
}

// Reads the count and the ranges. A count that is negative or larger than what is left of
// the file is a read error: nothing is allocated for it.
bool readRanges(FileReader& in, std::vector<TColorRange>& ranges) {
    int32_t count = 0;
    // The sign is tested before the cast, and the product is 64 bits wide so that a huge count
    // cannot wrap. A count of 3 needs 36 bytes and is refused when 35 are left.
    if (!in.i32(count) || count < 0 || static_cast<uint64_t>(count) * rangeBytes > in.left())
        return false;
    try {
        ranges.assign(static_cast<size_t>(count), TColorRange{});
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (TColorRange& r : ranges)
        if (!(in.u16(r.RedGreenLow) && in.u16(r.RedGreenHigh) && in.u16(r.BlueGreenLow) &&
              in.u16(r.BlueGreenHigh) && in.u16(r.BrightnessLow) && in.u16(r.BrightnessHigh)))
            return false;
    return true;
}

} // namespace

bool TRepeatColorCorrection::ReadData(FileReader& in) {
    return readTable(in, table) && in.f64(Tone);
}
void TRepeatColorCorrection::WriteData(ByteWriter& out) const {
    writeTable(out, table);
    out.f64(Tone);
}
int32_t TRepeatColorCorrection::Repeat(int32_t, const PicturePair& p,
                                       TProgressCallback callback) const {
    if (Available == 0)
        return TNC_NOTHING_TO_REPEAT;
    if (const int32_t r = checkPictures(p); r != TNC_OK)
        return r;
    return correctArea(p, table, Tone, callback);
}

void TRepeatLayerCorrection::Clear() {
    // The table and Tone keep their old values; Available = 0 is what stops Repeat from using
    // them.
    TRepeatBase::Clear();
    ranges = {};
}
bool TRepeatLayerCorrection::ReadData(FileReader& in) {
    return readTable(in, table) && in.f64(Tone) && readRanges(in, ranges);
}
void TRepeatLayerCorrection::WriteData(ByteWriter& out) const {
    writeTable(out, table);
    out.f64(Tone);
    writeRanges(out, ranges);
}
int32_t TRepeatLayerCorrection::Repeat(int32_t, const PicturePair& p,
                                       TProgressCallback callback) const {
    if (Available == 0)
        return TNC_NOTHING_TO_REPEAT;
    if (const int32_t r = checkPictures(p); r != TNC_OK)
        return r;
    return correctLayer(p, ranges, table, Tone, callback);
}

void TRepeatLayerTransformation::Clear() {
    TRepeatBase::Clear();
    ranges = {};
}
bool TRepeatLayerTransformation::ReadData(FileReader& in) {
    return in.bytes(color.data(), color.size()) && readRanges(in, ranges);
}
void TRepeatLayerTransformation::WriteData(ByteWriter& out) const {
    out.bytes(color.data(), color.size());
    writeRanges(out, ranges);
}
int32_t TRepeatLayerTransformation::Repeat(int32_t operation, const PicturePair& p,
                                           TProgressCallback callback) const {
    if (Available == 0)
        return TNC_NOTHING_TO_REPEAT;
    if (const int32_t r = checkPictures(p); r != TNC_OK)
        return r;
    // The file body holds no operation code, so the mode comes from the slot: TNC_OP_LAYER_REPLACE
    // gives 0, and the other codes must lie as far from it as their modes do from 0.
    return transformLayerRanges(p, ranges, operation - TNC_OP_LAYER_REPLACE, color, callback);
}

void TRepeatLayerJpegFilter::Clear() {
    TRepeatBase::Clear();
    ranges = {};
}
bool TRepeatLayerJpegFilter::ReadData(FileReader& in) {
    return in.i32(passes) && readRanges(in, ranges);
}
void TRepeatLayerJpegFilter::WriteData(ByteWriter& out) const {
    out.i32(passes);
    writeRanges(out, ranges);
}
int32_t TRepeatLayerJpegFilter::Repeat(int32_t, const PicturePair& p,
                                       TProgressCallback callback) const {
    if (Available == 0)
        return TNC_NOTHING_TO_REPEAT;
    if (const int32_t r = checkPictures(p); r != TNC_OK)
        return r;
    if (ranges.empty())
        return TNC_INVALID_REQUEST;
    // Running out of memory in the matcher or the passes becomes a result code here instead of
    // leaving as an exception.
    try {
        const RangeMatcher matcher(ranges.data(), static_cast<int32_t>(ranges.size()));
        return filterPasses(p, matcher, passes, callback);
    } catch (const std::bad_alloc&) {
        return TNC_OUT_OF_MEMORY;
    }
}

std::unique_ptr<TRepeatBase> createRepeatObject(int32_t operation) {
    switch (operation) {
    case TNC_OP_IMAGE_CORRECTION:
        return std::make_unique<TRepeatColorCorrection>();
    case TNC_OP_LAYER_CORRECTION:
        return std::make_unique<TRepeatLayerCorrection>();
    // These three keep the same data, a colour and ranges; only the code given to Repeat tells
    // them apart.
    case TNC_OP_LAYER_REPLACE:
    case TNC_OP_LAYER_FILL:
    case TNC_OP_LAYER_TRANSFER:
        return std::make_unique<TRepeatLayerTransformation>();
    case TNC_OP_COLOR_FILTER:
        return std::make_unique<TRepeatLayerJpegFilter>();
    default:
        return nullptr;
    }
}

} // namespace tintcore
