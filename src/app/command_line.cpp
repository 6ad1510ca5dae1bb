/*
 * Turns the program's argument list into a CommandLine, and also supplies the help text and the
 * default user folder. parseCommandLine makes one pass over the arguments. Each flag either sets a
 * field or takes the values that follow it through the shared index, and the first bad value ends
 * the parse. Once every argument is read, rules about which flags go together are checked in a
 * fixed order, and the first one broken is reported. A failure always gives an empty result, with
 * the message written to `error` when one is passed.
 */
#include "app/command_line.h"

#include <cstdlib>

#include "core/text_util.h"

namespace qs {

namespace {

// A whole decimal number of 0..2^32-1 (a seed may be any 32-bit value).
std::optional<uint32_t> parseUnsigned32(const std::string& text) {
    // Ten digits are the most a 32-bit value needs, and any ten-digit number fits in uint64_t, so
    // the loop cannot overflow. Leading zeros count toward the limit, so "00000000001" is refused
    // although its value is 1.
    if (text.empty() || text.size() > 10) return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    // Ten digits can still pass 2^32-1: "4294967296" builds 4294967296 here and is refused.
    if (value > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<uint32_t>(value);
}

}  // namespace

// Only the first problem is reported; a null `error` just drops the message.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string* error) {
    CommandLine line;
    // Flags that only a run of the game uses: the simulator and the solver would ignore them,
    // and a run that silently ignores what it was told is worse than one that refuses.
    std::string gameFlag;
    // The nullopt returned here becomes the function's empty optional<CommandLine>, so every error
    // path is a single `return fail(...)`.
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Advancing the shared `i` makes the outer loop skip the value taken; at the end of the
        // list nothing is read and `out` is left as it was.
        auto next = [&](std::string* out) {
            if (i + 1 >= args.size()) return false;
            *out = args[++i];
            return true;
        };
        // Returns false both when no value follows and when the value is not a valid 32-bit
        // number; in the second case `out` is also reset to empty.
        auto number = [&](std::optional<uint32_t>* out) {
            std::string text;
            if (!next(&text)) return false;
            *out = parseUnsigned32(text);
            return out->has_value();
        };
        // This runs before the flag's own branch and keeps only the first game-only flag seen, so
        // the messages below name that one.
        for (const char* flag : {"--headless", "--user-dir", "--until", "--script", "--dump-state",
                                 "--strict-content", "--start-game", "--level", "--bot"})
            if (arg == flag && gameFlag.empty()) gameFlag = flag;
        // A repeated flag is accepted: flags with a value keep the last one given, and switches
        // simply stay set.
        if (arg == "--headless") line.headless = true;
        else if (arg == "--dump-state") line.dumpState = true;
        else if (arg == "--check-content") line.checkContent = true;
        else if (arg == "--strict-content") line.strictContent = true;
        else if (arg == "--help" || arg == "-h") line.help = true;
        else if (arg == "--version") line.version = true;
        else if (arg == "--data") {
            // An explicitly empty argument ("") is refused just like a missing one.
            if (!next(&line.dataDir) || line.dataDir.empty()) return fail("--data needs a folder");
        } else if (arg == "--user-dir") {
            if (!next(&line.userDir) || line.userDir.empty()) return fail("--user-dir needs a folder");
        } else if (arg == "--script") {
            if (!next(&line.scriptFile) || line.scriptFile.empty()) return fail("--script needs a file");
        } else if (arg == "--simulate") {
            std::string mode, level;
            // Both values are taken before either is checked, so a following flag can be swallowed
            // as the mode or the level.
            if (!next(&mode) || !next(&level))
                return fail("--simulate needs a mode (arcade, challenge, puzzle) and a level number");
            // The level is checked before the mode, so "--simulate foo 0" reports the level number
            // first.
            std::optional<int> n = parseInt(level);
            if (!n || *n < 1) return fail("--simulate needs a level number from 1");
            line.simulateMode = parseGameMode(mode);
            if (!line.simulateMode) return fail("--simulate takes arcade, challenge or puzzle");
            line.simulateLevel = *n;
        } else if (arg == "--solve") {
            std::string mode, level;
            if (!next(&mode) || !next(&level)) return fail("--solve needs the mode puzzle and a level number");
            std::optional<GameMode> parsed = parseGameMode(mode);
            // A valid mode other than puzzle is refused here, with the same message as an unknown
            // mode.
            if (!parsed || *parsed != kModePuzzle) return fail("--solve takes only puzzle levels");
            std::optional<int> n = parseInt(level);
            if (!n || *n < 1) return fail("--solve needs a level number from 1");
            line.solveLevel = *n;
        } else if (arg == "--nodes") {
            // parseUnsigned32 accepts 0, so zero is refused separately: "--nodes 0" fails while
            // "--nodes 1" passes.
            if (!number(&line.solveBudget) || *line.solveBudget == 0) return fail("--nodes needs a whole number from 1");
        } else if (arg == "--generate-puzzle") {
            line.generatePuzzle = true;
        } else if (arg == "--out") {
            if (!next(&line.outFile) || line.outFile.empty()) return fail("--out needs a file");
        } else if (arg == "--tier") {
            std::string tier;
            // A missing value takes the same path as a bad one, so both give the 1-to-5 message.
            std::optional<int> n = next(&tier) ? parseInt(tier) : std::nullopt;
            if (!n || *n < 1 || *n > 5) return fail("--tier needs a tier from 1 to 5");
            line.generateTier = *n;
        } else if (arg == "--start-game") {
            std::string mode;
            if (!next(&mode)) return fail("--start-game needs a mode (arcade, challenge, puzzle)");
            // Unlike --simulate, the mode is not checked here for puzzle only; any mode
            // parseGameMode accepts is stored.
            line.startMode = parseGameMode(mode);
            if (!line.startMode) return fail("--start-game takes arcade, challenge or puzzle");
        } else if (arg == "--level") {
            std::string level;
            std::optional<int> n = next(&level) ? parseInt(level) : std::nullopt;
            if (!n || *n < 1) return fail("--level needs a level number from 1");
            line.startLevel = *n;
        } else if (arg == "--bot") {
            line.bot = true;
        } else if (arg == "--replay") {
            if (!next(&line.replayFile) || line.replayFile.empty()) return fail("--replay needs a replay file");
        } else if (arg == "--force") {
            line.force = true;
        } else if (arg == "--watch") {
            line.watch = true;
        } else if (arg == "--verify-records") {
            line.verifyRecords = true;
        } else if (arg == "--shots") {
            if (!next(&line.shotsFile) || line.shotsFile.empty()) return fail("--shots needs a file");
        } else if (arg == "--seed") {
            // Presence, not value, is what counts later, so "--seed 0" is enough to meet
            // --generate-puzzle's need for a seed.
            if (!number(&line.seed)) return fail("--seed needs a whole number from 0 to 4294967295");
        } else if (arg == "--until") {
            if (!number(&line.untilMs)) return fail("--until needs a time in ms");
        } else {
            // Anything not matched, including a bare word with no dashes, ends the parse.
            return fail("unknown argument \"" + arg + "\" (try --help)");
        }
    }
    // These rules run after the whole list is read, so flag order is free: "--shots f --simulate
    // puzzle 3" is as good as the reverse.
    if (!line.shotsFile.empty() && !line.simulateMode) return fail("--shots goes with --simulate");
    // solveLevel is 0 only when --solve was not given, since the parse above accepts only levels
    // from 1.
    if (line.solveBudget && line.solveLevel == 0) return fail("--nodes goes with --solve");
    if (line.solveLevel > 0 && line.simulateMode) return fail("--solve and --simulate cannot go together");
    // Within --generate-puzzle the seed is checked first, then the output file, then the clashing
    // modes, then any game-only flag.
    if (line.generatePuzzle) {
        if (!line.seed) return fail("--generate-puzzle needs --seed N");
        if (line.outFile.empty()) return fail("--generate-puzzle needs --out FILE");
        if (line.simulateMode || line.solveLevel > 0 || !line.replayFile.empty() || line.verifyRecords ||
            line.checkContent)
            return fail("--generate-puzzle makes a level file: it takes no simulation, solver, replay or check");
        if (!gameFlag.empty()) return fail(gameFlag + " is for a run of the game; --generate-puzzle does not take it");
    }
    if (!line.outFile.empty() && !line.generatePuzzle) return fail("--out goes with --generate-puzzle");
    if (line.generateTier > 0 && !line.generatePuzzle) return fail("--tier goes with --generate-puzzle");
    if (line.startLevel > 0 && !line.startMode) return fail("--level goes with --start-game");
    // --solve and --simulate together have already been refused above, so the choice in this
    // message only needs to name whichever of the two was given.
    if (!gameFlag.empty() && (line.simulateMode || line.solveLevel > 0))
        return fail(gameFlag + " is for a run of the game; " + (line.simulateMode ? "--simulate" : "--solve") +
                    " does not take it");
    if (line.watch && line.replayFile.empty()) return fail("--watch goes with --replay");
    // An empty replayFile means no --replay; an explicitly empty file was already refused at parse
    // time.
    if (!line.replayFile.empty() && (line.startMode || line.simulateMode || line.solveLevel > 0 || line.verifyRecords))
        return fail("--replay plays a recorded game: it takes no other game, simulation or check");
    // --force with --verify-records alone is allowed, and so is --force with --replay.
    if (line.force && line.replayFile.empty() && !line.verifyRecords)
        return fail("--force goes with --replay or --verify-records");
    if (line.verifyRecords && (line.startMode || line.simulateMode || line.solveLevel > 0))
        return fail("--verify-records checks the records' replays: it takes no game, simulation or solver");
    // --bot with --replay but without --start-game falls under this rule as well.
    if (line.bot && !line.startMode) return fail("--bot goes with --start-game (the bot plays games, not menus)");
    return line;
}

// The tier range 1 to 5 and the seed limit described here match the checks in parseCommandLine.
std::string commandLineHelp() {
    return "Usage: quibblestar [options]\n"
           "\n"
           "  --data DIR       content folder (default: $QUIBBLESTAR_DATA, else\n"
           "                   ../share/quibblestar beside the program, else the data\n"
           "                   folder of the checkout the program was built from)\n"
           "  --user-dir DIR   folder for options.txt, log.txt, players and records\n"
           "                   (default: $XDG_DATA_HOME/quibblestar or ~/.local/share/quibblestar)\n"
           "  --seed N         seed of the random generator\n"
           "  --headless       no window, no sound: a virtual clock runs frames back to back\n"
           "  --until MS       stop after MS milliseconds of game time\n"
           "  --script FILE    timed input and commands (see the README)\n"
           "  --dump-state     print the program's state as JSON when it stops\n"
           "  --check-content  read every content file under the data folder, report\n"
           "                   each problem with its file and line, and stop\n"
           "  --strict-content any content problem met during the run fails it (exit 3)\n"
           "  --simulate MODE LEVEL --shots FILE\n"
           "                   play a shot list on a level (MODE: arcade, challenge,\n"
           "                   puzzle) without a window and print JSON after each shot\n"
           "  --solve puzzle LEVEL [--nodes N]\n"
           "                   search the fewest shots that collect every crystal of a\n"
           "                   puzzle level (ball queue from --seed, default 1; at most N\n"
           "                   shots played in the search) and print one JSON line\n"
           "  --generate-puzzle --seed N --out FILE [--tier T]\n"
           "                   make a puzzle board from seed N (with --tier, the N-th board\n"
           "                   of tier T, 1 gentle to 5 hard), proven solvable by the\n"
           "                   solver, write it to FILE as a puzzle level file and print\n"
           "                   its rating as one JSON line (the same N, the same file)\n"
           "  --start-game MODE [--level N]\n"
           "                   start a game of MODE (arcade, challenge, puzzle) at once,\n"
           "                   at the saved level or at level N\n"
           "  --bot            an automatic player plays the game (with --start-game)\n"
           "  --replay FILE    watch a replay (the user folder keeps one a game in\n"
           "                   replays/) in the window: Space or P pauses, Right steps, 1-4\n"
           "                   choose 1x, 2x, 4x or 16x, Escape leaves\n"
           "  --replay FILE --headless\n"
           "                   play a replay as fast as it goes and print one JSON line:\n"
           "                   the result reached, the one stored, whether they agree and\n"
           "                   the first step where they part (exit 0 agree, 1 not, 2\n"
           "                   unreadable)\n"
           "  --watch          with --replay --headless: watch it as the window does (for\n"
           "                   scripts) instead of checking it\n"
           "  --force          play a replay of other content or another game version\n"
           "  --verify-records check the replay behind every row of the records, one JSON\n"
           "                   line a row (exit 0 when every row has one that agrees)\n"
           "  --version        print the version and the content folder a run would use\n"
           "  --help           this text\n"
           "\n"
           "In the game, F11 or Alt+Enter switches between a window and full screen.\n";
}

std::string defaultUserDir() {
    // An empty XDG_DATA_HOME counts as unset and falls through to HOME.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/quibblestar";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/quibblestar";
    // With neither variable set, the result is a relative path, so it depends on the working
    // directory.
    return ".quibblestar";
}

}  // namespace qs
