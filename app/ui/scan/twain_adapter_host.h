#pragma once
// The program's answers to the scanner library: the source list and the scan settings as
// small dialogs (run through the dialog seam), a progress box with Cancel while a page is
// read, and the default source kept in the settings.

#include "app/core/scan/twain_adapter.h"

#include <QPointer>

#include <memory>

class QProgressDialog;
class QWidget;

namespace varnell {

class DialogSeam;
class TextSource;

class TQtScanHost final : public TScanHost {
public:
    TQtScanHost(DialogSeam& seam, const TextSource& texts);
    ~TQtScanHost() override;

    int ChooseSource(TwainWindow window, const std::vector<TScanDevice>& devices,
                     int current) override;
    bool EditScanSettings(TwainWindow window, const TScanDevice& device,
                          TScanSettings& settings) override;
    bool ScanProgress(int page, double fraction) override;
    void ScanFinished() override;
    QString DefaultSource() override;
    void SetDefaultSource(const QString& name) override;
    // "No scanner was found", through the message functions.
    void NoSourceFound(TwainWindow window) override;

private:
    // Text `position` of the language section "Scanner"; `fallback` where the file has none.
    QString textOr(int position, const char* fallback) const;

    DialogSeam& seam_;
    const TextSource& texts_;
    std::unique_ptr<QProgressDialog> progress_;
    bool cancelled_ = false;
};

} // namespace varnell
