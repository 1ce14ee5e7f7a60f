// Every control the enabling rules name is a control of the main window's table, with that
// name, so that a renamed rule or control cannot go unnoticed.

#include "app/core/operations/update_controls.h"
#include "app/ui/common/main_controls.h"
#include "app/ui/main_window/main_actions.h"

#include <QMainWindow>
#include <QtTest>

using namespace varnell;

class TestEnablingRules : public QObject {
    Q_OBJECT
private slots:
    void everyRuleNamesARealControl_data();
    void everyRuleNamesARealControl();
};

void TestEnablingRules::everyRuleNamesARealControl_data() {
    QTest::addColumn<QString>("name");
    // The rules name the same controls whatever the state.
    for (const ControlEnabling& e : computeEnabling(ControlState{}))
        QTest::newRow(e.name) << QString::fromLatin1(e.name);
}

void TestEnablingRules::everyRuleNamesARealControl() {
    QFETCH(QString, name);
    QMainWindow window;
    const MainControls controls = buildMainControls(&window);
    QObject* control = RuledControl(controls, name.toStdString());
    QVERIFY2(control != nullptr, "the table has no control of the rule's name");
    QCOMPARE(control->objectName(), name);
    QVERIFY(window.findChildren<QObject*>(name).contains(control));
}

QTEST_MAIN(TestEnablingRules)
#include "tst_enabling_rules.moc"
