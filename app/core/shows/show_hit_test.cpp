/*
 * Turns one mouse action into a target code and a point measured from that target. HitTest takes
 * the target the caller fixed or lets FindTarget pick one; FindTarget returns at the first match,
 * so its order decides between overlapping targets. The switch in HitTest then converts the
 * original cursor for targets with an origin of their own and takes the point FindTarget left for
 * the others.
 */
#include "show_hit_test.h"

#include "show_list.h"
#include "show_playback.h"
#include "show_targets.h"

namespace varnell {

namespace {

// The right and bottom edges are exclusive, so two rectangles that touch never both claim a point:
// with Left 10 and Right 20, X 19 is inside and X 20 is not.
bool Contains(const TIntRect& r, TIntPoint p) {
    return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

TIntPoint Minus(TIntPoint p, int32_t x, int32_t y) {
    return {p.X - x, p.Y - y};
}

// Relies on the client messages being numbered without gaps, 0x200 to 0x206. The App messages from
// 0x49E up fall outside, so on an image window they give snChildTopLeft.
bool IsClientMouseMessage(TRecordMessage message) {
    return message >= TRecordMessage::MouseMove && message <= TRecordMessage::RButtonDblClk;
}

bool IsFrameButton(THitCode code) {
    return code == THitCode::Minimise || code == THitCode::Maximise || code == THitCode::Close;
}

// Steps 1 to 6: the target under the point, with the point in the coordinates of the control,
// tool dialog or menu bar item that was hit.
uint8_t FindTarget(const THitScene& scene, const TRecordInput& input, TIntPoint& point) {
    if (scene.ActiveDialogFrame())
        return snDialog;
    if (scene.ImageWindowId() >= 0 && input.onImageWindow) {
        if (input.message == TRecordMessage::NcLButtonDown)
            return IsFrameButton(input.hitCode) ? snChildTopRight : snChildTopLeft;
        return IsClientMouseMessage(input.message) ? snChildImage : snChildTopLeft;
    }
    const auto clientHit = [&](std::span<const TShowTarget> targets) -> uint8_t {
        for (TShowTarget target : targets)
            if (const auto r = scene.TargetRect(target); r && Contains(*r, point)) {
                point = Minus(point, r->Left, r->Top);
                return target;
            }
        return snNone;
    };
    if (const uint8_t dialog = clientHit(HitTestToolDialogs()); dialog != snNone)
        return dialog;
    if (const uint8_t control = clientHit(HitTestControls()); control != snNone)
        return control;
    for (TShowTarget item : HitTestMenuBar())
        if (const auto r = scene.TargetRect(item); r && Contains(*r, point)) {
            // A hit anywhere on the item is replaced by its centre: Left 100 and Right 141 give X
            // = 100 + 41 / 2 = 120.
            point = {r->Left + (r->Right - r->Left) / 2, r->Top + (r->Bottom - r->Top) / 2};
            return item;
        }
    return point.Y < scene.BottomToolbarTop() ? snTopLeft : snBottomLeft;
}

} // namespace

THitResult HitTest(const THitScene& scene, const TRecordInput& input, uint8_t initialTarget,
                   const TShowList& show) {
    const TIntPoint p = input.cursor;
    THitResult result;
    TIntPoint converted = p;
    result.target = initialTarget != snNone ? initialTarget : FindTarget(scene, input, converted);
    if (result.target == snChildImage)
        result.scaleX = result.scaleY = 0;
    const TIntRect frame = scene.MainFrame();
    switch (result.target) {
    case snTopLeft:
        result.point = Minus(p, frame.Left, frame.Top);
        break;
    case snBottomLeft:
        // Measured from the bottom edge, so a point above it gets a negative Y: cursor 680 with
        // Bottom 700 gives -20.
        result.point = Minus(p, frame.Left, frame.Bottom);
        break;
    case snDialog: {
        const TIntRect dialog = scene.ActiveDialogFrame().value_or(TIntRect{});
        result.point = Minus(p, dialog.Left, dialog.Top);
        break;
    }
    case snChildImage:
        result.point = scene.ImagePoint(p);
        break;
    case snRelative: {
        const int base = RelativeBase(show, show.Count());
        // Without a base command, or without a position for it, the screen point is kept.
        const auto from = base >= 0 ? scene.CommandScreenPos(base) : std::nullopt;
        result.point = from ? Minus(p, from->X, from->Y) : p;
        break;
    }
    case snChildTopLeft: {
        const TIntPoint pos = scene.ImageWindowPos();
        result.point = Minus(p, pos.X, pos.Y);
        break;
    }
    case snChildTopRight: {
        const TIntPoint pos = scene.ImageWindowPos();
        result.point = Minus(p, pos.X + scene.ImageWindowWidth(), pos.Y);
        break;
    }
    default:
        result.point = converted;
        break;
    }
    return result;
}

} // namespace varnell
