#pragma once
// The seven linked fields of the colour dialog: red, green, blue, their complements cyan,
// magenta and yellow, and the brightness, each an edit with a scroll bar (0..255). Every change
// of one control updates the others, as the dialog's change handlers do one after the other:
//
//   - a scroll bar writes its position into its edit;
//   - an edit of red, green or blue: validation (not a number from 0 to 255: beep, "255"), the
//     channel and its scroll bar take the number, the complement edit 255 - number, the
//     brightness edit max(red, green, blue);
//   - an edit of cyan, magenta or yellow: validation, its scroll bar, the colour edit
//     255 - number;
//   - the brightness edit: validation, its scroll bar; the channels are scaled to the new
//     brightness (all of them := v when they are all 0) and written into the colour edits.
//     The colour scaled is the one the brightness started from: typing 1, 12, 128 or dragging
//     the bar through 0 and back keeps the proportions of the channels.
//
// A control that is given the value it already holds does not fire again. The model is free
// of widgets; the dialog mirrors it.

#include "platform/core/brightness.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace varnell {

enum class TColorField { Red, Green, Blue, Cyan, Magenta, Yellow, Brightness };
inline constexpr int kColorFieldCount = 7;

// A field's number: 0..255, or none (the dialog beeps and shows "255").
std::optional<int> ParseColorField(const QString& text);
// The channels scaled to brightness v: all v when they are all 0, else Round(channel x v / max)
// in extended precision, halves to even.
std::array<int, 3> WithBrightness(const std::array<int, 3>& rgb, int v);
// "Make Gray": all three channels := max(red, green, blue).
std::array<int, 3> MadeGray(const std::array<int, 3>& rgb);

class TColorFields {
public:
    // The dialog at creation: the three colour scroll bars take the colour.
    TColorFields(int red, int green, int blue);

    // The user typed into an edit / moved a scroll bar.
    void SetText(TColorField field, const QString& text);
    void SetScroll(TColorField field, int position);
    // "Make Gray": the three colour edits := max(red, green, blue).
    void MakeGray();
    // The system colour dialog's choice: the three colour scroll bars take it.
    void SetColor(int red, int green, int blue);

    const QString& Text(TColorField field) const { return texts_[index(field)]; }
    int Scroll(TColorField field) const { return scrolls_[index(field)]; }
    int Red() const { return rgb_[0]; }
    int Green() const { return rgb_[1]; }
    int Blue() const { return rgb_[2]; }
    // Beeps since the last call.
    int TakeBeeps();

private:
    static size_t index(TColorField f) { return static_cast<size_t>(f); }
    void setText(TColorField field, const QString& text);
    void setScroll(TColorField field, int position);
    void editChanged(TColorField field);
    int validated(TColorField field);

    std::array<QString, kColorFieldCount> texts_;
    std::array<int, kColorFieldCount> scrolls_{};
    std::array<int, 3> rgb_{};
    std::array<int, 3> brightnessBase_{}; // the colour the brightness changes scale
    bool inBrightness_ = false;           // the brightness is setting the channels
    int beeps_ = 0;
};

} // namespace varnell
