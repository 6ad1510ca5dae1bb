/*
 * End-to-end tests that launch the game binary as a separate process and check its exit code, its
 * stdout and stderr, and the files it writes. The headless helper builds the common command line,
 * and each test appends its own options or a timed script of input commands. Results are read back
 * through the state dump printed at the end of the run or written by a dump_state script line. The
 * window tests run the real desktop build under xvfb-run and skip when xvfb-run is not installed.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "e2e_support.h"
#include "test_support.h"

namespace qs {
namespace {

using namespace qs::test;

// Every headless run uses the test's own user folder at dir/user and the fixed seed 7, and the
// test's arguments go last, so a later option such as a second --user-dir takes effect over the
// one given here.
std::string headless(const TempDir& dir, const std::string& args) {
    return game() + " --headless --data " + dataDir() + " --user-dir " + (dir / "user").string() +
           " --seed 7 " + args;
}

// Width and height from a PNG's header.
std::pair<int, int> pngSize(const std::string& bytes) {
    // A PNG starts with one signature byte followed by "PNG", and its IHDR chunk puts the width at
    // byte 16 and the height at byte 20. Anything shorter than 24 bytes, or without that
    // signature, gives {0, 0}, which fails the size checks.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    // Reads four bytes as a big-endian number, so the bytes 00 00 03 20 give 800.
    auto word = [&](size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    return {word(16), word(20)};
}

TEST(HeadlessRun, TenSecondsOfMenuRunSixHundredSteps) {
    TempDir dir;
    // --until 10000 stops the run at virtual time 10000 ms, and --dump-state prints the final
    // state as JSON on stdout.
    RunResult run = runCommand(headless(dir, "--until 10000 --dump-state"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Scene 1 is the menu scene, the same value as kMenuScene in the menu flow tests.
    EXPECT_EQ(jsonNumber(run.output, "currentScene"), 1);
    EXPECT_EQ(jsonNumber(run.output, "sceneSetupState"), 2);
    EXPECT_EQ(jsonNumber(run.output, "frameTick"), 10000);
    auto steps = jsonNumber(run.output, "sceneStepsRun");
    auto start = jsonNumber(run.output, "stepStart");
    // Steps are counted only from stepStart. If stepStart were 3600, the expected count would be
    // 16 * 6400 / 267 ≈ 383.5, and 382 to 385 pass.
    ASSERT_TRUE(steps.has_value() && start.has_value());
    // The step schedule starts when the loading phase is over: 16 * 1000 / 267 steps a second.
    EXPECT_NEAR(*steps, 16.0 * (10000 - *start) / 267, 1.5);
    // The first run seeds the user folder with the game's options.
    EXPECT_TRUE(std::filesystem::exists(dir / "user/options.txt"));
    EXPECT_EQ(jsonNumber(run.output, "move_cnt"), 16);
    // Headless runs record the sound library's calls instead of playing them.
    EXPECT_NE(run.output.find("\"init 44100\""), std::string::npos) << run.output;
}

TEST(HeadlessRun, ScriptTakesScreenshotsAndDumpsState) {
    TempDir dir;
    // A script line is a time in ms followed by a command, and a line starting with # is skipped.
    // The dump at 700 falls between focus_lost and focus_gained, so it must show the app as
    // inactive. The key pressed at 100 with Shift must still show in that dump.
    auto script = dir.write("run.script",
                            "# time command\n"
                            "100 key_down a shift\n"
                            "500 screenshot " + (dir / "shot.png").string() + "\n"
                            "600 focus_lost\n"
                            "700 dump_state " + (dir / "state.json").string() + "\n"
                            "800 focus_gained\n"
                            "900 quit\n");
    RunResult run = runCommand(headless(dir, "--script " + script.string() + " --dump-state"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(pngSize(readFile(dir / "shot.png")), std::make_pair(800, 600));
    std::string state = readFile(dir / "state.json");
    EXPECT_EQ(jsonNumber(state, "frameTick"), 700);
    // The final dump at 900 comes after focus_gained, so appActive is true again there.
    EXPECT_NE(state.find("\"appActive\":false"), std::string::npos) << state;
    EXPECT_EQ(jsonNumber(state, "keyCode"), 65);
    EXPECT_EQ(jsonNumber(state, "shiftState"), 1);
    // The quit at 900 ends the run there.
    EXPECT_EQ(jsonNumber(run.output, "frameTick"), 900);
    EXPECT_NE(run.output.find("\"appActive\":true"), std::string::npos);
}

TEST(HeadlessRun, BadArgumentsAndScriptsAreRefused) {
    TempDir dir;
    // "jump" is not a command the script knows, so the run must be refused before it starts.
    auto script = dir.write("bad.script", "100 jump\n");
    struct Case {
        std::string args;
        int exitCode;
    };
    const Case cases[] = {
        {"--script " + script.string(), 2},
        {"--script " + (dir / "none.script").string(), 2},
        {"--script " + dir.path().string(), 2},                // a folder, not a file
        {"--simulate arcade 1 --shots " + dir.path().string(), 2},
        {"--shots " + script.string(), 2},                      // shots without a simulation
        {"--level 3", 2},                                       // a level without a game
        {"--until soon", 2},
        {"--frobnicate", 2},
        {"--help", 0},
    };
    for (const Case& c : cases) {
        // Stderr is dropped because only the exit code is checked. Exit code 2 covers every
        // refused argument, and --help alone exits 0.
        RunResult run = runCommand(headless(dir, c.args + " 2>/dev/null"));
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args;
    }
}

// A run that cannot do what it was asked stops with exit 2 and says why, before any frame.
TEST(HeadlessRun, ARunThatCannotDoWhatItWasAskedExitsTwoAndSaysWhy) {
    TempDir dir;
    dir.write("a-file", "x");
    struct Case {
        std::string args;
        const char* said;
    };
    const Case cases[] = {
        {"--start-game arcade --level 31", "there is no arcade level 31 (levels\\arcade-31.ini is missing); arcade has levels 1 to 30"},
        {"--start-game arcade --level 999 --bot", "there is no arcade level 999"},
        {"--start-game puzzle --level 61", "puzzle has levels 1 to 60"},
        {"--start-game arcade --user-dir " + (dir / "a-file/u").string(), "cannot create the user folder"},
        {"--start-game arcade --user-dir /proc/x/u", "cannot create the user folder /proc/x/u"},
        {"--bot --until 100", "--bot goes with --start-game"},
        {"--simulate arcade 1 --bot", "is for a run of the game; --simulate does not take it"},
    };
    for (const Case& c : cases) {
        // The later --user-dir wins over the one the helper gives.
        RunResult run = runCommand(headless(dir, c.args + " --until 3000 --dump-state 2>&1"));
        EXPECT_EQ(run.exitCode, 2) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << c.args << "\n" << run.output;
        // The check for the absent frameTick key holds for each case, including those where the
        // message alone might already match.
        EXPECT_EQ(run.output.find("\"frameTick\""), std::string::npos) << c.args;
    }
}

TEST(HeadlessRun, AContentFolderThatIsNotThereIsRefusedByName) {
    TempDir dir;
    dir.write("empty/readme.txt", "not the game");
    struct Case {
        std::string data;
        const char* said;
    };
    const Case cases[] = {
        {(dir / "nothing").string(), "does not exist"},
        {(dir / "empty").string(), "has no main.msl"},
    };
    for (const Case& c : cases) {
        // Stderr goes to a file so the message can be matched exactly, with the content folder
        // path in the form it was given.
        RunResult run = runCommand(game() + " --headless --data " + c.data + " --user-dir " +
                                   (dir / "user").string() + " --until 1000 2>" + (dir / "err.txt").string());
        EXPECT_EQ(run.exitCode, 2) << c.data;
        const std::string errors = readFile(dir / "err.txt");
        EXPECT_NE(errors.find("the content folder " + c.data + " " + c.said), std::string::npos) << errors;
    }
    // An empty --data value is refused with exit 2 as well.
    RunResult empty = runCommand(game() + " --headless --data \"\" --until 1000 2>/dev/null");
    EXPECT_EQ(empty.exitCode, 2);
}

TEST(HeadlessRun, AScreenshotThatCannotBeWrittenFailsTheRun) {
    TempDir dir;
    auto script = dir.write("shot.script", "100 screenshot " + (dir / "no/such/folder/shot.png").string() + "\n");
    RunResult run = runCommand(headless(dir, "--script " + script.string() + " --until 300 2>/dev/null"));
    // A failed screenshot ends the run with exit 4, which is kept apart from the exit 2 used for
    // refused arguments.
    EXPECT_EQ(run.exitCode, 4);
}

TEST(ContentCheck, TheGamesOwnContentIsClean) {
    RunResult run = runCommand(game() + " --check-content --data " + dataDir());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // --check-content only reports problems and does not play. A clean run prints a count of 0
    // problems and exits 0.
    EXPECT_NE(run.output.find(" 0 problems"), std::string::npos) << run.output;
}

TEST(Simulator, PlaysAShotListFromTheCommandLine) {
    TempDir dir;
    // The shots file accepts # comment lines, and each other line is one shot.
    auto shots = dir.write("shots.txt", "# two shots\naim 400 300\nangle 0.2\n");
    std::string fixtures = std::string(QUIBBLESTAR_SOURCE_DIR) + "/tests/game/fixtures";
    RunResult run = runCommand(game() + " --simulate puzzle 1 --shots " + shots.string() +
                               " --data " + fixtures + " --seed 3");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("\"loaded\":true"), std::string::npos);
    EXPECT_NE(run.output.find("\"shots\":["), std::string::npos);
    // The same seed plays the same game.
    EXPECT_EQ(runCommand(game() + " --simulate puzzle 1 --shots " + shots.string() + " --data " +
                         fixtures + " --seed 3").output,
              run.output);
    // A mode the simulator knows but a level it cannot load exits 1, while an unknown mode exits
    // 2.
    EXPECT_EQ(runCommand(game() + " --simulate puzzle 99 --data " + fixtures + " 2>/dev/null").exitCode, 1);
    EXPECT_EQ(runCommand(game() + " --simulate golf 1 2>/dev/null").exitCode, 2);
}

TEST(Solver, SolvesAPuzzleFromTheCommandLine) {
    std::string fixtures = std::string(QUIBBLESTAR_SOURCE_DIR) + "/tests/game/fixtures";
    RunResult run = runCommand(game() + " --solve puzzle 1 --data " + fixtures + " --seed 3");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("\"level\":1,\"seed\":3,\"loaded\":true,\"solved\":true"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("\"moves\":[{\"angle\":"), std::string::npos) << run.output;
    // A budget too small to finish: not solved, and the line says the budget ran out.
    RunResult small = runCommand(game() + " --solve puzzle 1 --data " + fixtures + " --seed 3 --nodes 3");
    EXPECT_EQ(small.exitCode, 1) << small.output;
    EXPECT_NE(small.output.find("\"nodes\":3,"), std::string::npos) << small.output;
    EXPECT_NE(small.output.find("\"budget_spent\":true"), std::string::npos) << small.output;
    // Unlike the simulator, the solver refuses a missing puzzle level with exit 2. It also refuses
    // arcade with exit 2.
    EXPECT_EQ(runCommand(game() + " --solve puzzle 99 --data " + fixtures + " 2>/dev/null").exitCode, 2);
    EXPECT_EQ(runCommand(game() + " --solve arcade 1 2>/dev/null").exitCode, 2);
}

TEST(WindowRun, OpensAWindowUnderXvfb) {
    // std::system returns nonzero when the shell cannot find xvfb-run, and the test is then
    // skipped instead of failed.
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    TempDir dir;
    auto script = dir.write("window.script", "1000 screenshot " + (dir / "window.png").string() + "\n"
                                             "1200 quit\n");
    // Unsetting SDL_VIDEODRIVER lets SDL use the X server that xvfb-run starts, and the dummy
    // audio driver keeps the real sound library silent. The virtual screen is 1024x768, yet the
    // screenshot must still be the game's 800x600.
    RunResult run = runCommand("env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1024x768x24' " +
                               game() + " --data " + dataDir() + " --user-dir " +
                               (dir / "user").string() + " --script " + script.string() +
                               " --dump-state 2>&1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(jsonNumber(run.output, "currentScene"), 1) << run.output;
    EXPECT_EQ(pngSize(readFile(dir / "window.png")), std::make_pair(800, 600)) << run.output;
    // The window's program plays through the real sound library (here on SDL's silent driver).
    EXPECT_NE(run.output.find("\"soundReady\":true"), std::string::npos) << run.output;
}

// A window's script drives a virtual pad through SDL's own game controller events: plugged in,
// its stick turns the cannon, Start pauses and plays on, and pulled out it pauses the game.
TEST(WindowRun, AVirtualPadPlaysThroughTheDesktopsOwnEvents) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    TempDir dir;
    // The same path is used both to write each dump from the script and to read it back
    // afterwards.
    auto dump = [&](const char* name) { return (dir / (std::string(name) + ".json")).string(); };
    // A window's time is real: the game has been up for a while (even in a slow sanitizer
    // build) before the stick moves.
    auto script = dir.write("pad.script", "300 pad_added\n"
                                          "4000 pad_axis leftx -1\n4800 pad_axis leftx 0\n"
                                          "5000 dump_state " + dump("aimed") + "\n"
                                          "5100 pad_button start down\n5150 pad_button start up\n"
                                          "5500 dump_state " + dump("paused") + "\n"
                                          "5600 pad_button start down\n5650 pad_button start up\n"
                                          "6000 dump_state " + dump("played") + "\n"
                                          "6100 pad_removed\n"
                                          "6500 dump_state " + dump("removed") + "\n6600 quit\n");
    RunResult run = runCommand("env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1024x768x24' " +
                               game() + " --data " + dataDir() + " --user-dir " + (dir / "user").string() +
                               " --start-game arcade --seed 2 --script " + script.string() + " 2>&1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Only the "input" section of a dump holds the pad count, the device and the screen kind.
    auto input = [&](const char* name) { return jsonValue(readFile(dump(name)), "input"); };
    EXPECT_EQ(jsonNumber(input("aimed"), "padsPlugged"), 1) << run.output;
    EXPECT_NE(input("aimed").find("\"device\":\"pad\""), std::string::npos);
    // An aim angle above 0.2 after the stick is held left shows that the stick actually turned the
    // cannon.
    EXPECT_GT(std::stod(jsonValue(jsonValue(readFile(dump("aimed")), "game"), "aimAngle")), 0.2);
    // Screen kind 18 is the pause screen (kPause in the menu flow tests): the first Start press
    // paused the game, and the second one cleared it back to 0.
    EXPECT_EQ(jsonNumber(input("paused"), "ScreenKind"), 18);
    EXPECT_EQ(jsonNumber(input("played"), "ScreenKind"), 0);
    EXPECT_EQ(jsonNumber(input("removed"), "padsPlugged"), 0);
    // Pulling the pad out while playing leaves the game paused, so the screen kind is 18 again.
    EXPECT_EQ(jsonNumber(input("removed"), "ScreenKind"), 18) << "pulled out in play, the pad pauses the game";
}

}  // namespace
}  // namespace qs
