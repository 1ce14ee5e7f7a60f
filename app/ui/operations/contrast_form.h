#pragma once
// TContrastForm: the light or dark contrast dialog of the bottom panel, a stay-on-top tool
// window with a gray scale and the level field. A press on the scale chooses the level; the
// reference level measured in the active window is marked across the scale. While a modal
// dialog of the program runs the window steps aside (it would float above the dialog and could
// not be closed) and comes back when no modal dialog is left.

#include <QDialog>
#include <QRect>

#include <cstdint>

namespace varnell {

class TIntEdit;

class TContrastForm : public QDialog {
    Q_OBJECT
public:
    TContrastForm(const QString& caption, uint8_t level, QWidget* parent = nullptr);

    void SetLevel(uint8_t level);
    uint8_t GetLevel() const;
    // -1: none.
    void ShowReferenceLevel(int32_t level);
    int32_t ReferenceLevel() const { return referenceLevel_; }
    // The ramp of the last paint, in the paint box's coordinates.
    QRect ScaleRect() const { return scaleRect_; }
    QWidget* paintBox() const { return PaintBox; }
    TIntEdit* intEdit() const { return IntEdit; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paintScale();
    void PaintBoxMouseDown(int y);
    void followModalDialog(bool shown);

    QWidget* PaintBox = nullptr;
    TIntEdit* IntEdit = nullptr;
    int32_t referenceLevel_ = 128;
    QRect scaleRect_;
    bool hiddenForModal_ = false;
};

} // namespace varnell
