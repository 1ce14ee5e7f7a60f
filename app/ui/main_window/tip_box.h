#pragma once
// The Techniques dialog shown at start-up: one technique of colour correction at a time, a
// check box for showing it at the next start, Yes (play the example of the technique), No and
// Next. The numbering rules are plain functions.

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace varnell {

class TextSource;

inline constexpr char kTechniquesSection[] = "Techniques Dialog";

// Next moves through 1..13 and wraps; any value from 13 up goes back to 1.
int nextTipNumber(int tipNumber);
// The example of the technique that was on screen, given the advanced TipNumber.
int exampleNumberForTip(int advancedTipNumber);
// The technique text of n (1..15): its text, two line breaks, the closing line formatted with
// n; empty for any other n.
QString techniqueText(const TextSource& texts, int n);

class TTipBox : public QDialog {
    Q_OBJECT
public:
    // `tipNumber` and `displayTips` are the stored settings; the dialog updates them.
    TTipBox(const TextSource& texts, int& tipNumber, bool& displayTips, QWidget* parent = nullptr);

    void ShowTip(int n);

    QLabel* lbTip = nullptr;
    QLabel* lbTipNumber = nullptr;
    QLabel* lbComment = nullptr;
    QCheckBox* chbDisplay = nullptr;
    QPushButton* btYes = nullptr;
    QPushButton* btNo = nullptr;
    QPushButton* btNext = nullptr;

protected:
    void done(int result) override;

private:
    void btNextClick();

    const TextSource& texts_;
    int& tipNumber_;
    bool& displayTips_;
};

} // namespace varnell
