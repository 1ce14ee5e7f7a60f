/*
 * Filters the events of the whole application and offers each to up to two branches before its
 * receiver gets it. eventFilter asks playback_ first, then recording_; a true answer ends the
 * event there. Input that neither takes may schedule after_, and afterPending_ folds a burst of it
 * into one queued call.
 */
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
    // The application may already be gone here, and its filters with it.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool AppMessageHook::IsPlayerInput(const QEvent* event) const {
    const auto* pointer = dynamic_cast<const QPointerEvent*>(event);
    // The device object itself is compared, not its system id; events without a pointer, such as
    // key presses, give false.
    return pointer != nullptr && pointer->pointingDevice() == device_.get();
}

namespace {

bool isUserAction(const QEvent& event) {
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

} // namespace

bool AppMessageHook::eventFilter(QObject* receiver, QEvent* event) {
    if (playback_ && playback_(receiver, event))
        return true;
    if (recording_ && recording_(receiver, event))
        return true;
    if (after_ && !afterPending_ && isUserAction(*event)) {
        // Queued, so that it runs after the event has been handled.
        afterPending_ = true;
        // With the hook as context, a call still queued is dropped when the hook is destroyed.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Cleared before after_ runs, so that input arriving during the call can queue
                // another.
                afterPending_ = false;
                after_();
            },
            Qt::QueuedConnection);
    }
    return QObject::eventFilter(receiver, event);
}

} // namespace varnell
