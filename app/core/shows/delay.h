#pragma once
// A pause that blocks the calling thread without processing any window messages: the show
// player relies on nothing else happening while it waits.

namespace varnell {

// Returns once at least `milliseconds` have passed; at once for 0 or less. Measured on a
// steady clock, so midnight or a change of the system time neither ends it early nor makes it
// endless.
void Delay(int milliseconds);

} // namespace varnell
