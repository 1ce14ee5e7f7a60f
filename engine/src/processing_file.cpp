#include "processing_file.h"

#include "platform/core/regular_file.h"
#include "platform/core/safe_save.h"

#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace tintcore {

namespace {

constexpr char signature[] = "KQPRESET";
constexpr int32_t formatVersion = 1;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Opens a processing file for reading, only when it is a regular file: a named pipe under the
// name would block the load. Null when it cannot be opened.
File openForReading(const char* fileName) {
    const int fd = varnell::OpenRegularFileForReading(fileName);
    if (fd < 0)
        return nullptr;
    File file(::fdopen(fd, "rb"));
    if (!file)
        ::close(fd);
    return file;
}

uint64_t fileSize(std::FILE* f) {
    if (std::fseek(f, 0, SEEK_END) != 0)
        return 0;
    const long size = std::ftell(f);
    std::rewind(f);
    return size > 0 ? static_cast<uint64_t>(size) : 0;
}

bool toneAllowed(double tone) {
    return tone >= TNC_MIN_TONE && tone <= TNC_MAX_TONE; // false for NaN
}

// Whether the values of a read body are ones the program itself would have saved: a filter of
// two thousand million passes would run for weeks and a tone that is not a finite positive
// number gives a black picture.
bool valuesAllowed(int32_t operation, const TRepeatBase& object) {
    switch (operation) {
    case TNC_OP_IMAGE_CORRECTION:
        return toneAllowed(static_cast<const TRepeatColorCorrection&>(object).Tone);
    case TNC_OP_LAYER_CORRECTION:
        return toneAllowed(static_cast<const TRepeatLayerCorrection&>(object).Tone);
    case TNC_OP_COLOR_FILTER: {
        const int32_t passes = static_cast<const TRepeatLayerJpegFilter&>(object).passes;
        return passes >= TNC_MIN_FILTER_PASSES && passes <= TNC_MAX_FILTER_PASSES;
    }
    default:
        return true;
    }
}

} // namespace

int32_t saveProcessingFile(const char* fileName, int32_t operation, const TRepeatBase& object) {
    if (!fileName)
        return TNC_CANNOT_WRITE_FILE;
    ByteWriter out;
    uint8_t head[12] = {};
    std::memcpy(head, signature, 8);
    out.bytes(head, sizeof head);
    out.i32(formatVersion);
    out.i32(operation);
    object.WriteData(out);

    // Written beside the old file and put in its place only when complete.
    const std::vector<uint8_t>& bytes = out.data();
    return varnell::SafeSaveBytes(fileName, bytes.data(), bytes.size()) == 0
               ? TNC_OK
               : TNC_CANNOT_WRITE_FILE;
}

LoadedProcessing readProcessingFile(const char* fileName) {
    LoadedProcessing loaded;
    if (!fileName)
        return loaded;
    File file = openForReading(fileName);
    if (!file)
        return loaded;
    FileReader in(file.get(), fileSize(file.get()));
    uint8_t head[12];
    int32_t version = 0, operation = 0;
    if (!in.bytes(head, sizeof head) || !in.i32(version) || !in.i32(operation))
        return loaded;
    // The signature is compared as a zero-terminated string.
    if (std::memcmp(head, signature, 9) != 0) {
        loaded.result = TNC_NOT_PROCESSING_FILE;
        return loaded;
    }
    std::unique_ptr<TRepeatBase> object = createRepeatObject(operation);
    if (!object) {
        loaded.result = TNC_NOT_PROCESSING_FILE;
        return loaded;
    }
    loaded.operation = operation;
    if (!object->ReadData(in))
        return loaded;
    if (!valuesAllowed(operation, *object)) {
        loaded.result = TNC_NOT_PROCESSING_FILE;
        return loaded;
    }
    object->Available = -1;
    loaded.object = std::move(object);
    loaded.result = TNC_OK;
    return loaded;
}

} // namespace tintcore
