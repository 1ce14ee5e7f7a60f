/*
 * Replays a recorded show without its user interface and returns the pictures it should end with.
 * The state snapshot supplies the settings and the palette; then the commands run in order,
 * opening files into numbered windows and turning mouse events into tools, settings and marked
 * areas. Start and Repeat pass the active window's picture and marks to the engine and put the
 * result in the same window or a new one. The first command that fails ends the replay, leaving an
 * error text beside the windows made so far.
 */
#include "example_answer.h"

#include "app/core/collections/palette_list.h"
#include "app/core/marks/area_region.h"
#include "app/core/marks/layer_list.h"
#include "app/core/operations/operation_requests.h"
#include "app/core/storage/config_settings.h"
#include "tintcore.h"

#include <QBuffer>

#include <algorithm>
#include <variant>

namespace varnell::test {

namespace {

// What the last tool button chose: a reference region kind, or a hatch area of a kind and shape.
struct HatchTool {
    // 1 for the targets named Ext and 0 for those named Int; it is passed on to the window's areas
    // unchanged.
    int32_t Kind;
    // True uses each recorded point of the drag as the outline, false just the rectangle between
    // its two ends.
    bool Polygon;
};
using Tool = std::variant<std::monostate, TRefKind, HatchTool>;

// An empty result means that the target is not a tool button, and click goes on to try its other
// meanings.
std::optional<Tool> ToolOfTarget(int target) {
    switch (target) {
    case snRefWhite:
        return TRefKind::White;
    case snRefBlack:
        return TRefKind::Black;
    case snRefGray:
        return TRefKind::Gray;
    case snRefColor:
        return TRefKind::Color;
    case snRefLight:
        return TRefKind::Light;
    case snRefDark:
        return TRefKind::Dark;
    case snRefNegative:
        return TRefKind::Negative;
    case snExtHatchRectArea:
        return HatchTool{1, false};
    case snIntHatchRectArea:
        return HatchTool{0, false};
    case snExtHatchPolyArea:
        return HatchTool{1, true};
    case snIntHatchPolyArea:
        return HatchTool{0, true};
    default:
        return std::nullopt;
    }
}

// Relies on the menu targets from image correction to colour filter being consecutive and in the
// order of the operation numbers, so the distance from the first is the number. Negative
// correction lies outside that range and is matched by itself.
std::optional<TOperationCode> OperationOfMenuItem(int target) {
    if (target >= snMenuOperationImageCorrection && target <= snMenuOperationColorFilter)
        return OperationCodeOf(target - snMenuOperationImageCorrection);
    if (target == snMenuOperationNegativeCorrection)
        return TOperationCode::NegativeCorrection;
    return std::nullopt;
}

// Splits the packed colour into blue, green and red: 0x00102030 becomes {0x10, 0x20, 0x30}.
std::array<uint8_t, 3> Bgr(uint32_t color) { // 0x00BBGGRR
    return {uint8_t(color >> 16), uint8_t(color >> 8), uint8_t(color)};
}

class Answer {
public:
    // Keeps references, so the show and the controls must outlive this object.
    Answer(const TShowList& show, const TLiveControls& live) : show_(show), live_(live) {}

    TExampleAnswer run();

private:
    // Returns false so that a handler can record the error and leave in one statement. The index
    // is the command's position in the show.
    bool fail(int index, const QString& what) {
        answer_.Error = QStringLiteral("command %1: %2").arg(index).arg(what);
        return false;
    }
    bool restoreSnapshot();
    bool mouse(int index, const TShowCmdMouse& m);
    bool click(int index, const TShowCmdMouse& m);
    bool release(int index, TIntPoint point);
    bool start(int index);
    bool repeat(int index);
    // Null until a picture has been opened, since active_ starts at -1, which is not a window
    // number.
    TAnsweredWindow* active() {
        const auto w = answer_.Windows.find(active_);
        return w == answer_.Windows.end() ? nullptr : &w->second;
    }
    // The result picture of a run, the size of the window's picture, and the processing area
    // of the window's hatch areas.
    struct Run {
        std::unique_ptr<TDIBImage> Result;
        std::unique_ptr<Region> Area;
    };
    // The engine writes into a picture of its own, so the window keeps its old one if the
    // operation is refused.
    static Run prepare(TAnsweredWindow& window) {
        Run run{std::make_unique<TDIBImage>(), nullptr};
        run.Result->CreateLike(*window.Picture);
        run.Area = AreaRegion(window.Areas, window.Picture->Width(), window.Picture->Height());
        return run;
    }
    void placeResult(TAnsweredWindow& window, std::unique_ptr<TDIBImage> result, bool corrected);

    const TShowList& show_;
    const TLiveControls& live_;
    TExampleAnswer answer_;
    TConfigSettings settings_;
    TPaletteList palette_;
    uint32_t currentColor_ = 0; // 0x00BBGGRR
    uint8_t lightLevel_ = 255;  // the contrast dialogs' levels as they start
    uint8_t darkLevel_ = 0;
    double tone_ = 1.0;
    Tool tool_;
    // Empty until a Start succeeds; Repeat needs it.
    std::optional<TOperationCode> lastOperation_;
    int active_ = -1;
    // Opened files and results in new windows draw from the same counter, so the numbers follow
    // the order of creation, starting at 0.
    int nextWindow_ = 0;
    std::vector<TIntPoint> pressed_; // the points of a drag since the button went down
};

// Meant to be called once, because the answer is moved out at the end. The explicit move is needed
// since answer_ is a member and its windows own their pictures.
TExampleAnswer Answer::run() {
    if (!restoreSnapshot()) {
        answer_.Error = QStringLiteral("the state snapshot cannot be read");
        return std::move(answer_);
    }
    for (int i = 0; i < show_.Count(); ++i) {
        const TShowCmd* command = show_.Items(i);
        bool ok = true;
        // The command's type decides what happens; types other than the two handled here are
        // passed over without an error.
        if (const auto* open = dynamic_cast<const TShowCmdOpenFile*>(command)) {
            TAnsweredWindow& w = answer_.Windows[nextWindow_];
            w.Picture = std::make_unique<TDIBImage>();
            // Zero means success here, unlike the bool results elsewhere.
            if (w.Picture->LoadFromFile(open->Path.toStdString()) != 0)
                ok = fail(i, QStringLiteral("cannot open ") + open->Path);
            // The newly opened picture becomes the active one, which later drags must name in
            // their WindowId.
            active_ = nextWindow_++;
        } else if (const auto* m = dynamic_cast<const TShowCmdMouse*>(command)) {
            ok = mouse(i, *m);
        }
        if (!ok)
            break;
    }
    return std::move(answer_);
}

// The snapshot holds a settings block of fixed size followed by the palette, both read from one
// stream. The palette is read after the settings have been accepted, when the stream stands right
// behind them.
bool Answer::restoreSnapshot() {
    // A copy, because QBuffer takes a pointer to a byte array it may change and the show is
    // constant.
    QByteArray bytes = show_.StateSnapshot;
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    // The defaults go in first, so a setting that the stored block does not carry still has a
    // value.
    SetConfigDefaults(settings_);
    return ParseStoredConfigSettings(stream.read(TConfigSettings::kStoredSize), settings_) &&
           palette_.LoadFromStream(stream);
}

bool Answer::mouse(int index, const TShowCmdMouse& m) {
    const auto event = TShowMouseEvent(m.Event);
    const TIntPoint point{m.X, m.Y};
    // A move counts as part of a drag while the button is down, which is when pressed_ holds
    // points; other moves fall through and are ignored below.
    if (m.Target == snChildImage && (event == TShowMouseEvent::LButtonDown ||
                                     (event == TShowMouseEvent::MouseMove && !pressed_.empty()))) {
        // A drag marks the active window, so a recorded window number that differs means the
        // replay and the recording have drifted apart.
        if (m.WindowId != active_)
            return fail(index, QStringLiteral("a picture that is not the active one"));
        pressed_.push_back(point);
        return true;
    }
    if (m.Target == snChildImage && event == TShowMouseEvent::LButtonUp)
        return release(index, point);
    if (event == TShowMouseEvent::LButtonClick)
        return click(index, m);
    if (event == TShowMouseEvent::MouseMove)
        return true;
    return fail(index, QStringLiteral("a mouse event this answer does not know"));
}

// Tools are tried first, then menu operations, then the single controls. An unknown target is an
// error rather than being ignored, so a show that needs more than this code knows cannot pass
// unnoticed.
bool Answer::click(int index, const TShowCmdMouse& m) {
    if (const std::optional<Tool> tool = ToolOfTarget(m.Target)) {
        tool_ = *tool;
        return true;
    }
    if (const std::optional<TOperationCode> code = OperationOfMenuItem(m.Target)) {
        settings_.Operation = OperationByte(*code);
        return true;
    }
    switch (m.Target) {
    case snAuto:
        // A click flips the box, so the outcome depends on the state restored from the snapshot.
        settings_.AutoCorrection = !settings_.AutoCorrection;
        return true;
    case snCreateNewImage:
        settings_.CreateNewWindow = !settings_.CreateNewWindow;
        return true;
    case snFRCColor:
        settings_.ColorMode = 0;
        return true;
    case snFRCColorBrightness:
        settings_.ColorMode = 1;
        return true;
    case snFRCBrightness:
        settings_.ColorMode = 2;
        return true;
    case snGammaEdit: // the field's up arrow: one step
        // From 1.0 one click gives 1.1; from 9.95 it gives 9.99, the upper limit.
        tone_ = std::min(9.99, tone_ + 0.1);
        return true;
    case snPalette: {
        // The live control translates the point into an entry, and the range is checked before the
        // palette is read with it.
        const int entry = live_.PaletteEntryAt(QPoint(m.X, m.Y));
        if (entry < 0 || entry >= palette_.Count())
            return fail(index, QStringLiteral("no colour of the collection at the point"));
        currentColor_ = palette_.Items(entry)->Color;
        return true;
    }
    case snLightContrastDialog:
        // The level depends on where the dialog was clicked, so the live control is asked for it.
        lightLevel_ = live_.ContrastLevelAt(m.Target, {m.X, m.Y});
        return true;
    case snDarkContrastDialog:
        darkLevel_ = live_.ContrastLevelAt(m.Target, {m.X, m.Y});
        return true;
    case snStart:
        return start(index);
    case snRepeat:
        return repeat(index);
    case snMenuOperation:
    case snMenuFile:
        return true; // opening a menu changes nothing
    default:
        return fail(index, QStringLiteral("a click this answer does not know"));
    }
}

// Turns a finished drag into a mark of the kind the last tool button chose.
bool Answer::release(int index, TIntPoint point) {
    TAnsweredWindow* w = active();
    if (w == nullptr || pressed_.empty())
        return fail(index, QStringLiteral("a release without a press on a picture"));
    pressed_.push_back(point);
    const TIntPoint from = pressed_.front();
    // The corners are sorted, so the direction of the drag does not matter: from (30, 10) to (5,
    // 40) gives 5, 10, 30, 40. Points in between count for polygons alone.
    const TIntRect rect{std::min(from.X, point.X), std::min(from.Y, point.Y),
                        std::max(from.X, point.X), std::max(from.Y, point.Y)};
    bool ok = true;
    // The current colour is stored with colour regions; the other kinds get 0.
    if (const auto* kind = std::get_if<TRefKind>(&tool_))
        w->Regions.Insert(rect, *kind, *kind == TRefKind::Color ? currentColor_ : 0);
    else if (const auto* hatch = std::get_if<HatchTool>(&tool_))
        ok = hatch->Polygon ? w->Areas.AddPolygon(pressed_, hatch->Kind)
                            : w->Areas.AddRect(rect, hatch->Kind);
    else
        ok = fail(index, QStringLiteral("a drag without a tool"));
    // Cleared on failure too, so that the next press starts a new drag.
    pressed_.clear();
    return ok;
}

void Answer::placeResult(TAnsweredWindow& window, std::unique_ptr<TDIBImage> result,
                         bool corrected) {
    // The flag sticks: once a picture counts as corrected, its later results do too. It is read
    // before the old picture is replaced.
    result->SetStateFlag(window.Picture->StateFlag() || corrected);
    // A new window starts without regions or areas and becomes the active one. Otherwise the marks
    // stay with the window, the old picture is destroyed, and references to it end here.
    if (settings_.CreateNewWindow) {
        answer_.Windows[nextWindow_].Picture = std::move(result);
        active_ = nextWindow_++;
    } else {
        window.Picture = std::move(result);
    }
}

bool Answer::start(int index) {
    TAnsweredWindow* w = active();
    if (w == nullptr)
        return fail(index, QStringLiteral("Start without a picture"));
    // What Start runs: a negative region decides first, then a layer operation of the menu
    // that has a colour region for its layers, else image correction.
    const std::optional<TOperationCode> chosen = OperationCodeOf(settings_.Operation);
    // A layer operation chosen in the menu without a colour region on the picture therefore runs
    // as image correction.
    TOperationCode code = TOperationCode::ImageCorrection;
    if (w->Regions.FindKind(TRefKind::Negative) != nullptr)
        code = TOperationCode::NegativeCorrection;
    else if (chosen && TraitsOf(*chosen).Layers != TLayerRange::None &&
             w->Regions.FindKind(TRefKind::Color) != nullptr)
        code = *chosen;
    const TOperationTraits& traits = TraitsOf(code);
    TDIBImage& source = *w->Picture;
    Run run = prepare(*w);
    auto& result = run.Result;
    const std::unique_ptr<Region>& area = run.Area;
    // The inputs hold plain pointers to the window's picture, its regions and the objects in run,
    // which must all stay alive until the engine returns.
    TRequestInputs in;
    in.Source = &source;
    in.Result = result.get();
    in.Regions = &w->Regions;
    in.AreaRegion = area.get();
    // The layers are built from the colour regions and the source, with the filter's own range for
    // operations that ask for it and the general layer range for the rest.
    if (traits.Layers != TLayerRange::None)
        in.Layers = LayerList(w->Regions, source,
                              traits.Layers == TLayerRange::FilterRange ? settings_.FilterRange
                                                                        : settings_.LayerRange);
    in.AutoChecked = settings_.AutoCorrection;
    in.LightLevel = lightLevel_;
    in.DarkLevel = darkLevel_;
    in.CurrentColor = Bgr(currentColor_);
    in.ReferenceColor = in.CurrentColor;
    in.ColorMode = settings_.ColorMode;
    in.FilterPasses = settings_.FilterPasses;
    in.Tone = tone_;
    int32_t outcome = TNC_OK;
    // Corrections go through RunCorrection, which calls the engine through the lambda; other
    // operations build one layer request whose parameters are passed directly. The inputs are
    // moved in both branches and must not be used afterwards.
    if (traits.Request == TRequestKind::Correction) {
        outcome = RunCorrection(code, std::move(in), [](int32_t operation, TCorrectionParams& p) {
            return TNCDoImageOperation(operation, &p, nullptr);
        });
    } else {
        TLayerRequest request(code, std::move(in));
        outcome = TNCDoImageOperation(traits.EngineOperation, &request.Params(), nullptr);
    }
    // Leaving here keeps the picture, the tone and the last operation as they were.
    if (outcome != TNC_OK)
        return fail(index, QStringLiteral("the engine refused Start: %1").arg(outcome));
    if (traits.ResetsGamma)
        tone_ = 1.0;
    // Records what really ran, which can differ from the menu's choice.
    lastOperation_ = code;
    // Comes last because it may destroy the picture that source refers to.
    placeResult(*w, std::move(result), traits.Corrected);
    return true;
}

// Applies the last successful operation to the active picture, with that window's present hatch
// areas. The regions are not passed again.
bool Answer::repeat(int index) {
    TAnsweredWindow* w = active();
    if (w == nullptr || !lastOperation_)
        return fail(index, QStringLiteral("Repeat without a picture or a correction"));
    Run run = prepare(*w);
    auto& result = run.Result;
    const int32_t outcome =
        RunRepeat(*lastOperation_, *w->Picture, *result, run.Area.get(),
                  [](int32_t operation, TRepeatParams& p) {
                      return TNCDoRepeatedImageOperation(operation, &p, nullptr);
                  });
    if (outcome != TNC_OK)
        return fail(index, QStringLiteral("the engine refused Repeat: %1").arg(outcome));
    // The corrected flag depends on the operation now set in the menu, not on the one being
    // repeated. A stored number without an operation compares unequal to both and leaves the flag
    // to the old picture.
    const std::optional<TOperationCode> operation = OperationCodeOf(settings_.Operation);
    placeResult(*w, std::move(result),
                operation == TOperationCode::ImageCorrection ||
                    operation == TOperationCode::LayerCorrection);
    return true;
}

} // namespace

// Each call works on a fresh object, so no tool, tone or window carries over from one show to the
// next.
TExampleAnswer AnswerExample(const TShowList& show, const TLiveControls& live) {
    return Answer(show, live).run();
}

} // namespace varnell::test
