#include "app/batch/picture_files.h"

#include "app/image/dib_image.h"
#include "app/image/file_kit.h"

#include <memory>

namespace varnell::batch {

int32_t loadPicture(const std::string& path, TDIBImage& picture) {
    picture.Release();
    KitFileRecord record;
    record.size = kKitRecordSize;
    record.flags = kKitImportFlags;
    record.fileName = path.c_str();
    const int32_t code = ipImportInd(&record);
    std::unique_ptr<MemoryBlock> block(record.block);
    if (code != kKitOk)
        return code;
    if (!block || !picture.Attach(std::move(block)))
        return kKitDamaged;
    return kKitOk;
}

int32_t savePicture(TDIBImage& picture, const std::string& path, const SaveSettings& settings) {
    KitFileRecord record;
    record.size = kKitRecordSize;
    record.flags = kitExportFlags(kitFormatForName(path), settings.pngInterlaced,
                                  settings.tiffPackBits, settings.jpegQuality);
    record.fileName = path.c_str();
    record.block = picture.Block();
    return ipExportInd(&record);
}

} // namespace varnell::batch
