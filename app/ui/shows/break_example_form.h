#pragma once
// TBreakExampleForm: the question shown when Esc stops a playing show: Break ends the show,
// Continue lets it go on.

#include <QDialog>

class QLabel;
class QPushButton;

namespace varnell {

class TextSource;

class TBreakExampleForm final : public QDialog {
    Q_OBJECT
public:
    explicit TBreakExampleForm(const TextSource& texts, QWidget* parent = nullptr);

    QLabel* lbText = nullptr;
    QPushButton* btBreak = nullptr;    // rejects the dialog
    QPushButton* btContinue = nullptr; // accepts it
};

} // namespace varnell
