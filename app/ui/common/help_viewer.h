#pragma once
// The program's help viewer: the HTML help file shown in a window of its own; a help context n
// is the anchor "context-n" of the file.

#include <QDialog>

class QTextBrowser;

namespace varnell {

class HelpViewer : public QDialog {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* parent = nullptr);
    // Shows the file at the context's anchor; context 0 shows the contents (the top).
    void showContext(const QString& helpFile, int context);
    QTextBrowser* browser() const { return browser_; }

private:
    QTextBrowser* browser_;
};

} // namespace varnell
