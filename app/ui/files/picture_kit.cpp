/*
 * Connects the user interface's QString paths and QImage previews with the core's picture class
 * and file kit. Loading and saving pass the kit's result codes through unchanged, and errorText
 * turns such a code into words. The preview loads into a temporary picture and copies it into an
 * image of its own.
 */
#include "picture_seam.h"

#include "app/core/texts/ini_text.h"

#include <QFileInfo>

#include <cstring>

namespace varnell {

bool isSupportedPictureExtension(const QString& path) {
    // Only the last path component is judged, so a dot in a folder name plays no part.
    return kitFormatForName(LocalPath(QFileInfo(path).fileName())) != KitFormat::None;
}

PictureLoadResult FilePictureKit::load(const QString& path, KitProgressFunc progress) {
    PictureLoadResult result;
    auto picture = std::make_unique<Picture>();
    result.code = picture->LoadFromFile(LocalPath(path), progress);
    // On failure or a stop the picture stays null, and whatever was read so far is destroyed on
    // return.
    if (result.code == 0)
        result.picture = std::move(picture);
    return result;
}

int FilePictureKit::save(const Picture& picture, const QString& path,
                         const ImageExportOptions& options, KitProgressFunc progress) {
    return picture.SaveToFile(LocalPath(path), progress, options);
}

QString FilePictureKit::errorText(int code) const {
    return TDIBImage::ErrorText(code, texts_);
}

QImage FilePictureKit::preview(const QString& path) {
    Picture picture;
    // The caller gets no code here; every failure becomes a null image.
    if (picture.LoadFromFile(LocalPath(path), nullptr) != 0)
        return {};
    return imageOfPicture(picture);
}

QImage imageOfPicture(const Picture& picture) {
    if (picture.IsEmpty() || picture.BitCount() != 24)
        return {};
    QImage image(picture.Width(), picture.Height(), QImage::Format_BGR888);
    if (image.isNull())
        return {};
    // Only the pixel bytes are copied, because QImage pads its lines to 4 bytes: 5 pixels take 15
    // bytes in a line of 16. The BGR888 format spares any swapping of channels.
    const int rowBytes = picture.Width() * 3;
    for (int y = 0; y < picture.Height(); ++y) // stored rows are bottom-up
        std::memcpy(image.scanLine(y), picture.StoredRow(picture.Height() - 1 - y),
                    static_cast<size_t>(rowBytes));
    return image;
}

} // namespace varnell
