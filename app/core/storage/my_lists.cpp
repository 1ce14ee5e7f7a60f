#include "my_lists.h"

#include <QFile>
#include <QSaveFile>

namespace varnell {

bool LoadDeviceFromFile(const QString& path, const std::function<bool(QIODevice&)>& load) {
    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        return load(file);
    } catch (const std::exception&) {
        return false;
    }
}

bool SaveDeviceToFile(const QString& path, const std::function<bool(QIODevice&)>& save) {
    try {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        if (!save(file)) {
            file.cancelWriting();
            return false;
        }
        return file.commit();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace varnell
