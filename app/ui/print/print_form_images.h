#pragma once
// Sending the pictures of a print to the printer (PrintImages), and the printer's metrics as
// the page layout needs them.

#include "app/core/print/print_layout.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <cstdint>

class QPrinter;
class QWidget;

namespace varnell {

class TextSource;

// The stored title font: name, size in points, style bits (bold 1, italic 2, underline 4,
// strike-out 8) and colour (0x00BBGGRR, or a system colour when the top byte is 0x80).
struct TPrintTitleFont {
    QString Name = QStringLiteral("Times New Roman");
    int32_t Size = 8;
    uint8_t Style = 0;
    uint32_t Color = 0x80000008;
};

QFont TitleQFont(const TPrintTitleFont& font);
QColor TitleQColor(const TPrintTitleFont& font);

struct TPrintJobOptions {
    int32_t Copies = 1;
    TPrintTitleFont TitleFont;
};

// Dots per inch, the sheet, the printable area's offset in device pixels and its size in
// millimetres. The printer's drawing origin is the corner of its printable area.
TPrinterMetrics ReadPrinterMetrics(QPrinter& printer);

// The printer's name as shown to the user ("Print to PDF" for the PDF output).
QString PrinterDisplayName(const QPrinter& printer);

enum class TPrintResult { Printed, Refused, Cancelled, NotStarted };

// Prints every picture of the layout, from the last to the first, with its title under it,
// while an abort box offers Cancel. A job the printer refuses prints and shows nothing.
TPrintResult PrintImages(QWidget* mainWindow, QPrinter& printer, const TPrintLayout& layout,
                         const TPrintJobOptions& options, const TextSource& texts);

} // namespace varnell
