/*
 * Opens, reads, writes and converts picture files, choosing the codec by the extension of the file
 * name alone. Each entry point checks its request, reports progress once so the caller can stop
 * early, runs the codec, and then checks again for a stop the codec did not return. Import hands a
 * new block to the record, export writes the record's block through a SafeSave, and a conversion
 * feeds the reader's strips to the target's row writer. Results are kit codes, with kKitOk needed
 * at each stage before the next one runs.
 */
#include "file_kit.h"

#include "file_kit_p.h"
#include "strip_conversion.h"

#include "platform/core/regular_file.h"
#include "platform/core/safe_save.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace varnell {

using namespace kit;

namespace {

constexpr size_t kFileBuffer = size_t{1} << 20;

// A format's reader and writers: an export goes through write when there is one, otherwise
// through the row writer, which a conversion always uses.
struct FormatCodecs {
    int32_t (*read)(ImportJob&);
    int32_t (*write)(ExportJob&);
    RowWriterStart startWriter;
};

// An unknown format gives null pointers, which callers must test before calling through them.
FormatCodecs codecsFor(KitFormat format) {
    switch (format) {
    case KitFormat::Bmp:
        return {readBmp, nullptr, startBmp};
    case KitFormat::Jpeg:
        return {readJpeg, nullptr, startJpeg};
    case KitFormat::Tiff:
        return {readTiff, nullptr, startTiff};
    case KitFormat::Png:
        return {readPng, writePng, startPng};
    case KitFormat::Pcx:
        return {readPcx, nullptr, startPcx};
    case KitFormat::None:
        break;
    }
    return {nullptr, nullptr, nullptr};
}

// The options of the flags make sense for the format.
bool exportOptionsValid(KitFormat format, uint32_t flags) {
    // A JPEG needs a quality step of 1 to 9, so flags without one are refused. For TIFF the two
    // compression bits exclude each other, but neither need be set.
    if (format == KitFormat::Jpeg) {
        const uint32_t step = (flags & kKitJpegQualityMask) >> kKitJpegQualityShift;
        return step >= 1 && step <= 9;
    }
    if (format == KitFormat::Tiff) {
        const uint32_t tiff = flags & (kKitTiffUncompressed | kKitTiffPackBits);
        return tiff == 0 || tiff == kKitTiffUncompressed || tiff == kKitTiffPackBits;
    }
    return true;
}

// Owns the open file and closes it on every way out of the caller, so `file()` must not be used
// after this object is gone.
class InputFile {
public:
    ~InputFile() {
        if (file_)
            std::fclose(file_);
    }
    // Only regular files are read: opening without waiting, a named pipe cannot hang the
    // import.
    int32_t open(const char* path) {
        const int fd = OpenRegularFileForReading(path);
        if (fd < 0)
            return errno == ENOMEM ? kKitTooLarge : kKitCannotOpen;
        // The size is taken from the open descriptor, not from the path, so it belongs to the file
        // being read even if the name is given to another one meanwhile.
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            ::close(fd);
            return kKitCannotOpen;
        }
        // Until this succeeds the descriptor must be closed by hand; afterwards fclose in the
        // destructor closes it too.
        file_ = ::fdopen(fd, "rb");
        if (!file_) {
            ::close(fd);
            return kKitTooLarge;
        }
        size_ = static_cast<uint64_t>(st.st_size);
        // The buffer has to be set before the first read from the stream.
        std::setvbuf(file_, nullptr, _IOFBF, kFileBuffer);
        return kKitOk;
    }
    FILE* file() const { return file_; }
    uint64_t size() const { return size_; }

private:
    FILE* file_ = nullptr;
    uint64_t size_ = 0;
};



} // namespace

// The place of a code in this array is the place of its message among the language texts, so the
// order must match theirs. Codes outside the list, such as kKitOk and kKitStopped, give -1, for
// which ErrorText returns an empty string.
int kitErrorTextIndex(int32_t code) {
    static constexpr std::array<int32_t, 10> kCodes = {
        kKitCannotOpen, kKitReadError,    kKitNotThisFormat, kKitUnsupported, kKitDamaged,
        kKitTooLarge,   kKitCannotCreate, kKitWriteError,    kKitBadRequest,  kKitCodecError};
    for (size_t i = 0; i < kCodes.size(); ++i)
        if (kCodes[i] == code)
            return static_cast<int>(i);
    return -1;
}

KitFormat kitFormatForName(std::string_view fileName) {
    // A slash after the last dot means the dot belongs to a directory: "/a.b/picture" has no
    // extension.
    const size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos || fileName.find('/', dot) != std::string_view::npos)
        return KitFormat::None;
    std::string ext(fileName.substr(dot));
    // tolower is undefined for negative values, which plain char can hold for non-ASCII bytes;
    // hence the cast.
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The comparison is exact, so ".JPG" is accepted after lowering but ".jpeg" and ".tiff" are
    // not.
    if (ext == ".bmp")
        return KitFormat::Bmp;
    if (ext == ".jpg")
        return KitFormat::Jpeg;
    if (ext == ".tif")
        return KitFormat::Tiff;
    if (ext == ".png")
        return KitFormat::Png;
    if (ext == ".pcx")
        return KitFormat::Pcx;
    return KitFormat::None;
}

// Options that do not concern the format are ignored. The JPEG step is not checked here;
// exportOptionsValid does that when the flags are used.
uint32_t kitExportFlags(KitFormat format, bool pngInterlaced, bool tiffPackBits, int32_t jpegStep) {
    uint32_t flags = kKitExportFlags;
    if (format == KitFormat::Png && pngInterlaced)
        flags |= kKitPngInterlaced;
    if (format == KitFormat::Tiff)
        flags |= tiffPackBits ? kKitTiffPackBits : kKitTiffUncompressed;
    if (format == KitFormat::Jpeg)
        flags |= kitJpegQualityFlags(jpegStep);
    return flags;
}

int32_t ipImportInd(KitFileRecord* record) {
    if (!record || record->size != kKitRecordSize || !record->fileName)
        return kKitBadRequest;
    // Cleared before anything else can fail, so a caller that takes over the block after an error
    // finds null.
    record->block = nullptr;
    // Only the bits under 0xF0F are compared; others in the flags do not matter to an import.
    if ((record->flags & 0xF0F) != kKitImportFlags)
        return kKitBadRequest;
    const FormatCodecs codecs = codecsFor(kitFormatForName(record->fileName));
    if (!codecs.read)
        return kKitBadRequest;
    InputFile input;
    if (const int32_t code = input.open(record->fileName); code != kKitOk)
        return code;
    Progress progress(record->progress);
    if (!progress.report(0, 1))
        return kKitStopped;
    DibOutput dib;
    ImportJob job{input.file(), input.size(), record->fileName, progress, dib};
    int32_t code = codecs.read(job);
    // The reader can finish with kKitOk although a stop was asked for, and the stop has to win.
    if (code == kKitOk && progress.stopped())
        code = kKitStopped;
    if (code == kKitOk && !progress.finish())
        code = kKitStopped;
    // Ownership passes to the caller through a raw pointer; LoadFromFile puts it back into a
    // unique_ptr at once.
    if (code == kKitOk)
        record->block = dib.release().release();
    return code;
}

// The second value of the result tells the sides apart: false for a source that cannot be used or
// a stop at the start, true for a bad target name or flags. Once the reader has run, it is
// whatever conversion.writing() says.
KitConversion kitConvertInStrips(const char* source, const char* target, uint32_t exportFlags,
                                 KitStripWork& work, KitProgressFunc progressFunc,
                                 const KitOverlapQuery& overlap) {
    if (!source || !target)
        return {kKitBadRequest, false};
    const FormatCodecs reading = codecsFor(kitFormatForName(source));
    const KitFormat format = kitFormatForName(target);
    const FormatCodecs writing = codecsFor(format);
    if (!reading.read)
        return {kKitBadRequest, false};
    if ((exportFlags & 0xF0F) != (kKitExportFlags & 0xF0F) || !writing.startWriter ||
        !exportOptionsValid(format, exportFlags))
        return {kKitBadRequest, true};
    InputFile input;
    if (const int32_t code = input.open(source); code != kKitOk)
        return {code, false};
    Progress progress(progressFunc);
    if (!progress.report(0, 1))
        return {kKitStopped, false};
    // Made only after the source has opened. The order of these objects matters: each is used by
    // the next, and they are destroyed in reverse.
    SafeSave save(target);
    StripConversion conversion(work, save, exportFlags, writing.startWriter, progress, overlap);
    DibOutput dib(conversion);
    ImportJob job{input.file(), input.size(), source, progress, dib};
    int32_t code = reading.read(job);
    // A failure of the work or the writer stopped the reading: it is the one to tell.
    const int32_t stripCode = code == kKitOk ? dib.finishStrips() : dib.stripFailure();
    if (stripCode != kKitOk)
        return {stripCode, conversion.writing()};
    if (code == kKitOk && progress.stopped())
        code = kKitStopped;
    if (code != kKitOk)
        return {code, conversion.writing()};
    code = conversion.finish();
    if (code == kKitOk && !progress.finish())
        code = kKitStopped;
    return {code, conversion.writing()};
}

int32_t ipExportInd(KitFileRecord* record) {
    if (!record || record->size != kKitRecordSize || !record->fileName)
        return kKitBadRequest;
    if ((record->flags & 0xF0F) != (kKitExportFlags & 0xF0F))
        return kKitBadRequest;
    const KitFormat format = kitFormatForName(record->fileName);
    const FormatCodecs codecs = codecsFor(format);
    // Tests startWriter rather than write, since every supported format has a row writer but only
    // PNG has its own whole-picture writer.
    if (!codecs.startWriter || !exportOptionsValid(format, record->flags))
        return kKitBadRequest;
    DibInput dib;
    if (const int32_t code = dibInputFromBlock(record->block, dib); code != kKitOk)
        return code;
    Progress progress(record->progress);
    if (!progress.report(0, 1))
        return kKitStopped;
    SafeSave save(record->fileName);
    FILE* stream = save.stream();
    if (save.error() != 0)
        return saveErrorCode(save);
    ExportJob job{stream, &save, save.temporaryPath().c_str(), dib, record->flags, progress};
    int32_t code = codecs.write ? codecs.write(job) : writeWhole(job, codecs.startWriter);
    if (code == kKitOk && progress.stopped())
        code = kKitStopped;
    // Progress is finished before the commit, so a stop at the last moment still keeps the save
    // from being committed.
    if (code == kKitOk && !progress.finish())
        code = kKitStopped;
    // A codec that missed a failed write of the stream is overruled by the save's own record.
    if (code == kKitOk && save.commit() != 0)
        code = saveErrorCode(save);
    return code;
}

namespace kit {

// The kit's code for a failed save of the file.
int32_t saveErrorCode(const SafeSave& save) {
    // A full disk or quota while creating the file counts as a write error, and lack of memory as
    // too large; other failures to create, and a failed rename, mean the target cannot be made.
    const int error = save.error();
    switch (save.failedStep()) {
    case SafeSaveStep::None:
        return kKitOk;
    case SafeSaveStep::Create:
        if (error == ENOSPC || error == EDQUOT)
            return kKitWriteError;
        return error == ENOMEM ? kKitTooLarge : kKitCannotCreate;
    case SafeSaveStep::Write:
    case SafeSaveStep::Sync:
        return kKitWriteError;
    case SafeSaveStep::Rename:
        return kKitCannotCreate;
    }
    return kKitWriteError;
}

// Passes the whole picture to a row writer in a single call. A DIB's rows lie bottom-up, so
// row(0), the top one, is the last in memory and the stride is negative: picture row 1 starts
// rowSize bytes before row 0. When no writer can be started, the code set by `start` is returned.
int32_t writeWhole(ExportJob& job, RowWriterStart start) {
    int32_t code = kKitOk;
    const std::unique_ptr<RowWriter> writer = start(job, code);
    if (!writer)
        return code;
    const DibInput& dib = job.dib;
    code = writer->put(0, dib.height, dib.row(0), -static_cast<ptrdiff_t>(dib.rowSize));
    return code == kKitOk ? writer->finish() : code;
}

} // namespace kit

} // namespace varnell
