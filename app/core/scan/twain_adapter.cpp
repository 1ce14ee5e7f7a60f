#include "twain_adapter.h"

#include "sane_frame.h"

#include <chrono>
#include <limits>
#include <new>
#include <thread>
#include <utility>

namespace varnell {

namespace {

constexpr SANE_Int kReadChunk = 64 * 1024;
constexpr std::chrono::milliseconds kReaderEndPause{5};
// A page must fit a DIB whose sizes are 32-bit.
constexpr qsizetype kMaxPageBytes = std::numeric_limits<int32_t>::max() - kDibHeaderSize;

QString text(const char* s) {
    return s ? QString::fromLocal8Bit(s) : QString();
}

bool isSeparateColour(SANE_Frame f) {
    return f == SANE_FRAME_RED || f == SANE_FRAME_GREEN || f == SANE_FRAME_BLUE;
}

} // namespace

QString TScanDevice::Label() const {
    const QString product = QStringList{Vendor, Model}.join(QLatin1Char(' ')).trimmed();
    return product.isEmpty() ? Name : QStringLiteral("%1 (%2)").arg(product, Name);
}

struct TTwainAdapter::TPageRead {
    int Number = 0;
    std::vector<TSaneFrame> Frames;
    bool LastFrame = true;
    bool Cancelled = false;
};

TTwainAdapter::TTwainAdapter(TScanHost& host, TSaneLibraryName library)
    : host_(host), sane_(std::move(library)) {}

TTwainAdapter::~TTwainAdapter() {
    TWAIN_UnloadSourceManager();
}

int TTwainAdapter::TWAIN_IsAvailable() {
    return sane_.Init() ? 1 : 0;
}

std::vector<TScanDevice> TTwainAdapter::Devices() {
    std::vector<TScanDevice> devices;
    const SANE_Device** list = nullptr;
    if (sane_.Api().get_devices(&list, SANE_FALSE) != SANE_STATUS_GOOD || !list)
        return devices;
    for (const SANE_Device** d = list; *d; ++d)
        devices.push_back(
            {text((*d)->name), text((*d)->vendor), text((*d)->model), text((*d)->type)});
    return devices;
}

void TTwainAdapter::TWAIN_SelectImageSource(TwainWindow window) {
    if (reading_ || !sane_.Init())
        return;
    const std::vector<TScanDevice> devices = Devices();
    if (devices.empty()) {
        host_.NoSourceFound(window);
        return;
    }
    const QString current = host_.DefaultSource();
    int index = -1;
    for (size_t i = 0; i < devices.size(); ++i)
        if (devices[i].Name == current)
            index = int(i);
    const int chosen = host_.ChooseSource(window, devices, index);
    if (chosen >= 0 && chosen < int(devices.size()))
        host_.SetDefaultSource(devices[size_t(chosen)].Name);
}

bool TTwainAdapter::OpenDevice(const TScanDevice& device) {
    SANE_Handle handle = nullptr;
    const QByteArray name = device.Name.toLocal8Bit();
    const SANE_Status status = sane_.Api().open(name.constData(), &handle);
    if (status != SANE_STATUS_GOOD || !handle) {
        lastError_ = sane_.StatusText(status);
        return false;
    }
    device_ = handle;
    openDevice_ = device;
    pagesDelivered_ = 0;
    feeder_ = false;
    return true;
}

int TTwainAdapter::TWAIN_OpenDefaultSource(TwainWindow window) {
    if (reading_)
        return 0;
    lastError_.clear();
    if (!sane_.Init())
        return 0;
    if (device_)
        return 1;
    const std::vector<TScanDevice> devices = Devices();
    const QString wanted = host_.DefaultSource();
    // The default source, even when the list does not show it (a network device may be
    // reachable without being listed); else the first device listed.
    if (!wanted.isEmpty()) {
        TScanDevice device{wanted, {}, {}, {}};
        for (const TScanDevice& d : devices)
            if (d.Name == wanted)
                device = d;
        if (OpenDevice(device))
            return 1;
    }
    for (const TScanDevice& d : devices)
        if (d.Name != wanted && OpenDevice(d))
            return 1;
    if (devices.empty())
        host_.NoSourceFound(window);
    return 0;
}

void TTwainAdapter::TWAIN_SetMultiTransfer(int multiple) {
    multiTransfer_ = multiple != 0;
}

void TTwainAdapter::EndAcquisition() {
    if (!device_)
        return;
    // The cancel may end a backend's reader thread: give it the moment to finish on its own
    // (see ReadFrame).
    std::this_thread::sleep_for(kReaderEndPause);
    sane_.Api().cancel(device_);
    sane_.Api().close(device_);
    device_ = nullptr;
    pagesDelivered_ = 0;
    host_.ScanFinished();
}

bool TTwainAdapter::ReadFrame(TPageRead& page) {
    const TSaneApi& api = sane_.Api();
    SANE_Status status = api.start(device_);
    if (status != SANE_STATUS_GOOD) {
        // An empty feeder or a cancel on the device ends the acquisition without a fault.
        if (status != SANE_STATUS_NO_DOCS && status != SANE_STATUS_CANCELLED)
            lastError_ = sane_.StatusText(status);
        page.Cancelled = status == SANE_STATUS_CANCELLED;
        return false;
    }
    SANE_Parameters p{};
    status = api.get_parameters(device_, &p);
    if (status != SANE_STATUS_GOOD) {
        lastError_ = sane_.StatusText(status);
        return false;
    }
    page.LastFrame = p.last_frame != SANE_FALSE;
    TSaneFrame frame;
    frame.Format = p.format;
    frame.Depth = p.depth;
    frame.PixelsPerLine = p.pixels_per_line;
    frame.BytesPerLine = p.bytes_per_line;

    // Hand scanners do not know the number of lines beforehand (-1): read to the end.
    const qsizetype expected =
        p.lines > 0 && p.bytes_per_line > 0 ? qsizetype(p.lines) * p.bytes_per_line : qsizetype(-1);
    if (expected > kMaxPageBytes) {
        lastError_ = sane_.StatusText(SANE_STATUS_NO_MEM);
        return false;
    }
    const int framesPerPage = isSeparateColour(p.format) ? 3 : 1;
    const double done = double(page.Frames.size()) / framesPerPage;
    if (expected > 0)
        frame.Data.reserve(expected);

    QByteArray chunk(kReadChunk, Qt::Uninitialized);
    bool paused = false;
    for (;;) {
        if (!paused && expected > 0 && frame.Data.size() == expected) {
            // Backends read the device in a thread of their own and cancel that thread when
            // the frame's end is read. A cancel that lands while the thread is still ending can
            // leave the memory allocator locked for good (seen with the test backend), so the
            // thread is given a moment to end once all bytes are in.
            std::this_thread::sleep_for(kReaderEndPause);
            paused = true;
        }
        SANE_Int length = 0;
        status = api.read(device_, reinterpret_cast<SANE_Byte*>(chunk.data()), kReadChunk, &length);
        if (status == SANE_STATUS_EOF)
            break;
        if (status != SANE_STATUS_GOOD) {
            page.Cancelled = status == SANE_STATUS_CANCELLED;
            if (!page.Cancelled)
                lastError_ = sane_.StatusText(status);
            return false;
        }
        if (length > 0) {
            qsizetype take = length;
            if (expected >= 0)
                take = std::min<qsizetype>(take, expected - frame.Data.size());
            if (frame.Data.size() + take > kMaxPageBytes) {
                lastError_ = sane_.StatusText(SANE_STATUS_NO_MEM);
                return false;
            }
            frame.Data.append(chunk.constData(), take);
        }
        const double fraction =
            expected > 0 ? done + double(frame.Data.size()) / double(expected) / framesPerPage
                         : 0.0;
        if (!host_.ScanProgress(page.Number, fraction) || deferred_ != TDeferred::None) {
            page.Cancelled = true;
            return false;
        }
    }
    page.Frames.push_back(std::move(frame));
    return true;
}

bool TTwainAdapter::ReadPage(TPageRead& page) {
    // A page is one frame, or a red, a green and a blue frame from a three-pass scanner; the
    // count is bounded so that a device that never says "last frame" cannot hold us here.
    for (int i = 0; i < 3; ++i) {
        if (!ReadFrame(page))
            return false;
        if (page.LastFrame || !isSeparateColour(page.Frames.back().Format))
            return true;
    }
    return true;
}

std::unique_ptr<MemoryBlock> TTwainAdapter::TWAIN_AcquireNative(TwainWindow window, int) {
    // Dialogs and the progress of a page let events through, so a call can come while a page
    // is being read; it gets nothing.
    if (!device_ || reading_)
        return nullptr;
    lastError_.clear();
    if (pagesDelivered_ == 0) {
        TScanSettings settings = ReadScanSettings(sane_.Api(), device_);
        if (!host_.EditScanSettings(window, openDevice_, settings)) {
            EndAcquisition();
            return nullptr;
        }
        if (!ApplyScanSettings(sane_.Api(), device_, settings)) {
            lastError_ = sane_.StatusText(SANE_STATUS_INVAL);
            EndAcquisition();
            return nullptr;
        }
        const TScanSettings applied = ReadScanSettings(sane_.Api(), device_);
        feeder_ = applied.Source.Available && IsFeederSource(applied.Source.Current);
        dpi_ = ScanResolution(sane_.Api(), device_);
    } else if (!multiTransfer_ || !feeder_) {
        // A flatbed gives one page per acquisition.
        EndAcquisition();
        return nullptr;
    }

    TPageRead page;
    page.Number = pagesDelivered_ + 1;
    bool read = false;
    reading_ = true;
    try {
        read = ReadPage(page);
    } catch (const std::bad_alloc&) {
        lastError_ = sane_.StatusText(SANE_STATUS_NO_MEM);
    }
    reading_ = false;
    if (deferred_ != TDeferred::None) {
        // Closing or unloading was asked for while the page was read: done now that SANE is
        // no longer in use.
        const TDeferred what = std::exchange(deferred_, TDeferred::None);
        if (what == TDeferred::Unload)
            TWAIN_UnloadSourceManager();
        else
            TWAIN_CloseSourceManager(window);
        return nullptr;
    }
    if (!read) {
        EndAcquisition();
        return nullptr;
    }

    TDibResult dib = FramesToDib(page.Frames, dpi_);
    switch (dib.Status) {
    case TFrameConversion::Done:
        break;
    case TFrameConversion::Unsupported: {
        // Handed on as a header of the page's own depth, for the caller to refuse.
        const TSaneFrame& f = page.Frames.front();
        int bits = f.Depth * (f.Format == SANE_FRAME_RGB ? 3 : 1);
        if (bits == 24 || bits <= 0 || bits > 0xFFFF)
            bits = 0;
        dib.Block = HeaderOnlyDib(f.PixelsPerLine, f.Lines(), uint16_t(bits));
        break;
    }
    case TFrameConversion::Empty:
    case TFrameConversion::OutOfMemory:
        lastError_ = sane_.StatusText(dib.Status == TFrameConversion::Empty ? SANE_STATUS_IO_ERROR
                                                                            : SANE_STATUS_NO_MEM);
        EndAcquisition();
        return nullptr;
    }
    if (!dib.Block) {
        EndAcquisition();
        return nullptr;
    }
    ++pagesDelivered_;
    host_.ScanFinished();
    return std::move(dib.Block);
}

void TTwainAdapter::TWAIN_CloseSourceManager(TwainWindow) {
    if (reading_) {
        if (deferred_ == TDeferred::None)
            deferred_ = TDeferred::Close;
        return;
    }
    EndAcquisition();
    sane_.Exit();
}

void TTwainAdapter::TWAIN_UnloadSourceManager() {
    if (reading_) {
        deferred_ = TDeferred::Unload;
        return;
    }
    EndAcquisition();
    sane_.Unload();
}

int TTwainAdapter::TWAIN_MessageHook(const void*) {
    return 0;
}

} // namespace varnell
