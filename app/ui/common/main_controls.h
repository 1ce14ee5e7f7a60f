#pragma once
// The main window's control table: every menu item, tool button and bottom-panel control by its
// component name. The main window builds it; the collaborators that attach to its controls
// (the bottom panel, the collection commands, the enabling rules) take it from there.

#include "app/core/marks/tool_mode.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

class QAction;
class QObject;
class QActionGroup;
class QCheckBox;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QMainWindow;
class QMenu;
class QRadioButton;
class QSpinBox;
class QStatusBar;
class QToolBar;
class QToolButton;
class QWidget;

namespace varnell {

struct MainControls {
    // Menus of the menu bar.
    QMenu* mmnFile = nullptr;
    QMenu* mmnImage = nullptr;
    QMenu* mmnOperation = nullptr;
    QAction* mmnOptions = nullptr; // a command directly on the menu bar
    QMenu* mmnWindows = nullptr;
    QMenu* mmnExamples = nullptr;
    QMenu* mmnHelp = nullptr;

    // File menu.
    QAction* mnOpen = nullptr;
    QAction* mnSaveAs = nullptr;
    QAction* mnAcquire = nullptr;
    QAction* mnSelectSource = nullptr;
    QAction* mnOpenPalette = nullptr;
    QAction* mnSavePaletteAs = nullptr;
    QAction* CollectionManagerMenuItem = nullptr;
    QAction* mnOpenProcessing = nullptr;
    QAction* mnSaveProcessingAs = nullptr;
    QAction* mnFileBatchProcessing = nullptr;
    QAction* mnOpenReferences = nullptr;
    QAction* mnSaveReferencesAs = nullptr;
    QAction* mnPrint = nullptr;
    QAction* mnPrintAll = nullptr;
    QAction* mnSendTo = nullptr;
    QAction* mnSeparatorRecentFiles = nullptr;
    std::array<QAction*, 7> mnRecentFile{};
    QAction* mnExit = nullptr;

    // Image menu.
    QAction* mnImageCopy = nullptr;
    QAction* mnImagePaste = nullptr;
    QAction* mnImageInfo = nullptr;
    QAction* mnImageResize = nullptr;
    QAction* mnImageResolution = nullptr;
    QMenu* mnImageRotate = nullptr;
    QAction* mnRotate90 = nullptr;
    QAction* mnRotate180 = nullptr;
    QAction* mnRotate270 = nullptr;
    QMenu* FlipMenuItem = nullptr;
    QAction* FlipHorizontalMenuItem = nullptr;
    QAction* FlipVerticalMenuItem = nullptr;
    QAction* mnImageConvertToGray = nullptr;
    QAction* InvertImageMenuItem = nullptr;
    QAction* mnImagePanorama = nullptr;
    QAction* mnImageStart = nullptr;  // runs tbStart, enabled with it
    QAction* mnImageRepeat = nullptr; // runs tbRepeat, enabled with it
    QAction* mnImageUndo = nullptr;   // runs tbUndo, enabled with it
    QAction* mnImageRedo = nullptr;   // runs tbRedo, enabled with it
    QAction* mnImagePasteInto = nullptr;

    // Operation menu (hidden in the standard layout), codes 0..6 in order.
    std::array<QAction*, 7> operationItems{};
    QActionGroup* operationGroup = nullptr;

    // Window menu.
    QAction* mnWindowTile = nullptr;
    QAction* mnWindowCascade = nullptr;
    QAction* mnWindowCloseAll = nullptr;
    QAction* mnWindowFitToImage = nullptr;
    QAction* mnWindowFitImageToWindow = nullptr;
    QAction* mnWindowZoomIn = nullptr;
    QAction* mnWindowZoomOut = nullptr;
    QAction* mnWindowZoom1to1 = nullptr; // runs tbZoom1to1, enabled with it
    // Shows and hides the histogram panel.
    QAction* mnWindowHistogram = nullptr;

    // Examples menu.
    std::array<QAction*, 15> mnExample{};
    QAction* mnShowPlayer = nullptr;
    QAction* mnMakeExample = nullptr; // hidden; reached through Ctrl+M
    QAction* mnTranslateExample = nullptr;

    // Help menu.
    QAction* mnHelpYourfirststep = nullptr;
    QAction* mnHelpContents = nullptr;
    QAction* mnHelpTechnicalSupport = nullptr;
    QAction* mnHelpAbout = nullptr;

    // Main tool bar.
    QToolBar* mainToolbar = nullptr;
    QAction* tbOpen = nullptr;
    QAction* tbSaveAs = nullptr;
    QAction* tbPrint = nullptr;
    QAction* tbPrintAll = nullptr;
    QAction* tbZoomIn = nullptr;
    QAction* tbZoom1to1 = nullptr;
    QAction* tbZoomOut = nullptr;
    QAction* tbFitImageToWindow = nullptr;
    QAction* tbEyedropper = nullptr;
    QAction* tbCrop = nullptr;
    QAction* btExtHatchRectArea = nullptr;
    QAction* btIntHatchRectArea = nullptr;
    QAction* btExtHatchPolyArea = nullptr;
    QAction* btIntHatchPolyArea = nullptr;
    QAction* btDeleteHatchAreas = nullptr;
    QAction* tbStart = nullptr;
    QAction* tbRepeat = nullptr;
    QCheckBox* cmbCreateNewImage = nullptr;
    QAction* tbNextWindow = nullptr;
    QAction* tbTile = nullptr;
    QAction* tbCloseAll = nullptr;
    QAction* tbUndo = nullptr;
    QAction* tbRedo = nullptr;
    QAction* tbBeforeAfter = nullptr; // shows the picture before the last change while held

    // Bottom panel.
    QToolBar* bottomToolbar = nullptr;
    QWidget* bottomPanel = nullptr;
    QToolButton* RefNegativeButton = nullptr;
    QToolButton* btRefWhite = nullptr;
    QToolButton* btRefBlack = nullptr;
    QToolButton* btRefGray = nullptr;
    QToolButton* btRefColor = nullptr;
    QToolButton* btRefLight = nullptr;
    QToolButton* btRefDark = nullptr;
    QCheckBox* chbAuto = nullptr;
    QRadioButton* rbtColor = nullptr;
    QRadioButton* rbtColorBrightness = nullptr;
    QRadioButton* rbtBrightness = nullptr;
    QLabel* lbBrightness = nullptr;
    QLabel* lbContrast = nullptr;
    QDoubleSpinBox* edtGamma = nullptr;
    QToolButton* btFromImage = nullptr;
    QToolButton* btViewPictures = nullptr;
    QToolButton* CollectionOrganizerSpeedButton = nullptr;
    QFrame* cmpPalette = nullptr;
    QSpinBox* edtLayerRange = nullptr;
    QFrame* pnlFilter = nullptr;
    QToolButton* btFilterRegions = nullptr;
    QLabel* lbFilterRange = nullptr;
    QSpinBox* edtFilterRange = nullptr;
    QLabel* lbFilterPasses = nullptr;
    QSpinBox* edtFilterPasses = nullptr;
    QToolButton* StartButton = nullptr;
    QToolButton* RepeatButton = nullptr;

    // Pop-up menus.
    QMenu* PopupMenuCollection = nullptr; // of the palette panel
    QAction* mnAddCollection = nullptr;
    QAction* mnEditCollection = nullptr;
    QAction* mnDeleteCollection = nullptr;
    QMenu* CollectionMenuItem = nullptr;
    QAction* CollectionDivMenuItem = nullptr;
    QAction* CopyColorMenuItem = nullptr;
    QAction* PasteColorMenuItem = nullptr;
    QAction* TuneColorMenuItem = nullptr;
    QMenu* UseRefColorPopupMenu = nullptr; // of the colour-mode buttons
    QAction* TuneColorMenuItem1 = nullptr;
    QMenu* ClipboardPopupMenu = nullptr; // of the image area
    QAction* popmnCopyImage = nullptr;
    QAction* popmnPasteImage = nullptr;

    // Buttons that select a mouse tool, with the tool each selects.
    std::vector<std::pair<QObject*, TToolMode>> toolButtons;

    QStatusBar* statusBar = nullptr;
};

// The control of the table that an enabling rule names (computeEnabling); null for a name
// that is no control of the rules.
QObject* RuledControl(const MainControls& controls, std::string_view name);

} // namespace varnell
