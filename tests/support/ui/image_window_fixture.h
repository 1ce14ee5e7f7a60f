#pragma once
// A stage for image-window tests: an MDI area of a known size, a window made by the factory on
// it, scripted answers for every question and a small text table.

#include "app/core/texts/text_source.h"
#include "app/ui/common/dialog_seam.h"
#include "app/ui/image_window/image_view.h"
#include "app/ui/image_window/mdi_child.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QMdiArea>
#include <QTest>

#include <cstring>
#include <deque>
#include <functional>
#include <memory>

namespace varnell::test {

class MapTexts final : public TextSource {
public:
    QMap<QPair<QString, int>, QString> table;
    QString text(const QString& section, int position) const override {
        return table.value({section, position});
    }
    QString tagText(int, const QString&) const override { return {}; }
};

class ScriptedSeam final : public DialogSeam {
public:
    std::deque<MessageAnswer> answers;
    QList<MessageRequest> asked;
    std::function<int(QDialog&)> modal = [](QDialog&) { return int(QDialog::Rejected); };

    MessageAnswer message(QWidget*, const MessageRequest& request) override {
        asked.append(request);
        if (answers.empty())
            return request.buttons == MessageButtons::Ok ? MessageAnswer::Ok
                                                         : MessageAnswer::Cancel;
        const MessageAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    FileDialogAnswer openFiles(QWidget*, const FileDialogRequest&) override { return {}; }
    FileDialogAnswer saveFile(QWidget*, const FileDialogRequest&) override { return {}; }
    QColor chooseColor(QWidget*, const QColor&) override { return {}; }
    bool choosePrinter(QWidget*, QPrinter&) override { return false; }
    int runModal(QDialog& dialog) override { return modal(dialog); }
};

// A 24-bit picture; pixel(x, y) gives blue, green, red of picture point (x, y from the top).
inline std::unique_ptr<TDIBImage>
MakeImage(int w, int h, const std::function<std::array<uint8_t, 3>(int, int)>& pixel = {},
          int32_t pelsPerMeter = 2835) {
    TBitmapInfoHeader header;
    header.Width = w;
    header.Height = h;
    header.XPelsPerMeter = pelsPerMeter;
    header.YPelsPerMeter = pelsPerMeter;
    auto image = std::make_unique<TDIBImage>();
    if (!image->CreateFromHeader(header))
        return nullptr;
    std::memset(image->Pixels(), 0, size_t(image->ImageSize()));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto bgr =
                pixel ? pixel(x, y) : std::array<uint8_t, 3>{uint8_t(x), uint8_t(y), 100};
            uint8_t* p = image->StoredRow(h - 1 - y) + 3 * x;
            p[0] = bgr[0];
            p[1] = bgr[1];
            p[2] = bgr[2];
        }
    return image;
}

struct WindowStage {
    explicit WindowStage(QSize areaSize = {1024, 768}) {
        area.resize(areaSize);
        area.show();
        (void)QTest::qWaitForWindowExposed(&area);
        services.seam = &seam;
        services.texts = &texts;
        services.fitWindowOnZoom = [this] { return fitWindowOnZoom; };
        services.promptToSave = [this] { return promptToSave; };
        services.currentColor = [this] { return currentColor; };
        services.addColor = [this](uint32_t c) { colors.append(c); };
        services.saveImageRequest = [this] { ++saveRequests; };
        services.recording = [this] { return recording; };
        services.onPopupCommand = [this](TChildCommand c, int z) { recorded.append({c, z}); };
        factory.setServices(services);
    }

    TfrmMDIChild* open(std::unique_ptr<TDIBImage> image,
                       const QString& name = QStringLiteral("beach.jpg"), QPoint at = {0, 0}) {
        ImageWindowCallbacks callbacks;
        callbacks.statusText = [this](const QString& t) { status = t; };
        auto* w = static_cast<TfrmMDIChild*>(
            factory.create(area, tool, std::move(image), name, at, callbacks));
        QApplication::processEvents();
        return w;
    }

    QMdiArea area;
    ScriptedSeam seam;
    MapTexts texts;
    ChildWindowServices services;
    TfrmMDIChildFactory factory;
    TToolMode tool = kToolNone;
    bool fitWindowOnZoom = true;
    bool promptToSave = true;
    bool recording = false;
    uint32_t currentColor = 0x00336699;
    QList<uint32_t> colors;
    QList<QPair<TChildCommand, int>> recorded;
    int saveRequests = 0;
    QString status;
};

} // namespace varnell::test
