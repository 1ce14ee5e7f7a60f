#include "picture_files.h"

#include "app/core/files/file_kit.h"
#include "app/core/picture/dib_image.h"

namespace varnell::batch {

int32_t loadPicture(const std::string& path, TDIBImage& picture) {
    picture.Release();
    return picture.LoadFromFile(path);
}

int32_t savePicture(const TDIBImage& picture, const std::string& path,
                    const SaveSettings& settings) {
    ImageExportOptions options;
    options.Interlaced = settings.pngInterlaced;
    options.TiffCompression = settings.tiffPackBits ? 1 : 0;
    options.JpegQuality = settings.jpegQuality;
    return picture.SaveToFile(path, nullptr, options);
}

} // namespace varnell::batch
