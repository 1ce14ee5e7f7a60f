#pragma once
// The progress box's bookkeeping without the box: the percent, the elapsed time and the
// estimated total time of a run from its progress reports, the moment the box appears after
// the delay, and the Cancel answer. Times are milliseconds of the time of day.

#include <QString>

#include <cstdint>

namespace varnell {

// "hh:mm:ss"; the hours are not limited to two digits.
QString FormatDuration(int64_t milliseconds);

class TProgressModel {
public:
    static constexpr int64_t kUpdateInterval = 1000;

    // A new run: the box appears delayMs after the first report (at once with 0).
    void Start(int64_t delayMs);
    void Reset();

    // What one report changes. The caller shows the box when ShowBox is set.
    struct Update {
        bool ShowBox = false;
        bool TimesChanged = false;
    };
    Update Report(float fraction, int64_t now, bool boxVisible);

    int Percent() const { return percent_; }
    QString PercentText() const;
    QString ElapsedText() const { return elapsedText_; }
    QString EstimatedText() const { return estimatedText_; }
    bool Cancelled() const { return cancelled_; }
    void Cancel() { cancelled_ = true; }
    int64_t Delay() const { return delay_; }

private:
    int64_t delay_ = 0;
    int64_t startTime_ = 0;
    int64_t lastUpdate_ = 0;
    int64_t sinceUpdate_ = 0;
    float lastFraction_ = 0;
    int percent_ = -1; // -1: no report yet, the percent label is empty
    QString elapsedText_;
    QString estimatedText_;
    bool cancelled_ = false;
};

} // namespace varnell
