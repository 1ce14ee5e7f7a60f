/*
 * Works out where the pictures of one print go on the sheet and how that looks in the preview. The
 * layout turns each source into a record in printer dots, and edits then go to the first record
 * through SetFieldValue, SetFlag or DropCurrent. SetFlag also reruns the rules that tie size,
 * aspect and centring together. PreviewRect and PrintedRect take the printable offset off the
 * stored positions, while RecordFilledAreas stores them unchanged for a later preview.
 */
#include "print_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace varnell {

namespace {

constexpr long double kMmPerInch = 25.4L;
constexpr int32_t kCascadeStep = 20; // dots between the pictures of one print

// Whole dots from a computed value. Values that are a whole number of dots in exact arithmetic
// can come out a hair below it in binary (50.8 mm at 600 dpi is 1199.999...); they count as
// that number, not one less.
int32_t truncDots(long double v) {
    // Infinity and NaN have no integer value and converting them is undefined, so they become 0.
    if (!std::isfinite(v))
        return 0;
    const long double nudged = v + (v >= 0 ? 1e-9L : -1e-9L);
    const long double t = std::trunc(nudged);
    // Limited before the cast, since converting a value outside the 32-bit range is undefined too.
    if (t >= std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (t <= std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return int32_t(t);
}

// nearbyint follows the current rounding mode, by default to nearest with ties to even: 2.5 gives
// 2 and 3.5 gives 4.
int32_t roundHalfEven(long double v) {
    return int32_t(std::nearbyint(v));
}

long double sheetMm(int32_t dots, int32_t dpi) {
    return dpi > 0 ? dots * kMmPerInch / dpi : 0;
}

} // namespace

bool TPrintedImage::Flag(TPrintFlag flag) const {
    switch (flag) {
    case TPrintFlag::KeepAspect:
        return KeepAspect;
    case TPrintFlag::FitToPage:
        return FitToPage;
    case TPrintFlag::OneToOne:
        return OneToOne;
    case TPrintFlag::CentreHorizontally:
        return CentreHorizontally;
    case TPrintFlag::CentreVertically:
        return CentreVertically;
    }
    return false;
}

void TPrintedImage::SetFlagValue(TPrintFlag flag, bool on) {
    switch (flag) {
    case TPrintFlag::KeepAspect:
        KeepAspect = on;
        break;
    case TPrintFlag::FitToPage:
        FitToPage = on;
        break;
    case TPrintFlag::OneToOne:
        OneToOne = on;
        break;
    case TPrintFlag::CentreHorizontally:
        CentreHorizontally = on;
        break;
    case TPrintFlag::CentreVertically:
        CentreVertically = on;
        break;
    }
}

long double DotsToUnits(long double dots, int32_t dpi, TPrintUnits units) {
    if (dpi <= 0)
        return 0;
    return units == TPrintUnits::Millimetres ? dots * kMmPerInch / dpi : dots / dpi;
}

int32_t UnitsToDots(long double value, int32_t dpi, TPrintUnits units) {
    return truncDots(units == TPrintUnits::Millimetres ? dpi * value / kMmPerInch : dpi * value);
}

void PictureResolution(int32_t ppmX, int32_t ppmY, const TPrinterMetrics& m, long double& dpiX,
                       long double& dpiY) {
    if (ppmX == 0 || ppmY == 0) {
        dpiX = m.DpiX;
        dpiY = m.DpiY;
        return;
    }
    dpiX = ppmX * 25.4L / 1000;
    dpiY = ppmY * 25.4L / 1000;
}

namespace {

// The picture's physical size in printer dots.
void physicalSize(const TPrintedImage& image, const TPrinterMetrics& m, int32_t& width,
                  int32_t& height) {
    // 800 pixels at 100 dots per inch on a 600 dpi printer take 600 * 800 / 100 = 4800 dots. A
    // resolution of 0 or less gives size 0 instead of a division by zero.
    width = image.ResolutionX > 0 ? truncDots(m.DpiX * image.PixelWidth / image.ResolutionX) : 0;
    height = image.ResolutionY > 0 ? truncDots(m.DpiY * image.PixelHeight / image.ResolutionY) : 0;
}

} // namespace

TPrintedImage MakePrintedImage(const TPrintSource& source, int index, const TPrinterMetrics& m) {
    TPrintedImage image;
    image.Name = source.Name;
    image.Title = source.Name;
    image.Image = source.Image;
    image.PixelWidth = source.PixelWidth;
    image.PixelHeight = source.PixelHeight;
    // With a printable offset of 100 dots, the picture of index 2 starts at 140.
    image.Left = m.OffsetX + kCascadeStep * index;
    image.Top = m.OffsetY + kCascadeStep * index;
    PictureResolution(source.PelsPerMeterX, source.PelsPerMeterY, m, image.ResolutionX,
                      image.ResolutionY);
    // Uses the resolution and pixel size stored above, so it has to come after them.
    physicalSize(image, m, image.Width, image.Height);
    image.Aspect = source.PixelWidth > 0 ? (long double)source.PixelHeight / source.PixelWidth : 1;
    return image;
}

TFieldLimits FieldLimits(TPrintField field, const TPrinterMetrics& m, TPrintUnits units) {
    const bool mm = units == TPrintUnits::Millimetres;
    const long double step = mm ? 1 : 0.1L;
    const long double wide = mm ? m.PrintableWidthMm : m.PrintableWidthMm / kMmPerInch;
    const long double high = mm ? m.PrintableHeightMm : m.PrintableHeightMm / kMmPerInch;
    switch (field) {
    case TPrintField::Left: {
        // The range covers the picture's left edge alone; its width plays no part, so a picture
        // may reach past the printable area.
        const long double offset = DotsToUnits(m.OffsetX, m.DpiX, units);
        return {offset, offset + wide, step};
    }
    case TPrintField::Top: {
        const long double offset = DotsToUnits(m.OffsetY, m.DpiY, units);
        return {offset, offset + high, step};
    }
    case TPrintField::Width:
        return {mm ? 1 : 0.1L, wide, step};
    case TPrintField::Height:
        return {mm ? 1 : 0.1L, high, step};
    }
    return {};
}

TFieldAvailability FieldAvailability(const TPrintedImage& image) {
    // Centring decides the position and the other two boxes decide the size, so the fields they
    // drive are closed to editing.
    const bool sized = image.OneToOne || image.FitToPage;
    return {!image.CentreHorizontally, !image.CentreVertically, !sized, !sized};
}

long double SheetWidthInUnits(const TPrinterMetrics& m, TPrintUnits units) {
    return DotsToUnits(m.SheetWidth, m.DpiX, units);
}

long double SheetHeightInUnits(const TPrinterMetrics& m, TPrintUnits units) {
    return DotsToUnits(m.SheetHeight, m.DpiY, units);
}

// ---- TPrintLayout ---------------------------------------------------------------------------

TPrintLayout::TPrintLayout(const TPrinterMetrics& metrics, const std::vector<TPrintSource>& sources)
    : metrics_(metrics) {
    images_.reserve(sources.size());
    for (size_t i = 0; i < sources.size(); ++i)
        images_.push_back(MakePrintedImage(sources[i], int(i), metrics_));
}

void TPrintLayout::MakeCurrent(int i) {
    // Index 0 is already current, and an index outside the list is ignored.
    if (i <= 0 || i >= Count())
        return;
    // Only the chosen picture jumps ahead and the others keep their order: A B C D with i = 2
    // becomes C A B D.
    std::rotate(images_.begin(), images_.begin() + i, images_.begin() + i + 1);
}

bool TPrintLayout::DeleteCurrent() {
    // Keeping the last picture matters because Current() takes the front of the list, which must
    // not be empty.
    if (!CanDelete())
        return false;
    images_.erase(images_.begin());
    return true;
}

long double TPrintLayout::FieldValue(TPrintField field) const {
    const TPrintedImage& c = Current();
    switch (field) {
    case TPrintField::Left:
        return DotsToUnits(c.Left, metrics_.DpiX, units_);
    case TPrintField::Top:
        return DotsToUnits(c.Top, metrics_.DpiY, units_);
    case TPrintField::Width:
        return DotsToUnits(c.Width, metrics_.DpiX, units_);
    case TPrintField::Height:
        return DotsToUnits(c.Height, metrics_.DpiY, units_);
    }
    return 0;
}

void TPrintLayout::SetFieldValue(TPrintField field, long double value) {
    const TFieldLimits limits = FieldLimits(field, metrics_, units_);
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. A printable width of 0 mm would otherwise give the Width field a range of 1 to 0.
    value = std::clamp(value, limits.Min, std::max(limits.Min, limits.Max));
    TPrintedImage& c = Current();
    switch (field) {
    case TPrintField::Left:
        c.Left = UnitsToDots(value, metrics_.DpiX, units_);
        break;
    case TPrintField::Top:
        c.Top = UnitsToDots(value, metrics_.DpiY, units_);
        break;
    case TPrintField::Width:
        // Truncation can reach 0 at a low resolution: 1 mm at 20 dpi is 0.79 dots, which is raised
        // to 1.
        c.Width = std::max(1, UnitsToDots(value, metrics_.DpiX, units_));
        break;
    case TPrintField::Height:
        c.Height = std::max(1, UnitsToDots(value, metrics_.DpiY, units_));
        break;
    }
}

void TPrintLayout::ShrinkToAspect() {
    // Worked on the field values, as the user sees them; only the side that shrinks changes.
    TPrintedImage& c = Current();
    // Compared as lengths rather than dots, because the two axes may differ in dpi and equal dot
    // counts would then not be equal lengths.
    const long double w = DotsToUnits(c.Width, metrics_.DpiX, units_);
    const long double h = DotsToUnits(c.Height, metrics_.DpiY, units_);
    if (c.Aspect <= 0)
        return;
    // For a box of 100 x 100 mm, aspect 0.75 gives 75 <= 100, so the height becomes 75 mm. Aspect
    // 2 gives 200 > 100, so the width becomes 100 / 2 = 50 mm.
    if (c.Aspect * w <= h)
        c.Height = UnitsToDots(c.Aspect * w, metrics_.DpiY, units_);
    else
        c.Width = UnitsToDots(h / c.Aspect, metrics_.DpiX, units_);
}

// Starts from the pixel size and resolution, so earlier edits of the printed size are dropped.
void TPrintLayout::ResetToPhysicalSize() {
    physicalSize(Current(), metrics_, Current().Width, Current().Height);
}

// The test for a set flag is needed: clearing OneToOne resets the size, which must not happen when
// it was already off. The recursion into SetFlag ends there, because switching a flag off clears
// no other flag.
void TPrintLayout::ClearFlag(TPrintFlag flag) {
    // Cleared by a rule: it behaves as if the user had cleared it.
    if (Current().Flag(flag))
        SetFlag(flag, false);
}

void TPrintLayout::SetFlag(TPrintFlag flag, bool on) {
    Current().SetFlagValue(flag, on);
    switch (flag) {
    case TPrintFlag::KeepAspect:
        if (on) {
            // Must come before the shrinking, as clearing OneToOne puts the physical size back and
            // would overwrite the shrunken one.
            ClearFlag(TPrintFlag::OneToOne);
            ShrinkToAspect();
        }
        break;
    case TPrintFlag::FitToPage:
        // Switching this off restores nothing; the picture keeps the page size it was given.
        if (on)
            ClearFlag(TPrintFlag::OneToOne);
        break;
    case TPrintFlag::OneToOne:
        if (on) {
            // Both boxes go off before ApplyStateRules sets the pixel size, so neither of them can
            // change that size.
            ClearFlag(TPrintFlag::KeepAspect);
            ClearFlag(TPrintFlag::FitToPage);
        } else {
            ResetToPhysicalSize();
        }
        break;
    case TPrintFlag::CentreHorizontally:
    case TPrintFlag::CentreVertically:
        break;
    }
    ApplyStateRules();
}

// The order counts: the page size is set first, then shrunk to the aspect, and centring comes last
// because it needs the final width and height.
void TPrintLayout::ApplyStateRules() {
    TPrintedImage& c = Current();
    const TPrinterMetrics& m = metrics_;
    if (c.FitToPage) {
        const long double wide = units_ == TPrintUnits::Millimetres
                                     ? m.PrintableWidthMm
                                     : m.PrintableWidthMm / kMmPerInch;
        const long double high = units_ == TPrintUnits::Millimetres
                                     ? m.PrintableHeightMm
                                     : m.PrintableHeightMm / kMmPerInch;
        c.Width = UnitsToDots(wide, m.DpiX, units_);
        c.Height = UnitsToDots(high, m.DpiY, units_);
        if (c.KeepAspect)
            ShrinkToAspect();
    }
    if (c.OneToOne) {
        // One printer dot for each picture pixel, whatever the picture's resolution.
        c.Width = c.PixelWidth;
        c.Height = c.PixelHeight;
    }
    // Delphi's div: the quotient truncated toward zero.
    if (c.CentreHorizontally)
        c.Left = std::max((m.SheetWidth - c.Width) / 2, m.OffsetX);
    // A picture higher than the sheet gives a negative margin, and the offset takes over: (7000 -
    // 8000) / 2 = -500 becomes 100 with an offset of 100.
    if (c.CentreVertically)
        c.Top = std::max((m.SheetHeight - c.Height) / 2, m.OffsetY);
}

// ---- Preview --------------------------------------------------------------------------------

TPreviewGeometry PreviewGeometry(const TPrinterMetrics& m, int32_t panelWidth,
                                 int32_t panelHeight) {
    TPreviewGeometry g;
    // The default geometry has empty boxes and factors of 0, which DroppedPosition checks for
    // before dividing.
    if (!m.IsValid())
        return g;
    const long double wMm = sheetMm(m.SheetWidth, m.DpiX);
    const long double hMm = sheetMm(m.SheetHeight, m.DpiY);
    long double scale = 1;
    // At scale 1 a millimetre is one pixel, and the sheet is only ever shrunk, not enlarged. A
    // sheet of 210 x 297 mm in a panel of 200 x 200 takes the smaller of 0.952 and 0.673, giving a
    // box of 141 x 200. The max with 0 covers a negative panel size.
    if (wMm > panelWidth || hMm > panelHeight)
        scale = std::max(0.0L, std::min(panelWidth / wMm, panelHeight / hMm));
    g.Sheet = {0, 0, roundHalfEven(wMm * scale), roundHalfEven(hMm * scale)};
    const int32_t px = truncDots(sheetMm(m.OffsetX, m.DpiX) * scale);
    const int32_t py = truncDots(sheetMm(m.OffsetY, m.DpiY) * scale);
    g.Printable = {px, py, px + roundHalfEven(m.PrintableWidthMm * scale),
                   py + roundHalfEven(m.PrintableHeightMm * scale)};
    // Taken from the rounded box rather than from scale, so that the full sheet width in dots maps
    // onto the box as drawn. The axes can thus differ slightly.
    g.FactorX = (long double)g.Sheet.Right / m.SheetWidth;
    g.FactorY = (long double)g.Sheet.Bottom / m.SheetHeight;
    return g;
}

namespace {

// Cuts toward zero without the nudge of truncDots: 1.9 gives 1 and -0.5 gives 0.
int32_t scaled(long double v, long double factor) {
    return int32_t(std::trunc(v * factor));
}

} // namespace

TIntRect PreviewRect(const TPrintedImage& image, const TPrinterMetrics& m,
                     const TPreviewGeometry& g) {
    // Position and size are scaled apart, so moving a picture does not change its preview size by
    // a pixel.
    const int32_t left = scaled(image.Left - m.OffsetX, g.FactorX);
    const int32_t top = scaled(image.Top - m.OffsetY, g.FactorY);
    return {left, top, left + scaled(image.Width, g.FactorX),
            top + scaled(image.Height, g.FactorY)};
}

TIntRect PreviewRect(const TIntRect& area, const TPrinterMetrics& m, const TPreviewGeometry& g) {
    // Here each edge is scaled by itself, so the result can differ by a pixel from the overload
    // for pictures. With offset 0 and factor 0.25, left 6 and width 6 end at 12 * 0.25 = 3 here,
    // but at 1 + 1 = 2 there.
    return {scaled(area.Left - m.OffsetX, g.FactorX), scaled(area.Top - m.OffsetY, g.FactorY),
            scaled(area.Right - m.OffsetX, g.FactorX), scaled(area.Bottom - m.OffsetY, g.FactorY)};
}

int PictureAt(const TPrintLayout& layout, const TPreviewGeometry& g, int32_t x, int32_t y) {
    for (int i = 0; i < layout.Count(); ++i) {
        const TIntRect r = PreviewRect(layout.Image(i), layout.Metrics(), g);
        // Right and bottom edges are outside, so a point on the border of two touching pictures
        // belongs to one of them, and a rectangle of no size is never hit.
        if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom)
            return i;
    }
    return -1;
}

TIntPoint DroppedPosition(int32_t previewLeft, int32_t previewTop, const TPrinterMetrics& m,
                          const TPreviewGeometry& g) {
    // Reverses PreviewRect: at factor 0.25 a preview left of 10 is 40 dots, and an offset of 100
    // makes it 140 on the sheet.
    const int32_t x = g.FactorX > 0 ? truncDots(previewLeft / g.FactorX) : 0;
    const int32_t y = g.FactorY > 0 ? truncDots(previewTop / g.FactorY) : 0;
    return {x + m.OffsetX, y + m.OffsetY};
}

void DropCurrent(TPrintLayout& layout, int32_t previewLeft, int32_t previewTop,
                 const TPreviewGeometry& g) {
    const TIntPoint p = DroppedPosition(previewLeft, previewTop, layout.Metrics(), g);
    TPrintedImage& c = layout.Current();
    c.Left = p.X;
    c.Top = p.Y;
    // Left set, centring would move the picture back the next time ApplyStateRules runs.
    c.CentreHorizontally = false;
    c.CentreVertically = false;
}

int32_t PreviewFontHeight(int32_t fontHeight, long double factorY) {
    // A height of -12 at factor 0.04 is -0.48 and rounds to 0, so -1 is returned. A font height of
    // 0 gives 1.
    const int32_t h = roundHalfEven(fontHeight * factorY);
    if (h != 0)
        return h;
    return fontHeight < 0 ? -1 : 1;
}

// ---- Printing -------------------------------------------------------------------------------

TIntRect PrintedRect(const TPrintedImage& image, const TPrinterMetrics& m) {
    const int32_t left = image.Left - m.OffsetX;
    const int32_t top = image.Top - m.OffsetY;
    return {left, top, left + image.Width, top + image.Height};
}

TIntPoint TitlePosition(const TIntRect& printed, int32_t tw) {
    // A title wider than the picture sticks out on both sides: from 100 to 300 with tw 260 it
    // starts at 100 + (-60) / 2 = 70.
    return {printed.Left + (printed.Right - printed.Left - tw) / 2, printed.Bottom};
}

// ---- Filled areas -------------------------------------------------------------------------

void RecordFilledAreas(TPageFilling& filling, const TPrintLayout& layout, int32_t sheet) {
    // The printable offset stays in the stored values, since PreviewRect for areas subtracts it.
    for (const TPrintedImage& image : layout.Images())
        filling.AddArea({image.Left, image.Top, image.Left + image.Width, image.Top + image.Height},
                        sheet);
}

std::vector<TIntRect> FilledAreas(const TPageFilling& filling, int32_t sheet) {
    std::vector<TIntRect> areas;
    // All sheets share one list, so it is searched in full; null entries are skipped and the order
    // of recording is kept.
    for (int i = 0; i < filling.Count(); ++i)
        if (const TFilledArea* a = filling.Items(i); a && a->Sheet == sheet)
            areas.push_back(a->Rect);
    return areas;
}

} // namespace varnell
