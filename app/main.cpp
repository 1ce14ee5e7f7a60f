// Varnell: a single instance per user. A later start hands its first argument to the running
// program and ends; the first one creates the main window and runs the event loop.

#include "app/core/storage/program_folder.h"
#include "app/ui/common/dialog_seam.h"
#include "app/ui/common/icons.h"
#include "app/ui/image_window/mdi_child.h"
#include "app/ui/main_window/mdi_parent.h"
#include "app/ui/main_window/single_instance.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Orrowin"));
    QApplication::setApplicationName(QStringLiteral("Varnell"));
    QApplication::setWindowIcon(varnell::programIcon(varnell::IconId::Program));

    QStringList files = QApplication::arguments().mid(1);
    for (QString& file : files)
        file = QFileInfo(file).absoluteFilePath(); // the first instance has another folder

    const QString name = varnell::SingleInstance::serverName();
    if (varnell::SingleInstance::handOver(name, files.value(0)))
        return 0;
    varnell::SingleInstance instance(name);
    instance.listen();

    varnell::QtDialogSeam seam;
    varnell::TfrmMDIChildFactory windows;
    varnell::TfrmMDIVRParent window(
        varnell::MainWindowServices{&seam, &windows, varnell::programFolder(), files});
    if (!window.created())
        return 1;
    instance.setHandler([&window](const QString& file) { window.HandOver(file); });
    window.showAsPlaced();
    return QApplication::exec();
}
