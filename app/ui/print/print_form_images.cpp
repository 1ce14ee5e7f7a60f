#include "print_form_images.h"

#include "abort_print_form.h"
#include "app/core/picture/dib_image.h"
#include "app/core/picture/scaled_draw.h"
#include "app/ui/common/dib_draw.h"
#include "app/ui/common/message_functions.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QPrinter>

#include <cmath>

namespace varnell {

QFont TitleQFont(const TPrintTitleFont& font) {
    QFont f(font.Name);
    f.setPointSize(std::max(1, font.Size));
    f.setBold(font.Style & 1);
    f.setItalic(font.Style & 2);
    f.setUnderline(font.Style & 4);
    f.setStrikeOut(font.Style & 8);
    return f;
}

QColor TitleQColor(const TPrintTitleFont& font) {
    if ((font.Color & 0xFF000000u) != 0) // a system colour: the window text of the palette
        return QApplication::palette().color(QPalette::WindowText);
    return QColor(int(font.Color & 0xFF), int(font.Color >> 8 & 0xFF),
                  int(font.Color >> 16 & 0xFF));
}

TPrinterMetrics ReadPrinterMetrics(QPrinter& printer) {
    TPrinterMetrics m;
    m.DpiX = printer.logicalDpiX();
    m.DpiY = printer.logicalDpiY();
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const QRectF pageMm = printer.pageRect(QPrinter::Millimeter);
    m.SheetWidth = int32_t(std::nearbyint(paper.width()));
    m.SheetHeight = int32_t(std::nearbyint(paper.height()));
    m.OffsetX = int32_t(std::nearbyint(page.left() - paper.left()));
    m.OffsetY = int32_t(std::nearbyint(page.top() - paper.top()));
    m.PrintableWidthMm = pageMm.width();
    m.PrintableHeightMm = pageMm.height();
    return m;
}

QString PrinterDisplayName(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return QStringLiteral("Print to PDF");
    return printer.printerName();
}

TPrintResult PrintImages(QWidget* mainWindow, QPrinter& printer, const TPrintLayout& layout,
                         const TPrintJobOptions& options, const TextSource& texts) {
    printer.setCopyCount(std::max(1, options.Copies));
    printer.setDocName(
        QStringLiteral("%1 %2").arg(QLatin1String(kProductName), QLatin1String(kVersionText)));

    TAbortPrintForm abortBox(texts, mainWindow);
    bool aborted = false;
    abortBox.SetAbortNotification([&aborted] { aborted = true; });

    QPainter painter;
    if (!painter.begin(&printer))
        return TPrintResult::Refused;
    painter.setBrush(Qt::SolidPattern);
    // Pictures whose colours were just corrected must not come out of a PDF re-compressed.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    // Point sizes on a printer's painter count in the printer's own dots per inch.
    painter.setFont(TitleQFont(options.TitleFont));
    painter.setPen(TitleQColor(options.TitleFont));
    abortBox.SetPrinterName(PrinterDisplayName(printer));
    abortBox.show();

    // The printer draws from the corner of its printable area; positions are kept from the
    // sheet's corner, so they are moved by the printable offset (see PrintedRect).
    const TPrinterMetrics metrics = layout.Metrics();
    TPainterDevice device(painter);
    for (int i = layout.Count() - 1; i >= 0 && !aborted; --i) {
        const TPrintedImage& image = layout.Image(i);
        abortBox.SetImageName(image.Name);
        QCoreApplication::processEvents();
        if (aborted)
            break;
        const TIntRect r = PrintedRect(image, metrics);
        if (image.Image && !image.Image->IsEmpty())
            PrintScaled(device, r.Left, r.Top, image.Width, image.Height, 0, 0,
                        image.Image->Width(), std::abs(image.Image->Height()), *image.Image);
        const QFontMetrics fm = painter.fontMetrics();
        const TIntPoint t = TitlePosition(r, fm.horizontalAdvance(image.Title));
        painter.drawText(QPoint(t.X, t.Y + fm.ascent()), image.Title);
        QCoreApplication::processEvents();
    }
    abortBox.hide();
    if (aborted) {
        printer.abort();
        painter.end();
        // Printing into a file (the PDF output) keeps what was drawn; a cancelled print must
        // not leave a document that looks complete, so the file goes as a spooled job would.
        if (!printer.outputFileName().isEmpty())
            QFile::remove(printer.outputFileName());
        return TPrintResult::Cancelled;
    }
    painter.end();
    return TPrintResult::Printed;
}

} // namespace varnell
