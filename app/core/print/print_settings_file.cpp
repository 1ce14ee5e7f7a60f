#include "print_settings_file.h"

#include "app/core/storage/program_folder.h"

#include <QDir>

namespace varnell {

QString PrintSettingsPath() {
    return QDir(writableProgramFolder()).filePath(QString::fromLatin1(kPrintSettingsFileName));
}

bool LoadPrintSettings(TPageFilling& filling, const QString& path) {
    // The file is exactly the count and its records; bytes after them mean it is damaged too.
    const bool read = LoadDeviceFromFile(
        path, [&filling](QIODevice& file) { return filling.LoadFromStream(file) && file.atEnd(); });
    if (!read)
        filling.Clear();
    return read;
}

bool SavePrintSettings(TPageFilling& filling, const QString& path) {
    return filling.SaveToFile(path);
}

} // namespace varnell
