#include "app/core/texts/format_text.h"
#include "tests/support/qt_print.h"

#include <gtest/gtest.h>

using namespace varnell;

TEST(FormatText, FillsPlaceholders) {
    EXPECT_EQ(FormatText("Can't open file %s", {QString("a.ini")}), "Can't open file a.ini");
    EXPECT_EQ(FormatText("%d x %d dpi", {300LL, 72LL}), "300 x 72 dpi");
    EXPECT_EQ(FormatText("%1:s in %0:s", {QString("folder"), QString("file")}), "file in folder");
    EXPECT_EQ(FormatText("[%5d][%-4s][%.1f][%x]", {42LL, QString("ab"), 2.34, 255LL}),
              "[   42][ab  ][2.3][FF]");
    EXPECT_EQ(FormatText("100%%", {}), "100%");
}

TEST(FormatText, TextsThatDoNotFitTheirArguments) {
    const struct {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"%s and %s", "x and %s"},          // a missing argument leaves the placeholder
        {"%d items", "x items"},            // a text where a number was expected is shown as it is
        {"%q %", "%q %"},                   // unknown placeholders stay
        {"%99999999999s", "%99999999999s"}, // an absurd width is not a width
        {"%", "%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatText(c.pattern, {QString("x")}), c.expected) << c.pattern;
}
