// Applying texts to forms: positional bindings, the tag translator on widgets and menus, and
// the Techniques dialog's numbering.

#include "app/ui/common/form_translator.h"
#include "app/ui/main_window/tip_box.h"
#include "tests/support/table_texts.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace varnell;
using varnell::test::TableTexts;

namespace {

// Lays the section out as the dialog reads it: 0 the word before the number, 1 the example line, 2
// to 16 the texts of techniques 1 to 15, then 17 the window title, 18 the check box and 19 a
// comment. The text of technique n is therefore at n + 1, so technique 13 is at 14.
TableTexts techniques() {
    TableTexts t;
    QStringList texts = {QStringLiteral("Technique"), QStringLiteral("Example %d follows.")};
    for (int n = 1; n <= 15; ++n)
        texts << QStringLiteral("Text of technique %1.").arg(n);
    texts << QStringLiteral("Techniques") << QStringLiteral("Show at start-up")
          << QStringLiteral("Comment");
    t.setSection(QString::fromLatin1(kTechniquesSection), texts);
    t.set(QStringLiteral("Common"), 65, QStringLiteral("Yes"));
    t.set(QStringLiteral("Common"), 66, QStringLiteral("No"));
    t.set(QStringLiteral("Common"), 67, QStringLiteral("Next"));
    return t;
}

} // namespace

class TestFormTexts : public QObject {
    Q_OBJECT
private slots:
    void tagEntries_data();
    void tagEntries();
    void tagTreeReachesMenusAndChildren();
    void positionalTextsAreSetEvenWhenEmpty();
    void tipNumbering_data();
    void tipNumbering();
    void techniquesDialog();
};

// The design texts are those the controls are built with; a row that expects one of them checks
// that an absent part of the entry leaves the control alone.
void TestFormTexts::tagEntries_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::newRow("caption and hint") << "Flip|Flip the picture"
                                      << "Flip"
                                      << "Flip the picture";
    QTest::newRow("caption only: hint stays") << "Flip"
                                              << "Flip"
                                              << "design hint";
    // With nothing before the bar the caption part is empty, and an empty part does not erase what
    // is there.
    QTest::newRow("hint only: caption stays") << "|Only a hint"
                                              << "design"
                                              << "Only a hint";
    QTest::newRow("empty: nothing changes") << ""
                                            << "design"
                                            << "design hint";
    // Only the first bar separates; the rest of the entry goes to the hint unchanged.
    QTest::newRow("second bar is part of the hint") << "A|b|c"
                                                    << "A"
                                                    << "b|c";
    QTest::newRow("decoded line feed") << "Two\nlines|x\ny"
                                       << "Two\nlines"
                                       << "x\ny";
}

void TestFormTexts::tagEntries() {
    QFETCH(QString, entry);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    TableTexts texts;
    texts.setTag(1003, entry);
    for (int kind = 0; kind < 2; ++kind) { // an action and a button take texts alike
        // Declared inside the loop, so each kind gets a tree of its own, and the target is deleted
        // with its owner.
        QWidget owner;
        QObject* target = nullptr;
        if (kind == 0) {
            auto* a = new QAction(QStringLiteral("design"), &owner);
            a->setToolTip(QStringLiteral("design hint"));
            target = a;
        } else {
            auto* b = new QPushButton(QStringLiteral("design"), &owner);
            b->setToolTip(QStringLiteral("design hint"));
            target = b;
        }
        // The tag is a dynamic property on the object and must be set before the tree is
        // translated, as it is the only link between the control and its entry.
        target->setProperty(kTagProperty, 1003);
        TranslateComponentTree(&owner, QStringLiteral("Common"), texts);
        const QString shown = kind == 0 ? static_cast<QAction*>(target)->text()
                                        : static_cast<QPushButton*>(target)->text();
        const QString tip = kind == 0 ? static_cast<QAction*>(target)->toolTip()
                                      : static_cast<QPushButton*>(target)->toolTip();
        QCOMPARE(shown, caption);
        QCOMPARE(tip, hint);
    }
}

// The translator has to follow two paths: from an action to the menu it opens, and from a widget
// down to its grandchildren.
void TestFormTexts::tagTreeReachesMenusAndChildren() {
    TableTexts texts;
    texts.setTag(1004, QStringLiteral("Horizontal"));
    texts.setTag(1101, QStringLiteral("|Organizer"));
    QWidget window;
    QMenu menu(QStringLiteral("m")); // not owned by the window: reached through the menu item
    auto* item = new QAction(QStringLiteral("x"), &menu);
    item->setProperty(kTagProperty, 1004);
    menu.addAction(item);
    auto* owner = new QAction(QStringLiteral("menu"), &window);
    // setMenu does not take ownership, so the menu remains a local object and the walk over the
    // window's children alone would not meet its item.
    owner->setMenu(&menu);
    auto* panel = new QWidget(&window);
    auto* button = new QToolButton(panel);
    button->setProperty(kTagProperty, 1101);
    // Without a tag the label must keep its text, although it lies beside a tagged button.
    auto* untagged = new QLabel(QStringLiteral("kept"), panel);
    TranslateComponentTree(&window, QStringLiteral("Common"), texts);
    QCOMPARE(item->text(), QStringLiteral("Horizontal"));
    QCOMPARE(button->toolTip(), QStringLiteral("Organizer"));
    QCOMPARE(untagged->text(), QStringLiteral("kept"));
}

// Differs from the tag entries: a positional text replaces the old one even when it is empty, and
// a binding whose object is not found is reported by name instead of stopping the rest.
void TestFormTexts::positionalTextsAreSetEvenWhenEmpty() {
    TableTexts texts;
    texts.set(QStringLiteral("Main Menu"), 0, QStringLiteral("&File"));
    QWidget window;
    auto* file = new QMenu(QStringLiteral("design"), &window);
    file->setObjectName(QStringLiteral("mmnFile"));
    auto* open = new QAction(QStringLiteral("design"), &window);
    open->setObjectName(QStringLiteral("mnOpen"));
    auto* box = new QCheckBox(QStringLiteral("design"), &window);
    box->setObjectName(QStringLiteral("chbAuto"));
    // Position 0 serves two objects, once as caption and once as hint. Position 1 is not in the
    // table, and mnGone is an object the window does not have.
    const TextBinding bindings[] = {{"Main Menu", 0, "mmnFile", TextProperty::Caption},
                                    {"Main Menu", 1, "mnOpen", TextProperty::Caption},
                                    {"Main Menu", 0, "chbAuto", TextProperty::Hint},
                                    {"Main Menu", 2, "mnGone", TextProperty::Caption}};
    const QStringList missing = applyPositionalTexts(&window, texts, bindings);
    QCOMPARE(file->title(), QStringLiteral("&File"));
    QCOMPARE(open->text(), QString()); // a text the section lacks is the empty text
    QCOMPARE(box->toolTip(), QStringLiteral("&File"));
    // A binding to the hint must not touch the caption.
    QCOMPARE(box->text(), QStringLiteral("design"));
    QCOMPARE(missing, QStringList{QStringLiteral("mnGone")});
}

// Techniques 1 to 13 form the cycle; 13 and the tested numbers outside it, 0, 14 and 40, all go on
// to 1.
void TestFormTexts::tipNumbering_data() {
    QTest::addColumn<int>("tip");
    QTest::addColumn<int>("next");
    QTest::addColumn<int>("example"); // played after Yes when this was the stored number
    QTest::newRow("first") << 1 << 2 << 1;
    QTest::newRow("twelfth") << 12 << 13 << 12;
    QTest::newRow("thirteenth wraps") << 13 << 1 << 13;
    QTest::newRow("fourteenth wraps") << 14 << 1 << 13;
    QTest::newRow("out of range") << 40 << 1 << 13;
    QTest::newRow("zero") << 0 << 1 << 13;
}

// The stored number has already moved on when the example is chosen, so the example is worked out
// backwards from the next number: 12 is stored as 13 and gives example 12, while 13 is stored as 1
// and gives 13.
void TestFormTexts::tipNumbering() {
    QFETCH(int, tip);
    QFETCH(int, next);
    QFETCH(int, example);
    QCOMPARE(nextTipNumber(tip), next);
    QCOMPARE(exampleNumberForTip(nextTipNumber(tip)), example);
}

void TestFormTexts::techniquesDialog() {
    const TableTexts texts = techniques();
    // Passed to the dialog by reference together with display, so both must outlive it, and the
    // checks below read them directly to see what it stored.
    int tipNumber = 13;
    bool display = true;
    TTipBox box(texts, tipNumber, display);
    QCOMPARE(box.windowTitle(), QStringLiteral("Techniques"));
    QCOMPARE(box.btYes->text(), QStringLiteral("Yes"));
    QCOMPARE(box.btNext->text(), QStringLiteral("Next"));
    QVERIFY(box.chbDisplay->isChecked());
    QCOMPARE(box.lbTipNumber->text(), QStringLiteral("Technique 13"));
    // The label joins the technique's text and the example line with a blank line and fills %d
    // with the same number.
    QCOMPARE(box.lbTip->text(), QStringLiteral("Text of technique 13.\r\n\r\nExample 13 follows."));
    box.btNext->click(); // 13 -> 1
    QCOMPARE(tipNumber, 1);
    QCOMPARE(box.lbTipNumber->text(), QStringLiteral("Technique 1"));
    // There is no technique 0: its number is shown, but its text stays empty rather than taking a
    // neighbouring entry of the section.
    box.ShowTip(0);
    QCOMPARE(box.lbTipNumber->text(), QStringLiteral("Technique 0"));
    QCOMPARE(box.lbTip->text(), QString());
    box.ShowTip(15); // shown only when the stored number holds it
    QVERIFY(box.lbTip->text().startsWith(QStringLiteral("Text of technique 15.")));
    // The check box is stored at the click, before the dialog is closed.
    box.chbDisplay->click();
    QVERIFY(!display);
    // ShowTip only displays, so the stored number is still the 1 left by Next, and Yes moves it to
    // 2. Had ShowTip(15) stored its number, the next one would have been 1.
    box.btYes->click(); // closing moves on
    QCOMPARE(box.result(), int(QDialog::Accepted));
    QCOMPARE(tipNumber, 2);
}

// The tests create widgets, so they need the application object that this macro sets up.
QTEST_MAIN(TestFormTexts)
#include "tst_form_texts.moc"
