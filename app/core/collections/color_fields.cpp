/*
 * Keeps the seven edits and their scroll bars consistent by letting each change trigger the next.
 * A moved bar writes its edit, and editChanged then writes the bar and the edits that depend on
 * it. The chain ends because setText and setScroll return at once when the value is already there.
 * All of it works on the shared channels in rgb_ and on brightnessBase_, the colour that
 * brightness scales.
 */
#include "color_fields.h"

#include <algorithm>
#include <cmath>

namespace varnell {

namespace {

constexpr TColorField kColors[] = {TColorField::Red, TColorField::Green, TColorField::Blue};
constexpr TColorField kComplements[] = {TColorField::Cyan, TColorField::Magenta,
                                        TColorField::Yellow};

bool isColor(TColorField f) {
    return f == TColorField::Red || f == TColorField::Green || f == TColorField::Blue;
}

bool isComplement(TColorField f) {
    return f == TColorField::Cyan || f == TColorField::Magenta || f == TColorField::Yellow;
}

// The channel of a colour or complement field (0 red, 1 green, 2 blue).
size_t channelOf(TColorField f) {
    // Relies on the order of TColorField: Cyan is 3 and gives 0, the channel of Red. Brightness
    // must not be passed, as it would give 3, past the last channel.
    return isColor(f) ? static_cast<size_t>(f) : static_cast<size_t>(f) - 3;
}

} // namespace

std::optional<int> ParseColorField(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok || value < 0 || value > 255)
        return std::nullopt;
    return value;
}

std::array<int, 3> WithBrightness(const std::array<int, 3>& rgb, int v) {
    const int max = BrightnessOf(rgb[0], rgb[1], rgb[2]);
    if (max == 0)
        return {v, v, v};
    // The largest channel lands on v and the others keep their ratio: {50, 100, 200} at v = 100
    // gives {25, 50, 100}.
    const long double k = static_cast<long double>(v) / max;
    std::array<int, 3> out{};
    for (size_t i = 0; i < 3; ++i)
        out[i] = static_cast<int>(std::nearbyint(static_cast<long double>(rgb[i]) * k));
    return out;
}

std::array<int, 3> MadeGray(const std::array<int, 3>& rgb) {
    const int m = BrightnessOf(rgb[0], rgb[1], rgb[2]);
    return {m, m, m};
}

TColorFields::TColorFields(int red, int green, int blue) {
    // The controls start as they stand for black, so that every colour leaves them linked.
    for (TColorField f : kColors)
        texts_[index(f)] = QStringLiteral("0");
    for (TColorField f : kComplements) {
        texts_[index(f)] = QStringLiteral("255");
        scrolls_[index(f)] = 255;
    }
    texts_[index(TColorField::Brightness)] = QStringLiteral("0");
    // A channel of 0 changes nothing here, since its bar already stands at 0; its texts are right
    // only because they were preset above.
    SetColor(red, green, blue);
    beeps_ = 0;
}

void TColorFields::SetText(TColorField field, const QString& text) {
    setText(field, text);
}

void TColorFields::SetScroll(TColorField field, int position) {
    setScroll(field, std::clamp(position, 0, 255));
}

void TColorFields::MakeGray() {
    // The grey is computed before the first write, because each setText below changes rgb_.
    const std::array<int, 3> gray = MadeGray(rgb_);
    for (size_t i = 0; i < 3; ++i)
        setText(kColors[i], QString::number(gray[i]));
}

void TColorFields::SetColor(int red, int green, int blue) {
    const int rgb[] = {red, green, blue};
    for (size_t i = 0; i < 3; ++i)
        setScroll(kColors[i], std::clamp(rgb[i], 0, 255));
}

int TColorFields::TakeBeeps() {
    return std::exchange(beeps_, 0);
}

void TColorFields::setText(TColorField field, const QString& text) {
    if (texts_[index(field)] == text)
        return;
    // The text is stored before the handler runs, so that a write of the same value coming back
    // through the linked fields stops at the test above.
    texts_[index(field)] = text;
    editChanged(field);
}

void TColorFields::setScroll(TColorField field, int position) {
    if (scrolls_[index(field)] == position)
        return;
    scrolls_[index(field)] = position;
    setText(field, QString::number(position));
}

int TColorFields::validated(TColorField field) {
    if (const std::optional<int> value = ParseColorField(texts_[index(field)]))
        return *value;
    ++beeps_;
    // Written straight into the array, not through setText, so the handler does not start again;
    // the caller carries on with 255.
    texts_[index(field)] = QStringLiteral("255");
    return 255;
}

void TColorFields::editChanged(TColorField field) {
    const int n = validated(field);
    if (isColor(field)) {
        const size_t c = channelOf(field);
        rgb_[c] = n;
        // With the base equal to the new channels, the brightness edit written below scales by a
        // factor of 1 and leaves the colour alone. While brightness itself drives the channels,
        // the base must stay: {100, 50, 0} taken to 0 and back to 100 returns intact.
        if (!inBrightness_)
            brightnessBase_ = rgb_;
        setScroll(field, n);
        setText(kComplements[c], QString::number(255 - n));
        setText(TColorField::Brightness, QString::number(BrightnessOf(rgb_[0], rgb_[1], rgb_[2])));
    } else if (isComplement(field)) {
        setScroll(field, n);
        setText(kColors[channelOf(field)], QString::number(255 - n));
    } else {
        setScroll(field, n);
        // All three channels are set before any edit is written, so the maximum taken after the
        // first write is already n and the brightness edit does not fire again.
        rgb_ = WithBrightness(brightnessBase_, n);
        // Only the outermost call clears the flag; a nested one would otherwise clear it while the
        // outer loop is still writing channels.
        const bool outer = !std::exchange(inBrightness_, true);
        for (size_t i = 0; i < 3; ++i)
            setText(kColors[i], QString::number(rgb_[i]));
        if (outer)
            inBrightness_ = false;
    }
}

} // namespace varnell
