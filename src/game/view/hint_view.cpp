/*
 * Draws the puzzle hint on the scene and keeps it in one of three states: the animated "thinking"
 * text, the shown path of sparks with its target marker, or a timed "none found" text. Each state
 * is kept in a field where zero or empty means off, so `stateName` and the two queries read them
 * directly. `show` and `thinking` first call `clear`, which unloads both tags and resets every
 * field, so at most one state is ever on screen. `update` must be called each frame to advance the
 * thinking dots and remove the "none found" text.
 */
#include "game/view/hint_view.h"

#include "game/gameplay.h"
#include "game/hint_search.h"
#include "game/shot_path.h"
#include "core/options.h"
#include "scene/scene_object_list.h"
#include "scene/text_file.h"
#include "ui/scene_services.h"

namespace qs {

namespace {

constexpr const char* kDotsTag = "hint";
constexpr const char* kTextTag = "hint_text";
constexpr const char* kDot = "graphics\\puzzle\\hint_dot.spr";
constexpr const char* kMarker = "graphics\\bonuses\\target.spr";
constexpr int kDotZ = 209;
constexpr uint32_t kThinkingBeatMs = 300;

}  // namespace

// Checked in this order, so a search that is still thinking wins over any other state.
const char* HintView::stateName() const {
    if (isThinking()) return "thinking";
    if (lineShown()) return "shown";
    if (noneUntil_ != 0) return "none";
    return "";
}

void HintView::thinking(uint32_t now) {
    clear();
    // Zero means "not thinking", so a clock reading of 0 is moved to 1 to keep the state on.
    thinkingSince_ = now == 0 ? 1 : now;
    // Phase -1 matches no real phase, so the `update` call below always draws the first text.
    thinkingPhase_ = -1;
    update(now);
}

void HintView::show(const Gameplay& game, const HintAnswer& hint, uint32_t now) {
    clear();
    SceneObjectList& objects = *ctx_.sceneObjects;
    if (!hint.found) {
        ShowTextFile(objects, "text\\hint_none.txt", kTextTag);
        noneUntil_ = now + kNoneShownMs;
        // Zero means "no message", so a deadline that wraps round to exactly 0 is moved to 1.
        if (noneUntil_ == 0) noneUntil_ = 1;
        return;
    }
    // The path the ball would fly, through the same code a shot takes.
    AimState aim = game.aim;
    setAimAngle(aim, hint.move.angle);
    ShotPath path;
    computePath(path, game.grid, game.mode, game.options.ball_step, aim.muzzleX, aim.muzzleY, aim.launchVX,
                aim.launchVY);
    // Sparks go at points 5, 10, 15 and so on, stopping 2 short of the end; with 20 points that
    // gives 5, 10 and 15.
    for (int i = kDotSpacing; i + kDotSpacing / 2 < path.count(); i += kDotSpacing) {
        TMultiSprite& dot = objects.create(kDot);
        dot.tag = kDotsTag;
        dot.z = kDotZ;
        dot.x = path.points[static_cast<size_t>(i)].x;
        dot.y = path.points[static_cast<size_t>(i)].y;
        dots_.push_back(dot.slot);
    }
    if (path.hasTarget()) {
        TMultiSprite& marker = objects.create(kMarker);
        marker.tag = kDotsTag;
        marker.z = kDotZ + 1;
        marker.x = path.points.back().x;
        marker.y = path.points.back().y;
        marker_ = marker.slot;
    }
    // Makes `lineShown` true even when the path is too short for a spark, holding the marker's
    // slot (or -1).
    if (dots_.empty()) dots_.push_back(marker_);
    if (hint.move.swap) ShowTextFile(objects, "text\\hint_swap.txt", kTextTag);
}

void HintView::clear() {
    if (ctx_.sceneObjects) ctx_.sceneObjects->unload_by_tag(kDotsTag);
    dots_.clear();
    marker_ = -1;
    thinkingSince_ = 0;
    thinkingPhase_ = -1;
    noneUntil_ = 0;
    unloadTexts();
}

void HintView::unloadTexts() {
    if (ctx_.sceneObjects) ctx_.sceneObjects->unload_by_tag(kTextTag);
}

void HintView::update(uint32_t now) {
    if (thinkingSince_ != 0) {
        // "Thinking" and one to three dots, so a search that takes a while is seen to go on.
        const int phase = static_cast<int>(((now - thinkingSince_) / kThinkingBeatMs) % 3);
        if (phase != thinkingPhase_) {
            thinkingPhase_ = phase;
            unloadTexts();
            ShowTextFile(*ctx_.sceneObjects, "text\\hint_thinking.txt", kTextTag, std::string(phase + 1, '.'));
        }
    }
    // The signed difference keeps this test right when the millisecond clock wraps round.
    if (noneUntil_ != 0 && static_cast<int32_t>(now - noneUntil_) >= 0) {
        noneUntil_ = 0;
        unloadTexts();
    }
}

}  // namespace qs
