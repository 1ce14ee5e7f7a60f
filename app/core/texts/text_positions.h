/*
 * Gives each text a name that stands for a section and a zero-based position in it. A caller hands
 * a namespace's kSection and one of its constants to TextSource::text, which returns an empty
 * string when nothing is there. The compiler cannot check a number against the language file, so a
 * wrong one shows up only as a blank or unrelated text on screen. Several names recur in different
 * namespaces with different numbers, so the section and the position must come from the same
 * namespace.
 */
#pragma once
// The positions of the texts that the program reads from the language file, by section: each
// section lists its texts in file order, position 0 first. The names say what the text says.

namespace varnell {

namespace CommonText {
inline constexpr char kSection[] = "Common";
// The text carries a "%d", so it needs one integer before it is shown; with 3 it reads "Untitled
// 3".
inline constexpr int Untitled = 0; // "Untitled %d"
inline constexpr int CollectionChangedSaveIt = 1;
inline constexpr int ZoomInHint = 2;
inline constexpr int ZoomOutHint = 3;
inline constexpr int MarkReferenceHint = 4;
inline constexpr int DrawAreaOutlineHint = 5;
inline constexpr int DragAreaHint = 6;
inline constexpr int CropHint = 7;
// The numbering jumps from 7 to 11 here, and there are more such gaps below. Each constant is a
// fixed place in the file's list, so closing a gap would make every later name fetch a different
// text.
inline constexpr int MarkColorRegionFirst = 11;
inline constexpr int CorrectingImage = 12;
inline constexpr int CorrectingLayer = 13;
inline constexpr int ReplacingLayerColor = 14;
inline constexpr int FillingLayer = 15;
inline constexpr int TransferringLayer = 16;
inline constexpr int FilteringColors = 17;
inline constexpr int DragCropFrameFirst = 18;
inline constexpr int Cropping = 19;
inline constexpr int ProcessingImage = 20;
inline constexpr int Rotating = 21;
inline constexpr int Resizing = 22;
inline constexpr int CollectionCannotBeRead = 24;
inline constexpr int CollectionCannotBeWritten = 25;
// One string has to be filled in for the "%s" before this text is shown.
inline constexpr int FileNotFound = 33; // "%s"
inline constexpr int ErrorCaption = 35;
inline constexpr int InformationCaption = 36;
inline constexpr int WarningCaption = 37;
inline constexpr int NotACollectionFile = 38;
inline constexpr int CollectionVersionNotSupported = 39;
inline constexpr int FewScreenColors = 51;
inline constexpr int NoMailProgram = 52;
inline constexpr int PictureNotSent = 53;
inline constexpr int ClipboardCannotBeOpened = 55;
inline constexpr int NoScannerInterface = 56;
inline constexpr int NotEnoughMemory = 57;
inline constexpr int Only24BitPictures = 58;
inline constexpr int Loading = 59; // "Loading %s..."
// Loading is at 59 and this one at 61, so neither can be reached by adding one to the other. The
// three dots are part of the text, so the caller supplies only what replaces "%s".
inline constexpr int Saving = 61;  // "Saving %s..."
inline constexpr int Help = 63;
// The export option dialogs fetch their Cancel caption with the plain number 64 instead of this
// constant, so a change here has to be made there as well.
inline constexpr int Cancel = 64;
inline constexpr int Yes = 65;
inline constexpr int No = 66;
inline constexpr int Next = 67;
inline constexpr int Width = 69;
inline constexpr int Height = 70;
inline constexpr int Resolution = 71;
inline constexpr int Pixels = 76;
inline constexpr int Bits = 77;
inline constexpr int SaveBeforeSending = 78;
// Example shows.
inline constexpr int ExampleCannotBeLoaded = 31; // "%s": the file
// The text begins with its own blank and dash, so it is joined straight to the base caption with
// no separator added.
inline constexpr int ExampleCaption = 40;        // " - example %s", after the base caption
// Both placeholders take strings, so swapping the arguments raises no error and merely names the
// folder as the file. The file name goes first.
inline constexpr int ExampleNotFound = 48;       // "%s" the file name, "%s" the folder
inline constexpr int ExampleClosesWindows = 49;
inline constexpr int MaximiseForExample = 50;
inline constexpr int ExampleFinished = 54;
// The two placeholders stand side by side and both take a line break, so this text needs two
// arguments although neither is visible as words.
inline constexpr int ExamplePaused = 80; // "%s%s": two line breaks
inline constexpr int BreakExample = 81;
inline constexpr int ContinueExample = 82;
// There is a single placeholder for three facts, so the number, event and target must be joined
// into one string beforehand.
inline constexpr int ExampleCannotGoOn = 103; // "%s": the command's number, event and target
} // namespace CommonText

namespace BottomToolbarText {
inline constexpr char kSection[] = "Bottom Toolbar";
inline constexpr int ScrollCollection = 10;
inline constexpr int MoveSelectedColor = 11;
// Positions 12 to 25 of this section have no name here, so the gamma texts do not follow on from
// the two hints above.
inline constexpr int Gamma = 26;
inline constexpr int AddGamma = 27;
inline constexpr int AddGammaHint = 28;
inline constexpr int DeleteGamma = 29;
inline constexpr int DeleteGammaHint = 30;
inline constexpr int LightContrast = 31;
inline constexpr int DarkContrast = 32;
} // namespace BottomToolbarText

namespace MainMenuText {
inline constexpr char kSection[] = "Main Menu";
inline constexpr int Open = 1;
inline constexpr int SaveAs = 2;
// A position means something only together with its section: 67 is this entry in "Main Menu" but
// Next in "Common".
inline constexpr int OpenReferences = 67;
inline constexpr int SaveReferencesAs = 68;
} // namespace MainMenuText

namespace MainDialogsText {
inline constexpr char kSection[] = "Main Dialogs";
inline constexpr int PictureFilter = 0;
inline constexpr int CollectionFilter = 1;
inline constexpr int OpenCollection = 2;
// OptionsText has a SaveCollection too, at position 2. Mixing the two namespaces compiles and
// fetches another text.
inline constexpr int SaveCollection = 3;
} // namespace MainDialogsText

namespace ChildWindowText {
// The small "w" does no harm, since TextSource matches section names without regard to case. The
// blank between the words does count.
inline constexpr char kSection[] = "Child window";
inline constexpr int DeleteActiveRegion = 0;
inline constexpr int DeleteAllRegions = 1;
inline constexpr int DeleteAllAreas = 2;
inline constexpr int ZoomIn = 3;
inline constexpr int ZoomOut = 4;
inline constexpr int Copy = 5;
inline constexpr int PictureChangedSaveIt = 8; // "%s"
} // namespace ChildWindowText

namespace InputOutputText {
inline constexpr char kSection[] = "INPUT_OUTPUT";
// The names start at 10 because positions 0 to 9 of this section hold the error texts of the
// picture kit, which StandInPictureKit::errorText picks by index.
inline constexpr int OnlyKnownFileTypes = 10;
inline constexpr int ShowBeforeSaving = 11;
// The export option dialogs ask for positions 11 to 17 by plain number: 12, 14 and 17 are their
// window captions. Renumbering here does not reach them.
inline constexpr int JpegOptions = 12;
inline constexpr int Quality = 13;
inline constexpr int TiffOptions = 14;
inline constexpr int Compression = 15;
inline constexpr int Uncompressed = 16;
inline constexpr int PngOptions = 17;
inline constexpr int Interlacing = 18;
inline constexpr int Interlaced = 19;
inline constexpr int Noninterlaced = 20;
} // namespace InputOutputText

namespace OptionsText {
inline constexpr char kSection[] = "Options";
inline constexpr int Caption = 0;
inline constexpr int PromptToSave = 1;
inline constexpr int SaveCollection = 2;
inline constexpr int FitWindowAfterZoom = 3;
inline constexpr int ShowTechniques = 4;
inline constexpr int ProgressDelay = 5;
inline constexpr int Language = 6;
inline constexpr int LanguageFile = 7;
inline constexpr int LanguageChangesAtNextStart = 8;
inline constexpr int HelpChangesAtNextStart = 9;
inline constexpr int ShowJpegOptions = 10;
inline constexpr int ShowTiffOptions = 11;
inline constexpr int ShowPngOptions = 12;
inline constexpr int HelpFile = 13;
inline constexpr int ShowAllOperations = 14;
inline constexpr int HistoryMemory = 15;
} // namespace OptionsText

namespace ImageSizeText {
inline constexpr char kSection[] = "Image Size";
inline constexpr int Caption = 0;
// Width and Height exist in "Common" as well, at 69 and 70, and Resolution at 71; these are
// separate entries that can be worded differently.
inline constexpr int Width = 1;
inline constexpr int Height = 2;
inline constexpr int Units = 3;
// Position 4 is skipped between Units and Inches, so the unit names cannot be counted on from
// Units.
inline constexpr int Inches = 5;
inline constexpr int Centimetres = 6;
inline constexpr int KeepProportions = 7;
inline constexpr int Start = 8;
inline constexpr int CurrentSize = 9;
inline constexpr int Resolution = 10;
} // namespace ImageSizeText

namespace ImageResolutionText {
inline constexpr char kSection[] = "Image Resolution";
inline constexpr int Caption = 0;
inline constexpr int CurrentResolution = 1;
inline constexpr int Display = 2;
inline constexpr int Printer = 3;
inline constexpr int UserDefined = 4;
inline constexpr int Horizontal = 5;
inline constexpr int Vertical = 6;
} // namespace ImageResolutionText

namespace ImageInformationText {
inline constexpr char kSection[] = "Image Information";
inline constexpr int Caption = 0;
inline constexpr int ColorDepth = 1;
inline constexpr int MemorySize = 2;
// The placeholder takes a whole number already converted to kilobytes, so 3145728 bytes are passed
// as 3072.
inline constexpr int Kilobytes = 3; // "%d": the size in memory in kilobytes
} // namespace ImageInformationText

namespace ColorDialogText {
inline constexpr char kSection[] = "Color Dialog";
inline constexpr int AddColor = 0;
inline constexpr int EditColor = 1;
inline constexpr int Red = 2;
inline constexpr int Green = 3;
inline constexpr int Blue = 4;
inline constexpr int Cyan = 5;
inline constexpr int Magenta = 6;
inline constexpr int Yellow = 7;
inline constexpr int Brightness = 8;
inline constexpr int Comment = 9;
inline constexpr int MakeGray = 10;
inline constexpr int SystemPalette = 11;
} // namespace ColorDialogText

namespace ProgressBoxText {
inline constexpr char kSection[] = "Progress Box";
inline constexpr int EstimatedTime = 0;
inline constexpr int ElapsedTime = 1;
} // namespace ProgressBoxText

namespace AbortPrintingText {
inline constexpr char kSection[] = "Abort Printing";
inline constexpr int Caption = 0;
inline constexpr int Printing = 1;
inline constexpr int OnPrinter = 2; // "%s": the printer's name
} // namespace AbortPrintingText

namespace ScannerText {
inline constexpr char kSection[] = "Scanner";
// The one named entry of this section is at 8, not at the start of the list.
inline constexpr int NoScannerFound = 8;
} // namespace ScannerText

namespace TechniquesText {
inline constexpr char kSection[] = "Techniques Dialog";
inline constexpr int Technique = 0;
inline constexpr int WatchTheExample = 1; // "%d"
// The text of technique n is at FirstTechnique + n - 1.
inline constexpr int FirstTechnique = 2;
// The caption comes after the technique texts here, while the other sections with a Caption have
// it at 0. That leaves positions 2 to 16 for techniques 1 to 15; a technique 16 would compute 2 +
// 16 - 1 = 17 and show this caption instead.
inline constexpr int Caption = 17;
inline constexpr int ShowAtStartUp = 18;
inline constexpr int ButtonsHint = 19;
} // namespace TechniquesText

namespace AboutText {
inline constexpr char kSection[] = "About";
// The lines of the About box follow one another from here.
inline constexpr int FirstLine = 0;
} // namespace AboutText

namespace HistogramText {
inline constexpr char kSection[] = "Histogram";
inline constexpr int Caption = 0;
inline constexpr int RegionOnly = 1;
} // namespace HistogramText

namespace BatchProcessingText {
inline constexpr char kSection[] = "Batch Processing";
inline constexpr int Caption = 0;
inline constexpr int Pictures = 1;
inline constexpr int AddFiles = 2;
inline constexpr int AddFolder = 3;
inline constexpr int Remove = 4;
inline constexpr int Correction = 5;
inline constexpr int NoProcessing = 6;
inline constexpr int CurrentProcessing = 7;
inline constexpr int ProcessingFile = 8;
inline constexpr int NoReferences = 9;
inline constexpr int WindowReferences = 10;
inline constexpr int ReferencesFile = 11;
inline constexpr int Transforms = 12;
inline constexpr int Rotate = 13;
inline constexpr int Flip = 14;
inline constexpr int Horizontal = 15;
inline constexpr int Vertical = 16;
inline constexpr int Gray = 17;
inline constexpr int Invert = 18;
inline constexpr int Results = 19;
inline constexpr int Folder = 20;
inline constexpr int Format = 21;
inline constexpr int SameFormat = 22;
inline constexpr int Browse = 23;
inline constexpr int Start = 24;
// This Cancel belongs to the batch section and is separate from the one at 64 in "Common".
inline constexpr int Cancel = 25;
inline constexpr int Close = 26;
inline constexpr int PicturesDone = 27;
inline constexpr int ChooseFirst = 28;
inline constexpr int ReplaceResults = 29;
inline constexpr int Cancelled = 30;
inline constexpr int AllDone = 31;
inline constexpr int SomeFailed = 32;
inline constexpr int ReferencesUnusable = 33;
inline constexpr int NoCurrentCorrection = 34;
} // namespace BatchProcessingText

namespace PlayExampleText {
inline constexpr char kSection[] = "Play Example Dialog";
inline constexpr int Caption = 0;
inline constexpr int ExamplesList = 1;
inline constexpr int Speed = 2;
inline constexpr int Keys = 3;
// The three key texts are consecutive, so key n is at Key1 + n - 1; key 3 gives 4 + 3 - 1 = 6.
inline constexpr int Key1 = 4;
inline constexpr int Key2 = 5;
inline constexpr int Key3 = 6;
inline constexpr int PlayCyclically = 7;
inline constexpr int LoadShow = 8;
inline constexpr int Play = 9;
inline constexpr int PlayAll = 10;
inline constexpr int Close = 11;
} // namespace PlayExampleText

namespace ExampleLanguageText {
inline constexpr char kSection[] = "Example Language";
inline constexpr int Caption = 0;
inline constexpr int Prompt = 1;
inline constexpr int Ok = 2;
inline constexpr int Cancel = 3;
} // namespace ExampleLanguageText

} // namespace varnell
