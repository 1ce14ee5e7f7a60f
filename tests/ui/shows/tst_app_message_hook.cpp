// The application-wide hook refreshes the main window's commands once after each user action
// has been handled, never for mere movements, and never before the action itself.

#include "app/ui/shows/app_message_hook.h"

#include <QPushButton>
#include <QtTest>

using namespace varnell;

class TestAppMessageHook : public QObject {
    Q_OBJECT
private slots:
    void refreshesOnceAfterEachAction();
};

void TestAppMessageHook::refreshesOnceAfterEachAction() {
    AppMessageHook hook;
    QPushButton button(QStringLiteral("press"));
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    int refreshes = 0;
    bool clickedFirst = false;
    connect(&button, &QPushButton::clicked, [&] { clickedFirst = refreshes == 0; });
    hook.SetAfterInput([&] { ++refreshes; });

    QTest::mouseMove(&button, QPoint(3, 3));
    QCoreApplication::processEvents();
    QCOMPARE(refreshes, 0);

    // A press and its release in one go: one refresh, after the click was handled.
    QTest::mouseClick(&button, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(refreshes, 1);
    QVERIFY(clickedFirst);

    QTest::keyClick(&button, Qt::Key_A);
    QCoreApplication::processEvents();
    QCOMPARE(refreshes, 2);
}

QTEST_MAIN(TestAppMessageHook)
#include "tst_app_message_hook.moc"
