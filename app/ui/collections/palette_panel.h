#pragma once
// TPalettePanel: the strip of colour buttons that shows the current colour collection in the
// main window's bottom panel. It owns the collection (a TPaletteList); the selected button is
// the current reference colour. Two arrow buttons scroll the strip, two more move the selected
// entry. The arithmetic of the layout lives in palette_layout.h.

#include "app/core/collections/palette_layout.h"
#include "app/core/collections/palette_list.h"

#include <QFrame>

#include <array>
#include <memory>

class QToolButton;

namespace varnell {

class TPalettePanel : public QFrame {
    Q_OBJECT
    Q_PROPERTY(int Buttons READ Buttons WRITE SetButtons)
    Q_PROPERTY(int ButtonWidth READ ButtonWidth WRITE SetButtonWidth)
    Q_PROPERTY(int ButtonHeight READ ButtonHeight WRITE SetButtonHeight)
    Q_PROPERTY(int PressedButton READ PressedButton WRITE SetSelected)
    Q_PROPERTY(int Position READ Position WRITE SetPosition)
    Q_PROPERTY(bool MoveVisible READ MoveVisible WRITE SetMoveVisible)
    Q_PROPERTY(bool MoveLeft READ MoveLeft WRITE SetMoveLeft)
    Q_PROPERTY(bool DrawPictures READ DrawPictures WRITE SetDrawPictures)
    Q_PROPERTY(bool Modified READ Modified WRITE SetModified)

public:
    // The four arrow buttons, in the order of their objectNames.
    enum class Arrow { ScrollLeft, ScrollRight, MoveLeft, MoveRight };

    explicit TPalettePanel(QWidget* parent = nullptr);
    ~TPalettePanel() override;

    int Buttons() const { return geometry_.Buttons; }
    int ButtonWidth() const { return geometry_.ButtonWidth; }
    int ButtonHeight() const { return geometry_.ButtonHeight; }
    int PressedButton() const { return pressed_; }
    int Position() const { return position_; }
    bool MoveVisible() const { return geometry_.MoveVisible; }
    bool MoveLeft() const { return geometry_.MoveLeft; }
    bool DrawPictures() const { return drawPictures_; }
    bool Modified() const { return modified_; }
    const TPaletteGeometry& Geometry() const { return geometry_; }
    // ButtonWidth - 8 by ButtonHeight - 10.
    QSize PictureBoxSize() const { return PictureBox(geometry_); }

    void SetButtons(int buttons);
    void SetButtonWidth(int width);
    void SetButtonHeight(int height);
    void SetMoveVisible(bool visible);
    void SetMoveLeft(bool left);
    void SetModified(bool modified) { modified_ = modified; }

    // The collection; the panel owns it.
    TPaletteList& List() { return *list_; }
    const TPaletteList& List() const { return *list_; }
    // Puts another collection in place of the current one (a whole loaded file, header
    // included) and hands the old one back.
    std::unique_ptr<TPaletteList> TakeList(std::unique_ptr<TPaletteList> list);
    // The code page in which comments that are not UTF-8 are read and written: the one of the
    // program's language. NewList gives an empty collection that uses it.
    void SetCodePage(TCodePage codePage);
    TCodePage CodePage() const { return codePage_; }
    std::unique_ptr<TPaletteList> NewList() const;

    // Clamps the index to 0..count - 1 (-1 when empty), stores it, enables the move buttons,
    // repaints and emits ColorChanged.
    void SetSelected(int index);
    // Clamps to 0..count - Buttons (then to >= 0), enables the scroll buttons, repaints.
    void SetPosition(int index);
    // The selected entry, or null when nothing is selected.
    const TPaletteEntry* Current() const;
    // A copy of the selected entry; false when nothing is selected.
    bool GetCurrent(TPaletteEntry& entry) const;
    // Appends the entry (the panel owns it now), selects it and scrolls so that it is the last
    // visible one; Modified.
    void Add(std::unique_ptr<TPaletteEntry> entry);
    // Puts the entry in place of the selected one (which is freed, its picture too) and selects
    // it again; Modified. Nothing without a selection.
    void ReplaceCurrent(std::unique_ptr<TPaletteEntry> entry);
    // Deletes the selected entry, keeps the selection and the position within the collection;
    // Modified. Nothing without a selection.
    void DeleteCurrent();
    // Exchanges the selected entry with its neighbour delta (-1 or +1) away and keeps it in
    // view; Modified only when something moved.
    void MoveCurrent(int delta);
    bool IsEmpty() const { return list_->IsEmpty(); }
    void SetDrawPictures(bool draw);
    // SetSelected(0), SetPosition(0).
    void Reset();
    // After the collection was changed from outside: the selection and the position are kept
    // within it (without ColorChanged), the buttons enabled to match, and the strip repainted.
    void Refresh();

    QToolButton* arrowButton(Arrow arrow) const { return arrows_[static_cast<size_t>(arrow)]; }
    QWidget* strip() const { return strip_; }
    // The hints of the two pairs of arrow buttons.
    void SetArrowHints(const QString& scroll, const QString& move);

signals:
    void ColorChanged(); // OnColorChanged: the selected entry changed
    void ColorClick();   // OnColorClick: the left mouse button went down on the strip
    void DblClick();     // OnDblClick: double click on the strip

public:
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent* event) override;

private:
    friend class TPaletteStrip;
    void relayout();
    void updateMoveButtons();
    void updateScrollButtons();
    void stripPressed(int x);

    TPaletteGeometry geometry_{5, 32, 32, true, false};
    int pressed_ = 0;
    int position_ = 0;
    bool drawPictures_ = false;
    bool modified_ = false;
    std::unique_ptr<TPaletteList> list_;
    TCodePage codePage_ = TCodePage::Windows1252;
    QWidget* strip_ = nullptr;
    std::array<QToolButton*, 4> arrows_{};
};

} // namespace varnell
