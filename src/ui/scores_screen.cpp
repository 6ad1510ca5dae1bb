/*
 * Builds the records screen from the map "menu_scores.map" and fills it with one mode's table, row
 * texts and assisted marks from the records store, and the replay key or mark for each row from
 * RecordReplays. prepare must run before OpenScoresScreen so that the button slots exist.
 * OpenScoresScreen or reopenScoresScreen builds the rows through ShowRecords, which calls
 * showReplayMarks. UpdateScoresButtons then runs each step to advance the replay checks, redraw
 * the marks when a check finishes and give the hovered button its frame. release pages the modes,
 * and close frees everything but the hidden map objects. The rows' names and scores in rowReplays_
 * tie the table, the watch keys and replayOf together.
 */
#include "ui/scores_screen.h"

#include <algorithm>
#include <cstdint>

#include "core/scene_codes.h"
#include "core/version.h"
#include "game/record_replays.h"
#include "profile/records_store.h"
#include "scene/location_map.h"
#include "scene/scene_object_list.h"
#include "scene/text_file.h"
#include "scene/text_objects.h"
#include "ui/buttons.h"
#include "ui/dialog_fade.h"
#include "ui/scene_services.h"
#include "visual/multisprite.h"

namespace qs {

namespace {

// The hit zones of the left arrow, the right arrow and OK, in the order of buttons_ and of button
// numbers 1 to 3.
constexpr HitZone kZones[3] = {{277, 157, 290, 183}, {513, 157, 526, 183}, {314, 478, 484, 507}};
constexpr const char* kTitles[3] = {"text\\scores_title_arcade.txt", "text\\scores_title_challenge.txt",
                                    "text\\scores_title_puzzle.txt"};
constexpr const char* kFont = "graphics\\fonts\\font_taurus1.spr";
constexpr int kRowColour = 0xEECD00;
constexpr int kHighlightColour = 0x00CDEE;

// The rows' replays: a watch key or a mark right of the table, row by row.
constexpr const char* kWatchKey = "graphics\\replay\\replay_row_watch.spr";
constexpr const char* kMark = "graphics\\replay\\replay_row_mark.spr";
// A watch key covers 24 by 20 pixels from x 622. The mark sits at x 624 instead.
constexpr int kKeyX = 622, kKeyW = 24, kKeyH = 20, kMarkX = 624;
// The mark of a result that took help, between the score and the replay key.
constexpr const char* kAssistedMark = "graphics\\puzzle\\record_assisted.spr";
constexpr int kAssistedX = 597;
// Row 1's top is 223, and each next row is 25 lower, so row 10 starts at 448.
constexpr int kFirstRowTop = 223, kRowPitch = 25;
// The key's faces 3..5 are amber: the replay no longer plays to the row's result.
constexpr int kDiffersFrames = 3;
// Mark frames: no replay kept; a replay that cannot be played here.
constexpr int kMarkMissing = 0, kMarkUnplayable = 1;

// The legend along the table's foot: the amber key, the unplayable and the no-replay marks,
// each before its words (text\replay_legend.txt).
constexpr int kLegendTop = 440;
// A ninth and tenth row take the legend's place: a full table goes without it.
constexpr size_t kRowsWithLegend = 8;
// The x positions of the three legend icons, all drawn at the height kLegendTop.
constexpr int kLegendAmberX = 198, kLegendUnplayableX = 360, kLegendMissingX = 496;

// Rows count from 1. For example, rowTop(3) = 223 + 25 * 2 = 273.
int rowTop(int row) { return kFirstRowTop + kRowPitch * (row - 1); }
// Inclusive corners. keyZone(1) is {622, 223, 645, 242}.
HitZone keyZone(int row) { return {kKeyX, rowTop(row), kKeyX + kKeyW - 1, rowTop(row) + kKeyH - 1}; }

}  // namespace

// The OK button's slot tells whether the map is already loaded, so the map loads only once per
// run. A freshly loaded map is hidden until the screen opens.
void ScoresScreen::prepare() {
    SceneObjectList& objects = *ctx_.sceneObjects;
    // The lookup returns a negative slot when nothing with that name and tag is found.
    if (objects.FindSceneObject("button_ok_mini", 0, kTag) < 0) {
        load_location_map(*ctx_.sceneObjects, "menu_scores.map");
        objects.SetVisibleByTag(kTag, false);
    }
    FindScoresButtons();
}

// Each slot is looked up again every time, because prepare calls this even when the map was loaded
// earlier. Only the three buttons are checked, so a missing companion is not logged.
void ScoresScreen::FindScoresButtons() {
    const SceneObjectList& objects = *ctx_.sceneObjects;
    buttons_[0] = objects.FindSceneObject("repair_left", 0, kTag);
    buttons_[1] = objects.FindSceneObject("repair_right", 0, kTag);
    buttons_[2] = objects.FindSceneObject("button_ok_mini", -1, kTag);
    companion_ = objects.FindSceneObject("movepart_mini", -1, kTag);
    for (int slot : buttons_)
        if (slot < 0) ctx_.log.error("menu_scores.map lacks one of the records screen's buttons");
}

// Clears the other screens' texts before drawing the title. Then it builds the rows and starts the
// fade over the screen, its texts and the replay icons.
void ScoresScreen::OpenScoresScreen(int mode, const std::optional<GameResult>& result) {
    SceneObjectList& objects = *ctx_.sceneObjects;
    ctx_.input.ScreenKind = kScreenScores;
    objects.SetVisibleByTag("menu_buttons_mainmenu", false);
    objects.SetVisibleByTag(kTag, true);
    for (const char* tag : {"menu_text", "menu_text_button1", "menu_text_button2", "scores_text"})
        objects.unload_by_tag(tag);
    ShowTextFile(*ctx_.sceneObjects, "text\\game_title_scores.txt", "scores_text");
    // A mode outside 1 to 3, such as 0, falls back to 1 (arcade).
    scoresMode_ = mode >= 1 && mode <= 3 ? mode : 1;
    if (!ctx_.recordReplays)
        ctx_.recordReplays = std::make_unique<RecordReplays>(ctx_.files, ctx_.log, ctx_.options, gameVersion());
    // A game just ended may have left its replay: the folder is looked at again.
    ctx_.recordReplays->refresh();
    ShowRecords(result ? &*result : nullptr);
    ctx_.dialogFade->start({kTag, "scores_text", "scores_records", kReplayTag});
}

// ShowRecords reads reopenHighlight_ only when it has no result. It is reset to 0 afterwards, so a
// later page turn shows no highlight.
void ScoresScreen::reopenScoresScreen(int mode, int highlighted) {
    reopenHighlight_ = highlighted;
    OpenScoresScreen(mode);
    reopenHighlight_ = 0;
}

// Rebuilds every row of the current mode and resets rowReplays_ to the shown rows with no keys
// yet. With a result, the result is entered first, and the store decides which row to highlight.
void ScoresScreen::ShowRecords(const GameResult* result) {
    SceneObjectList& objects = *ctx_.sceneObjects;
    objects.unload_by_tag("scores_records");
    ShowTextFile(*ctx_.sceneObjects, kTitles[scoresMode_ - 1], "scores_records");
    ShowTextFile(*ctx_.sceneObjects, "text\\scores_title_footer.txt", "scores_records");

    if (!ctx_.records) ctx_.openRecords();
    // The 64-bit score is clamped into int range. A score of -5 enters as 0, and 5000000000 enters
    // as 2147483647.
    const int score = static_cast<int>(std::clamp<int64_t>(result ? result->score : 0, 0, INT32_MAX));
    const RecordsView view = result ? ctx_.records->enter(scoresMode_, result->name, result->level, score, result->assisted)
                                    : ctx_.records->table(scoresMode_);
    highlighted_ = result ? view.highlighted : reopenHighlight_;
    rows_ = static_cast<int>(view.rows.size());
    rowReplays_.clear();
    std::vector<std::string> assisted;
    for (int i = 1; i <= rows_; ++i) {
        const RecordEntry& row = view.rows[static_cast<size_t>(i - 1)];
        const int colour = i == highlighted_ ? kHighlightColour : kRowColour;
        // Text baselines sit 1 above rowTop. Row 1's text is at 222, and its row top is 223.
        const double y = 197 + 25 * i;
        create_txt(*ctx_.sceneObjects, row.rank + ".", 200, kFont, 222, y, 0.65, colour, "scores_records", kAlignRight);
        create_txt(*ctx_.sceneObjects, row.name, 200, kFont, 230, y, 0.65, colour, "scores_records", kAlignLeft);
        create_txt(*ctx_.sceneObjects, row.level, 200, kFont, 450, y, 0.65, colour, "scores_records", kAlignRight);
        create_txt(*ctx_.sceneObjects, row.score, 200, kFont, 590, y, 0.65, colour, "scores_records", kAlignRight);
        rowReplays_.push_back(RowReplay{row.name, row.score, -1, std::nullopt});
        assisted.push_back(row.assisted);
        // A result that took help keeps its place and carries a mark.
        if (!row.assisted.empty()) {
            TMultiSprite& mark = objects.create(kAssistedMark);
            mark.tag = "scores_records";
            mark.x = kAssistedX;
            mark.y = rowTop(i) + 2;
        }
    }
    // The replay verdict list starts empty here and is filled by showReplayMarks.
    ctx_.recordsShown = {true, scoresMode_, rows_, highlighted_, {}, std::move(assisted)};
    showReplayMarks();
    // A fade under way takes the new rows along.
    objects.RebuildObjectGroup(DialogFade::kGroup);
    if (ctx_.dialogFade->running()) objects.SetObjectGroupAlpha(DialogFade::kGroup, static_cast<uint8_t>(ctx_.dialogFade->alpha()));
}

// Rebuilds all replay icons from scratch, so it can run again whenever a verdict changes. If there
// is no RecordReplays, no icons are drawn and every row's key stays -1.
void ScoresScreen::showReplayMarks() {
    SceneObjectList& objects = *ctx_.sceneObjects;
    objects.unload_by_tag(kReplayTag);
    if (!ctx_.recordReplays) return;
    std::vector<RecordReplays::Row> wanted;
    ctx_.recordsShown.replays.clear();
    for (size_t i = 0; i < rowReplays_.size(); ++i) {
        RowReplay& row = rowReplays_[i];
        const int number = static_cast<int>(i) + 1;
        const ReplayVerdict verdict = ctx_.recordReplays->verdict(scoresMode_, row.name, row.score);
        ctx_.recordsShown.replays.push_back(replayVerdictName(verdict));
        // Every shown row is passed to want(), which sets which replays the background checks
        // cover.
        wanted.push_back({scoresMode_, row.name, row.score});
        row.key = -1;
        row.file.reset();
        if (replayWatchable(verdict)) {
            row.file = ctx_.recordReplays->find(scoresMode_, row.name, row.score);
            TMultiSprite& key = objects.create(kWatchKey);
            key.tag = kReplayTag;
            key.x = kKeyX;
            key.y = rowTop(number);
            // The key's slot marks the row as watchable for replayOf, UpdateScoresButtons and
            // focusTargets.
            row.key = key.slot;
            // An amber key starts at face 3. Hover adds 1 and press adds 2, so a pressed amber key
            // shows face 5.
            showButtonFrame(&key, verdict == ReplayVerdict::kDiffers ? kDiffersFrames : 0);
        } else {
            TMultiSprite& mark = objects.create(kMark);
            mark.tag = kReplayTag;
            mark.x = kMarkX;
            mark.y = rowTop(number);
            showButtonFrame(&mark, verdict == ReplayVerdict::kMissing ? kMarkMissing : kMarkUnplayable);
        }
    }
    ctx_.recordReplays->want(std::move(wanted));
    // With 9 rows, rowTop(9) = 423, and its key reaches 442, past the legend's top at 440. The
    // legend is therefore shown only for 1 to 8 rows.
    if (!rowReplays_.empty() && rowReplays_.size() <= kRowsWithLegend) {
        ShowTextFile(objects, "text\\replay_legend.txt", kReplayTag);
        const struct {
            const char* prototype;
            int x, frame;
        } legend[] = {{kWatchKey, kLegendAmberX, kDiffersFrames},
                      {kMark, kLegendUnplayableX, kMarkUnplayable},
                      {kMark, kLegendMissingX, kMarkMissing}};
        for (const auto& item : legend) {
            TMultiSprite& icon = objects.create(item.prototype);
            icon.tag = kReplayTag;
            icon.x = item.x;
            icon.y = kLegendTop;
            showButtonFrame(&icon, item.frame);
        }
    }
    objects.RebuildObjectGroup(DialogFade::kGroup);
    if (ctx_.dialogFade->running()) objects.SetObjectGroupAlpha(DialogFade::kGroup, static_cast<uint8_t>(ctx_.dialogFade->alpha()));
}

// Button 4 maps to row index 0 and button 13 to index 9. Arrows, OK and rows with a mark give
// nothing. A watchable row whose file lookup failed also gives nothing.
std::optional<std::filesystem::path> ScoresScreen::replayOf(int button) const {
    const int row = button - kFirstWatchButton;
    if (row < 0 || row >= static_cast<int>(rowReplays_.size())) return std::nullopt;
    const RowReplay& r = rowReplays_[static_cast<size_t>(row)];
    if (r.key < 0) return std::nullopt;
    return r.file;
}

void ScoresScreen::UpdateScoresButtons(uint32_t now) {
    InputState& in = ctx_.input;
    SceneObjectList& objects = *ctx_.sceneObjects;
    // The rows' replays are checked a little at a time; a verdict changes the marks.
    if (ctx_.recordReplays && ctx_.recordReplays->work(kReplayCheckStepsPerStep)) showReplayMarks();
    for (size_t i = 0; i < rowReplays_.size(); ++i) {
        const RowReplay& row = rowReplays_[i];
        // Rows with a mark have key -1, so at() finds nothing and the row is skipped.
        TMultiSprite* key = objects.at(row.key);
        if (!key) continue;
        const int number = kFirstWatchButton + static_cast<int>(i);
        const bool over = keyZone(static_cast<int>(i) + 1).contains(in.mouseX, in.mouseY);
        if (over) {
            // When zones overlap, the button checked last keeps the hover.
            in.hoveredButton = number;
            showCursorFrame(*ctx_.sceneObjects, ctx_.input.cursorObject, 1);
        }
        // Checks that the verdict list still reaches row i before reading the row's "differs"
        // verdict, which chooses the amber faces.
        const int base = ctx_.recordsShown.replays.size() > i && ctx_.recordsShown.replays[i] == "differs" ? kDiffersFrames : 0;
        showButtonFrame(key, base + (over ? (in.pressedButton == number ? 2 : 1) : 0));
    }
    for (int i = 0; i < 3; ++i) {
        TMultiSprite* button = objects.at(buttons_[i]);
        const int number = i + 1;
        // A button missing from the map never counts as hovered. Its null sprite is still passed
        // to showButtonFrame.
        const bool over = button && kZones[i].contains(in.mouseX, in.mouseY);
        if (over) {
            in.hoveredButton = number;
            showCursorFrame(*ctx_.sceneObjects, ctx_.input.cursorObject, 1);
        }
        const bool arrow = number != 3;
        // Only the arrows show a pressed face, so OK stops at face 1 and animates its companion
        // instead.
        showButtonFrame(button, over ? (arrow && in.pressedButton == number ? 2 : 1) : 0);
        if (!arrow) animateCompanion(objects.at(companion_), over, now);
    }
}

// Only objects that exist become targets. A table with 3 watchable rows gives, at most, the arrows
// 1 and 2, then buttons 4 to 6, then 3.
std::vector<FocusTarget> ScoresScreen::focusTargets() const {
    std::vector<FocusTarget> targets;
    // The mode arrows, the rows' watch keys from the top, then OK.
    for (int i = 0; i < 2; ++i)
        if (ctx_.sceneObjects->at(buttons_[i])) targets.push_back(zoneTarget(kZones[i], i + 1));
    for (size_t i = 0; i < rowReplays_.size(); ++i)
        if (ctx_.sceneObjects->at(rowReplays_[i].key))
            targets.push_back(zoneTarget(keyZone(static_cast<int>(i) + 1), kFirstWatchButton + static_cast<int>(i)));
    if (ctx_.sceneObjects->at(buttons_[2])) targets.push_back(zoneTarget(kZones[2], 3));
    return targets;
}

bool ScoresScreen::release(int button) {
    if (button == 1 || button == 2) {
        // The modes wrap around. The left arrow takes 1 to 3, and the right arrow takes 3 to 1.
        scoresMode_ = button == 1 ? (scoresMode_ == 1 ? 3 : scoresMode_ - 1) : (scoresMode_ == 3 ? 1 : scoresMode_ + 1);
        // Paging shows the plain table, so any highlight is lost.
        ShowRecords(nullptr);
        return false;
    }
    // The watch keys also return false here. Their replay is read through replayOf.
    return button == 3;
}

void ScoresScreen::close() {
    SceneObjectList& objects = *ctx_.sceneObjects;
    objects.SetVisibleByTag(kTag, false);
    objects.unload_by_tag("scores_text");
    objects.unload_by_tag("scores_records");
    objects.unload_by_tag(kReplayTag);
    rowReplays_.clear();
    // An empty wish list stops the background checks while the screen is closed.
    if (ctx_.recordReplays) ctx_.recordReplays->want({});
    highlighted_ = 0;
    rows_ = 0;
    // Resets the state seen by others, so nothing reports a table that is no longer shown.
    ctx_.recordsShown = {};
}

}  // namespace qs
