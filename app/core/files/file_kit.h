#pragma once
// The image file kit: reads BMP, JPEG, TIFF, PNG and PCX files into packed 24-bit DIB blocks
// and writes 24-bit DIB blocks into them. The program talks to it through one request record
// per file and two entry points, ipImportInd and ipExportInd.

#include "platform/core/memory_block.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace varnell {

// Answer of the progress callback: go on, or stop the import or export.
constexpr int32_t kKitContinue = 0;
constexpr int32_t kKitCancel = -1;

// Called with the percentage done, 0..100, at least once per tenth of the work and at the end.
using KitProgressFunc = int32_t (*)(int32_t percent);

// The request record handed to both entry points, filled field by field by the caller.
struct KitFileRecord {
    uint32_t size = 0;                  // kKitRecordSize
    KitProgressFunc progress = nullptr; // or null
    uint32_t flags = 0;                 // kKitImportFlags, or kKitExportFlags | format options
    const char* fileName = nullptr;     // zero-terminated 8-bit file name
    void* window = nullptr;             // owner of anything the kit shows; the kit shows nothing
    // Import: the packed DIB block the kit returns; the caller owns it afterwards.
    // Export: the picture's block, left to the caller.
    BlockHandle block = nullptr;
};

constexpr uint32_t kKitRecordSize = 152;

// Flags: the base of every import and every export.
constexpr uint32_t kKitImportFlags = 0x308;
constexpr uint32_t kKitExportFlags = 0x30A;
// Export options of the formats, or-ed onto kKitExportFlags.
constexpr uint32_t kKitTiffUncompressed = 0x20;
constexpr uint32_t kKitTiffPackBits = 0xC0;
constexpr uint32_t kKitPngInterlaced = 0x10000;
constexpr int kKitJpegQualityShift = 12; // JPEG quality step 1..9 (quality 10 x step)
constexpr uint32_t kKitJpegQualityMask = 0xF000;

constexpr uint32_t kitJpegQualityFlags(int32_t step) {
    return static_cast<uint32_t>(step) << kKitJpegQualityShift;
}

// Result codes of both entry points. Every code but 0 and 1 has one meaning, shown to the user
// through the picture's ErrorText (the language texts "INPUT_OUTPUT" 0..9 in this order).
enum KitResult : int32_t {
    kKitOk = 0,
    kKitStopped = 1,       // stopped by the progress callback; nothing to tell the user
    kKitCannotOpen = 2,    // the file cannot be opened (missing, no permission, a folder)
    kKitReadError = 3,     // read error or unexpected end of the file
    kKitNotThisFormat = 4, // the file is not a file of the format its extension names
    kKitUnsupported = 5,   // a variant of the format the kit does not read or write
    kKitDamaged = 6,       // damaged data inside the file
    kKitTooLarge = 7,      // the picture is too large, or memory ran out
    kKitCannotCreate = 8,  // the file cannot be created (folder missing or read-only)
    kKitWriteError = 9,    // write error or disk full
    kKitBadRequest = 12,   // unsupported file type, option or request record
    kKitCodecError = 16,   // internal error of a codec library
    // Only from kitConvertInStrips, never shown: the source or the result needs the whole
    // picture in memory, and import and export must do the work.
    kKitNotStreamable = 17,
};

// Position (0..9) of the user's text for a result code, or -1 for codes without a text.
int kitErrorTextIndex(int32_t code);

enum class KitFormat { None, Bmp, Jpeg, Tiff, Png, Pcx };

// The format named by the file name's extension, compared in lower case: ".bmp", ".jpg",
// ".tif", ".png" and ".pcx"; every other name (".jpeg" and ".tiff" too) gives None.
KitFormat kitFormatForName(std::string_view fileName);

// The flags an export of the named format takes: kKitExportFlags plus the format's options.
// pngInterlaced, tiffPackBits and jpegStep (1..9) are used only by their formats.
uint32_t kitExportFlags(KitFormat format, bool pngInterlaced, bool tiffPackBits, int32_t jpegStep);

// The options a picture is saved with, filled from the settings at the moment of saving.
struct ImageExportOptions {
    bool Interlaced = true;      // PNG: Adam7
    int32_t TiffCompression = 0; // 0 uncompressed, 1 PackBits
    int32_t JpegQuality = 8;     // quality step 1..9
};

// The strips a conversion may ask its work for: one filled while another is worked and
// written, and one spare.
inline constexpr int kKitStrips = 3;

// The work a conversion does on each strip of rows between reading and writing them.
class KitStripWork {
public:
    virtual ~KitStripWork() = default;
    // Strip number `index` (0 .. kKitStrips - 1: an overlapped conversion fills one while
    // another is worked) for a picture of the width: a packed 24-bit DIB block of that width and the
    // rows, kept by the work (and best reused from picture to picture); null when the memory
    // cannot be had.
    virtual MemoryBlock* strip(int index, int32_t width, int32_t rows) = 0;
    // The strip's top `rows` rows (its top row first, as in any DIB) hold the next rows of the
    // picture: works them in place. The rows below them, if any, are to be left alone or
    // worked as well; they are not written. False stops the conversion. Strips come in
    // picture order, one at a time, though not always on the thread that started.
    virtual bool work(int index, int32_t rows) = 0;
};

// The result of a conversion: the kit's code, and whether it is the result's (writing) or
// the source's.
struct KitConversion {
    int32_t code = kKitOk;
    bool writing = false;
};

// Reads the source file and writes the result (format by name, exportFlags as for
// ipExportInd) a strip of rows at a time, each strip worked on in between, so that the
// picture is never held whole: the same bytes as an import, the work on the whole picture and
// an export. kKitNotStreamable, and nothing written, when the source's variant or the result's
// needs the whole picture (interlaced PNG, run-length BMP, tiled TIFF). The progress is the
// reading's. Where `overlap` answers true (asked before the first strip and every few strips
// after) the work and the writing go on a second thread from there on, while the next strip
// is read: the same bytes, in about the time of the longer of reading and writing.
using KitOverlapQuery = std::function<bool()>;
KitConversion kitConvertInStrips(const char* source, const char* target, uint32_t exportFlags,
                                 KitStripWork& work, KitProgressFunc progress = nullptr,
                                 const KitOverlapQuery& overlap = {});

// Reads the file into a new packed 24-bit DIB (40-byte header, no colour table, rows
// bottom-up, pixels per metre from the file) returned in record->block.
int32_t ipImportInd(KitFileRecord* record);
// Writes the 24-bit DIB of record->block to the file. The file is replaced only when
// everything was written; on failure or stop an existing file stays as it was.
int32_t ipExportInd(KitFileRecord* record);

} // namespace varnell
