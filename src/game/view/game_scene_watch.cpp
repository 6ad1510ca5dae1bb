// The game scene while a replay is watched: the replay's session takes the shown session's
// place, the playback bar is the only screen that takes input, and leaving puts the
// interrupted game back as it was (or goes where the request said).
#include <string>

#include "core/scene_codes.h"
#include "core/version.h"
#include "game/game_session.h"
#include "game/replay_folder.h"
#include "game/replay_player.h"
#include "game/view/dragons.h"
#include "game/view/field_view.h"
#include "game/view/game_scene.h"
#include "game/view/game_zone.h"
#include "game/view/hud_layout.h"
#include "game/view/records_overlay.h"
#include "game/view/replay_watch.h"
#include "profile/records_store.h"
#include "render/platform.h"
#include "scene/particles.h"
#include "scene/scene_object_list.h"
#include "ui/dialog_fade.h"
#include "ui/focus.h"
#include "ui/scene_services.h"

namespace qs {

namespace {

// The overlays that a session shown afresh takes down; the records overlay is among them, so the
// records' screen goes with the rest.
constexpr ScreenKind kOverlayKinds[] = {kScreenGameOver, kScreenStatistics, kScreenTryAgain, kScreenExitToMenu,
                                        kScreenScores};

}  // namespace

// Takes the pending watch request from the services, reads its file and checks the replay against
// the game's files and version. A failed read, or a mismatch that the request does not force past,
// is logged and shown in a message box, and then either closes the window or leaves for the menu
// with the request's records mode; false is returned. Otherwise the watch begins, marked as
// mismatched when a forced mismatch was found, and true is returned.
bool GameScene::beginRequestedWatch() {
    // Copied before the reset, which destroys the stored request; the reset also means one request
    // is acted on only once.
    const WatchRequest request = *ctx_.watch;
    ctx_.watch.reset();
    std::string error;
    std::optional<Replay> replay = readReplayFile(request.file, &error);
    std::string mismatch;
    if (replay) mismatch = replayMismatch(*replay, ctx_.files, gameVersion());
    // An empty mismatch means the replay fits; the mismatch is only asked for when the file was
    // read.
    if (!replay || (!mismatch.empty() && !request.force)) {
        const std::string why = replay ? "the replay " + request.file.string() + " cannot be played: " + mismatch
                                       : "the replay " + error;
        ctx_.log.error(why);
        ctx_.platform().showMessageBox("Quibblestar", "Sorry, " + why + ".");
        if (request.back == WatchReturn::kQuit) {
            ctx_.frame.closeRequested = true;
        } else {
            ctx_.recordsReturnMode = request.recordsMode;
            leaveForMenu();
        }
        return false;
    }
    // Set now because ending the watch with kRecords only leaves for the menu, and the menu needs
    // this mode to come back to the records.
    if (request.back == WatchReturn::kRecords) ctx_.recordsReturnMode = request.recordsMode;
    beginWatching(std::make_unique<ReplayWatch>(ctx_, std::move(*replay), !mismatch.empty(), request.back,
                                                request.file.string()));
    return true;
}

// Handles a dialog's request once: the outer optional is cleared first, and nothing happens while
// a watch runs or no session exists. An empty path watches the game just played: its replay is
// saved up to this step, then watched with a return to the game. A file becomes an unforced
// request that returns to the game with records mode 0, so a file that cannot be played ends in
// leaving for the menu.
void GameScene::beginAskedWatch() {
    std::optional<std::filesystem::path> file = std::move(*watchAsked_);
    watchAsked_.reset();
    if (watch_ || !session_) return;
    if (!file) {
        // The game just played, up to this step, as its replay holds it.
        if (!replay_ || !replay_->active()) return;
        replay_->save(ctx_.log, *session_);
        beginWatching(std::make_unique<ReplayWatch>(ctx_, replay_->replay(), false, WatchReturn::kGame,
                                                    replay_->path().string()));
        return;
    }
    ctx_.watch = WatchRequest{*file, false, WatchReturn::kGame, 0};
    beginRequestedWatch();
}

// The order matters: the playing session is parked and its view detached before the watched
// session is made and shown afresh, and the services are pointed at it. The best score comes from
// the first row of the mode's records table, or is empty. Queued commands, the key aim and the
// pressed button are cleared, and the input screen becomes the replay's, so nothing from the
// interrupted game carries into the watch.
void GameScene::beginWatching(std::unique_ptr<ReplayWatch> watch) {
    watch_ = std::move(watch);
    parked_ = std::move(session_);
    parked_->setView(nullptr);
    session_ = watch_->makeSession();
    showSessionAfresh();
    ctx_.session = session_.get();
    const RecordsView best = ctx_.records ? ctx_.records->table(session_->game().mode) : RecordsView{};
    zone_->showModePanel(session_->game().mode, best.rows.empty() ? std::string() : best.rows.front().score);
    queued_.clear();
    keyAim_ = KeyAim{};
    ctx_.input.pressedButton = -1;
    ctx_.input.ScreenKind = kScreenReplay;
    watch_->enter();
    ctx_.playbackShown = watch_->shown();
}

// Takes down every overlay and the records' objects, shows the zone and the field's tags again,
// frees all particles and drops any hint. With no session, a blank field view replaces the old
// one.
void GameScene::showSessionAfresh() {
    SceneObjectList& objects = *ctx_.sceneObjects;
    for (ScreenKind kind : kOverlayKinds)
        if (Screen* overlay = overlays_->find(kind)) overlay->leave();
    shown_ = nullptr;
    objects.unload_by_tag("hiscores");
    zone_->setHidden(false);
    for (const char* tag : {"balls", "land", "crystal", "shot_ball"}) objects.SetVisibleByTag(tag, true);
    ctx_.particles->FreeAll();
    if (hintSearch_) dropHint();
    // The field's objects follow one grid: made afresh from the session's.
    if (session_) {
        redrawField();
    } else {
        field_.reset();
        field_ = std::make_unique<FieldView>(ctx_);
    }
}

// Runs once per frame while watching. Focus and hover on the bar come first, and a leave request
// ends the watch before any step. Otherwise the steps due are played: each feeds the replay's
// commands at their recorded time to the session, plays its events and updates the field. The
// zone, gauge target, bar and particles follow.
void GameScene::watchStep() {
    FrameState& frame = ctx_.frame;
    InputState& in = ctx_.input;
    ctx_.readPointer(true);
    ctx_.dialogFade->update();
    dragons_->update(frame.gameClock, *session_);
    in.hoveredButton = -1;
    keepFocus(in, watch_.get());
    watch_->hover(frame.frameTick);
    if (watch_->leaveAsked()) {
        endWatching();
        return;
    }
    std::vector<GameCommand> commands;
    // With 3 steps due, three steps run this frame, and 0 runs none. The loop also stops at the
    // replay's end, so it never steps past its last command.
    for (uint64_t due = watch_->stepsDue(); due > 0 && !watch_->ended(); --due) {
        const uint32_t now = watch_->next(&commands);
        session_->step(now, commands);
        playSessionEvents();
        // A scene change asked for by an event returns at once, leaving the rest of the frame's
        // work undone.
        if (frame.sceneChangeRequest != 0) return;
        field_->update(session_->game());
    }
    // The score pieces' arrivals are in the replay: the particles' own are not the game's.
    ctx_.particles->gaugeTarget = {hud::kGaugeLeft + session_->shownProgress(), hud::kGaugeTop};
    ctx_.particles->pieceArrived = false;
    zone_->update(*session_);
    // Set again after the steps so the playback bar stays the screen that takes input.
    in.ScreenKind = kScreenReplay;
    watch_->refresh();
    ctx_.playbackShown = watch_->shown();
    ctx_.particles->UpdateAll();
}

// The return target is read before dropWatch destroys the watch. kQuit closes the window with no
// screen up, and kRecords leaves for the menu using the mode set when the watch began. Any other
// target shows the parked game again with its mode panel and zone. The screen its state puts up is
// shown again; the records are reopened directly rather than shown.
void GameScene::endWatching() {
    const WatchReturn back = watch_->back();
    dropWatch();
    ctx_.input.pressedButton = -1;
    if (back == WatchReturn::kQuit) {
        ctx_.frame.closeRequested = true;
        ctx_.input.ScreenKind = kScreenNone;
        return;
    }
    if (back == WatchReturn::kRecords) {
        leaveForMenu();
        return;
    }
    // Back to the game's dialog or records, the game as it stood.
    showSessionAfresh();
    const Gameplay& game = session_->game();
    const RecordsView best = ctx_.records ? ctx_.records->table(game.mode) : RecordsView{};
    zone_->showModePanel(game.mode, best.rows.empty() ? std::string() : best.rows.front().score);
    zone_->update(*session_);
    const ScreenKind kind = screenKindOf(*session_);
    if (kind == kScreenScores) {
        auto* records = static_cast<RecordsOverlay*>(overlays_->find(kScreenScores));
        records->reopen();
        shown_ = records;
    } else if (kind != kScreenNone) {
        show(kind);
    }
    ctx_.input.ScreenKind = kind;
}

// Does nothing without a watch. The watched grid's view is detached while the watched session
// still stands; then the parked session becomes the shown one and the watch is destroyed.
void GameScene::dropWatch() {
    if (!watch_) return;
    watch_->leave();
    ctx_.playbackShown = {};
    session_->game().grid.setView(nullptr);
    session_ = std::move(parked_);
    watch_.reset();
    ctx_.session = session_.get();
}

// Commands other than keys, and keys with a focus step of zero, are simply dropped; true is
// returned for every command.
bool GameScene::takeWhileWatching(const InputCommand& command) {
    // Nothing reaches the watched game: the keys move the bar's focus, presses are the bar's.
    if (const auto* key = std::get_if<input::Key>(&command))
        if (const int step = focusStep(*key)) moveFocus(ctx_.input, watch_.get(), step);
    return true;
}

}  // namespace qs
