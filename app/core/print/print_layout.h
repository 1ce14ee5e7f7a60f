#pragma once
// The page layout of the Print dialog as plain values: printer metrics, the printed pictures
// with their positions, sizes and check boxes, unit conversions, field limits, the preview's
// geometry and the filled areas of the four sheets. The dialog only shows these values and
// passes the user's edits in; nothing here needs a printer or a display.
//
// Positions are printer dots measured from the upper-left corner of the physical sheet.

#include "page_filling.h"
#include "platform/core/geometry.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace varnell {

class TDIBImage;

enum class TPrintUnits : uint8_t { Millimetres = 0, Inches = 1 };

// What the printer tells about its sheet.
struct TPrinterMetrics {
    int32_t DpiX = 0;
    int32_t DpiY = 0;
    int32_t SheetWidth = 0; // physical sheet, dots
    int32_t SheetHeight = 0;
    int32_t OffsetX = 0; // printable area's corner from the sheet's corner, dots
    int32_t OffsetY = 0;
    long double PrintableWidthMm = 0;
    long double PrintableHeightMm = 0;

    bool IsValid() const { return DpiX > 0 && DpiY > 0 && SheetWidth > 0 && SheetHeight > 0; }
};

enum class TPrintFlag { KeepAspect, FitToPage, OneToOne, CentreHorizontally, CentreVertically };

struct TPrintedImage {
    QString Name;
    int32_t Left = 0; // dots from the sheet's corner
    int32_t Top = 0;
    int32_t Width = 0; // printed size, dots
    int32_t Height = 0;
    long double ResolutionX = 0; // the picture's dots per inch
    long double ResolutionY = 0;
    long double Aspect = 1; // picture height / width in pixels
    int32_t PixelWidth = 0;
    int32_t PixelHeight = 0;
    bool KeepAspect = false;
    bool FitToPage = false;
    bool OneToOne = false;
    bool CentreHorizontally = false;
    bool CentreVertically = false;
    QString Title;
    const TDIBImage* Image = nullptr; // the window's picture, not owned

    bool Flag(TPrintFlag flag) const;
    void SetFlagValue(TPrintFlag flag, bool on);
};

// The picture as it enters the dialog: its name (also the first title), pixel size and pixels
// per metre of each axis.
struct TPrintSource {
    QString Name;
    int32_t PixelWidth = 0;
    int32_t PixelHeight = 0;
    int32_t PelsPerMeterX = 0;
    int32_t PelsPerMeterY = 0;
    const TDIBImage* Image = nullptr;
};

// ---- Unit conversions ---------------------------------------------------------------------

long double DotsToUnits(long double dots, int32_t dpi, TPrintUnits units);
// Truncating, as printer positions are whole dots.
int32_t UnitsToDots(long double value, int32_t dpi, TPrintUnits units);

// The picture's dots per inch (pixels per metre × 25.4 / 1000); the printer's for both axes
// when either pixels-per-metre value is 0.
void PictureResolution(int32_t ppmX, int32_t ppmY, const TPrinterMetrics& m, long double& dpiX,
                       long double& dpiY);

// The record a picture starts with as the index-th of the list: 20 dots further from the
// printable corner on both axes per index, its physical size, no check box set.
TPrintedImage MakePrintedImage(const TPrintSource& source, int index, const TPrinterMetrics& m);

// ---- Fields -------------------------------------------------------------------------------

enum class TPrintField { Left, Top, Width, Height };

struct TFieldLimits {
    long double Min = 0;
    long double Max = 0;
    long double Step = 1;
};

TFieldLimits FieldLimits(TPrintField field, const TPrinterMetrics& m, TPrintUnits units);

struct TFieldAvailability {
    bool Left = true;
    bool Top = true;
    bool Width = true;
    bool Height = true;
};
TFieldAvailability FieldAvailability(const TPrintedImage& image);

// The sheet's size in the units (for the page size label).
long double SheetWidthInUnits(const TPrinterMetrics& m, TPrintUnits units);
long double SheetHeightInUnits(const TPrinterMetrics& m, TPrintUnits units);

// ---- The pictures of one print --------------------------------------------------------------

class TPrintLayout {
public:
    TPrintLayout(const TPrinterMetrics& metrics, const std::vector<TPrintSource>& sources);

    const TPrinterMetrics& Metrics() const { return metrics_; }
    // New metrics (after printer setup); the pictures keep their values.
    void SetMetrics(const TPrinterMetrics& metrics) { metrics_ = metrics; }
    TPrintUnits Units() const { return units_; }
    void SetUnits(TPrintUnits units) { units_ = units; }

    int Count() const { return int(images_.size()); }
    const TPrintedImage& Image(int i) const { return images_.at(size_t(i)); }
    // The current picture is always the first.
    TPrintedImage& Current() { return images_.front(); }
    const TPrintedImage& Current() const { return images_.front(); }
    const std::vector<TPrintedImage>& Images() const { return images_; }

    // Moves picture i to the front, making it current.
    void MakeCurrent(int i);
    // Removes the current picture; never the last one. False when nothing was removed.
    bool DeleteCurrent();
    bool CanDelete() const { return Count() > 1; }

    // A field's value of the current picture in the units, and setting it (limited to the
    // field's range, truncated to dots).
    long double FieldValue(TPrintField field) const;
    void SetFieldValue(TPrintField field, long double value);
    void SetTitle(const QString& title) { Current().Title = title; }

    // A click on a check box of the current picture, with the rules that follow from it.
    void SetFlag(TPrintFlag flag, bool on);

private:
    void ClearFlag(TPrintFlag flag);
    void ShrinkToAspect();
    void ResetToPhysicalSize();
    void ApplyStateRules();

    TPrinterMetrics metrics_;
    TPrintUnits units_ = TPrintUnits::Millimetres;
    std::vector<TPrintedImage> images_;
};

// ---- Preview --------------------------------------------------------------------------------

struct TPreviewGeometry {
    TIntRect Sheet;          // the sheet box in panel pixels, at the panel's corner
    TIntRect Printable;      // the printable-area box, in the same coordinates
    long double FactorX = 0; // preview pixels per printer dot
    long double FactorY = 0;
};

TPreviewGeometry PreviewGeometry(const TPrinterMetrics& m, int32_t panelWidth, int32_t panelHeight);

// A picture's rectangle in the printable-area box.
TIntRect PreviewRect(const TPrintedImage& image, const TPrinterMetrics& m,
                     const TPreviewGeometry& g);
// A filled area's rectangle in the printable-area box.
TIntRect PreviewRect(const TIntRect& area, const TPrinterMetrics& m, const TPreviewGeometry& g);
// The first picture, in list order, whose preview rectangle holds the point; -1 for none.
int PictureAt(const TPrintLayout& layout, const TPreviewGeometry& g, int32_t x, int32_t y);
// A dragged picture's new corner in dots from the preview corner of its rectangle.
TIntPoint DroppedPosition(int32_t previewLeft, int32_t previewTop, const TPrinterMetrics& m,
                          const TPreviewGeometry& g);
// Drops the current picture at a preview position: new left and top, centring off.
void DropCurrent(TPrintLayout& layout, int32_t previewLeft, int32_t previewTop,
                 const TPreviewGeometry& g);

// The title font's pixel height in the preview: scaled and rounded, at least 1 in size, of
// the same sign.
int32_t PreviewFontHeight(int32_t fontHeight, long double factorY);

// ---- Printing -------------------------------------------------------------------------------

// Where a picture goes on a device whose drawing origin is the printable area's corner (as a
// printer's is): the sheet position less the printable offset, so that the print lands where
// the preview and the filled areas show it.
TIntRect PrintedRect(const TPrintedImage& image, const TPrinterMetrics& m);
// The title's corner for a title of tw × th device pixels under a picture printed at rect.
TIntPoint TitlePosition(const TIntRect& printed, int32_t tw);

// ---- Filled areas -------------------------------------------------------------------------

constexpr int kSheetCount = 4;

// One filled area per picture on the sheet (0 to 3): left, top, left + width, top + height.
void RecordFilledAreas(TPageFilling& filling, const TPrintLayout& layout, int32_t sheet);
// The filled areas of one sheet, for the preview.
std::vector<TIntRect> FilledAreas(const TPageFilling& filling, int32_t sheet);

} // namespace varnell
