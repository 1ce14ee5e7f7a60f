// The picture's side of the file kit: loading and saving a TDIBImage and the texts of the
// kit's result codes.

#include "app/core/picture/dib_image.h"
#include "file_kit.h"

#include "app/core/texts/language_texts.h"

namespace varnell {

namespace {

// The kit's stop (1) is the picture's -1; every other result goes through as it is.
int32_t pictureResult(int32_t kitResult) {
    return kitResult == kKitStopped ? -1 : kitResult;
}

} // namespace

int32_t TDIBImage::LoadFromFile(const std::string& fileName, KitProgressFunc progress) {
    KitFileRecord record;
    record.size = kKitRecordSize;
    record.progress = progress;
    record.flags = kKitImportFlags;
    record.fileName = fileName.c_str();
    const int32_t result = ipImportInd(&record);
    std::unique_ptr<MemoryBlock> block(record.block);
    if (result != kKitOk)
        return pictureResult(result);
    return Attach(std::move(block)) ? kKitOk : kKitCodecError;
}

int32_t TDIBImage::SaveToFile(const std::string& fileName, KitProgressFunc progress,
                              const ImageExportOptions& options) const {
    const KitFormat format = kitFormatForName(fileName);
    if (format == KitFormat::None || IsEmpty())
        return kKitBadRequest;
    KitFileRecord record;
    record.size = kKitRecordSize;
    record.progress = progress;
    record.flags = kitExportFlags(format, options.Interlaced, options.TiffCompression == 1,
                                  options.JpegQuality);
    record.fileName = fileName.c_str();
    // The kit only reads the block; it stays the picture's.
    record.block = const_cast<MemoryBlock*>(block_.get());
    return pictureResult(ipExportInd(&record));
}

QString TDIBImage::ErrorText(int32_t code, const TLanguage& texts) {
    const int position = kitErrorTextIndex(code);
    return position < 0 ? QString() : texts.GetString(QStringLiteral("INPUT_OUTPUT"), position);
}

} // namespace varnell
