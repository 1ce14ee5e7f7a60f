/*
 * Turns progress reports into the texts of a progress box and tells the caller what to refresh.
 * Start sets the delay and clears the run; the first Report starts the clock, and later ones
 * measure from it and renew the time texts about once a second and at the end.
 */
#include "progress_model.h"

#include <cmath>

namespace varnell {

QString FormatDuration(int64_t milliseconds) {
    if (milliseconds < 0)
        milliseconds = 0;
    const int64_t hours = milliseconds / 3600000;
    const int64_t rest = milliseconds % 3600000;
    return QString::asprintf("%.2lld:%.2lld:%.2lld", static_cast<long long>(hours),
                             static_cast<long long>(rest / 60000),
                             static_cast<long long>(rest % 60000 / 1000));
}

void TProgressModel::Start(int64_t delayMs) {
    delay_ = delayMs;
    Reset();
}

void TProgressModel::Reset() {
    elapsedText_ = FormatDuration(0);
    estimatedText_ = FormatDuration(0);
    percent_ = -1;
    lastFraction_ = 0;
    cancelled_ = false;
}

QString TProgressModel::PercentText() const {
    return percent_ < 0 ? QString() : QString::asprintf("%d%%", percent_);
}

TProgressModel::Update TProgressModel::Report(float f, int64_t now, bool boxVisible) {
    Update u;
    percent_ = static_cast<int>(std::trunc(f * 100.0f));
    // A report of 0 leaves lastFraction_ at 0, so the clock starts again with the next report.
    if (lastFraction_ == 0) {
        startTime_ = now;
        lastUpdate_ = now;
        sinceUpdate_ = 0;
        u.ShowBox = delay_ == 0 && !boxVisible;
        lastFraction_ = f;
        return u;
    }
    if (now - startTime_ >= delay_ && !boxVisible)
        u.ShowBox = true;
    sinceUpdate_ = now - lastUpdate_;
    if (sinceUpdate_ >= kUpdateInterval || f == 1.0f) {
        const int64_t elapsed = now - startTime_;
        elapsedText_ = FormatDuration(elapsed);
        if (f > 0) {
            // The factor equals 1 / f: a quarter done after 10 s gives (0.75 / 0.25 + 1) * 10 = 40
            // s in total.
            const double total = ((1.0 - f) / f + 1.0) * static_cast<double>(elapsed);
            estimatedText_ = FormatDuration(static_cast<int64_t>(std::nearbyint(total)));
        }
        u.TimesChanged = true;
    }
    if (sinceUpdate_ >= kUpdateInterval) {
        lastUpdate_ = now;
        sinceUpdate_ = 0;
    }
    lastFraction_ = f;
    return u;
}

} // namespace varnell
