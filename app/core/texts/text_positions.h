#pragma once
// The positions of the texts that the program reads from the language file, by section: each
// section lists its texts in file order, position 0 first. The names say what the text says.

namespace varnell {

namespace CommonText {
inline constexpr char kSection[] = "Common";
inline constexpr int Untitled = 0; // "Untitled%d"
inline constexpr int CollectionChangedSaveIt = 1;
inline constexpr int ZoomInHint = 2;
inline constexpr int ZoomOutHint = 3;
inline constexpr int MarkReferenceHint = 4;
inline constexpr int DrawAreaOutlineHint = 5;
inline constexpr int DragAreaHint = 6;
inline constexpr int CropHint = 7;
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
inline constexpr int ExampleCannotBeLoaded = 31; // "%s"
inline constexpr int FileNotFound = 33;          // "%s"
inline constexpr int ErrorCaption = 35;
inline constexpr int InformationCaption = 36;
inline constexpr int WarningCaption = 37;
inline constexpr int NotACollectionFile = 38;
inline constexpr int CollectionVersionNotSupported = 39;
inline constexpr int ExampleTitle = 40; // " - example %s"
inline constexpr int NotAnExampleFile = 41;
inline constexpr int ExampleVersionNotSupported = 42;
inline constexpr int ExampleReadError = 43;
inline constexpr int ExampleWriteError = 44;
inline constexpr int ExampleChangedSaveIt = 45;
inline constexpr int CloseWindowsBeforeRecording = 47;
inline constexpr int ExampleFileNotInFolder = 48;
inline constexpr int WindowsCloseBeforeExample = 49;
inline constexpr int MaximiseForExample = 50;
inline constexpr int FewScreenColors = 51;
inline constexpr int NoMailProgram = 52;
inline constexpr int PictureNotSent = 53;
inline constexpr int ExampleFinished = 54;
inline constexpr int ClipboardCannotBeOpened = 55;
inline constexpr int NoScannerInterface = 56;
inline constexpr int NotEnoughMemory = 57;
inline constexpr int Only24BitPictures = 58;
inline constexpr int Loading = 59; // "Loading %s..."
inline constexpr int Saving = 61;  // "Saving %s..."
inline constexpr int Help = 63;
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
inline constexpr int ExamplePaused = 80;
inline constexpr int Break = 81;
inline constexpr int Continue = 82;
} // namespace CommonText

} // namespace varnell
