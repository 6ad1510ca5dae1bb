/*
 * Plays a recorded replay back in the game scene and draws the playback bar that controls it. The
 * constructor builds private options, a generator seeded from the replay's header and an in-memory
 * progress store, and makeSession hands these to the GameSession in place of the player's own.
 * Each scene step the caller takes stepsDue, feeds the commands from next into the session, then
 * calls refresh, which redraws the word and counter only when the state or step changed. enter
 * builds the bar and its seven keys under one tag. hover frames and lights the keys, and release
 * and keyButton turn clicks and keys into pace changes or the request that leaveAsked reports.
 */
#include "game/view/replay_watch.h"

#include <algorithm>

#include "core/key_codes.h"
#include "core/random.h"
#include "game/game_session.h"
#include "game/progress.h"
#include "game/replay_recorder.h"
#include "scene/scene_object_list.h"
#include "scene/text_file.h"
#include "scene/text_objects.h"
#include "ui/buttons.h"
#include "ui/scene_services.h"
#include "visual/multisprite.h"

namespace qs {

namespace {

// The bar's objects (drawn by the content generator's replays module, which names the places).
constexpr const char* kTag = "replay_bar";
// The word and the counter have their own tag, so refresh can rebuild them without touching the
// bar and its keys.
constexpr const char* kCounterTag = "replay_counter";
constexpr const char* kBar = "graphics\\replay\\replay_bar.spr";
struct BarKey {
    const char* prototype;
    int x;
};
// The order follows the Button numbers: button n is kKeys[n - 1], for hit zones and sprites alike.
constexpr BarKey kKeys[] = {
    {"graphics\\replay\\replay_pause.spr", 250},   {"graphics\\replay\\replay_step.spr", 288},
    {"graphics\\replay\\replay_speed1.spr", 334},  {"graphics\\replay\\replay_speed2.spr", 372},
    {"graphics\\replay\\replay_speed4.spr", 410},  {"graphics\\replay\\replay_speed16.spr", 448},
    {"graphics\\replay\\replay_leave.spr", 674},
};
// Hit zones use kKeyW by kKeyH from each key's x, not the sprite's own bounds.
constexpr int kBarX = 242, kBarY = 2, kKeyY = 8, kKeyW = 34, kKeyH = 28;
// A button's faces: 0..2 at rest, hovered, pressed; 3..5 the same lit.
constexpr int kLitFrames = 3;
// The counter: "step / steps", right-aligned before the leave key.
constexpr const char* kCounterFont = "graphics\\fonts\\font_crystal1.spr";
constexpr double kCounterX = 662, kCounterY = 15, kCounterScale = 0.9;
constexpr int kCounterColour = 0xFFE48A;
constexpr int kCounterZ = 1112;

// Inclusive corners; button must be 1..7. For example, button 3 (1x) at x 334 gives {334, 8, 367,
// 35}.
HitZone keyZone(int button) {
    const int x = kKeys[button - 1].x;
    return {x, kKeyY, x + kKeyW - 1, kKeyY + kKeyH - 1};
}

}  // namespace

// source_ is built from replay_ after the move, which relies on replay_ being declared before
// source_. The generator starts from the recorded seed.
ReplayWatch::ReplayWatch(SceneServices& ctx, Replay replay, bool forced, WatchReturn back, std::string file)
    : ctx_(ctx), replay_(std::move(replay)), source_(replay_), forced_(forced), back_(back), file_(std::move(file)),
      options_(ctx.options), random_(std::make_unique<Random>(replay_.header.seed)),
      progress_(std::make_unique<MemoryProgressStore>()) {
    // The replay plays by the rules it was recorded with, whatever the local options say.
    applyPlayOptions(options_, replay_.header.options);
    options_.beg_level = replay_.header.begLevel;
    // The private store is given the recorded mode and start, so the session reads the recorded
    // game's starting point and never the player's progress.
    progress_->save(replay_.header.mode, replay_.header.start);
}

// Defined here rather than in the header because the header only forward-declares Random and
// MemoryProgressStore, and unique_ptr's deleter needs the complete types.
ReplayWatch::~ReplayWatch() = default;

std::unique_ptr<GameSession> ReplayWatch::makeSession() {
    auto session = std::make_unique<GameSession>(options_, ctx_.comboTexts, *random_, ctx_.files, ctx_.log, *progress_);
    session->beginGame(replay_.header.mode, replay_.header.beginClock);
    return session;
}

// Unloads first, so entering twice does not leave a second bar. buttons_ is filled in kKeys order,
// keeping buttons_[n - 1] as button n.
void ReplayWatch::enter() {
    SceneObjectList& objects = *ctx_.sceneObjects;
    objects.unload_by_tag(kTag);
    TMultiSprite& bar = objects.create(kBar);
    bar.tag = kTag;
    bar.x = kBarX;
    bar.y = kBarY;
    bar_ = bar.slot;
    buttons_.clear();
    for (const BarKey& key : kKeys) {
        TMultiSprite& made = objects.create(key.prototype);
        made.tag = kTag;
        made.x = key.x;
        made.y = kKeyY;
        buttons_.push_back(made.slot);
    }
    // Clearing word_ makes the next refresh see a changed word and redraw both the word and the
    // counter.
    word_.clear();
    shownStep_ = UINT64_MAX;
    refresh();
}

void ReplayWatch::leave() {
    SceneObjectList& objects = *ctx_.sceneObjects;
    objects.unload_by_tag(kTag);
    objects.unload_by_tag(kCounterTag);
    buttons_.clear();
    bar_ = -1;
    word_.clear();
}

// ended is tested before paused, so a finished replay shows the ended word even while paused. A
// word change resets shownStep_ because the word and counter share kCounterTag and are unloaded
// together.
void ReplayWatch::refresh() {
    SceneObjectList& objects = *ctx_.sceneObjects;
    // The word says what the replay does: played out, paused, forced, or just REPLAY.
    const char* word = ended()          ? "text\\replay_ended.txt"
                       : pace_.paused() ? "text\\replay_paused.txt"
                       : forced_        ? "text\\replay_forced.txt"
                                        : "text\\replay_bar.txt";
    if (word_ != word) {
        objects.unload_by_tag(kCounterTag);
        word_ = word;
        shownStep_ = UINT64_MAX;
    }
    // For example, at step 40 of 300 this draws the word file and then "40 / 300". Until the step
    // or word changes, later calls draw nothing.
    if (shownStep_ != source_.step()) {
        shownStep_ = source_.step();
        objects.unload_by_tag(kCounterTag);
        ShowTextFile(objects, word_, kCounterTag);
        create_txt(objects, std::to_string(source_.step()) + " / " + std::to_string(source_.steps()), kCounterZ,
                   kCounterFont, kCounterX, kCounterY, kCounterScale, kCounterColour, kCounterTag, kAlignRight);
    }
}

void ReplayWatch::hover(uint32_t) {
    InputState& in = ctx_.input;
    SceneObjectList& objects = *ctx_.sceneObjects;
    // For each button the frame is the lit offset plus 1 if hovered or 2 if also pressed. With 2x
    // playing and its key held, button 4 shows 3 + 2 = 5.
    for (int button = 1; button <= static_cast<int>(buttons_.size()); ++button) {
        TMultiSprite* object = objects.at(buttons_[static_cast<size_t>(button - 1)]);
        const bool over = object && keyZone(button).contains(in.mouseX, in.mouseY);
        if (over) {
            in.hoveredButton = button;
            showCursorFrame(objects, in.cursorObject, 1);
        }
        bool lit = false;
        if (button == kPause) lit = pace_.paused() || ended();
        // kPlaybackSpeeds is indexed from kSpeed1, so its order must match buttons 3 to 6.
        if (button >= kSpeed1 && button <= kSpeed16) lit = kPlaybackSpeeds[static_cast<size_t>(button - kSpeed1)] == pace_.speed();
        showButtonFrame(object, (lit ? kLitFrames : 0) + (over ? (in.pressedButton == button ? 2 : 1) : 0));
    }
}

// Other numbers, 0 included, change nothing but still refresh. Leave only raises the flag for the
// caller to act on.
void ReplayWatch::release(int button) {
    if (button == kPause) {
        pace_.togglePause();
    } else if (button == kStep) {
        pace_.stepOnce();
    } else if (button >= kSpeed1 && button <= kSpeed16) {
        pace_.setSpeed(kPlaybackSpeeds[static_cast<size_t>(button - kSpeed1)]);
    } else if (button == kLeave) {
        leaveAsked_ = true;
    }
    refresh();
}

int ReplayWatch::keyButton(int virtualKey, int focused) const {
    switch (virtualKey) {
        case kVkSpace:
        // P is reached as an offset from kVkA, which assumes the letter codes run in order.
        case kVkA + ('P' - 'A'): return kPause;
        case kVkRight:
        case kVkPeriod: return kStep;
        case kVkEscape: return kLeave;
        // Enter presses the focused button, or pause when nothing has focus.
        case kVkReturn: return focused != 0 ? focused : kPause;
        default:
            // The top-row digits 1 to 4 map onto buttons 3 to 6. For example, 3 gives kSpeed1 + 2
            // = 5, the 4x key.
            if (virtualKey >= kVk0 + 1 && virtualKey <= kVk0 + 4) return kSpeed1 + (virtualKey - kVk0 - 1);
            if (virtualKey >= kVkNumpad0 + 1 && virtualKey <= kVkNumpad0 + 4)
                return kSpeed1 + (virtualKey - kVkNumpad0 - 1);
            return 0;
    }
}

std::vector<FocusTarget> ReplayWatch::focusTargets() const {
    std::vector<FocusTarget> targets;
    for (int button = 1; button <= static_cast<int>(buttons_.size()); ++button)
        targets.push_back(zoneTarget(keyZone(button), button));
    return targets;
}

// A snapshot of the playback for display. playing is always set here.
PlaybackShown ReplayWatch::shown() const {
    PlaybackShown s;
    s.playing = true;
    s.step = source_.step();
    s.steps = source_.steps();
    s.speed = pace_.speed();
    s.paused = pace_.paused();
    s.ended = ended();
    s.forced = forced_;
    s.file = file_;
    return s;
}

}  // namespace qs
