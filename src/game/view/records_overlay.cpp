/*
 * Shows the high-score table over the menu backdrop when a game ends. It hides the level, builds
 * the backdrop and plays the menu music. When a live game (not a replay) ends, its result is
 * entered and the highlighted entry is remembered, so `reopen` can show the table again with the
 * same row lit. Releasing a button either starts a replay, stays on the table, or moves on to the
 * try-again screen or to the menu.
 */
#include "game/view/records_overlay.h"

#include "audio/audio.h"
#include "game/game_session.h"
#include "game/view/game_zone.h"
#include "game/view/hud_layout.h"
#include "profile/player_store.h"
#include "scene/scene_object_list.h"
#include "ui/scene_services.h"

namespace qs {

RecordsOverlay::RecordsOverlay(OverlayContext& context) : OverlayScreen(context), scores_(context.ctx) {}

void RecordsOverlay::showBackdrop() {
    // The level's objects go; the records stand on the menu's backdrop.
    SceneObjectList& objects = *c_.ctx.sceneObjects;
    c_.zone.setHidden(true);
    for (const char* tag : {"balls", "land", "crystal", "shot_ball"}) objects.SetVisibleByTag(tag, false);
    // Old backdrop sprites are unloaded before new ones are made, so `reopen` does not stack them.
    objects.unload_by_tag("hiscores");
    // The records carry their own title; the mode's title from the menu would cover it.
    objects.unload_by_tag("game_type_text");
    for (const char* backdrop :
         {"graphics\\elements_gamezone\\space_background.spr", "graphics\\elements_gamezone\\dark_panel.spr",
          "graphics\\elements_gamezone\\menu_panel.spr"}) {
        TMultiSprite& made = objects.create(backdrop);
        made.tag = "hiscores";
    }
    scores_.prepare();
    c_.ctx.audio->RequestMusic(c_.ctx.audio->musicMenu, hud::kMusicFadeOutMs, hud::kMusicFadeInMs);
}

void RecordsOverlay::enter() {
    const Gameplay& game = c_.session().game();
    showBackdrop();
    // A watched replay shows the table without adding its own result.
    if (c_.watching && c_.watching()) {
        scores_.OpenScoresScreen(game.mode);
        return;
    }
    const PlayerRecord* player = c_.ctx.players ? c_.ctx.players->current() : nullptr;
    scores_.OpenScoresScreen(game.mode,
                             GameResult{player ? player->name : "Player", game.level, game.score.totalScore,
                                        assistNames(c_.session().assists())});
    // Kept for `reopen`, which brings the table back with this same entry lit.
    highlighted_ = scores_.highlighted();
}

void RecordsOverlay::reopen() {
    showBackdrop();
    scores_.reopenScoresScreen(c_.session().game().mode, highlighted_);
}

void RecordsOverlay::leave() { scores_.close(); }

std::vector<FocusTarget> RecordsOverlay::focusTargets() const { return scores_.focusTargets(); }

void RecordsOverlay::hover(uint32_t) { scores_.UpdateScoresButtons(c_.ctx.frame.frameTick); }

void RecordsOverlay::release(int button) {
    // A button that belongs to a stored replay starts watching it; with no watch callback, the
    // press does nothing.
    if (std::optional<std::filesystem::path> replay = scores_.replayOf(button)) {
        if (c_.watch) c_.watch(*replay);
        return;
    }
    // False keeps the table open.
    if (!scores_.release(button)) return;
    const GameSession& session = c_.session();
    scores_.close();
    // A game lost past a checkpoint offers to go back to it; anything else ends at the menu.
    if (!session.gameWon() && session.game().mode != kModePuzzle && session.saved().level > 4) {
        // The backdrop stays loaded here for the try-again screen; only the menu path unloads it.
        c_.queue(command::ShowTryAgain{});
        return;
    }
    c_.ctx.sceneObjects->unload_by_tag("hiscores");
    c_.queue(command::LeaveForMenu{});
}

}  // namespace qs
