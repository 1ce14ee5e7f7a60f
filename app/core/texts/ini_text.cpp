/*
 * Converts between the ini reader's byte strings, taken as UTF-8, and QString; paths use QFile's
 * file name encoding instead.
 */
#include "ini_text.h"

#include <QFile>

namespace varnell {

QString FromIniText(const std::string& bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string ToIniText(const QString& text) {
    return text.toUtf8().toStdString();
}

std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace varnell
