/*
 * Checks a content folder by loading each file through the game's own readers, inside a private
 * Context that has a virtual clock, a null platform and a scratch user folder. Anything the
 * readers log as an error, and any message box they raise, is counted as a problem and written to
 * the report. It first looks for the files the game opens by name, then walks every file in the
 * folder in sorted order, with font width files moved to the end. checkContent builds one checker,
 * runs it once and returns its problem count.
 */
#include "app/content_check.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/context.h"
#include "app/load_list.h"
#include "core/comma_fields.h"
#include "core/options.h"
#include "core/text_util.h"
#include "game/ball_grid.h"
#include "game/combo_table.h"
#include "game/level_files.h"
#include "render/null_device.h"
#include "scene/location_map.h"
#include "scene/scene_object_list.h"
#include "scene/text_file.h"
#include "scene/text_objects.h"
#include "visual/prototype_library.h"
#include "visual/sprite_prototype.h"

namespace qs {

namespace fs = std::filesystem;

namespace {

// The maps and texts the menu and the game open by name: a strict run fails without any of them.
const char* const kScreenFiles[] = {
    "menu.map", "game_stat.map", "continue_last_game.map", "exit_to_menu.map", "exit_to_windows.map",
    "game_message.map", "game_over.map", "input_player_name.map", "input_player_name_back.map",
    "menu_buttons_mainmenu.map", "menu_buttons_music_sound_fullscreen.map", "menu_buttons_select_game_type.map",
    "menu_help.map", "menu_scores.map", "name_confirm.map", "name_message.map", "select_player.map",
    "try_again.map", "try_again_puzzle.map",
    "text\\best_combo.txt", "text\\choose_game_type.txt", "text\\choose_player.txt", "text\\congratulations.txt",
    "text\\continue_game.txt", "text\\continue_game_after_loss.txt", "text\\create_player1.txt",
    "text\\create_player2.txt", "text\\delete_player.txt", "text\\exit_to_menu.txt", "text\\exit_to_windows.txt",
    "text\\game_comment_arcade.txt", "text\\game_comment_challenge.txt", "text\\game_comment_puzzle.txt",
    "text\\game_message_arcade.txt", "text\\game_message_challenge.txt", "text\\game_message_puzzle.txt",
    "text\\game_options.txt", "text\\game_over.txt", "text\\game_over_checkpoint.txt", "text\\game_title_arcade.txt",
    "text\\game_title_challenge.txt", "text\\game_title_menu.txt", "text\\game_title_options.txt",
    "text\\game_title_players.txt", "text\\game_title_puzzle.txt", "text\\game_title_scores.txt", "text\\game_title_start.txt",
    "text\\help_page1.txt", "text\\help_page2.txt", "text\\help_title.txt", "text\\menu_text_button1.txt",
    "text\\menu_text_button2.txt", "text\\name_already_exists.txt", "text\\please_enter_name.txt",
    "text\\rename_player.txt", "text\\scores_title_arcade.txt", "text\\scores_title_challenge.txt",
    "text\\scores_title_footer.txt", "text\\scores_title_puzzle.txt", "text\\stat_title.txt",
    "text\\stat_with_best_shot.txt", "text\\stat_with_bonus.txt", "text\\try_again.txt",
    "text\\try_again_puzzle.txt", "text\\your_name.txt", "text\\replay_bar.txt", "text\\replay_paused.txt",
    "text\\replay_ended.txt", "text\\replay_forced.txt", "text\\replay_legend.txt", "text\\hint_thinking.txt",
    "text\\hint_swap.txt", "text\\hint_none.txt", "text\\stat_aids.txt",
};

// A load-list entry whose extension is one of these is checked by finding and decoding the file,
// not by loading it as a resource.
const char* const kSoundExtensions[] = {"ogg", "mp3", "wav", "xm", "s3m", "mo3"};

// "graphics/balls/ball1.spr" -> "graphics\balls\ball1.spr", the form the game names files in.
std::string gameName(const fs::path& relative) {
    std::string name = relative.generic_string();
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

// Holds the private Context the loaders run in, plus the running counts; run() is meant to be
// called once, since the counts are never reset.
class ContentChecker {
public:
    // The members are built in the order they are declared, so platform_ exists before ctx_ is
    // given it by reference; the lambdas read lastProblem_ and call problem() only later, when a
    // loader reports something.
    ContentChecker(const std::string& root, std::ostream& report, SoundDecoder decodeSound)
        : root_(root),
          decodeSound_(std::move(decodeSound)),
          report_(report),
          // A loader's message box repeats the error it has just logged; only a box of its own counts.
          platform_([this](const std::string&, const std::string& text) {
              // The box text is a repeat when the last problem ends with it: after "levels\x.ini:
              // bad row" a box saying "bad row" is not counted again. An empty text always counts
              // as a repeat.
              const bool said = lastProblem_.size() >= text.size() &&
                                lastProblem_.compare(lastProblem_.size() - text.size(), text.size(), text) == 0;
              if (!said) problem(text);
          }),
          ctx_(std::make_unique<VirtualClock>(), FileSystem(root, fs::temp_directory_path() / "quibblestar-check"), platform_, 1) {
        // Every error any loader logs through the context becomes a counted problem.
        ctx_.log.setErrorSink([this](const std::string& message) { problem(message); });
        // Pixel format chosen as for a run with 16-bit textures off, so tiles can be cut without a
        // real device.
        ctx_.prototypes->textures().choosePixelFormat(false);
    }

    int run() {
        std::vector<fs::path> files;
        std::error_code ec;
        // Passing an error code makes the walk stop at the first unreadable entry instead of
        // throwing. The files gathered up to that point are still checked.
        for (fs::recursive_directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
            if (it->is_regular_file()) files.push_back(fs::relative(it->path(), root_));
        }
        if (ec) problem("cannot read the content folder " + root_ + ": " + ec.message());
        // Sorting gives the same report order on every run and every file system.
        std::sort(files.begin(), files.end());
        checkRequired();
        // Font width files last: the pictures of their fonts are loaded by then, and a width
        // file is measured against the glyphs its font draws.
        std::stable_partition(files.begin(), files.end(),
                              [](const fs::path& file) { return toLower(file.extension().string()) != ".pos"; });
        for (const fs::path& file : files) check(file);
        report_ << checked_ << " files checked, " << problems_ << " problems\n";
        // Zero means that no loader and no check reported anything.
        return problems_;
    }

private:
    // Counts the problem and remembers it, so that a message box repeating it is not counted
    // twice.
    void problem(const std::string& message) {
        ++problems_;
        lastProblem_ = message;
        // Most readers name the file in their messages; the others get it here.
        if (message.find(current_) == std::string::npos && !current_.empty())
            report_ << current_ << ": " << message << '\n';
        else
            report_ << message << '\n';
    }

    // What the game asks for by name, whether or not the folder walk meets it.
    void checkRequired() {
        // No file is being read here, so these messages carry no file prefix.
        current_.clear();
        for (const char* name : {"main.msl", "loading.msl", "music.ini", "sound.ini", "main.map", "options.txt",
                                 "text\\combo.txt"}) {
            if (!ctx_.files.contentExists(name)) problem(std::string(name) + " is missing: the game cannot start without it");
        }
        for (const char* name : kScreenFiles) {
            if (!ctx_.files.contentExists(name)) problem(std::string(name) + " is missing: a screen of the game loads it by name");
        }
        for (GameMode mode : {kModeArcade, kModeChallenge, kModePuzzle}) {
            // Level 1 of each mode, in the name form the game itself asks for.
            const std::string first = levelFileName(mode, 1);
            if (!ctx_.files.contentExists(first)) problem(first + " is missing: every mode starts there");
        }
    }

    // Sends the file to a reader chosen by extension and folder, both compared in lower case. A
    // file that matches no branch is neither read nor counted. current_ is set first so that every
    // problem raised during the read is tied to this file.
    void check(const fs::path& relative) {
        const std::string name = gameName(relative);
        const std::string ext = toLower(relative.extension().string());
        const std::string folder = toLower(relative.parent_path().generic_string());
        current_ = name;
        if (ext == ".spr") {
            ++checked_;
            // Every file is read, also one whose bare name another folder's prototype shares.
            ctx_.prototypes->LoadSpritePrototype(name);
        } else if (toLower(relative.generic_string()) == "options.txt") {
            ++checked_;
            std::string why;
            std::optional<std::string> text = FileSystem::readFile(fs::path(root_) / relative, &why, kOptionsFileLimit);
            if (!text) {
                problem(name + " cannot be read (" + why + ")");
            } else {
                // The text is applied to a throwaway copy of the defaults, only so that
                // applyOptionsText logs its bad values as problems.
                GameOptions scratch = defaultOptions();
                applyOptionsText(scratch, *text, ctx_.log, name);
                // A new player's folder gets this file: every key it lacks is a setting the
                // player cannot see or change.
                const std::vector<std::string> missing = missingOptionKeys(*text);
                if (!missing.empty()) {
                    std::string names;
                    // Joins the missing keys with ", ", so all of them fit into one problem.
                    for (const std::string& key : missing) names += (names.empty() ? "" : ", ") + key;
                    problem(name + " has no value for " + names);
                }
            }
        } else if (ext == ".pos") {
            ++checked_;
            // The width file is paired with the sprite file of the same name: "fonts\big.pos"
            // loses "pos" and becomes "fonts\big.spr".
            checkFontWidths(*ctx_.sceneObjects, name.substr(0, name.size() - 3) + "spr");
        } else if (ext == ".map") {
            ++checked_;
            load_location_map(*ctx_.sceneObjects, name);
            // Removes the map's objects again by the map's name, so that maps checked one after
            // another do not pile up in the scene list.
            ctx_.sceneObjects->unload_by_tag(name);
        } else if (ext == ".msl" || (ext == ".ini" && folder != "levels")) {
            ++checked_;
            checkList(name);
        } else if (ext == ".ini" && folder == "levels") {
            ++checked_;
            checkLevel(relative.stem().string(), name);
        } else if (ext == ".txt" && folder == "text") {
            ++checked_;
            // combo.txt goes through the combo table reader; every other text file is shown once
            // and removed again.
            if (toLower(relative.filename().string()) == "combo.txt") readComboTable(ctx_.files, ctx_.log);
            else {
                checkText(name);
            }
        }
    }

    void checkText(const std::string& name) {
        // The text's objects are created under the tag "content_check", so the next line can
        // remove all of them.
        ShowTextFile(*ctx_.sceneObjects, name, "content_check", "1,2,3,4,5,6,7,8,9");
        ctx_.sceneObjects->unload_by_tag("content_check");
    }

    void checkList(const std::string& name) {
        std::vector<ListEntry> entries;
        ReadLoadList(entries, name, false, ctx_.files, ctx_.log);
        for (const ListEntry& entry : entries) {
            const std::string& text = entry.text;
            // The file name is taken from an entry's comma field 2 when the entry holds ", ";
            // otherwise the whole entry text is the name.
            std::string file = text.find(", ") != std::string::npos ? trim(GetCommaField(text, 2)) : text;
            // The extension starts at the first dot, so "a.b.ogg" yields "b.ogg" and is not
            // treated as a sound.
            size_t dot = file.find('.');
            std::string ext = dot == std::string::npos ? "" : toLower(trim(file.substr(dot + 1)));
            bool sound = std::find(std::begin(kSoundExtensions), std::end(kSoundExtensions), ext) !=
                         std::end(kSoundExtensions);
            if (file.empty()) {
                ctx_.prototypes->LoadResourceEntry(entry);  // which says what is wrong with it
            } else if (sound) {
                std::optional<fs::path> path = ctx_.files.resolveContent(file);
                std::string why;
                if (!path)
                    problem(entry.where() + ": sound file " + file + " is missing");
                else if (decodeSound_ && !decodeSound_(path->string(), &why))
                    problem(entry.where() + ": sound file " + file + " does not decode: " + why);
            } else if (!ctx_.files.contentExists(file)) {
                problem(entry.where() + ": " + file + " is missing");
            } else {
                // An existing non-sound file is loaded, and that loader's own errors reach
                // problem() through the log.
                ctx_.prototypes->LoadResourceEntry(entry);
            }
        }
    }

    void checkLevel(const std::string& stem, const std::string& name) {
        // "arcade-01", "challenge-12", "puzzle-03"
        size_t dash = stem.rfind('-');
        // The number after the last dash, or none when there is no dash or no number there, which
        // the check below reports.
        std::optional<int> level = dash == std::string::npos ? std::nullopt : parseInt(stem.substr(dash + 1));
        std::string kind = toLower(stem.substr(0, dash == std::string::npos ? 0 : dash));
        const std::optional<GameMode> mode = parseGameMode(kind);
        if (!level || !mode) {
            problem(name + ": not a level file name (arcade-NN, challenge-NN or puzzle-NN)");
            return;
        }
        // At this point level always has a value, so the 0 is never used.
        const int number = level.value_or(0);
        // The game asks for "arcade-01", never "arcade-1": a file by another name is never read.
        if (toLower(name) != toLower(levelFileName(*mode, number))) {
            problem(name + ": the game reads this level as " + levelFileName(*mode, number));
            return;
        }
        LevelValues values;
        BallGrid grid;
        // Puzzle levels have their own reader. The values and the grid it fills are thrown away;
        // only the errors it logs matter.
        if (*mode == kModePuzzle)
            ReadPuzzleLevel(ctx_.files, ctx_.log, name, number, values, grid);
        else
            ReadArcadeLevel(ctx_.files, ctx_.log, *mode, number, values, grid);
    }

    std::string root_;
    SoundDecoder decodeSound_;
    std::ostream& report_;
    NullPlatform platform_;
    Context ctx_;
    // The file being checked, which problem() puts in front of messages that do not already name
    // it.
    std::string current_;
    // The last message counted, used to recognise a message box that only repeats it.
    std::string lastProblem_;
    int checked_ = 0;
    int problems_ = 0;
};

}  // namespace

// A copy of the screen file list, so callers can see the same names the strict check requires.
std::vector<std::string> filesOpenedByName() { return {std::begin(kScreenFiles), std::end(kScreenFiles)}; }

int checkContent(const std::string& contentRoot, std::ostream& report, const SoundDecoder& decodeSound) {
    ContentChecker checker(contentRoot, report, decodeSound);
    return checker.run();
}

}  // namespace qs
