#pragma once
// What the main window needs of pictures and picture files, in one place: the picture type,
// loading with progress, saving with export options, the error texts of the file kit and the
// preview for the open dialog.
//
// The picture is TDIBImage. STAND-IN: until the file kit's adapter lands, StandInPictureKit
// (Qt's image readers, converting to and from 24-bit pictures) loads and saves.

#include "app/image/dib_image.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace varnell {

using Picture = TDIBImage;

// Fraction done (0..1) -> true to go on, false to cancel.
using PictureProgress = std::function<bool(double fraction)>;

// Options of saving, filled from the stored settings at the moment of saving.
struct PictureExportOptions {
    bool interlaced = true;      // PNG
    int32_t tiffCompression = 0; // 0 uncompressed, 1 Packbits
    int32_t jpegQuality = 8;     // 1..9
};

struct PictureLoadResult {
    int code = 0; // 0 success, -1 stopped (nothing to report), > 0 kit error code
    std::unique_ptr<Picture> picture;
};

class PictureKit {
public:
    virtual ~PictureKit() = default;
    virtual PictureLoadResult load(const QString& path, const PictureProgress& progress) = 0;
    virtual int save(const Picture& picture, const QString& path,
                     const PictureExportOptions& options, const PictureProgress& progress) = 0;
    // The user's text for a kit error code (section "INPUT_OUTPUT"); empty for unknown codes.
    virtual QString errorText(int code) const = 0;
    // A picture for the open dialog's preview; a null image when the file cannot be read.
    virtual QImage preview(const QString& path) = 0;
};

// The five extensions the kit reads and writes, compared in lower case.
bool isSupportedPictureExtension(const QString& path);

} // namespace varnell
