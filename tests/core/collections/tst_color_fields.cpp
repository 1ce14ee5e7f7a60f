// The colour dialog's seven linked fields: what each change does to the others, validation
// with the beep, brightness and Make Gray.

#include "app/core/collections/color_fields.h"

#include <gtest/gtest.h>

using namespace varnell;

namespace {

using F = TColorField;

// Every edit text, in the order red, green, blue, cyan, magenta, yellow, brightness.
std::array<QString, 7> texts(const TColorFields& f) {
    // The casts rely on TColorField numbering its enumerators 0 to 6 in the order listed above. A
    // reordered enum would make comparisons fail even with correct values.
    std::array<QString, 7> t;
    for (int i = 0; i < 7; ++i)
        t[static_cast<size_t>(i)] = f.Text(static_cast<F>(i));
    return t;
}

std::array<int, 7> scrolls(const TColorFields& f) {
    std::array<int, 7> s{};
    for (int i = 0; i < 7; ++i)
        s[static_cast<size_t>(i)] = f.Scroll(static_cast<F>(i));
    return s;
}

// Plain decimal text without padding, so a field showing "007" instead of "7" fails the comparison
// in expectColor.
std::array<QString, 7> numbers(std::array<int, 7> values) {
    std::array<QString, 7> t;
    for (size_t i = 0; i < 7; ++i)
        t[i] = QString::number(values[i]);
    return t;
}

// The fields as they stand for a colour: the channels, their complements, max.
std::array<int, 7> linked(int r, int g, int b) {
    // For 200, 100, 0 this gives 200, 100, 0, 55, 155, 255, 200.
    return {r, g, b, 255 - r, 255 - g, 255 - b, std::max({r, g, b})};
}

// Checks the channels, the texts and the scroll positions separately, since an edit could update
// one and leave another stale. It leaves the beep count alone, because TakeBeeps clears it.
void expectColor(const TColorFields& f, int r, int g, int b) {
    EXPECT_EQ(f.Red(), r);
    EXPECT_EQ(f.Green(), g);
    EXPECT_EQ(f.Blue(), b);
    EXPECT_EQ(texts(f), numbers(linked(r, g, b)));
    EXPECT_EQ(scrolls(f), linked(r, g, b));
}

} // namespace

TEST(ColorFields, CreationLinksEveryField) {
    const int colors[][3] = {{200, 100, 0}, {0, 0, 0}, {255, 255, 255}, {0, 0, 7}, {12, 250, 3}};
    for (const auto& c : colors) {
        SCOPED_TRACE(testing::Message() << c[0] << "," << c[1] << "," << c[2]);
        TColorFields f(c[0], c[1], c[2]);
        expectColor(f, c[0], c[1], c[2]);
        // Filling the fields during construction must not count as an edit that beeps.
        EXPECT_EQ(f.TakeBeeps(), 0);
    }
}

struct EditCase {
    // Becomes part of the test's name, so it must be unique and hold only letters and digits.
    const char* name;
    F field;
    const char* typed;
    int r, g, b; // the colour afterwards
    int beeps;
};

class ColorFieldEdits : public testing::TestWithParam<EditCase> {};

// Each case gets its own object, so no colour, brightness start or beep carries over from another
// case.
TEST_P(ColorFieldEdits, StartingFrom200_100_0) {
    const EditCase& c = GetParam();
    TColorFields f(200, 100, 0);
    f.SetText(c.field, QString::fromLatin1(c.typed));
    expectColor(f, c.r, c.g, c.b);
    EXPECT_EQ(f.TakeBeeps(), c.beeps);
}

// Refused input counts as 255 in the field that was edited, and the links then apply as usual. A
// letter in yellow therefore gives blue 255 - 255 = 0, and a letter in brightness scales 200, 100,
// 0 up to 255, 128, 0.
INSTANTIATE_TEST_SUITE_P(
    Rules, ColorFieldEdits,
    testing::Values(EditCase{"RedNumber", F::Red, "30", 30, 100, 0, 0},
                    EditCase{"GreenRaisesBrightness", F::Green, "240", 200, 240, 0, 0},
                    EditCase{"Red300Beeps255", F::Red, "300", 255, 100, 0, 1},
                    EditCase{"BlueLetterBeeps255", F::Blue, "x", 200, 100, 255, 1},
                    EditCase{"NegativeBeeps", F::Green, "-1", 200, 255, 0, 1},
                    EditCase{"EmptyBeeps", F::Red, "", 255, 100, 0, 1},
                    EditCase{"CyanSetsRed", F::Cyan, "55", 200, 100, 0, 0},
                    EditCase{"CyanSetsRedOther", F::Cyan, "5", 250, 100, 0, 0},
                    EditCase{"MagentaSetsGreen", F::Magenta, "0", 200, 255, 0, 0},
                    EditCase{"YellowSetsBlue", F::Yellow, "155", 200, 100, 100, 0},
                    EditCase{"YellowLetterBeeps", F::Yellow, "q", 200, 100, 0, 1},
                    EditCase{"Brightness128", F::Brightness, "128", 128, 64, 0, 0},
                    EditCase{"BrightnessUp", F::Brightness, "255", 255, 128, 0,
                             0}, // 127.5: to even
                    EditCase{"BrightnessZero", F::Brightness, "0", 0, 0, 0, 0},
                    EditCase{"BrightnessLetterBeeps", F::Brightness, "z", 255, 128, 0, 1}),
    [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST(ColorFields, TheFieldShowsWhatWasAcceptedAfterABeep) {
    TColorFields f(1, 2, 3);
    f.SetText(F::Red, QStringLiteral("300"));
    EXPECT_EQ(f.Text(F::Red), QStringLiteral("255"));
    f.SetText(F::Green, QStringLiteral("x"));
    EXPECT_EQ(f.Text(F::Green), QStringLiteral("255"));
    EXPECT_EQ(f.TakeBeeps(), 2);
    // Reading the count resets it, so a second call finds nothing.
    EXPECT_EQ(f.TakeBeeps(), 0);
}

// Typing "128" passes through "1" and "12", and each step must scale the starting colour, not the
// last result. Brightness 1 rounds 200, 100, 0 to 1, 0, 0; scaling on from there would end at 128,
// 0, 0 and lose the green.
TEST(ColorFields, BrightnessKeepsTheProportionsItStartedFrom) {
    TColorFields typed(200, 100, 0);
    for (const char* text : {"1", "12", "128"})
        typed.SetText(F::Brightness, QString::fromLatin1(text));
    expectColor(typed, 128, 64, 0);
    TColorFields dragged(200, 100, 0);
    // The drag passes through 0, where all channels are 0, and must still return to the full
    // colour at 200.
    for (int v : {150, 30, 0, 90, 200})
        dragged.SetScroll(F::Brightness, v);
    expectColor(dragged, 200, 100, 0);
    // A colour set afterwards is the new start.
    dragged.SetText(F::Blue, QStringLiteral("50"));
    dragged.SetText(F::Brightness, QStringLiteral("100"));
    // The start is now 200, 100, 50, and brightness 100 halves each channel.
    expectColor(dragged, 100, 50, 25);
}

// Black has no proportions to keep and its largest channel is 0, which cannot be a divisor, so the
// new brightness goes to all three channels.
TEST(ColorFields, BrightnessOfBlackSetsAllChannels) {
    TColorFields f(0, 0, 0);
    f.SetText(F::Brightness, QStringLiteral("90"));
    expectColor(f, 90, 90, 90);
}

TEST(ColorFields, ScrollBarsWriteTheirEdits) {
    TColorFields f(200, 100, 0);
    f.SetScroll(F::Green, 10);
    expectColor(f, 200, 10, 0);
    f.SetScroll(F::Yellow, 5); // blue 250
    expectColor(f, 200, 10, 250);
    f.SetScroll(F::Brightness, 125); // k = 0.5: 100, 5, 125
    expectColor(f, 100, 5, 125);
}

// The largest channel is used, not an average, which would be 80 here. Brightness therefore stays
// at 200.
TEST(ColorFields, MakeGrayTakesTheLargestChannel) {
    TColorFields f(10, 200, 30);
    f.MakeGray();
    expectColor(f, 200, 200, 200);
}

TEST(ColorFields, SystemPaletteChoiceTakesTheColour) {
    TColorFields f(10, 200, 30);
    f.SetColor(1, 2, 250);
    expectColor(f, 1, 2, 250);
}

TEST(ColorFields, BrightnessScalingHelpers) {
    EXPECT_EQ(WithBrightness({200, 100, 0}, 128), (std::array<int, 3>{128, 64, 0}));
    EXPECT_EQ(WithBrightness({0, 0, 0}, 17), (std::array<int, 3>{17, 17, 17}));
    // 3 x 0.5 = 1.5 and 1 x 0.5 = 0.5: halves to even.
    EXPECT_EQ(WithBrightness({3, 4, 1}, 2), (std::array<int, 3>{2, 2, 0}));
    EXPECT_EQ(MadeGray({10, 200, 30}), (std::array<int, 3>{200, 200, 200}));
    EXPECT_EQ(ParseColorField(QStringLiteral("0")), 0);
    EXPECT_EQ(ParseColorField(QStringLiteral("255")), 255);
    EXPECT_EQ(ParseColorField(QStringLiteral("256")), std::nullopt);
    // Read as a floating-point number this would be 100, which is in range; the field takes plain
    // digits only.
    EXPECT_EQ(ParseColorField(QStringLiteral("1e2")), std::nullopt);
}
