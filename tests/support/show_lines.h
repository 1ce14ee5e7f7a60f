#pragma once
// A show's commands as lines of text, so that a test compares a recorded show with the one it
// expects in one readable table: "<event> <target> (x,y)" for mouse commands (with
// " unscaled" when neither coordinate is scaled and " window <id>" for another image window
// than 0), "delay <ms>" and "open <path>".

#include "app/core/shows/show_list.h"

#include <QStringList>

#include <string>
#include <vector>

namespace varnell {

inline std::string ShowCommandLine(const TShowCmd* command) {
    if (const auto* m = dynamic_cast<const TShowCmdMouse*>(command)) {
        std::string line = MouseEventName(m->Event).toStdString() + ' ' +
                           std::to_string(m->Target) + " (" + std::to_string(m->X) + ',' +
                           std::to_string(m->Y) + ')';
        if (m->ScaleX == 0 && m->ScaleY == 0)
            line += " unscaled";
        if (m->WindowId != 0)
            line += " window " + std::to_string(m->WindowId);
        return line;
    }
    if (const auto* d = dynamic_cast<const TShowCmdDelay*>(command))
        return "delay " + std::to_string(d->Milliseconds);
    if (const auto* o = dynamic_cast<const TShowCmdOpenFile*>(command))
        return "open " + o->Path.toStdString();
    return command != nullptr ? "note" : "empty";
}

// The lines of the commands from `from` on.
inline std::vector<std::string> ShowCommandLines(const TShowList& show, int from = 0) {
    std::vector<std::string> lines;
    for (int i = from; i < show.Count(); ++i)
        lines.push_back(ShowCommandLine(show.Items(i)));
    return lines;
}

// The lines as Qt texts, which Qt Test prints when two lists differ.
inline QStringList ShowTexts(const std::vector<std::string>& lines) {
    QStringList texts;
    for (const std::string& line : lines)
        texts << QString::fromStdString(line);
    return texts;
}
inline QStringList ShowCommandTexts(const TShowList& show, int from = 0) {
    return ShowTexts(ShowCommandLines(show, from));
}

} // namespace varnell
