/*
 * Runs the two scanner commands over TTwainLib and reports their errors through MessageFunctions.
 * Both check first that a scanner interface is available. Acquiring then opens the default source
 * and fetches pages until none comes, handing each 24-bit page to the caller's callback, which
 * takes ownership.
 */
#include "twain_adapter_commands.h"

#include "app/core/picture/dib_image.h"
#include "app/core/scan/sane_frame.h"
#include "app/core/texts/text_positions.h"
#include "app/core/texts/text_source.h"
#include "app/ui/common/message_functions.h"

#include <QWidget>

namespace varnell {

namespace {

const QString kCommon = QStringLiteral("Common");

} // namespace

void SelectSourceCommand(TTwainLib& twain, TwainWindow window, const MessageFunctions& messages) {
    if (!twain.TWAIN_IsAvailable()) {
        messages.ShowError(messages.texts().text(kCommon, CommonText::NoScannerInterface));
        return;
    }
    twain.TWAIN_SelectImageSource(window);
}

int AcquireCommand(TTwainLib& twain, TwainWindow window, const MessageFunctions& messages,
                   const TOpenAcquiredPicture& open) {
    if (!twain.TWAIN_IsAvailable()) {
        messages.ShowError(messages.texts().text(kCommon, CommonText::NoScannerInterface));
        return 0;
    }
    if (!twain.TWAIN_OpenDefaultSource(window))
        return 0;
    // Lets the loop below take several pages from one opened source.
    twain.TWAIN_SetMultiTransfer(1);
    int opened = 0;
    while (std::unique_ptr<MemoryBlock> block = twain.TWAIN_AcquireNative(window, 0)) {
        TDibHeaderInfo header;
        auto picture = std::make_unique<TDIBImage>();
        // The header is checked first because Attach takes the block over.
        if (!ReadDibHeader(*block, header) || header.BitCount != 24 ||
            !picture->Attach(std::move(block))) {
            // A refused page ends the run, but earlier ones stay open and counted: a bad third
            // page gives 2.
            block.reset();
            twain.TWAIN_CloseSourceManager(window);
            messages.ShowError(messages.texts().text(kCommon, CommonText::Only24BitPictures));
            break;
        }
        open(std::move(picture));
        ++opened;
    }
    // Back to the program after the scanner's own dialogs.
    if (auto* widget = qobject_cast<QWidget*>(window)) {
        widget->raise();
        widget->activateWindow();
    }
    return opened;
}

} // namespace varnell
