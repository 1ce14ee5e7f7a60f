#pragma once
// A stage for image-window tests: an MDI area of a known size, a window made by the factory on
// it, scripted answers for every question and a small text table.

#include "app/ui/common/dialog_seam.h"
#include "app/ui/image_window/image_view.h"
#include "app/ui/image_window/mdi_child.h"
#include "tests/support/picture_fixture.h"
#include "tests/support/table_texts.h"

#include <QDialog>
#include <QList>
#include <QMdiArea>
#include <QTest>

#include <deque>
#include <functional>
#include <memory>

namespace varnell::test {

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
    TableTexts texts;
    ChildWindowServices services;
    TfrmMDIChildFactory factory;
    uint8_t tool = 0;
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
