/*
 * Turns the text of an example into a show: a line reader checks each command and appends the
 * resulting events, notes and pauses to the show as it goes. Settings and the palette name are
 * only gathered in the script, and become the show's state snapshot once the whole text has been
 * accepted. The reader carries the current window and a half-read note from one line to the next,
 * so the order of lines matters. A refused line ends the reading before the snapshot is made, and
 * what earlier lines added stays in the show.
 */
#include "example_script.h"

#include "app/core/shows/show_targets.h"
#include "app/core/storage/gamma_list.h"
#include "shipped_collections.h"

#include <QBuffer>
#include <QDir>

namespace varnell {

namespace {

constexpr int kNoteLanguages = static_cast<int>(std::size(ExampleLanguages));
// Entry i belongs to language i of ExampleLanguages: noteText picks the prefix by the number of
// texts already read, and finishNote uses the same position as the language index.
constexpr const char* kNotePrefixes[kNoteLanguages] = {"en:", "ru:"};
constexpr uint8_t kMaximised = 2;
// The palette an example starts with unless it names another.
constexpr const char kExamplePalette[] = "Everyday colours.col";

// Points at the list's own entry for an exact file name, or is null when none matches. The palette
// command refuses the line on null, while ExampleSnapshot falls back to the default palette.
const TShippedCollection* ShippedCollection(const QString& fileName) {
    for (const TShippedCollection& collection : ShippedCollections())
        if (QString::fromUtf8(collection.fileName) == fileName)
            return &collection;
    return nullptr;
}

// Reads one description into the caller's show and script, which it holds by reference. Each
// command checks its words before it adds anything to the show, so a refused line leaves no
// half-made gesture behind.
class ScriptReader {
public:
    ScriptReader(const QString& folder, TShowList& show, TExampleScript& script)
        : folder_(folder), show_(show), script_(script) {}

    bool read(const QString& text);

private:
    // Returns false so that a handler can refuse its line in one statement. The message goes in
    // after the line number, so a percent sign in a quoted word is not taken for a placeholder.
    bool fail(const QString& what) {
        script_.Error = QStringLiteral("line %1: %2").arg(line_).arg(what);
        return false;
    }
    bool command(const QStringList& words);
    bool setting(const QStringList& words);
    bool mouse(const QStringList& words, bool click);
    bool picturePath(const QStringList& words, bool closed);
    bool noteText(const QString& line);
    bool finishNote();
    // The whole word must be an integer: "12px" and "1.5" give no value, which keeps a bad word
    // distinct from a real 0.
    std::optional<int> number(const QString& word) {
        bool ok = false;
        const int value = word.toInt(&ok);
        if (!ok)
            return std::nullopt;
        return value;
    }
    void addMouse(TShowMouseEvent event, int target, int x, int y) {
        TShowCmdMouse m;
        m.Event = static_cast<uint8_t>(event);
        m.Target = static_cast<uint8_t>(target);
        m.X = x;
        m.Y = y;
        m.WindowId = window_; // the active picture's window, as the recorder keeps it
        show_.AddMouse(m);
    }

    const QString folder_;
    TShowList& show_;
    TExampleScript& script_;
    int line_ = 0;
    // Stays -1 until the first open or window command. Picture targets are refused until then, but
    // events on controls and menus may carry the -1.
    int window_ = -1;
    int nextWindow_ = 0;
    // The note being read: its time and the texts read so far.
    std::optional<int32_t> noteTime_;
    QStringList noteTexts_;
};

bool ScriptReader::read(const QString& text) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        // Counted before blank and comment lines are skipped, so error messages give the line's
        // place in the text, starting from 1.
        ++line_;
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // While a note waits for its texts, lines are not read as commands. Blank and comment
        // lines were skipped above and may stand between the texts.
        if (noteTime_) {
            if (!noteText(line))
                return false;
            continue;
        }
        if (!command(line.split(QLatin1Char(' '), Qt::SkipEmptyParts)))
            return false;
    }
    if (noteTime_)
        return fail(QStringLiteral("the last note lacks its texts"));
    return true;
}

// Takes the texts strictly in the order of kNotePrefixes. The index stays in range because
// finishNote empties the list as soon as the last language has arrived.
bool ScriptReader::noteText(const QString& line) {
    const int index = static_cast<int>(noteTexts_.size());
    const QLatin1StringView prefix(kNotePrefixes[index]);
    if (!line.startsWith(prefix))
        return fail(QStringLiteral("a note needs a line starting with \"%1\"").arg(prefix));
    QString text = line.mid(prefix.size()).trimmed();
    if (text.isEmpty())
        return fail(QStringLiteral("empty note text"));
    noteTexts_.append(text.replace(QStringLiteral("\\n"), QStringLiteral("\n")));
    if (noteTexts_.size() == kNoteLanguages)
        return finishNote();
    return true;
}

// Inserts the note at the end of the show with its first text, then sets the other texts on that
// same item, one language at a time. Going back to language 0 and clearing the note state lets
// read take commands again.
bool ScriptReader::finishNote() {
    show_.SetCurrentLanguage(0);
    const int index = show_.InsertNote(noteTexts_[0], *noteTime_, show_.Count());
    for (int language = 1; language < kNoteLanguages; ++language) {
        show_.SetCurrentLanguage(language);
        show_.SetNote(show_.Items(index), *noteTime_, noteTexts_[language]);
    }
    show_.SetCurrentLanguage(0);
    noteTime_.reset();
    noteTexts_.clear();
    return true;
}

bool ScriptReader::command(const QStringList& words) {
    const QString& name = words.first();
    if (name == QLatin1String("setting"))
        return setting(words);
    if (name == QLatin1String("palette")) {
        // The line was split at spaces, so a name such as "Everyday colours.col" is joined again
        // here.
        const QString file = words.mid(1).join(QLatin1Char(' '));
        if (!ShippedCollection(file))
            return fail(QStringLiteral("no shipped collection %1").arg(file));
        script_.Palette = file;
        return true;
    }
    if (name == QLatin1String("open")) {
        if (words.size() != 2)
            return fail(QStringLiteral("open takes one picture name"));
        if (!QFileInfo::exists(QDir(folder_).filePath(words[1])))
            return fail(QStringLiteral("no picture %1").arg(words[1]));
        script_.Pictures.append(words[1]);
        show_.AddOpenFile(QDir(folder_).filePath(words[1]));
        // Windows are numbered in the order of opening: the first open gives 0, the second 1.
        window_ = nextWindow_++;
        return true;
    }
    if (name == QLatin1String("window")) {
        const auto id = words.size() == 2 ? number(words[1]) : std::nullopt;
        if (!id || *id < 0)
            return fail(QStringLiteral("window takes a window's creation number"));
        window_ = *id;
        // Later opens must not reuse a number named here: after "window 4" the next open gets 5,
        // while "window 0" after two opens leaves the next number at 2.
        nextWindow_ = std::max(nextWindow_, *id + 1);
        return true;
    }
    if (name == QLatin1String("click") || name == QLatin1String("move"))
        return mouse(words, name == QLatin1String("click"));
    if (name == QLatin1String("drag"))
        return picturePath(words, false);
    if (name == QLatin1String("trace"))
        return picturePath(words, true);
    if (name == QLatin1String("note") || name == QLatin1String("delay")) {
        const auto ms = words.size() == 2 ? number(words[1]) : std::nullopt;
        if (!ms || *ms <= 0)
            return fail(QStringLiteral("%1 takes a time in milliseconds").arg(name));
        if (name == QLatin1String("delay"))
            show_.AddDelay(*ms);
        else
            noteTime_ = *ms;
        return true;
    }
    return fail(QStringLiteral("unknown command %1").arg(name));
}

// The range tests are part of the name matching, so "ColorMode 3" ends in the final refusal just
// as an unknown name does.
bool ScriptReader::setting(const QStringList& words) {
    const auto value = words.size() == 3 ? number(words[2]) : std::nullopt;
    if (!value)
        return fail(QStringLiteral("setting takes a name and a number"));
    TConfigSettings& s = script_.Settings;
    if (words[1] == QLatin1String("CreateNewWindow"))
        s.CreateNewWindow = *value != 0;
    else if (words[1] == QLatin1String("AutoCorrection"))
        s.AutoCorrection = *value != 0;
    else if (words[1] == QLatin1String("ColorMode") && *value >= 0 && *value <= 2)
        s.ColorMode = static_cast<uint8_t>(*value);
    else if (words[1] == QLatin1String("LayerRange") && *value >= 0)
        s.LayerRange = *value;
    else if (words[1] == QLatin1String("FilterRange") && *value >= 0)
        s.FilterRange = *value;
    else if (words[1] == QLatin1String("FilterPasses") && *value > 0)
        s.FilterPasses = *value;
    else
        return fail(QStringLiteral("unknown setting %1 %2").arg(words[1], words[2]));
    return true;
}

bool ScriptReader::mouse(const QStringList& words, bool click) {
    if (words.size() != 2 && words.size() != 4)
        return fail(QStringLiteral("%1 takes a target and an optional point").arg(words[0]));
    const std::optional<int> target = TargetByName(words[1]);
    if (!target)
        return fail(QStringLiteral("unknown target %1").arg(words[1]));
    const TTargetPlace place = TargetPlace(*target);
    const bool menu = place == TTargetPlace::MenuBarItem || place == TTargetPlace::MenuItem;
    // Two words mean that no point was given, so this refuses both a menu target with a point and
    // any other target without one.
    if (menu != (words.size() == 2))
        return fail(QStringLiteral("menu targets take no point, the others need one"));
    if (place == TTargetPlace::None || place == TTargetPlace::ActiveDialog)
        return fail(QStringLiteral("target %1 has no place an example can reach").arg(words[1]));
    if (place == TTargetPlace::Image && window_ < 0)
        return fail(QStringLiteral("no picture is open"));
    int x = 0;
    int y = 0;
    if (!menu) {
        const auto px = number(words[2]);
        const auto py = number(words[3]);
        if (!px || !py)
            return fail(QStringLiteral("the point needs two numbers"));
        x = *px;
        y = *py;
    }
    // A click is recorded as a move followed by a click at the same point; menu targets keep 0, 0.
    addMouse(TShowMouseEvent::MouseMove, *target, x, y);
    if (click)
        addMouse(TShowMouseEvent::LButtonClick, *target, x, y);
    return true;
}

// Both gestures share one event sequence; the flag only decides how many points are accepted. For
// "drag 10 20 110 70" it records a move and a press at 10, 20, then a move and a release at 110,
// 70.
bool ScriptReader::picturePath(const QStringList& words, bool polygon) {
    QList<int> values;
    for (int i = 1; i < words.size(); ++i) {
        const auto v = number(words[i]);
        if (!v || *v < 0)
            return fail(QStringLiteral("%1 takes picture points").arg(words[0]));
        values.append(*v);
    }
    const qsizetype points = values.size() / 2;
    if (values.size() % 2 != 0 || (polygon ? points < 3 : points != 2))
        return fail(polygon ? QStringLiteral("trace takes three picture points or more")
                            : QStringLiteral("drag takes two picture points"));
    if (window_ < 0)
        return fail(QStringLiteral("no picture is open"));
    // The move before the press lets the player bring the whole frame into view first.
    addMouse(TShowMouseEvent::MouseMove, snChildImage, values[0], values[1]);
    addMouse(TShowMouseEvent::LButtonDown, snChildImage, values[0], values[1]);
    for (qsizetype p = 1; p < points; ++p)
        addMouse(TShowMouseEvent::MouseMove, snChildImage, values[2 * p], values[2 * p + 1]);
    // The release repeats the last point given; no event leads back to the first one.
    addMouse(TShowMouseEvent::LButtonUp, snChildImage, values[2 * (points - 1)],
             values[2 * (points - 1) + 1]);
    return true;
}

} // namespace

// Matches the exact name and skips targets whose name is empty, so an empty word finds nothing.
// The two targets compared by hand below are the extra names this function accepts.
std::optional<int> TargetByName(const QString& name) {
    for (int target = 0; target < ShowTargetCount; ++target)
        if (!TargetName(target).isEmpty() && TargetName(target) == name)
            return target;
    if (name == QLatin1String("snMenuOperationNegativeCorrection"))
        return snMenuOperationNegativeCorrection;
    if (name == QLatin1String("snRefNegative"))
        return snRefNegative;
    return std::nullopt;
}

bool ReadExampleScript(const QString& text, const QString& pictureFolder, TShowList& show,
                       TExampleScript& script) {
    show.Clear();
    script = TExampleScript{};
    SetConfigDefaults(script.Settings);
    // The languages must exist before the text is read, since finishNote selects them by index.
    for (const char* language : ExampleLanguages)
        show.AddLanguage(QString::fromLatin1(language));
    show.SetCurrentLanguage(0);
    // Every position is the control's or the picture's own, so nothing is scaled and the
    // reference lengths stay zero.
    show.Header.WindowState = kMaximised;
    if (!ScriptReader(pictureFolder, show, script).read(text))
        return false;
    // Made last because setting and palette lines may stand anywhere in the description.
    show.StateSnapshot = ExampleSnapshot(script.Settings, script.Palette);
    return true;
}

QByteArray ExampleSnapshot(const TConfigSettings& settings, const QString& palette) {
    QByteArray bytes = StoredConfigSettings(settings);
    QBuffer buffer(&bytes);
    // Append keeps the settings block already in the array; the palette and then the gamma list
    // are written after it.
    buffer.open(QIODevice::WriteOnly | QIODevice::Append);
    const TShippedCollection* collection = ShippedCollection(palette);
    if (collection == nullptr)
        collection = ShippedCollection(QString::fromLatin1(kExamplePalette));
    BuildCollection(*collection)->SaveToStream(buffer);
    SaveGammaList(buffer, DefaultGammaTexts());
    return bytes;
}

} // namespace varnell
