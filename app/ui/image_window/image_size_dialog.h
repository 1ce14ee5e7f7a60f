#pragma once
// TImageSizeForm: the new width and height of a picture, in pixels, inches or centimetres,
// optionally keeping the proportions. The conversions are free functions.

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;

namespace varnell {

class TextSource;

enum class TSizeUnit : int32_t { Pixels = 0, Inches = 1, Centimetres = 2 };

// n pixels in the unit, with ppm the pixels per metre of that axis.
double PixelsToUnits(int32_t pixels, int32_t pelsPerMeter, TSizeUnit unit);
// A value in the unit as pixels (rounded, halves to even), at least 1.
int32_t UnitsToPixels(double value, int32_t pelsPerMeter, TSizeUnit unit);

class TImageSizeForm final : public QDialog {
    Q_OBJECT
public:
    TImageSizeForm(const TextSource& texts, int32_t width, int32_t height, int32_t pelsPerMeterX,
                   int32_t pelsPerMeterY, int32_t sizeUnits, bool keepProportions,
                   QWidget* parent = nullptr);

    int32_t NewWidth() const { return width_; }
    int32_t NewHeight() const { return height_; }
    // The units index and the check box, to be stored on OK.
    int32_t SizeUnits() const;
    bool KeepProportions() const;

private:
    TSizeUnit Unit() const;
    void ShowSize();
    void WidthEdited(double value);
    void HeightEdited(double value);
    void ProportionsToggled(bool on);

    QLabel* lbWidth_ = nullptr;
    QLabel* lbHeight_ = nullptr;
    QLabel* lbResolution_ = nullptr;
    QComboBox* cmbUnits_ = nullptr;
    QCheckBox* chbProportions_ = nullptr;
    QDoubleSpinBox* edtWidth_ = nullptr;
    QDoubleSpinBox* edtHeight_ = nullptr;
    int32_t width_;
    int32_t height_;
    int32_t ppmX_;
    int32_t ppmY_;
    long double aspect_;
    bool updating_ = false;
};

} // namespace varnell
