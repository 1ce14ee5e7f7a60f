/*
 * Declares the sub-window that shows one picture and the factory that creates it. The main window
 * handles both through the ImageWindow and ImageWindowFactory interfaces, so it doesn't depend on
 * these classes.
 */
#pragma once
// STAND-IN image window until the image-window work lands: shows the picture at 1:1 in a
// scrolled view inside a sub-window of the main window.

#include "app/shell/image_window_seam.h"

#include <QMdiSubWindow>

class QScrollArea;

namespace varnell {

// The Qt base has to come first, because moc expects the QObject class at the head of the list.
class PlaceholderImageWindow final : public QMdiSubWindow, public ImageWindow {
    Q_OBJECT
public:
    PlaceholderImageWindow(std::unique_ptr<Picture> picture, const QString& name,
                           ImageWindowCallbacks callbacks);

    // The way from the interface back to the widget: the main window uses it to compare, delete
    // and watch the window.
    QMdiSubWindow* subWindow() override { return this; }
    Picture& picture() override { return *picture_; }
    QString fileName() const override { return fileName_; }
    void setFileName(const QString& name) override;
    bool saved() const override { return saved_; }
    void setSaved(bool saved) override { saved_ = saved; }
    int creationNumber() const override { return creationNumber_; }
    void setCreationNumber(int number) override { creationNumber_ = number; }
    // These fixed answers go into UpdateControls whatever the picture holds.
    bool regionsEmpty() const override { return true; }
    bool areasEmpty() const override { return true; }
    bool hasBlackAndWhite() const override { return false; }
    void fitWindowToImage() override;
    void fitImageToWindow() override {}
    void zoom1to1() override {}
    void deleteAllAreas() override {}
    void setToolCursor(int toolMode) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<Picture> picture_;
    QString fileName_;
    // A new window counts as unsaved, so closing it brings up the question while PromptToSave is
    // on, until setSaved(true) is called.
    bool saved_ = false;
    int creationNumber_ = 0;
    ImageWindowCallbacks callbacks_;
    // Both are child widgets deleted by Qt with the window, so these pointers own nothing.
    QScrollArea* scroll_ = nullptr;
    QWidget* view_ = nullptr;
};

class PlaceholderImageWindowFactory final : public ImageWindowFactory {
public:
    ImageWindow* create(QMdiArea& area, const uint8_t& toolMode, std::unique_ptr<Picture> picture,
                        const QString& name, QPoint topLeft,
                        ImageWindowCallbacks callbacks) override;
};

} // namespace varnell
