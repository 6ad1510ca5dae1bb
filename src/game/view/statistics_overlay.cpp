/*
 * Shows a level's statistics over the game scene, in a form chosen by the session's
 * statisticsKind: congratulations after the last level, the figures with best shot and combo, or a
 * newly won bonus with its ball. enter switches to the menu music, shows the panel, adds a watch
 * button and fades it all in. leave hides the panel and text and removes the watch button. release
 * sends OK on to the next level or the records, sends the menu button to the exit dialog, and
 * hands the watch button to c_.watch.
 */
#include "game/view/statistics_overlay.h"

#include <algorithm>
#include <string>

#include "audio/audio.h"
#include "game/game_session.h"
#include "game/view/cell_art.h"
#include "game/view/field_view.h"
#include "game/view/hud_layout.h"
#include "scene/scene_object_list.h"
#include "scene/text_file.h"
#include "scene/text_objects.h"
#include "ui/dialog_fade.h"
#include "ui/scene_services.h"

namespace qs {

void StatisticsOverlay::enter() {
    SceneObjectList& objects = *c_.ctx.sceneObjects;
    const Gameplay& game = c_.session().game();
    c_.ctx.audio->RequestMusic(c_.ctx.audio->musicMenu, hud::kMusicFadeOutMs, hud::kMusicFadeInMs);
    // Text is created afresh on each enter while the panel objects are only hidden and shown, so
    // the old text goes first.
    objects.unload_by_tag("game_stat_text");
    objects.SetVisibleByTag("game_stat", true);
    // buttons_[0] is OK and buttons_[1] the menu, which are buttons 1 and 2 in release.
    findButtons("game_stat", {"panel_ok", "panel_menu"});
    // release tests watchButton_ only when it is not 0, the value it holds before any enter.
    watchButton_ = addWatchButton(hud::kStatisticsWatchX, hud::kStatisticsWatchY);
    const std::string level = std::to_string(game.level);
    const std::string total = std::to_string(game.score.totalScore);
    // Any of these three may be null, and each use below checks for that.
    TMultiSprite* ok = objects.at(buttons_[0]);
    TMultiSprite* menu = objects.at(buttons_[1]);
    TMultiSprite* line = objects.at(objects.FindSceneObject("stat_poloska", 0, "game_stat"));
    switch (c_.session().statisticsKind()) {
        // With the menu hidden, OK moves to the lone position, and release turns Escape into OK.
        case StatisticsKind::kGameWon:
            ShowTextFile(objects, "text\\congratulations.txt", "game_stat_text");
            if (line) line->visible = 0;
            if (menu) menu->visible = 0;
            if (ok) ok->x = hud::kStatisticsLoneOkX;
            break;
        case StatisticsKind::kBestShot:
            // The text file takes its figures as one comma-separated string: level, total, best
            // shot.
            ShowTextFile(objects, "text\\stat_with_best_shot.txt", "game_stat_text",
                         level + "," + total + "," + std::to_string(game.score.bestShot));
            // "NONE" stands in when no combo was made.
            ShowTextFile(objects, "text\\best_combo.txt", "game_stat_text",
                         game.score.bestCombo > 0 ? std::to_string(game.score.bestCombo) : "NONE");
            // Undos, restarts and hints are shown only in puzzle mode.
            if (game.mode == kModePuzzle) {
                const PlayAids& aids = c_.session().levelAids();
                ShowTextFile(objects, "text\\stat_aids.txt", "game_stat_text",
                             std::to_string(aids.undos) + "," + std::to_string(aids.restarts) + "," +
                                 std::to_string(aids.hints));
            }
            if (line) line->visible = 0;
            break;
        case StatisticsKind::kNewItem: {
            ShowTextFile(objects, "text\\stat_with_bonus.txt", "game_stat_text", level + "," + total);
            if (line) line->y = hud::kStatisticsBonusLineY;
            // The bonus's lines, a little smaller and wider apart than the figures, with room
            // for the ball that shows the bonus at their left.
            const char* font = "graphics\\fonts\\font_crystal1.spr";
            using namespace hud;
            constexpr double kScale = kBonusTextScale, kTop = kBonusTextTop, kLeading = kBonusTextLeading,
                             kBallRoom = kBonusBallRoom;
            // The widest line is measured so the ball can sit just left of the whole block,
            // whatever line is longest.
            double widest = 0;
            for (const std::string& text : game.levelValues.newBonusText)
                widest = std::max(widest, MeasureText(objects, text, font, kScale));
            int i = 0;
            for (const std::string& text : game.levelValues.newBonusText)
                create_txt(objects, text, kStatisticsTextZ, font, kStatisticsCentre + kBallRoom / 2,
                           kTop + kLeading * i++, kScale, 0xFFFFFF, "game_stat_text", 2);
            const double lines = static_cast<double>(game.levelValues.newBonusText.size());
            const int item = game.levelValues.newBonus;
            // Multiball and colour bomb have cells of their own. Any other bonus takes a colour
            // from the level, for example level 9 gives 9 % 7 + 1 = 3.
            const int kind = item == kBonusMultiball    ? kCellMultiball
                             : item == kBonusColourBomb ? kCellColourBomb
                                                        : game.level % 7 + 1;
            TMultiSprite& picture = objects.create(cellArt(kind).prototype);
            picture.tag = "game_stat_text";
            picture.z = kStatisticsTextZ;
            dressBall(picture, kind, kind == kCellColourBomb ? 4 : 0,
                      kind == kCellMultiball || kind == kCellColourBomb ? 0 : item);
            if (kind == kCellColourBomb && picture.sprites.size() >= 2) picture.sprites[1]->color = 0xFF0000;
            // The text is centred at kStatisticsCentre + kBallRoom / 2, so its left edge is that
            // minus widest / 2, and the ball goes a further kBallRoom left. With a centre of 400,
            // room 40 and widest 200, that is 280.
            picture.x = kStatisticsCentre + kBallRoom / 2 - widest / 2 - kBallRoom;
            // Centres the ball on the lines. With 3 lines this is kTop + kLeading + 7; the max
            // keeps an empty list at kTop + 7.
            picture.y = kTop + kLeading * (std::max(lines, 1.0) - 1) / 2 + 7;
            break;
        }
    }
    // The watch button's tag is faded along with the panel and text, so all three appear together.
    c_.ctx.dialogFade->start({"game_stat", "game_stat_text", kWatchTag});
}

void StatisticsOverlay::leave() {
    c_.ctx.sceneObjects->SetVisibleByTag("game_stat", false);
    c_.ctx.sceneObjects->SetVisibleByTag("game_stat_text", false);
    removeWatchButton();
    buttons_.clear();
}

void StatisticsOverlay::release(int button) {
    // The watch button is checked before anything else, since its number could otherwise be read
    // as OK or the menu.
    if (button != 0 && button == watchButton_) {
        c_.watch(std::nullopt);
        return;
    }
    const bool won = c_.session().gameWon();
    // After the last level the menu button is hidden: Escape then means OK.
    if (button == 2 && won) button = 1;
    // leave runs before queuing, so the panel is hidden before the next command acts.
    if (button == 1) {
        leave();
        if (won)
            c_.queue(command::ShowRecords{});
        else
            c_.queue(command::NextLevel{});
    } else if (button == 2) {
        leave();
        c_.queue(command::OpenExitDialog{});
    }
}

}  // namespace qs
