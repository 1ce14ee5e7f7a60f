#pragma once
// STAND-IN kit over Qt's image readers, to be replaced by the adapter over the file kit.

#include "app/image/picture_seam.h"

namespace varnell {

class TextSource;

class StandInPictureKit final : public PictureKit {
public:
    explicit StandInPictureKit(const TextSource& texts) : texts_(texts) {}
    PictureLoadResult load(const QString& path, const PictureProgress& progress) override;
    int save(const Picture& picture, const QString& path, const PictureExportOptions& options,
             const PictureProgress& progress) override;
    QString errorText(int code) const override;
    QImage preview(const QString& path) override;

private:
    const TextSource& texts_;
};

} // namespace varnell
