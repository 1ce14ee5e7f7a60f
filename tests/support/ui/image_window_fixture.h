/*
 * Shows an MDI area and gives the window factory a set of services whose callbacks read and write
 * the stage's own members. open() has the factory make a window on that area and keeps the status
 * text it reports. A test sets the plain members to steer the answers and reads the lists, counter
 * and status afterwards. The callbacks hold this, so a stage must not be copied or moved.
 */
#pragma once
// A stage for image-window tests: an MDI area of a known size, a window made by the factory on
// it, scripted answers for every question and a small text table.

#include "app/ui/image_window/image_view.h"
#include "app/ui/image_window/mdi_child.h"
#include "scripted_dialog_seam.h"
#include "tests/support/picture_fixture.h"
#include "tests/support/table_texts.h"

#include <QList>
#include <QMdiArea>
#include <QTest>

#include <memory>

namespace varnell::test {

struct WindowStage {
    explicit WindowStage(QSize areaSize = {1024, 768}) {
        area.resize(areaSize);
        area.show();
        (void)QTest::qWaitForWindowExposed(&area);
        services.seam = &seam;
        services.texts = &texts;
        // Reads the flag at each call, so a test may change it after the window is open.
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
        // The cast is unchecked and relies on the factory making a TfrmMDIChild.
        auto* w = static_cast<TfrmMDIChild*>(
            factory.create(area, tool, std::move(image), name, at, callbacks));
        QApplication::processEvents();
        return w;
    }

    QMdiArea area;
    ScriptedDialogSeam seam;
    TableTexts texts;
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
