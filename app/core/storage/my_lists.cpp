#include "my_lists.h"

#include "platform/core/safe_save.h"
#include "regular_qfile.h"

#include <QBuffer>
#include <QFile>

#include <cerrno>

namespace varnell {

bool LoadDeviceFromFile(const QString& path, const std::function<bool(QIODevice&)>& load) {
    try {
        QFile file;
        if (!OpenRegularFile(file, path))
            return false;
        return load(file);
    } catch (const std::exception&) {
        return false;
    }
}

bool SaveDeviceToFile(const QString& path, const std::function<bool(QIODevice&)>& save,
                      int* error) {
    int ignored = 0;
    int& failure = error ? *error : ignored;
    failure = 0;
    try {
        // A file that cannot even be created fails before anything is made. The whole file
        // is then made in memory and saved in one piece, so that a failure at any point
        // leaves the file that was there.
        SafeSave file(QFile::encodeName(path).toStdString());
        if ((failure = file.error()) != 0)
            return false;
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!save(buffer))
            return false;
        file.write(bytes.constData(), static_cast<size_t>(bytes.size()));
        if (file.commit() == 0)
            return true;
        failure = file.error();
        return false;
    } catch (const std::exception&) {
        failure = ENOMEM;
        return false;
    }
}

} // namespace varnell
