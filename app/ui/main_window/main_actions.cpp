/*
 * Creates the main window's menus, tool bars, bottom panel and pop-up menus with their design
 * texts, and returns pointers to them in a MainControls value. buildMainControls runs one builder
 * per area; the small helpers at the top create, name and place a single control. The order of the
 * builders matters, because later ones extend or use what earlier ones stored in the shared
 * MainControls. The widgets and actions belong to the window through their Qt parents, so the
 * returned struct owns nothing. Apart from tying some menu items to their tool bar commands, no
 * behaviour is connected here.
 */
#include "main_actions.h"

#include "app/ui/collections/palette_panel.h"
#include "app/ui/common/form_translator.h"
#include "app/ui/common/icons.h"
#include "app/ui/shows/target_geometry.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace varnell {

namespace {

// Design texts: what a control shows when the language file has nothing for it.
QAction* action(QWidget* owner, const char* name, const char* text,
                const QKeySequence& keys = QKeySequence()) {
    // Texts are read as UTF-8 because some hold characters outside ASCII, such as the degree sign;
    // object names are plain ASCII.
    auto* a = new QAction(QString::fromUtf8(text), owner);
    a->setObjectName(QString::fromLatin1(name));
    // An item without a key keeps an empty shortcut. With a key, it fires while the window holding
    // the action is active.
    if (!keys.isEmpty()) {
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    return a;
}

// The action is a child of owner, not of the menu: QMenu::addAction does not take ownership of an
// existing action, so it lives as long as the window even if the menu goes.
QAction* menuItem(QMenu* menu, QWidget* owner, const char* name, const char* text,
                  const QKeySequence& keys = QKeySequence()) {
    QAction* a = action(owner, name, text, keys);
    menu->addAction(a);
    return a;
}

// A submenu is two objects, the QMenu and the action that shows it in its parent menu. The action
// gets the name with "Item" added, so mnImageRotate gives mnImageRotateItem. The caller still has
// to add the menu to its parent.
QMenu* subMenu(QWidget* owner, const char* name, const char* title) {
    auto* m = new QMenu(QString::fromUtf8(title), owner);
    m->setObjectName(QString::fromLatin1(name));
    m->menuAction()->setObjectName(QString::fromLatin1(name) + QStringLiteral("Item"));
    return m;
}

// Creates a tool bar command. The bar makes the button for it, so the button can be looked up and
// named only after addAction; action and button then share one object name and differ by type.
QAction* toolAction(QToolBar* bar, QWidget* owner, const char* name, const char* text, IconId icon,
                    bool checkable = false) {
    QAction* a = action(owner, name, text);
    a->setIcon(programIcon(icon));
    a->setCheckable(checkable);
    bar->addAction(a);
    if (QWidget* button = bar->widgetForAction(a))
        button->setObjectName(QString::fromLatin1(name));
    return a;
}

// The text becomes the tool tip only, so the button shows just its icon unless the caller sets a
// text. Buttons are checkable by default since most on the panel select a tool; those that run a
// command pass false.
QToolButton* panelButton(QWidget* parent, const char* name, const char* text, IconId icon,
                         bool checkable = true) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(QString::fromUtf8(text));
    b->setIcon(programIcon(icon));
    b->setIconSize(QSize(28, 28));
    b->setCheckable(checkable);
    b->setAutoRaise(true);
    return b;
}

// Returns the widget with its own type, so that a control can be created, named and stored in one
// expression.
template <typename T> T* named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

void buildFileMenu(QMainWindow* w, MainControls& c) {
    QMenu* m = c.mmnFile = named(w->menuBar()->addMenu(QStringLiteral("&File")), "mmnFile");
    c.mnOpen = menuItem(m, w, "mnOpen", "&Open...", QKeySequence::Open);
    // Uses the platform's Save key, as the menu has no separate Save item.
    c.mnSaveAs = menuItem(m, w, "mnSaveAs", "Save &as...", QKeySequence::Save);
    m->addSeparator();
    c.mnAcquire = menuItem(m, w, "mnAcquire", "Ac&quire...");
    c.mnSelectSource = menuItem(m, w, "mnSelectSource", "Select &source...");
    m->addSeparator();
    c.mnOpenPalette = menuItem(m, w, "mnOpenPalette", "Open &collection...");
    c.mnSavePaletteAs = menuItem(m, w, "mnSavePaletteAs", "Save collection as...");
    c.CollectionManagerMenuItem =
        menuItem(m, w, "CollectionManagerMenuItem", "Collection &manager...");
    // The tag is kept as a dynamic property on the action itself, next to its object name.
    c.CollectionManagerMenuItem->setProperty(kTagProperty, 1100);
    c.mnOpenProcessing = menuItem(m, w, "mnOpenProcessing", "Open processing...");
    c.mnSaveProcessingAs = menuItem(m, w, "mnSaveProcessingAs", "Save processing as...");
    c.mnFileBatchProcessing = menuItem(m, w, "mnFileBatchProcessing", "Batch processing...");
    // These items are created and then hidden, so their pointers in MainControls are valid for
    // code that uses them.
    for (QAction* hidden : {c.mnOpenProcessing, c.mnSaveProcessingAs, c.mnFileBatchProcessing})
        hidden->setVisible(false);
    m->addSeparator();
    c.mnPrint = menuItem(m, w, "mnPrint", "&Print...", QKeySequence::Print);
    c.mnPrintAll = menuItem(m, w, "mnPrintAll", "Print a&ll...");
    c.mnSendTo = menuItem(m, w, "mnSendTo", "Sen&d image to...");
    // Kept in MainControls, unlike the other separators of this menu, because it must be shown and
    // hidden together with the recent files.
    c.mnSeparatorRecentFiles = m->addSeparator();
    c.mnSeparatorRecentFiles->setObjectName(QStringLiteral("mnSeparatorRecentFiles"));
    // Index 0 holds mnRecentFile1 and index 6 holds mnRecentFile7. The items start empty and
    // hidden, and whoever fills in a path must also show the item and the separator above.
    for (int i = 0; i < 7; ++i) {
        const QByteArray name = "mnRecentFile" + QByteArray::number(i + 1);
        c.mnRecentFile[static_cast<size_t>(i)] = menuItem(m, w, name.constData(), "");
        c.mnRecentFile[static_cast<size_t>(i)]->setVisible(false);
    }
    c.mnSeparatorRecentFiles->setVisible(false);
    m->addSeparator();
    c.mnExit = menuItem(m, w, "mnExit", "E&xit", QKeySequence::Quit);
}

void buildImageMenu(QMainWindow* w, MainControls& c) {
    QMenu* m = c.mmnImage = named(w->menuBar()->addMenu(QStringLiteral("&Image")), "mmnImage");
    c.mnImageCopy = menuItem(m, w, "mnImageCopy", "&Copy", QKeySequence::Copy);
    c.mnImagePaste = menuItem(m, w, "mnImagePaste", "&Paste as new", QKeySequence::Paste);
    m->addSeparator();
    c.mnImageInfo = menuItem(m, w, "mnImageInfo", "&Info...");
    c.mnImageResize = menuItem(m, w, "mnImageResize", "&Resize...");
    c.mnImageResolution = menuItem(m, w, "mnImageResolution", "Resol&ution...");
    c.mnImageRotate = subMenu(w, "mnImageRotate", "R&otate");
    m->addMenu(c.mnImageRotate);
    c.mnRotate90 = menuItem(c.mnImageRotate, w, "mnRotate90", "90\u00b0 CW");
    c.mnRotate180 = menuItem(c.mnImageRotate, w, "mnRotate180", "180\u00b0");
    // A clockwise turn by 270 degrees is the same as 90 degrees counter-clockwise, which is what
    // the text says.
    c.mnRotate270 = menuItem(c.mnImageRotate, w, "mnRotate270", "90\u00b0 CCW");
    c.FlipMenuItem = subMenu(w, "FlipMenuItem", "&Flip");
    // Set on the menu's action, because that is the item seen in the Image menu; the QMenu is the
    // pop-up it opens.
    c.FlipMenuItem->menuAction()->setProperty(kTagProperty, 1003);
    m->addMenu(c.FlipMenuItem);
    c.FlipHorizontalMenuItem = menuItem(c.FlipMenuItem, w, "FlipHorizontalMenuItem", "&Horizontal");
    c.FlipHorizontalMenuItem->setProperty(kTagProperty, 1004);
    c.FlipVerticalMenuItem = menuItem(c.FlipMenuItem, w, "FlipVerticalMenuItem", "&Vertical");
    c.FlipVerticalMenuItem->setProperty(kTagProperty, 1005);
    c.mnImageConvertToGray = menuItem(m, w, "mnImageConvertToGray", "Convert to &grayscale");
    c.InvertImageMenuItem = menuItem(m, w, "InvertImageMenuItem", "I&nvert");
    c.InvertImageMenuItem->setProperty(kTagProperty, 1002);
    c.mnImagePanorama = menuItem(m, w, "mnImagePanorama", "P&anorama");
    c.mnImagePanorama->setVisible(false); // the item has no command: it stays, hidden
    m->addSeparator();
    c.mnImageStart =
        menuItem(m, w, "mnImageStart", "Start", QKeySequence(Qt::CTRL | Qt::Key_Return));
    c.mnImageRepeat = menuItem(m, w, "mnImageRepeat", "Repeat", QKeySequence(Qt::CTRL | Qt::Key_R));
}

void buildOperationMenu(QMainWindow* w, MainControls& c) {
    QMenu* m = c.mmnOperation =
        named(w->menuBar()->addMenu(QStringLiteral("O&peration")), "mmnOperation");
    m->menuAction()->setObjectName(QStringLiteral("mmnOperationItem"));
    // A QActionGroup is exclusive by default: checking one operation unchecks the one before.
    c.operationGroup = new QActionGroup(w);
    // names, texts and the stored index go together by position. Both arrays need at least as many
    // entries as operationItems, whose size sets the loop's end.
    const char* names[] = {"mnOperationImageCorrection",       "mnOperationLayerCorrection",
                           "mnOperationLayerColorReplacement", "mnOperationLayerFilling",
                           "mnOperationLayerTransfer",         "mnOperationColorFilter",
                           "NegativeCorrectionMenuItem"};
    const char* texts[] = {"Image correction",   "Layer correction", "Layer colour replacement",
                           "Layer filling",      "Layer transfer",   "Colour filter",
                           "Negative correction"};
    for (int i = 0; i < static_cast<int>(c.operationItems.size()); ++i) {
        QAction* a = menuItem(m, w, names[i], texts[i]);
        a->setCheckable(true);
        // Lets a handler of the whole group tell which operation was chosen: 0 for image
        // correction up to 6 for negative correction.
        a->setData(i);
        c.operationGroup->addAction(a);
        c.operationItems[static_cast<size_t>(i)] = a;
    }
    // One operation is checked from the start, so the exclusive group always has a current one.
    c.operationItems[0]->setChecked(true);
    m->menuAction()->setVisible(false); // the standard layout keeps the Operation menu hidden
}

void buildLaterMenus(QMainWindow* w, MainControls& c) {
    // Options is a plain action in the menu bar, so a click triggers it at once instead of opening
    // a menu.
    c.mmnOptions = action(w, "mmnOptions", "&Options");
    w->menuBar()->addAction(c.mmnOptions);

    QMenu* m = c.mmnWindows =
        named(w->menuBar()->addMenu(QStringLiteral("&Windows")), "mmnWindows");
    c.mnWindowTile = menuItem(m, w, "mnWindowTile", "&Tile");
    c.mnWindowCascade = menuItem(m, w, "mnWindowCascade", "&Cascade");
    c.mnWindowCloseAll = menuItem(m, w, "mnWindowCloseAll", "Close &all");
    c.mnWindowFitToImage = menuItem(m, w, "mnWindowFitToImage", "&Fit window to image");
    c.mnWindowFitImageToWindow = menuItem(m, w, "mnWindowFitImageToWindow", "Fit &image to window",
                                          QKeySequence(Qt::CTRL | Qt::Key_9));
    m->addSeparator();
    // Every binding of the platform's zoom keys (Ctrl++ and, where it has one, Ctrl+=).
    c.mnWindowZoomIn = menuItem(m, w, "mnWindowZoomIn", "Zoom i&n");
    c.mnWindowZoomIn->setShortcuts(QKeySequence::ZoomIn);
    c.mnWindowZoomOut = menuItem(m, w, "mnWindowZoomOut", "Zoom &out");
    c.mnWindowZoomOut->setShortcuts(QKeySequence::ZoomOut);
    c.mnWindowZoom1to1 =
        menuItem(m, w, "mnWindowZoom1to1", "Zoom 1:1", QKeySequence(Qt::CTRL | Qt::Key_0));

    m = c.mmnExamples = named(w->menuBar()->addMenu(QStringLiteral("E&xamples")), "mmnExamples");
    // The items after the last built-in example exist, hidden, and play nothing.
    constexpr int kBuiltInExamples = 13;
    // Numbering starts at 1 in the name, the text and the data. Index 12 is Example 13, the last
    // one shown; index 13 would be mnExample14 with data 14, and stays hidden.
    for (int i = 0; i < static_cast<int>(c.mnExample.size()); ++i) {
        const QByteArray name = "mnExample" + QByteArray::number(i + 1);
        const QByteArray text = "Example " + QByteArray::number(i + 1);
        c.mnExample[static_cast<size_t>(i)] = menuItem(m, w, name.constData(), text.constData());
        c.mnExample[static_cast<size_t>(i)]->setData(i + 1);
        c.mnExample[static_cast<size_t>(i)]->setVisible(i < kBuiltInExamples);
    }
    m->addSeparator();
    c.mnShowPlayer = menuItem(m, w, "mnShowPlayer", "Example &player...");
    c.mnMakeExample = menuItem(m, w, "mnMakeExample", "&Make example...");
    c.mnMakeExample->setVisible(false); // hidden; its Ctrl+M shortcut is installed by the window
    c.mnTranslateExample = menuItem(m, w, "mnTranslateExample", "&Translate example...");

    m = c.mmnHelp = named(w->menuBar()->addMenu(QStringLiteral("&Help")), "mmnHelp");
    c.mnHelpYourfirststep = menuItem(m, w, "mnHelpYourfirststep", "Your &first steps");
    c.mnHelpContents = menuItem(m, w, "mnHelpContents", "&Contents", QKeySequence::HelpContents);
    c.mnHelpTechnicalSupport = menuItem(m, w, "mnHelpTechnicalSupport", "Technical &support");
    m->addSeparator();
    c.mnHelpAbout = menuItem(m, w, "mnHelpAbout", "&About...");
}

void buildMainToolbar(QMainWindow* w, MainControls& c) {
    QToolBar* bar = c.mainToolbar = named(new QToolBar(QStringLiteral("Main"), w), "MainToolbar");
    bar->setMovable(false);
    bar->setIconSize(QSize(24, 24));
    w->addToolBar(Qt::TopToolBarArea, bar);
    c.tbOpen = toolAction(bar, w, "tbOpen", "Open", IconId::Open);
    c.tbSaveAs = toolAction(bar, w, "tbSaveAs", "Save as", IconId::SaveAs);
    c.tbPrint = toolAction(bar, w, "tbPrint", "Print", IconId::Print);
    c.tbPrintAll = toolAction(bar, w, "tbPrintAll", "Print all", IconId::PrintAll);
    bar->addSeparator();
    // Zoom in and Zoom out are checkable because they are tools that stay selected and then act on
    // clicks in the picture; Zoom 1:1 is a plain command.
    c.tbZoomIn = toolAction(bar, w, "tbZoomIn", "Zoom in", IconId::ZoomIn, true);
    c.tbZoom1to1 = toolAction(bar, w, "tbZoom1to1", "Zoom 1:1", IconId::Zoom1to1);
    c.tbZoomOut = toolAction(bar, w, "tbZoomOut", "Zoom out", IconId::ZoomOut, true);
    c.tbFitImageToWindow =
        toolAction(bar, w, "tbFitImageToWindow", "Fit image to window", IconId::FitImageToWindow);
    c.tbEyedropper = toolAction(bar, w, "tbEyedropper", "Eyedropper", IconId::Eyedropper, true);
    c.tbCrop = toolAction(bar, w, "tbCrop", "Crop", IconId::Crop, true);
    bar->addSeparator();
    c.btExtHatchRectArea = toolAction(bar, w, "btExtHatchRectArea", "Rectangular area (outside)",
                                      IconId::ExtHatchRect, true);
    c.btIntHatchRectArea = toolAction(bar, w, "btIntHatchRectArea", "Rectangular area (inside)",
                                      IconId::IntHatchRect, true);
    c.btExtHatchPolyArea = toolAction(bar, w, "btExtHatchPolyArea", "Free-hand area (outside)",
                                      IconId::ExtHatchPoly, true);
    c.btIntHatchPolyArea = toolAction(bar, w, "btIntHatchPolyArea", "Free-hand area (inside)",
                                      IconId::IntHatchPoly, true);
    c.btDeleteHatchAreas =
        toolAction(bar, w, "btDeleteHatchAreas", "Delete all areas", IconId::DeleteHatch);
    bar->addSeparator();
    c.tbStart = toolAction(bar, w, "tbStart", "Start", IconId::Start);
    c.tbRepeat = toolAction(bar, w, "tbRepeat", "Repeat", IconId::Repeat);
    // widgetForAction returns a plain QWidget, so the cast is needed to reach the button style.
    // Only these two buttons show their text beside the icon.
    for (QAction* a : {c.tbStart, c.tbRepeat})
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a)))
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // A widget rather than an action, so the tool bar takes it through addWidget and not through
    // toolAction.
    c.cmbCreateNewImage =
        named(new QCheckBox(QStringLiteral("Create new window"), bar), "cmbCreateNewImage");
    bar->addWidget(c.cmbCreateNewImage);
    bar->addSeparator();
    c.tbNextWindow = toolAction(bar, w, "tbNextWindow", "Next window", IconId::NextWindow);
    c.tbTile = toolAction(bar, w, "tbTile", "Tile", IconId::Tile);
    c.tbCloseAll = toolAction(bar, w, "tbCloseAll", "Close all", IconId::CloseAll);

    // Pairs each checkable control of this tool bar with its tool code. The assignment replaces
    // the whole list, so this must run before buildBottomPanel, which appends to it. A new
    // checkable tool needs an entry here too.
    c.toolButtons = {{c.tbZoomIn, kToolZoomIn},
                     {c.tbZoomOut, kToolZoomOut},
                     {c.tbCrop, kToolCrop},
                     {c.tbEyedropper, kToolEyedropper},
                     {c.btIntHatchRectArea, kToolRectAreaInt},
                     {c.btExtHatchRectArea, kToolRectAreaExt},
                     {c.btIntHatchPolyArea, kToolPolyAreaInt},
                     {c.btExtHatchPolyArea, kToolPolyAreaExt}};
}

// Adds a framed box with a horizontal layout to the panel's row. Callers reach the layout through
// frame->layout() and add their controls to it; creating a control with the frame as parent does
// not place it.
QFrame* panelGroup(QWidget* parent, QHBoxLayout* row) {
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    row->addWidget(frame);
    return frame;
}

void buildBottomPanel(QMainWindow* w, MainControls& c) {
    QToolBar* bar = c.bottomToolbar =
        named(new QToolBar(QStringLiteral("Bottom"), w), "BottomToolbar");
    bar->setMovable(false);
    w->addToolBar(Qt::BottomToolBarArea, bar);
    // The bottom bar holds this one widget, which carries its own layout, so that the groups are
    // arranged by the row below and not by the tool bar.
    QWidget* panel = c.bottomPanel = named(new QWidget(bar), kBottomPanelName);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(6);

    QFrame* refs = panelGroup(panel, row);
    c.RefNegativeButton = panelButton(refs, "RefNegativeButton", "Negative", IconId::RefNegative);
    c.RefNegativeButton->setProperty(kTagProperty, 1001);
    c.btRefWhite = panelButton(refs, "btRefWhite", "Reference white", IconId::RefWhite);
    c.btRefBlack = panelButton(refs, "btRefBlack", "Reference black", IconId::RefBlack);
    c.btRefGray = panelButton(refs, "btRefGray", "Reference gray", IconId::RefGray);
    c.btRefColor = panelButton(refs, "btRefColor", "Reference colour", IconId::RefColor);
    // The order of this list decides the place on screen, not the order of creation: Negative is
    // created first but stands last, just before Auto.
    for (QWidget* b : {static_cast<QWidget*>(c.btRefWhite), static_cast<QWidget*>(c.btRefBlack),
                       static_cast<QWidget*>(c.btRefGray), static_cast<QWidget*>(c.btRefColor),
                       static_cast<QWidget*>(c.RefNegativeButton)})
        refs->layout()->addWidget(b);
    c.chbAuto = named(new QCheckBox(QStringLiteral("Auto"), refs), "chbAuto");
    refs->layout()->addWidget(c.chbAuto);

    QFrame* modes = panelGroup(panel, row);
    c.lbBrightness = named(new QLabel(QStringLiteral("Mode:"), modes), "lbBrightness");
    // The three radio buttons exclude one another because they share the parent modes. Giving one
    // of them another parent would take it out of that group.
    c.rbtColor = named(new QRadioButton(QStringLiteral("Colour"), modes), "rbtColor");
    c.rbtColorBrightness = named(new QRadioButton(QStringLiteral("Colour and brightness"), modes),
                                 "rbtColorBrightness");
    c.rbtBrightness = named(new QRadioButton(QStringLiteral("Brightness"), modes), "rbtBrightness");
    // The mode label beside a column of the three modes keeps the panel narrow.
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    for (QWidget* x :
         {static_cast<QWidget*>(c.rbtColor), static_cast<QWidget*>(c.rbtColorBrightness),
          static_cast<QWidget*>(c.rbtBrightness)})
        column->addWidget(x);
    // The cast holds because panelGroup gives its frames a QHBoxLayout; addLayout is not a member
    // of the QLayout that layout() returns.
    auto* modesRow = static_cast<QHBoxLayout*>(modes->layout());
    modesRow->addWidget(c.lbBrightness);
    modesRow->addLayout(column);
    c.rbtColor->setChecked(true);

    QFrame* tone = panelGroup(panel, row);
    // Has no member in MainControls; other code can find it by its object name.
    auto* gammaLabel = named(new QLabel(QStringLiteral("\u03b3"), tone), "lbGamma");
    c.edtGamma = named(new QDoubleSpinBox(tone), "edtGamma");
    // The lower bound keeps gamma above zero. One step changes it by 0.1, so 1.00 goes to 1.10,
    // while finer values down to 0.01 can be typed.
    c.edtGamma->setRange(0.01, 9.99);
    c.edtGamma->setSingleStep(0.1);
    c.edtGamma->setDecimals(2);
    c.edtGamma->setValue(1.0);
    c.lbContrast = named(new QLabel(QStringLiteral("Contrast:"), tone), "lbContrast");
    c.btRefLight = panelButton(tone, "btRefLight", "Light contrast", IconId::RefLight);
    c.btRefDark = panelButton(tone, "btRefDark", "Dark contrast", IconId::RefDark);
    // A braced list needs one element type, so the label, the spin box and the buttons are cast to
    // their common base.
    for (QWidget* x : {static_cast<QWidget*>(gammaLabel), static_cast<QWidget*>(c.edtGamma),
                       static_cast<QWidget*>(c.lbContrast), static_cast<QWidget*>(c.btRefLight),
                       static_cast<QWidget*>(c.btRefDark)})
        tone->layout()->addWidget(x);

    QFrame* palette = panelGroup(panel, row);
    c.btFromImage = panelButton(palette, "btFromImage", "Colour from image", IconId::FromImage);
    c.cmpPalette = named(new TPalettePanel(palette), "cmpPalette");
    c.cmpPalette->setFrameShape(QFrame::Panel);
    c.cmpPalette->setFrameShadow(QFrame::Sunken);
    c.cmpPalette->setMinimumSize(140, 30);
    // With this policy a right click makes the panel emit customContextMenuRequested and opens
    // nothing by itself; a connected slot has to show the menu.
    c.cmpPalette->setContextMenuPolicy(Qt::CustomContextMenu);
    // Not added to the palette group's layout below, so no place is reserved for it and it does
    // not affect the width of the group.
    c.edtLayerRange = named(new QSpinBox(palette), "edtLayerRange");
    c.edtLayerRange->setRange(-99, 100);
    c.edtLayerRange->setVisible(false); // lies behind the palette strip in the standard layout
    // A command and not a tool, so it is not checkable and has no entry in toolButtons. The same
    // goes for the collection manager button.
    c.btViewPictures =
        panelButton(palette, "btViewPictures", "View pictures", IconId::ShowPictures, false);
    c.CollectionOrganizerSpeedButton =
        panelButton(palette, "CollectionOrganizerSpeedButton", "Collection manager",
                    IconId::CollectionOrganizer, false);
    c.CollectionOrganizerSpeedButton->setProperty(kTagProperty, 1101);
    for (QWidget* x : {static_cast<QWidget*>(c.btFromImage), static_cast<QWidget*>(c.cmpPalette),
                       static_cast<QWidget*>(c.btViewPictures),
                       static_cast<QWidget*>(c.CollectionOrganizerSpeedButton)})
        palette->layout()->addWidget(x);

    // Built without panelGroup, since the frame is kept in MainControls: showing or hiding it
    // switches the whole filter group at once, and a hidden widget takes no room in the row.
    c.pnlFilter = named(new QFrame(panel), "pnlFilter");
    auto* filter = new QHBoxLayout(c.pnlFilter);
    filter->setContentsMargins(2, 0, 2, 0);
    c.btFilterRegions =
        panelButton(c.pnlFilter, "btFilterRegions", "Filter regions", IconId::FilterRegions);
    c.lbFilterRange = named(new QLabel(QStringLiteral("Range:"), c.pnlFilter), "lbFilterRange");
    c.edtFilterRange = named(new QSpinBox(c.pnlFilter), "edtFilterRange");
    c.edtFilterRange->setRange(-99, 100);
    c.lbFilterPasses = named(new QLabel(QStringLiteral("Passes:"), c.pnlFilter), "lbFilterPasses");
    c.edtFilterPasses = named(new QSpinBox(c.pnlFilter), "edtFilterPasses");
    // At least one pass, so the value can be used as a count without a check for zero.
    c.edtFilterPasses->setRange(1, 10);
    for (QWidget* x :
         {static_cast<QWidget*>(c.btFilterRegions), static_cast<QWidget*>(c.lbFilterRange),
          static_cast<QWidget*>(c.edtFilterRange), static_cast<QWidget*>(c.lbFilterPasses),
          static_cast<QWidget*>(c.edtFilterPasses)})
        filter->addWidget(x);
    row->addWidget(c.pnlFilter);
    c.pnlFilter->setVisible(false); // hidden in the standard layout

    // Takes up the spare width, so that what is added after it is pushed to the right end.
    row->addStretch(1);
    // Start and Repeat sit at the right end in BevelExampleBase, whose left edge is the
    // horizontal reference length of example shows: it follows the panel's width.
    auto* bevel = named(new QFrame(panel), kBevelExampleBaseName);
    auto* end = new QHBoxLayout(bevel);
    end->setContentsMargins(0, 0, 0, 0);
    // Follows the row's spacing, 6 here, so that Start and Repeat stand as far apart as the groups
    // do.
    end->setSpacing(row->spacing());
    c.StartButton = panelButton(bevel, "StartButton", "Start", IconId::Start, false);
    c.RepeatButton = panelButton(bevel, "RepeatButton", "Repeat", IconId::Repeat, false);
    for (QToolButton* b : {c.StartButton, c.RepeatButton}) {
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // panelButton sets the text as tool tip only, and the style above needs a button text to
        // show.
        b->setText(b->toolTip());
        end->addWidget(b);
    }
    row->addWidget(bevel);
    // On a narrow screen the panel gives way (its right end is cut) rather than forcing the
    // window wider than the screen.
    panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // An explicit minimum replaces the one the layout would ask for, so the panel can shrink to
    // 320 pixels even though its controls need more.
    panel->setMinimumWidth(320);
    bar->addWidget(panel);

    // Appends the panel's checkable buttons to the entries made by buildMainToolbar. btRefColor
    // and btFilterRegions share kToolRefColor, so that code alone does not identify one button.
    for (auto [button, code] :
         {std::pair{c.btRefWhite, kToolRefWhite}, std::pair{c.btRefBlack, kToolRefBlack},
          std::pair{c.btRefGray, kToolRefGray}, std::pair{c.btRefColor, kToolRefColor},
          std::pair{c.btRefLight, kToolRefLight}, std::pair{c.btRefDark, kToolRefDark},
          std::pair{c.btFromImage, kToolFromImage}, std::pair{c.btFilterRegions, kToolRefColor},
          std::pair{c.RefNegativeButton, kToolRefNegative}})
        c.toolButtons.emplace_back(button, code);
}

// Creates menus that belong to no menu bar and must be opened by code. It needs the mode buttons,
// so it runs after buildBottomPanel.
void buildPopupMenus(QMainWindow* w, MainControls& c) {
    QMenu* m = c.PopupMenuCollection = named(new QMenu(w), "PopupMenuCollection");
    c.mnAddCollection = menuItem(m, w, "mnAddCollection", "&Add...");
    c.mnEditCollection = menuItem(m, w, "mnEditCollection", "&Edit...");
    c.mnDeleteCollection = menuItem(m, w, "mnDeleteCollection", "&Delete");
    m->addSeparator();
    c.CopyColorMenuItem = menuItem(m, w, "CopyColorMenuItem", "&Copy");
    c.PasteColorMenuItem = menuItem(m, w, "PasteColorMenuItem", "&Paste");
    // The divider and the Collections submenu are stored so that they can be shown together; both
    // start hidden.
    c.CollectionDivMenuItem = m->addSeparator();
    c.CollectionDivMenuItem->setObjectName(QStringLiteral("CollectionDivMenuItem"));
    c.CollectionMenuItem = subMenu(w, "CollectionMenuItem", "C&ollections");
    m->addMenu(c.CollectionMenuItem);
    c.CollectionDivMenuItem->setVisible(false);
    // The submenu is hidden through its action. Calling setVisible on the QMenu itself would open
    // or close the pop-up and leave the item in place.
    c.CollectionMenuItem->menuAction()->setVisible(false);
    m->addSeparator();
    c.TuneColorMenuItem = menuItem(m, w, "TuneColorMenuItem", "Tune..");
    c.TuneColorMenuItem->setProperty(kTagProperty, 1000);

    m = c.UseRefColorPopupMenu = named(new QMenu(w), "UseRefColorPopupMenu");
    // A second action with its own object name but the same tag, 1000, as TuneColorMenuItem, which
    // belongs to the other pop-up menu.
    c.TuneColorMenuItem1 = menuItem(m, w, "TuneColorMenuItem1", "Tune..");
    c.TuneColorMenuItem1->setProperty(kTagProperty, 1000);
    // Makes the mode buttons emit customContextMenuRequested on a right click, as the palette
    // does.
    for (QWidget* x :
         {static_cast<QWidget*>(c.rbtColor), static_cast<QWidget*>(c.rbtColorBrightness),
          static_cast<QWidget*>(c.rbtBrightness)})
        x->setContextMenuPolicy(Qt::CustomContextMenu);

    m = c.ClipboardPopupMenu = named(new QMenu(w), "ClipboardPopupMenu");
    // Separate actions from the Image menu's Copy and Paste, and without keys: the same key on two
    // active actions is ambiguous in Qt, and neither would be triggered.
    c.popmnCopyImage = menuItem(m, w, "popmnCopyImage", "&Copy");
    c.popmnPasteImage = menuItem(m, w, "popmnPasteImage", "&Paste as new");
}

// An item that is enabled whenever the command is.
void enableWith(QAction* item, const QAction* command) {
    // The connection works one way: disabling the item leaves the command as it is.
    QObject::connect(command, &QAction::enabledChanged, item, &QAction::setEnabled);
    // The signal reports changes only, so the present state has to be copied once.
    item->setEnabled(command->isEnabled());
}

// A menu item that gives a tool bar command its key: it runs the command and is enabled with it.
void mirror(QAction* item, QAction* command) {
    // The item triggers the command instead of repeating its work, so code connected to the
    // command serves both. A disabled command ignores the trigger.
    QObject::connect(item, &QAction::triggered, command, &QAction::trigger);
    enableWith(item, command);
}

} // namespace

MainControls buildMainControls(QMainWindow* window) {
    MainControls c;
    // buildMainToolbar must come before buildBottomPanel because of toolButtons, and
    // buildBottomPanel before buildPopupMenus because of the mode buttons. The connections come
    // last, as they need both the menu items and the tool bar commands.
    buildFileMenu(window, c);
    buildImageMenu(window, c);
    buildOperationMenu(window, c);
    buildLaterMenus(window, c);
    buildMainToolbar(window, c);
    buildBottomPanel(window, c);
    buildPopupMenus(window, c);
    mirror(c.mnImageStart, c.tbStart);
    mirror(c.mnImageRepeat, c.tbRepeat);
    mirror(c.mnWindowZoom1to1, c.tbZoom1to1);
    // The zoom steps need a picture, as 1:1 does.
    for (QAction* zoom : {c.mnWindowZoomIn, c.mnWindowZoomOut})
        enableWith(zoom, c.tbZoom1to1);
    // QMainWindow creates its status bar on the first call, so this is never null.
    c.statusBar = window->statusBar();
    return c;
}

} // namespace varnell
