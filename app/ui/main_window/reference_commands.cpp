/*
 * Saves the marks and panel values of the active image window to a references file, reads such a
 * file back into the window, and opens the batch dialog. Saving and the batch dialog share one
 * snapshot function, so both write the same set of values. Opening works in stages: the file is
 * read, its marks are placed for the size of the current picture, and only then are the window's
 * own marks replaced. Both file commands do nothing without an active window or when the file
 * dialog is cancelled.
 */
#include "reference_commands.h"

#include "app/core/operations/batch_job.h"
#include "app/core/storage/config_settings.h"
#include "app/core/texts/text_positions.h"
#include "app/ui/common/dialog_seam.h"
#include "app/ui/common/main_controls.h"
#include "app/ui/common/message_functions.h"
#include "app/ui/image_window/mdi_child.h"
#include "app/ui/operations/batch_form.h"
#include "app/ui/operations/bottom_panel.h"
#include "app/ui/operations/file_filters.h"
#include "mdi_parent.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>

#include <optional>

namespace varnell {

namespace {

TfrmMDIChild* activeChild(TfrmMDIVRParent& main) {
    return dynamic_cast<TfrmMDIChild*>(main.activeImageWindow());
}

// The references file the user chooses in the processing folder, which follows the choice;
// none when the dialog was cancelled.
std::optional<QString> chooseFile(TfrmMDIVRParent& main, DialogSeam& seam, bool save,
                                  int* filterIndex = nullptr) {
    FileDialogRequest request;
    request.folder = main.folders().ProcessingDirectory;
    request.filter = QString::fromLatin1(save ? kReferencesSaveFilter : kReferencesFilter);
    if (save)
        request.defaultSuffix = QString::fromLatin1(kReferencePlacesExtension).mid(1);
    const FileDialogAnswer answer =
        save ? seam.saveFile(&main, request) : seam.openFiles(&main, request);
    if (!answer.accepted || answer.files.isEmpty())
        return std::nullopt;
    // Written only after an accepted dialog, so the caller's starting value survives a cancel.
    if (filterIndex != nullptr)
        *filterIndex = answer.filterIndex;
    // The folder moves before the file is read or written, so it stays changed even if that fails.
    // Choosing /scans/a/marks leaves /scans/a as the processing folder.
    main.folders().ProcessingDirectory = QFileInfo(answer.files.first()).absolutePath();
    return answer.files.first();
}

void saveReferencesAs(TfrmMDIVRParent& main, DialogSeam& seam) {
    TfrmMDIChild* window = activeChild(main);
    int filterIndex = 1;
    const std::optional<QString> chosen =
        window != nullptr ? chooseFile(main, seam, true, &filterIndex) : std::nullopt;
    if (!chosen)
        return;
    const QString& file = *chosen;
    TReferencePlaces places = PlacesOfWindow(*window, *main.bottomPanel(), main.configSettings());
    // The snapshot leaves the units open, so the chosen filter decides them here: kFractionsFilter
    // gives fractions, any other index pixels.
    places.Units = filterIndex == kFractionsFilter ? TPlaceUnits::Fractions : TPlaceUnits::Pixels;
    // An empty result means success; the text of a failure is not shown, only the general write
    // error.
    if (!SaveReferencePlaces(places, file).empty())
        main.messages().ShowWriteError();
}

void openReferences(TfrmMDIVRParent& main, DialogSeam& seam) {
    TfrmMDIChild* window = activeChild(main);
    const std::optional<QString> chosen =
        window != nullptr ? chooseFile(main, seam, false) : std::nullopt;
    if (!chosen)
        return;
    const QString& file = *chosen;
    // Shared by both failure paths: the heading, then on a new line the file and the reason. The
    // English heading steps in when the language table has no text.
    const auto unusable = [&](const std::string& why) {
        const QString text = main.texts().text(QString::fromLatin1(BatchProcessingText::kSection),
                                               BatchProcessingText::ReferencesUnusable);
        main.messages().ShowError(
            (text.isEmpty() ? QStringLiteral("The references file cannot be used:") : text) +
            QLatin1Char('\n') + file + QStringLiteral(": ") + QString::fromStdString(why));
    };
    const TPlacesReading reading = LoadReferencePlaces(file);
    if (!reading.Places)
        return unusable(reading.Error);
    const TReferencePlaces& places = *reading.Places;
    // The marks are first placed into these local lists, so an error returns with the window's own
    // marks untouched.
    TRefRegionList regions;
    THatchAreaList areas;
    if (std::string error = PlaceReferences(places, window->Image().Width(),
                                            window->Image().Height(), regions, areas);
        !error.empty())
        return unusable(error);
    // The window's marks give way to the file's.
    window->Regions().Clear();
    // Each Extract(0) takes the first entry out of the local list, which shortens it until the
    // loop ends; an index counting upwards would skip entries as the rest move down.
    while (!regions.IsEmpty())
        window->Regions().Add(regions.Extract(0));
    window->Areas().Clear();
    while (!areas.IsEmpty())
        window->Areas().Add(areas.Extract(0));
    main.bottomPanel()->ApplyReferenceValues(places.ColorMode, places.Tone, places.LightLevel,
                                             places.DarkLevel, places.AutoCorrection);
    // The window and the controls are refreshed last, once marks and panel values both come from
    // the file.
    window->ListsChanged();
    window->RepaintAll();
    main.UpdateControls();
}

} // namespace

// Gathers the window's marks by copy, so the result stays valid when the window changes or closes.
// The picture size goes along with them. Tone, levels and the automatic correction come from the
// panel, the colour mode from the settings.
TReferencePlaces PlacesOfWindow(TfrmMDIChild& window, TBottomPanel& panel,
                                const TConfigSettings& settings) {
    TReferencePlaces places;
    places.PictureWidth = window.Image().Width();
    places.PictureHeight = window.Image().Height();
    for (int i = 0; i < window.Regions().Count(); ++i)
        if (const TRefRegion* region = window.Regions().Items(i))
            places.Regions.push_back(*region);
    for (int i = 0; i < window.Areas().Count(); ++i)
        if (const THatchArea* area = window.Areas().Items(i))
            places.Areas.push_back(*area);
    const PanelValues values = panel.panelValues();
    places.ColorMode = settings.ColorMode;
    places.Tone = values.Tone;
    places.LightLevel = values.LightLevel;
    places.DarkLevel = values.DarkLevel;
    places.AutoCorrection = values.AutoChecked;
    const auto& rgb = settings.CurrentColor;
    // A tuned colour from the panel wins. Otherwise the settings' colour is used with its first
    // and third bytes swapped, so 10, 20, 30 becomes 30, 20, 10.
    places.ReferenceColor =
        values.TunedColor.value_or(std::array<uint8_t, 3>{rgb[2], rgb[1], rgb[0]});
    return places;
}

void InstallReferenceCommands(TfrmMDIVRParent& main, DialogSeam& seam) {
    const MainControls& c = main.controls();
    QObject::connect(c.mnSaveReferencesAs, &QAction::triggered, &main,
                     [&main, &seam] { saveReferencesAs(main, seam); });
    QObject::connect(c.mnOpenReferences, &QAction::triggered, &main,
                     [&main, &seam] { openReferences(main, seam); });

    c.mnFileBatchProcessing->setVisible(true);
    // The shared holder lets the handler keep the form between triggers, since a lambda's own
    // copies are constant. The QPointer turns null if the form is deleted, and the next trigger
    // then builds a new one; otherwise the same form comes forward again.
    auto form = std::make_shared<QPointer<TBatchForm>>();
    QObject::connect(c.mnFileBatchProcessing, &QAction::triggered, &main, [&main, &seam, form] {
        if (!*form) {
            BatchFormHost host;
            host.saveCurrentProcessing = [&main](const QString& path) {
                return main.bottomPanel()->runner().SaveCurrentProcessing(path);
            };
            // The active window is looked up at each call, not when the form is made, as the user
            // may switch pictures while the form is open. Without one the answer is false and no
            // file is written.
            host.saveWindowReferences = [&main](const QString& path) {
                TfrmMDIChild* window = activeChild(main);
                return window != nullptr &&
                       SaveReferencePlaces(
                           PlacesOfWindow(*window, *main.bottomPanel(), main.configSettings()),
                           path)
                           .empty();
            };
            // The batch program beside this one: in a build tree and where it is installed.
            *form =
                new TBatchForm(main.texts(), main.messages(), seam, std::move(host),
                               BatchProgramBeside(QCoreApplication::applicationDirPath()), &main);
        }
        (*form)->show();
        (*form)->raise();
        (*form)->activateWindow();
    });
}

} // namespace varnell
