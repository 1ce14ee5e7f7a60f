#pragma once
// The brightness of a colour, as the program measures it everywhere (colour fields, the
// histogram's brightness channel): its largest channel, in whatever order they come.

namespace varnell {

constexpr int BrightnessOf(int a, int b, int c) {
    const int m = a > b ? a : b;
    return m > c ? m : c;
}

} // namespace varnell
