#pragma once
// The scanner library the program's Acquire and Select Source commands call: the eight
// functions of a TWAIN acquisition library, provided over SANE. SANE is loaded when first
// needed; without it (or without any device) the functions answer "not available" or "no
// picture". Dialogs (the source list, the scan settings) and the progress of a page are left
// to a host, so that this stays free of widgets and tests can answer for the user.

#include "platform/core/memory_block.h"
#include "sane_library.h"
#include "sane_options.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace varnell {

// A device as SANE lists it; Name is what opens it.
struct TScanDevice {
    QString Name;
    QString Vendor;
    QString Model;
    QString Type;
    // "Vendor Model (name)" for lists shown to the user.
    QString Label() const;
};

// The window the functions are called for; dialogs use it as their parent.
using TwainWindow = QObject*;

class TScanHost {
public:
    virtual ~TScanHost() = default;
    // The source list; returns the index of the chosen device or -1 when the user cancels.
    // current is the index of the default source, -1 when it is not in the list.
    virtual int ChooseSource(TwainWindow window, const std::vector<TScanDevice>& devices,
                             int current) = 0;
    // The source's own dialog: mode, resolution and source, changed in place. False cancels.
    virtual bool EditScanSettings(TwainWindow window, const TScanDevice& device,
                                  TScanSettings& settings) = 0;
    // While page number page (from 1) is read: fraction done, 0 while the length is unknown.
    // Returning false cancels the scan. Also the place to let the user interface breathe.
    virtual bool ScanProgress(int page, double fraction) = 0;
    // The page has been read (or the scan ended): a progress display can go.
    virtual void ScanFinished() {}
    // The default source, kept in the program's settings; empty when none was chosen.
    virtual QString DefaultSource() = 0;
    virtual void SetDefaultSource(const QString& name) = 0;
    // No device is there to choose or to scan from: the host tells the user.
    virtual void NoSourceFound(TwainWindow window) = 0;
};

// The eight functions of the acquisition library, as the commands call them.
class TTwainLib {
public:
    virtual ~TTwainLib() = default;
    virtual int TWAIN_IsAvailable() = 0;
    virtual void TWAIN_SelectImageSource(TwainWindow window) = 0;
    virtual int TWAIN_OpenDefaultSource(TwainWindow window) = 0;
    virtual void TWAIN_SetMultiTransfer(int multiple) = 0;
    virtual std::unique_ptr<MemoryBlock> TWAIN_AcquireNative(TwainWindow window, int pixelType) = 0;
    virtual void TWAIN_CloseSourceManager(TwainWindow window) = 0;
    virtual void TWAIN_UnloadSourceManager() = 0;
    virtual int TWAIN_MessageHook(const void* message) = 0;
};

class TTwainAdapter final : public TTwainLib {
public:
    explicit TTwainAdapter(TScanHost& host, TSaneLibraryName library = {});
    TTwainAdapter(const TTwainAdapter&) = delete;
    TTwainAdapter& operator=(const TTwainAdapter&) = delete;
    ~TTwainAdapter() override;

    // Non-zero when the source manager (SANE) can be used.
    int TWAIN_IsAvailable() override;
    // Lists the devices and makes the chosen one the default source; without any device the
    // host says that none was found.
    void TWAIN_SelectImageSource(TwainWindow window) override;
    // Opens the default source (the first device when none is set or it is gone); non-zero
    // when a source is open. When no device is listed and none opens, the host says so.
    int TWAIN_OpenDefaultSource(TwainWindow window) override;
    // Non-zero lets a document feeder deliver several pages in one acquisition.
    void TWAIN_SetMultiTransfer(int multiple) override;
    // The next picture of the acquisition as a packed DIB owned by the caller, or null when no
    // further picture comes (finished, cancelled or failed); the first call shows the source's
    // own dialog. Pages are 24-bit; one that cannot be made so comes as a header whose bit
    // count tells its depth. After null the source is closed.
    std::unique_ptr<MemoryBlock> TWAIN_AcquireNative(TwainWindow window, int pixelType) override;
    // Closes the source and ends the SANE session.
    void TWAIN_CloseSourceManager(TwainWindow window) override;
    // Closes everything and unloads SANE.
    void TWAIN_UnloadSourceManager() override;
    // SANE devices send no window messages, so nothing is ever consumed: always 0.
    int TWAIN_MessageHook(const void* message) override;

    // Why the last acquisition ended without a picture, empty when it simply finished or was
    // cancelled.
    QString LastError() const { return lastError_; }
    bool IsSourceOpen() const { return device_ != nullptr; }

private:
    struct TPageRead;
    std::vector<TScanDevice> Devices();
    bool OpenDevice(const TScanDevice& device);
    void EndAcquisition();
    bool ReadPage(TPageRead& page);
    bool ReadFrame(TPageRead& page);

    enum class TDeferred { None, Close, Unload };

    TScanHost& host_;
    TSaneLibrary sane_;
    bool reading_ = false;                 // a page is being read
    TDeferred deferred_ = TDeferred::None; // asked for while reading
    SANE_Handle device_ = nullptr;
    TScanDevice openDevice_;
    bool multiTransfer_ = false;
    bool feeder_ = false;
    int pagesDelivered_ = 0;
    double dpi_ = 0;
    QString lastError_;
};

} // namespace varnell
