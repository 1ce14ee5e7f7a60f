#include "delay.h"

#include <chrono>
#include <thread>

namespace varnell {

void Delay(int milliseconds) {
    if (milliseconds <= 0)
        return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // sleep_until may wake early on some systems; loop until the time has really come.
    while (std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_until(until);
}

} // namespace varnell
