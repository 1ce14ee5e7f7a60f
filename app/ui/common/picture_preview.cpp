/*
 * Adds a preview column to a file dialog and refills it whenever the dialog's current entry
 * changes, using the caller's loader to read the picture.
 */
#include "picture_preview.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace varnell {

void attachPicturePreview(QFileDialog& dialog, std::function<QImage(const QString&)> loader) {
    // Without a grid layout there is no place for the column, and the dialog stays as it was.
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (grid == nullptr)
        return;
    auto* box = new QWidget(&dialog);
    box->setObjectName(QStringLiteral("PicturePreview"));
    auto* picture = new QLabel(box);
    picture->setObjectName(QStringLiteral("PreviewPicture"));
    picture->setFixedSize(200, 200);
    picture->setAlignment(Qt::AlignCenter);
    picture->setFrameShape(QFrame::StyledPanel);
    auto* size = new QLabel(box);
    size->setObjectName(QStringLiteral("PreviewSize"));
    size->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(picture);
    layout->addWidget(size);
    layout->addStretch(1);
    // columnCount() is one past the last column, so the box gets a new one, spanning all rows.
    grid->addWidget(box, 0, grid->columnCount(), grid->rowCount(), 1);

    // box as context ends the connection when it is destroyed; loader is captured by copy and so
    // outlives this call.
    QObject::connect(
        &dialog, &QFileDialog::currentChanged, box, [picture, size, loader](const QString& path) {
            // Cleared first, so that a folder or an unreadable file does not keep the previous
            // preview.
            picture->clear();
            size->clear();
            if (!QFileInfo(path).isFile())
                return;
            const QImage image = loader(path);
            if (image.isNull())
                return;
            // The 8 pixels leave a margin inside the frame: a 400 x 200 picture is scaled to 192 x
            // 96.
            picture->setPixmap(QPixmap::fromImage(image.scaled(
                picture->size() - QSize(8, 8), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
            size->setText(QStringLiteral("%1 \u00d7 %2").arg(image.width()).arg(image.height()));
        });
}

} // namespace varnell
