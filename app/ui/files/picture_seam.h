#pragma once
// What the main window needs of pictures and picture files, in one place: loading with
// progress, saving with export options, the error texts of the file kit and the preview for
// the open dialog. The program's kit is FilePictureKit over TDIBImage and the file kit; a test
// can put another in its place.

#include "app/core/files/file_kit.h"
#include "app/core/picture/dib_image.h"

#include <QImage>
#include <QString>

#include <memory>

namespace varnell {

using Picture = TDIBImage;

struct PictureLoadResult {
    int code = 0; // 0 success, -1 stopped (nothing to report), > 0 kit result code
    std::unique_ptr<Picture> picture;
};

class PictureKit {
public:
    virtual ~PictureKit() = default;
    virtual PictureLoadResult load(const QString& path, KitProgressFunc progress) = 0;
    virtual int save(const Picture& picture, const QString& path, const ImageExportOptions& options,
                     KitProgressFunc progress) = 0;
    // The user's text for a kit result code; empty for codes without one.
    virtual QString errorText(int code) const = 0;
    // A picture for the open dialog's preview; a null image when the file cannot be read.
    virtual QImage preview(const QString& path) = 0;
};

class FilePictureKit final : public PictureKit {
public:
    // texts: the table the kit's error texts come from.
    explicit FilePictureKit(const TLanguage& texts) : texts_(texts) {}
    PictureLoadResult load(const QString& path, KitProgressFunc progress) override;
    int save(const Picture& picture, const QString& path, const ImageExportOptions& options,
             KitProgressFunc progress) override;
    QString errorText(int code) const override;
    QImage preview(const QString& path) override;

private:
    const TLanguage& texts_;
};

// The five extensions the kit reads and writes, compared in lower case.
bool isSupportedPictureExtension(const QString& path);

// A copy of a 24-bit picture as a QImage (top row first); null for other depths.
QImage imageOfPicture(const Picture& picture);

} // namespace varnell
