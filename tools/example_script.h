#pragma once
// The readable description of a built-in example and the show it makes. A description is a
// text file, one command per line ('#' starts a comment line):
//
//   setting NAME VALUE        a field of the configuration the example starts from
//                             (CreateNewWindow, AutoCorrection, ColorMode, LayerRange,
//                             FilterRange, FilterPasses)
//   palette FILE              the shipped collection the palette starts with (normally
//                             "Everyday colours.col")
//   open FILE                 opens a picture of the examples' folder; its window becomes the
//                             current one
//   window N                  later picture commands act on the window of creation number N
//   click TARGET [X Y]        moves the cursor to the target and clicks; X and Y are client
//                             coordinates of a control, or image pixels for snChildImage;
//                             menu targets take none, since the player finds their items
//   move TARGET [X Y]         moves the cursor there without a click
//   drag X1 Y1 X2 Y2          presses on the current picture at (X1, Y1), moves and releases
//                             at (X2, Y2): a reference frame or a rectangular hatch area
//   trace X1 Y1 X2 Y2 ...     presses at the first picture point, moves through the others
//                             and releases at the last: a free-hand polygon area
//   note MS                   a note shown for MS milliseconds; its texts follow on lines
//   en: TEXT                  "en:" and "ru:" (a "\n" in the text is a line break)
//   ru: TEXT
//   delay MS                  a pause
//
// Targets are named as the show tools name them (snRefWhite, snStart, snMenuOperation, ...).
// A description that names an unknown command, target or setting is refused with its line.

#include "app/core/shows/show_list.h"
#include "app/core/storage/config_settings.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace varnell {

// The languages of the examples, in the order of the note texts.
inline constexpr const char* ExampleLanguages[] = {"English", "Russian"};

// The target of a name: the show tools' names, and snMenuOperationNegativeCorrection and
// snRefNegative for the two that have none there.
std::optional<int> TargetByName(const QString& name);

struct TExampleScript {
    TConfigSettings Settings; // the defaults with the description's settings
    QString Palette;          // the shipped collection of the palette; empty for the usual one
    QStringList Pictures;     // every picture the description opens, in order
    QString Error;            // "line N: what is wrong", empty when the description is read
};

// Reads a description into show and script; false with script.Error set on the first fault.
// The show's open-file commands name the pictures inside pictureFolder.
bool ReadExampleScript(const QString& text, const QString& pictureFolder, TShowList& show,
                       TExampleScript& script);

// The state snapshot the example starts from: the configuration block, the palette (the
// shipped collection of that name, the everyday colours when there is none) and the gamma
// dialog's default list.
QByteArray ExampleSnapshot(const TConfigSettings& settings, const QString& palette);

} // namespace varnell
