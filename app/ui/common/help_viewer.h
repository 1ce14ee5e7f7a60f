#pragma once
// The program's help viewer: the HTML help file shown in a window of its own; a help context n
// is the anchor "context-n" of the file. Help asked for while a modal dialog runs (the Print or
// Options dialog's Help button) stays usable: the viewer goes above that dialog, which would
// otherwise block it, and back to its own window when the dialog ends.

#include <QDialog>
#include <QPointer>

class QTextBrowser;

namespace varnell {

class HelpViewer : public QDialog {
    Q_OBJECT
public:
    // parent: the window the viewer belongs to while no modal dialog runs.
    explicit HelpViewer(QWidget* parent = nullptr);
    // Shows the file at the context's anchor; context 0 shows the contents (the top).
    void showContext(const QString& helpFile, int context);
    QTextBrowser* browser() const { return browser_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setOwner(QWidget* owner);

    QTextBrowser* browser_;
    QPointer<QWidget> home_;
    QPointer<QWidget> modal_; // the modal dialog the viewer is above, while it runs
};

} // namespace varnell
