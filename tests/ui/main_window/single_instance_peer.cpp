// A later start of the program, reduced to its hand-over: sends argv[2] (or nothing) to the
// instance listening on argv[1]. Exit code 0: handed over; 3: no instance answered.

#include "app/ui/main_window/single_instance.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2)
        return 2;
    return varnell::SingleInstance::handOver(args.at(1), args.value(2)) ? 0 : 3;
}
