/*
 * Holds the list in memory and copies it to and from settings values numbered from 1.
 */
#include "recent_files.h"

#include "registry_settings.h"

namespace varnell {

bool RecentFiles::add(const QString& path) {
    // A path already listed keeps its place; it is not moved to the front.
    if (files_.contains(path, Qt::CaseSensitive))
        return false;
    files_.prepend(path);
    while (files_.size() > kMaxCount)
        files_.removeLast();
    return true;
}

void RecentFiles::read() {
    files_.clear();
    const QString section = QString::fromLatin1(kRecentFileSection);
    for (int n = 1; n <= kMaxCount; ++n) {
        const QString value =
            ReadSettingString(section, QStringLiteral("File") + QString::number(n), QString());
        // A gap ends the list: with File1 and File3 stored, only File1 is read.
        if (value.isEmpty())
            break;
        files_.append(value);
    }
}

void RecentFiles::write() const {
    const QString section = QString::fromLatin1(kRecentFileSection);
    for (int i = 0; i < files_.size(); ++i)
        WriteSettingString(section, QStringLiteral("File") + QString::number(i + 1), files_.at(i));
}

} // namespace varnell
