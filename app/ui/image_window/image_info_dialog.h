#pragma once
// TImageInformationForm: bit depth, size, resolution and memory size of a picture.

#include "app/core/picture/dib_image.h"

#include <QDialog>

class QLabel;

namespace varnell {

class TextSource;

// dpi = Round(pixels per metre x 0.0254), halves to even.
int32_t DpiOfPelsPerMeter(int32_t pelsPerMeter);
// pixels per metre = Round(dpi / 0.0254).
int32_t PelsPerMeterOfDpi(int32_t dpi);

class TImageInformationForm final : public QDialog {
    Q_OBJECT
public:
    TImageInformationForm(const TextSource& texts, const TDIBImage& image,
                          QWidget* parent = nullptr);

private:
    QLabel* label(const char* name);
};

} // namespace varnell
