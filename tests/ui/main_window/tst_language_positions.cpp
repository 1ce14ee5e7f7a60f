// Both shipped language files hold every text the main window and its dialogs read, at the
// same positions, with the placeholders their callers fill.

#include "app/core/texts/language_texts.h"
#include "app/ui/main_window/main_texts.h"

#include <QRegularExpression>
#include <QtTest>

using namespace varnell;

namespace {

// One text, addressed as the language files do it: a section and a position counted from 0.
struct Read {
    const char* section;
    int position;
};

// The texts read outside the binding table, by the code that reads them.
const Read kOtherReads[] = {
    {"Common", 0},        {"Common", 2},        {"Common", 3},        {"Common", 4},
    {"Common", 5},        {"Common", 6},        {"Common", 7},        {"Common", 33},
    {"Common", 35},       {"Common", 36},       {"Common", 37},       {"Common", 51},
    {"Common", 52},       {"Common", 53},       {"Common", 58},       {"Common", 59},
    {"Common", 61},       {"Common", 64},       {"Common", 65},       {"Common", 66},
    {"Common", 67},       {"Common", 78},       {"Main Dialogs", 0},  {"Child window", 8},
    {"About", 0},         {"INPUT_OUTPUT", 10}, {"INPUT_OUTPUT", 11}, {"INPUT_OUTPUT", 12},
    {"INPUT_OUTPUT", 13}, {"INPUT_OUTPUT", 14}, {"INPUT_OUTPUT", 15}, {"INPUT_OUTPUT", 16},
    {"INPUT_OUTPUT", 17},
};

// The files are taken from the source tree, so the test checks what is kept there, whatever is
// installed on the machine.
QString file(const QString& name) {
    return QStringLiteral(VARNELL_SOURCE_DIR "/data/Language/") + name;
}

// The name serves only to label the row, so that a failure points to the constant and not just to
// a number.
struct NamedPosition {
    QString name; // Section::Name
    QString section;
    int position;
};

// The named positions as the header of text positions declares them: each section's namespace
// names its section first, then its positions.
QList<NamedPosition> namedPositions() {
    // Read as text rather than included, since the compiler offers no way to walk over the
    // constants of a namespace.
    QFile header(QStringLiteral(VARNELL_SOURCE_DIR "/app/core/texts/text_positions.h"));
    // Ending the run here keeps an unreadable header from passing as one without positions.
    if (!header.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("the header of text positions cannot be read");
    const QRegularExpression space(QStringLiteral("^namespace (\\w+) \\{"));
    const QRegularExpression section(QStringLiteral("kSection\\[\\] = \"([^\"]+)\";"));
    // Anchored to the start of the line and limited to decimal digits: a position has to be
    // declared on one line in just this form to get a row.
    const QRegularExpression position(QStringLiteral("^inline constexpr int (\\w+) = (\\d+);"));
    QList<NamedPosition> list;
    QString spaceName;
    QString sectionName;
    // The lines depend on their order: the namespace and section last seen apply to the positions
    // that follow.
    for (const QString& line : QString::fromUtf8(header.readAll()).split(QLatin1Char('\n'))) {
        if (const auto m = space.match(line); m.hasMatch()) {
            spaceName = m.captured(1);
            // Forgetting the former section keeps a position of the new namespace from being
            // counted to it; such a position ends the run below.
            sectionName.clear();
        } else if (const auto m = section.match(line); m.hasMatch()) {
            sectionName = m.captured(1);
        } else if (const auto m = position.match(line); m.hasMatch()) {
            if (sectionName.isEmpty())
                qFatal("%s names a position before its section", qPrintable(spaceName));
            // In a namespace Foo, the line "inline constexpr int Bar = 12;" gives the name
            // Foo::Bar and the position 12.
            list.append({spaceName + QStringLiteral("::") + m.captured(1), sectionName,
                         m.captured(2).toInt()});
        }
    }
    return list;
}

} // namespace

class TestLanguagePositions : public QObject {
    Q_OBJECT
private slots:
    void everyReadTextIsThere_data();
    void everyReadTextIsThere();
    void formattedTextsHaveTheirPlaceholders_data();
    void formattedTextsHaveTheirPlaceholders();
    void bothFilesHaveTheSameSections();
};

// Gathers the positions from the binding table, the list above, the header and a few fixed ranges,
// and makes one row per language of each. The same position may come from several sources; the
// rows then differ in their labels.
void TestLanguagePositions::everyReadTextIsThere_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("section");
    QTest::addColumn<int>("position");
    const QList<NamedPosition> named = namedPositions();
    // Fails the test if the patterns no longer fit the header; otherwise its rows would just be
    // absent.
    QVERIFY(!named.isEmpty());
    for (const char* language : {"English.ini", "Russian.ini"}) {
        // The object's name is part of the label because several controls may be bound to one
        // position.
        for (const TextBinding& b : mainWindowTexts())
            QTest::addRow("%s %s %d %s", language, b.section, b.position, b.objectName)
                << QString::fromLatin1(language) << QString::fromLatin1(b.section) << b.position;
        for (const Read& r : kOtherReads)
            QTest::addRow("%s %s %d", language, r.section, r.position)
                << QString::fromLatin1(language) << QString::fromLatin1(r.section) << r.position;
        for (const NamedPosition& n : named)
            QTest::addRow("%s %s", language, qPrintable(n.name))
                << QString::fromLatin1(language) << n.section << n.position;
        // Positions 0 to 9 only; 10 to 17 of this section come from kOtherReads.
        for (int kitText = 0; kitText < 10; ++kitText) // the file kit's error texts
            QTest::addRow("%s INPUT_OUTPUT %d", language, kitText)
                << QString::fromLatin1(language) << QStringLiteral("INPUT_OUTPUT") << kitText;
        // Both ends are included, which makes twenty texts: the fifteen techniques at 2 to 16 and
        // the dialog's other texts around them.
        for (int tip = 0; tip <= 19; ++tip)
            QTest::addRow("%s Techniques %d", language, tip)
                << QString::fromLatin1(language) << QStringLiteral("Techniques Dialog") << tip;
        for (int text = 0; text <= 26; ++text) // the Print dialog
            QTest::addRow("%s Print %d", language, text)
                << QString::fromLatin1(language) << QStringLiteral("Print") << text;
        for (int text = 0; text <= 7; ++text) // the scanner dialogs
            QTest::addRow("%s Scanner %d", language, text)
                << QString::fromLatin1(language) << QStringLiteral("Scanner") << text;
    }
}

// Loads the file anew for each row, so rows do not depend on one another. An empty text counts as
// absent, because the user would see a blank control.
void TestLanguagePositions::everyReadTextIsThere() {
    QFETCH(QString, language);
    QFETCH(QString, section);
    QFETCH(int, position);
    TLanguage table;
    QVERIFY(table.LoadFromFile(file(language)));
    QVERIFY2(!table.GetString(section, position).isEmpty(),
             qPrintable(section + QLatin1Char(' ') + QString::number(position)));
}

// The callers fill these texts with values of a fixed type and order, so a translation may reword
// a text but not drop, add or swap its placeholders.
void TestLanguagePositions::formattedTextsHaveTheirPlaceholders_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("section");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("placeholders"); // in order
    // Eleven cases, each checked in both languages, give 22 rows.
    const struct {
        const char* section;
        int position;
        const char* placeholders;
    } cases[] = {
        {"Common", 0, "%d"},  // untitled window number
        {"Common", 33, "%s"}, // missing file
        {"Common", 59, "%s"}, // loading
        {"Common", 61, "%s"}, // saving
        {"Child window", 8, "%s"},
        {"Techniques Dialog", 1, "%d"},
        {"Print", 23, "%d%d"},
        {"Print", 24, "%d%d"},          // picture and sheet sizes
        {"Scanner", 6, "%d"},           // page number
        {"Image Information", 3, "%d"}, // size in memory
        {"Abort Printing", 2, "%s"},    // printer name
    };
    for (const char* language : {"English.ini", "Russian.ini"})
        for (const auto& c : cases)
            QTest::addRow("%s %s %d", language, c.section, c.position)
                << QString::fromLatin1(language) << QString::fromLatin1(c.section) << c.position
                << QString::fromLatin1(c.placeholders);
}

// Reduces each placeholder to a percent sign and its type letter, then compares the sequence with
// the row's.
void TestLanguagePositions::formattedTextsHaveTheirPlaceholders() {
    QFETCH(QString, language);
    QFETCH(QString, section);
    QFETCH(int, position);
    QFETCH(QString, placeholders);
    TLanguage table;
    QVERIFY(table.LoadFromFile(file(language)));
    const QString text = table.GetString(section, position);
    QStringList found;
    // Allows a width, a precision or an argument number between the percent sign and the letter. A
    // percent sign followed by a blank is plain text and does not match.
    const QRegularExpression placeholder(QStringLiteral("%[-0-9.:]*[sdufx]"));
    // Keeps the last two characters and turns the first of them into a percent sign: "%5.2f"
    // becomes "2f" and then "%f", while "%d" stays as it is.
    for (auto it = placeholder.globalMatch(text); it.hasNext();)
        found << it.next().captured().right(2).replace(QRegularExpression(QStringLiteral("^.")),
                                                       QStringLiteral("%"));
    QCOMPARE(found.join(QString()), placeholders);
}

// Texts are found by position alone, so a line added to or lost from one file would shift the
// texts after it; equal counts in each section catch that.
void TestLanguagePositions::bothFilesHaveTheSameSections() {
    TLanguage english;
    TLanguage russian;
    QVERIFY(english.LoadFromFile(file(QStringLiteral("English.ini"))));
    QVERIFY(russian.LoadFromFile(file(QStringLiteral("Russian.ini"))));
    // Checked before the loop, which uses the same index for both files.
    QCOMPARE(russian.SectionCount(), english.SectionCount());
    for (int s = 0; s < english.SectionCount(); ++s) {
        // Sections must also stand in the same order, as they are compared index by index.
        QCOMPARE(russian.SectionName(s), english.SectionName(s));
        QVERIFY2(russian.TextCount(s) == english.TextCount(s), qPrintable(english.SectionName(s)));
    }
    // The name is read straight from the file, without a loaded table; its Cyrillic letters also
    // show that the file is decoded properly.
    QCOMPARE(TLanguage::ReadLanguageName(file(QStringLiteral("Russian.ini"))),
             QStringLiteral("Русский"));
}

// Only files and strings are used here, so the test runs without a display.
QTEST_GUILESS_MAIN(TestLanguagePositions)
#include "tst_language_positions.moc"
