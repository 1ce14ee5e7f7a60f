/*
 * Carries the image commands from a dialog or the clipboard through to the window, using services
 * that the host supplies as pointers and callbacks. A transform first settles whether its result
 * goes into a new window, then runs under a busy mark and a progress box, and the window receives
 * a bitmap only after the run has succeeded. The busy and progress scopes sit in inner blocks, so
 * that cursor and box are gone before an error box opens or the window changes. Changing the
 * resolution runs no transform and writes to the window's picture directly.
 */
#include "image_commands.h"

#include "app/core/texts/text_positions.h"
#include "app/core/texts/text_source.h"
#include "app/ui/common/dialog_seam.h"
#include "app/ui/common/message_functions.h"
#include "image_clipboard.h"
#include "image_info_dialog.h"
#include "image_resolution_dialog.h"
#include "image_size_dialog.h"
#include "mdi_child.h"

#include <QApplication>
#include <QDialog>

namespace varnell {

namespace {

// The busy cursor and the busy mark for the length of a command.
class BusyScope {
public:
    // Only a reference to the host is kept, so the host must outlive the scope. The destructor
    // undoes the steps in reverse order, the cursor first and the mark last.
    BusyScope(const ImageCommandHost& host, bool cursor) : host_(host), cursor_(cursor) {
        if (host_.setBusy)
            host_.setBusy(true);
        if (cursor_)
            QApplication::setOverrideCursor(Qt::BusyCursor);
    }
    ~BusyScope() {
        if (cursor_)
            QApplication::restoreOverrideCursor();
        if (host_.setBusy)
            host_.setBusy(false);
    }
    // Qt keeps override cursors on a stack, so a copy of this object would restore once too often
    // and take off a cursor that another caller had set.
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    const ImageCommandHost& host_;
    bool cursor_;
};

// The progress box for the length of a transform.
class ProgressScope {
public:
    ProgressScope(TProgressBox* box, const QString& text, bool cancel)
        : box_(box), cancel_(cancel) {
        if (box_)
            box_->Open(text, cancel);
    }
    ~ProgressScope() {
        if (box_)
            box_->Close();
    }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
    // The returned function points back to this scope, so it must not be called after the scope
    // has ended. Without a progress box it returns true and the transform runs on.
    TProgressFunc Func() const {
        return [this](double fraction) {
            const bool go = box_ == nullptr || box_->Update(fraction);
            return go || !cancel_; // without Cancel a run cannot be stopped
        };
    }

private:
    TProgressBox* box_;
    bool cancel_;
};

} // namespace

TfrmMDIChild* imageChildOf(ImageWindow* window) {
    return dynamic_cast<TfrmMDIChild*>(window);
}

QString TImageCommands::Common(int position) const {
    return host_.texts ? host_.texts->text(QStringLiteral("Common"), position) : QString();
}

void TImageCommands::Error(int commonText) const {
    if (host_.seam && host_.texts)
        MessageFunctions(*host_.seam, *host_.texts, host_.owner).ShowError(Common(commonText));
}

void TImageCommands::Info(TfrmMDIChild& window) {
    if (!host_.seam || !host_.texts)
        return;
    TImageInformationForm form(*host_.texts, window.Image(), host_.owner);
    host_.seam->runModal(form);
}

bool TImageCommands::Resize(TfrmMDIChild& window) {
    if (!host_.seam || !host_.texts || !host_.settings)
        return false;
    const TDIBImage& image = window.Image();
    TImageSizeForm form(*host_.texts, image.Width(), image.Height(), image.XPelsPerMeter(),
                        image.YPelsPerMeter(), host_.settings->SizeUnits,
                        host_.settings->KeepProportions, host_.owner);
    if (host_.seam->runModal(form) != QDialog::Accepted)
        return false;
    // The choices are stored before the transform runs, so they are remembered even when the
    // resize is then cancelled or runs out of memory.
    host_.settings->SizeUnits = form.SizeUnits();
    host_.settings->KeepProportions = form.KeepProportions();
    const int32_t w = form.NewWidth();
    const int32_t h = form.NewHeight();
    return RunCreating(window, CommonText::Resizing,
                       [&window, w, h](const TProgressFunc& progress) {
                           return ResizeImage(window.Image(), w, h, progress);
                       });
}

bool TImageCommands::Resolution(TfrmMDIChild& window) {
    if (!host_.seam || !host_.texts || !host_.settings)
        return false;
    TDIBImage& image = window.Image();
    const QSize dpi(DpiOfPelsPerMeter(image.XPelsPerMeter()),
                    DpiOfPelsPerMeter(image.YPelsPerMeter()));
    const TResolutionDevices devices = host_.devices ? host_.devices() : TResolutionDevices{};
    TResolutionForm form(*host_.texts, dpi, host_.settings->ResolutionSource, devices, host_.owner);
    if (host_.seam->runModal(form) != QDialog::Accepted)
        return false;
    host_.settings->ResolutionSource = form.Source();
    const QSize chosen = form.NewDpi();
    // The dialog works in whole dpi, so the values are converted back here: 300 dpi is stored as
    // 11811 pixels per metre.
    image.SetPelsPerMeter(PelsPerMeterOfDpi(chosen.width()), PelsPerMeterOfDpi(chosen.height()));
    return true;
}

bool TImageCommands::Rotate(TfrmMDIChild& window, TRotateMode mode) {
    return RunCreating(window, CommonText::Rotating,
                       [&window, mode](const TProgressFunc& progress) {
                           return RotateImage(window.Image(), mode, progress);
                       });
}

bool TImageCommands::RunCreating(TfrmMDIChild& window, int progressText,
                                 const std::function<TTransformResult(const TProgressFunc&)>& run) {
    // Asked once, before the work starts, so the target cannot change during the run. A callback
    // that is not set means in place.
    const bool newWindow = host_.createNewWindow && host_.createNewWindow();
    TTransformResult result;
    {
        BusyScope busy(host_, true);
        ProgressScope progress(host_.progress, Common(progressText), true);
        result = run(progress.Func());
    }
    // Lack of memory is the one outcome with a message here; any other code than kTransformDone,
    // or a missing image, ends quietly with false.
    if (result.Code == kTransformNoMemory) {
        Error(CommonText::NotEnoughMemory);
        return false;
    }
    if (result.Code != kTransformDone || !result.Image)
        return false;
    if (newWindow) {
        if (host_.newUntitledWindow)
            host_.newUntitledWindow(std::move(result.Image));
        return true;
    }
    // The result takes the next untitled name, unlike in Tonal, where the window keeps its file
    // name.
    const QString name = host_.nextUntitledName ? host_.nextUntitledName() : window.fileName();
    window.ReplaceImage(std::move(result.Image), name);
    // Resizing and rotating can change the dimensions, so the view is fitted again; the tonal
    // commands keep the size and leave the view alone.
    window.FitImageToWindow();
    return true;
}

bool TImageCommands::Tonal(TfrmMDIChild& window, TTonalCommand command) {
    const bool newWindow = host_.createNewWindow && host_.createNewWindow();
    const bool flip =
        command == TTonalCommand::FlipHorizontal || command == TTonalCommand::FlipVertical;
    TDIBImage& source = window.Image();
    // A separate target also in place: the window's undo step takes the source as it is.
    auto target = std::make_unique<TDIBImage>();
    if (!target->CreateLike(source)) {
        Error(CommonText::NotEnoughMemory);
        return false;
    }
    target->SetStateFlag(source.StateFlag());
    bool done = false;
    {
        BusyScope busy(host_, true);
        // Cancel is offered only when the result goes to a new window. In place, the progress
        // function turns a false from the box into true, so the box cannot stop the run.
        ProgressScope progress(host_.progress, Common(CommonText::ProcessingImage), newWindow);
        switch (command) {
        case TTonalCommand::Gray:
            done = GrayImage(source, *target, progress.Func());
            break;
        case TTonalCommand::Invert:
            done = InvertImage(source, *target, progress.Func());
            break;
        case TTonalCommand::FlipHorizontal:
            done = FlipImage(source, *target, TFlipMode::Horizontal, progress.Func());
            break;
        case TTonalCommand::FlipVertical:
            done = FlipImage(source, *target, TFlipMode::Vertical, progress.Func());
            break;
        }
    }
    // No message here: the window still has its picture, since only the separate target was
    // written.
    if (!done)
        return false; // the target goes with `target`
    if (newWindow) {
        if (host_.newUntitledWindow)
            host_.newUntitledWindow(std::move(target));
        return true;
    }
    // A flip moves the pixels, so marks set on the old picture would no longer lie on the same
    // details.
    if (flip)
        window.ReplaceImage(std::move(target), window.fileName());
    else
        window.ChangeImage(std::move(target)); // gray and negative keep the marks
    return true;
}

void TImageCommands::Copy(TfrmMDIChild& window) {
    BusyScope busy(host_, true);
    window.CopyToClipboard();
}

bool TImageCommands::ClipboardPicture(std::unique_ptr<TDIBImage>& image) {
    TClipboardResult result;
    {
        BusyScope busy(host_, true);
        result = PasteImageFromClipboard(image);
    }
    // Finding no picture is not an error and shows no box. It must be handled before
    // ClipboardErrorText, which has no text for Empty.
    if (result == TClipboardResult::Empty)
        return false;
    if (result != TClipboardResult::Done) {
        Error(ClipboardErrorText(result));
        return false;
    }
    return true;
}

bool TImageCommands::PasteAsNew() {
    std::unique_ptr<TDIBImage> image;
    if (!ClipboardPicture(image))
        return false;
    // Success means that a window really opened, so a null from the callback counts as failure.
    if (host_.newUntitledWindow)
        return host_.newUntitledWindow(std::move(image)) != nullptr;
    return false;
}

bool TImageCommands::PasteInto(TfrmMDIChild& window) {
    std::unique_ptr<TDIBImage> image;
    if (!ClipboardPicture(image))
        return false;
    // The name is requested only once the picture has arrived, so a failed paste asks for none.
    const QString name = host_.nextUntitledName ? host_.nextUntitledName() : window.fileName();
    window.ReplaceImage(std::move(image), name);
    window.FitImageToWindow();
    return true;
}

} // namespace varnell
