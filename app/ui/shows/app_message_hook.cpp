#include "app_message_hook.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointingDevice>

namespace varnell {

AppMessageHook::AppMessageHook(QObject* parent)
    : QObject(parent),
      device_(std::make_unique<QPointingDevice>(QStringLiteral("Varnell example player"),
                                                kPlayerInputMark, QInputDevice::DeviceType::Mouse,
                                                QPointingDevice::PointerType::Generic,
                                                QInputDevice::Capability::Position, 1, 3)) {
    QCoreApplication::instance()->installEventFilter(this);
}

AppMessageHook::~AppMessageHook() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool AppMessageHook::IsPlayerInput(const QEvent* event) const {
    const auto* pointer = dynamic_cast<const QPointerEvent*>(event);
    return pointer != nullptr && pointer->pointingDevice() == device_.get();
}

bool AppMessageHook::eventFilter(QObject* receiver, QEvent* event) {
    if (playback_ && playback_(receiver, event))
        return true;
    if (recording_ && recording_(receiver, event))
        return true;
    return QObject::eventFilter(receiver, event);
}

} // namespace varnell
