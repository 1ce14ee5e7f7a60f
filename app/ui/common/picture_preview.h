#pragma once
// The picture preview beside the open dialog's file list: the file under the cursor is read
// through the file kit and shown scaled, with its size.

#include <QImage>
#include <QString>

#include <functional>

class QFileDialog;

namespace varnell {

void attachPicturePreview(QFileDialog& dialog, std::function<QImage(const QString& path)> loader);

} // namespace varnell
