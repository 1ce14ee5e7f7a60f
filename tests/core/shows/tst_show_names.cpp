/*
 * Checks that a number from a show turns into the right target name and event name, and that codes
 * without a name give an empty string.
 */
#include "app/core/shows/show_names.h"
#include "tests/support/qt_print.h"

#include <gtest/gtest.h>

using namespace varnell;

TEST(ShowNames, TargetsAndMouseEvents) {
    // The same number is looked up both as a target and as an event; 9 is the last event here with
    // a name, so later rows expect none.
    const struct {
        int code;
        const char* target;
        const char* event;
    } cases[] = {
        {-1, "", ""},
        {0, "snNone", "LBUTTONDOWN"},
        {3, "snDialog", "LBUTTONDBLCLK"},
        {8, "snPanorama", "MOUSEMOVE"},
        {9, "snOpen", "MOVEWINDOW"},
        {10, "snSaveAs", ""},
        {29, "snCreateNewImage", ""},
        {37, "snFRCColor", ""},
        {48, "snGammaDialog", ""},
        {64, "snMenuOperationColorFilter", ""},
        {65, "", ""}, // NegativeCorrectionMenuItem: no name
        {66, "", ""}, // RefNegativeButton: no name
        {255, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TargetName(c.code), c.target) << c.code;
        EXPECT_EQ(MouseEventName(c.code), c.event) << c.code;
    }
    EXPECT_EQ(TargetName(snMenuOperationColorFilter), "snMenuOperationColorFilter");
}
