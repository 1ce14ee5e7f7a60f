/*
 * Loads, saves and previews picture files through Qt, converting between QImage and Picture on the
 * way. Failures of load and save come back as numeric codes, which errorText turns into the user's
 * text.
 */
#include "picture_kit_standin.h"

#include "app/lang/text_source.h"
#include "app/shell/image_clipboard.h"

#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

namespace varnell {

namespace {

// Kit error codes (the same numbers the file kit reports).
constexpr int kCannotOpen = 2;
constexpr int kCannotRead = 3;
constexpr int kCannotWrite = 5;

} // namespace

bool isSupportedPictureExtension(const QString& path) {
    static const QStringList extensions = {QStringLiteral("tif"), QStringLiteral("jpg"),
                                           QStringLiteral("png"), QStringLiteral("bmp"),
                                           QStringLiteral("pcx")};
    const QString name = QFileInfo(path).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // The match is exact after lowering the case: "a.TIF" passes, "a.jpeg" and "a.tiff" do not.
    return dot >= 0 && extensions.contains(name.mid(dot + 1).toLower());
}

PictureLoadResult StandInPictureKit::load(const QString& path, const PictureProgress& progress) {
    PictureLoadResult result;
    QImageReader reader(path);
    // The content decides the format, so a PNG file named ".jpg" still loads.
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull()) {
        // A file that can be read but not decoded gives 3, one that cannot be read gives 2.
        result.code = QFileInfo(path).isReadable() ? kCannotRead : kCannotOpen;
        return result;
    }
    // Progress is reported once, after decoding, so cancelling here drops a finished image.
    if (progress && !progress(1.0)) {
        result.code = -1;
        return result;
    }
    result.picture = ImageOfQImage(image);
    if (!result.picture)
        result.code = kCannotRead;
    return result;
}

int StandInPictureKit::save(const Picture& picture, const QString& path,
                            const PictureExportOptions& options, const PictureProgress& progress) {
    QImageWriter writer(path);
    const QString suffix = QFileInfo(path).suffix().toLower();
    // Scales 1..9 to Qt's 0..100 range: 8 becomes 80.
    if (suffix == QStringLiteral("jpg"))
        writer.setQuality(options.jpegQuality * 10);
    if (!writer.write(QImageOfImage(picture)))
        return kCannotWrite;
    if (progress)
        progress(1.0);
    return 0;
}

QString StandInPictureKit::errorText(int code) const {
    // The index of a code is its text position, so code 12 at index 8 reads text 8. The order must
    // follow the language file, and the loop bound must match the length.
    static const int codes[] = {2, 3, 4, 5, 6, 7, 8, 9, 12, 16};
    for (int i = 0; i < 10; ++i)
        if (codes[i] == code)
            return texts_.text(QStringLiteral("INPUT_OUTPUT"), i);
    return {};
}

QImage StandInPictureKit::preview(const QString& path) {
    QImageReader reader(path);
    return reader.read();
}

} // namespace varnell
