#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ui/focus.h"

namespace qs {

class SceneServices;

// A game's result as the records table takes it.
struct GameResult {
    std::string name;
    int level = 0;
    int64_t score = 0;
    std::string assisted = {};  // the records' marks of the help the game took ("undo+hint")
};

// The records screen: the ten best results of one mode at a time, paged through the three
// modes with the arrows. The menu opens it to look; a game opens it after its end, with the
// result entered into the table of its mode and highlighted. Its objects ("menu_scores.map")
// stay loaded, hidden, for the whole run, so both scenes show the same screen.
//
// Each row has the replay of its game at its right: a key to watch it (buttons 4 to 13 for
// rows 1 to 10; amber when it no longer plays to the row's result), or a mark when there is
// none to watch (no replay kept; one that cannot be played here). Whether a replay still plays
// to its result is found a thousand steps a screen step, never holding a frame up, and kept
// in the replays folder's index, so each replay is played again once per game version.
class ScoresScreen {
public:
    static constexpr const char* kTag = "menu_scores";
    // The rows' watch keys, marks and their legend.
    static constexpr const char* kReplayTag = "scores_replays";

    explicit ScoresScreen(SceneServices& ctx) : ctx_(ctx) {}

    // Loads the screen's map unless an earlier scene did, and finds its buttons.
    void prepare();
    void FindScoresButtons();
    // From the menu: the arcade table. From a game: its mode's table with the result entered.
    void OpenScoresScreen(int mode, const std::optional<GameResult>& result = std::nullopt);
    // The mode's table again with a row highlighted (back from watching a replay: the result
    // is in the table already).
    void reopenScoresScreen(int mode, int highlighted);
    // The hover pass while the screen is up.
    void UpdateScoresButtons(uint32_t now);
    // The two mode arrows and OK, for the keys.
    std::vector<FocusTarget> focusTargets() const;
    // Buttons 1 and 2 page through the modes; true when button 3 asks to leave.
    bool release(int button);
    // The replay a row's watch key stands for; none for any other button.
    std::optional<std::filesystem::path> replayOf(int button) const;
    // The first row's watch key (the others follow it row by row).
    static constexpr int kFirstWatchButton = 4;
    // Hides the screen and frees its texts.
    void close();

    int mode() const { return scoresMode_; }
    int highlighted() const { return highlighted_; }
    int rowCount() const { return rows_; }

private:
    void ShowRecords(const GameResult* result);
    // The rows' watch keys and marks, made afresh.
    void showReplayMarks();

    SceneServices& ctx_;
    int buttons_[3] = {-1, -1, -1};
    int companion_ = -1;
    int scoresMode_ = 1;
    int highlighted_ = 0;
    int rows_ = 0;
    int reopenHighlight_ = 0;
    struct RowReplay {
        std::string name, score;
        int key = -1;  // the watch key's slot, -1 for a mark or nothing
        std::optional<std::filesystem::path> file;
    };
    std::vector<RowReplay> rowReplays_;
};

}  // namespace qs
