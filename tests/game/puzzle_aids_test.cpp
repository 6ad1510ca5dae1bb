#include <gtest/gtest.h>

#include <chrono>
#include <iterator>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "core/json_writer.h"
#include "core/log.h"
#include "game/game_session.h"
#include "game/hint_search.h"
#include "game/level_files.h"
#include "game_test_support.h"

namespace qs {
namespace {

// Everything a shot can change and an undo must put back: the field, scores and counters,
// the queue, the push clock and the generator the queue deals from.
std::string fingerprint(const ShotSimulator& simulator) {
    JsonWriter json;
    simulator.writeState(json);
    const GameSession& session = simulator.session();
    const Gameplay& g = session.game();
    Random next = g.random;
    std::string draws;
    for (int i = 0; i < 6; ++i) draws += std::to_string(next.below(1000)) + ",";
    return json.str() + " queue " + std::to_string(g.queue.current.kind) + "/" + std::to_string(g.queue.current.bonus) +
           " " + std::to_string(g.queue.next.kind) + "/" + std::to_string(g.queue.next.bonus) + " shots " +
           std::to_string(session.shotCount()) + " push " + std::to_string(session.pushCounter()) + " descent " +
           std::to_string(g.levelValues.pendingDescent) + " plank " + std::to_string(g.plankY) + " draws " + draws;
}

void send(ShotSimulator& simulator, GameCommand command) {
    GameSession& session = simulator.session();
    session.step(session.game().now + ShotSimulator::kStepMs, {std::move(command)});
}

int fieldPosition(const Gameplay& g) { return g.grid.lowestRow * BallGrid::kRowPitch - g.grid.scroll; }

std::string shootAt(ShotSimulator& simulator, double angle) {
    SimShot shot;
    shot.byAngle = true;
    shot.angle = angle;
    JsonWriter json;
    simulator.shoot(shot, json);
    // The simulator's own count of the shots it fired comes first; the rest is the game's.
    const std::string report = json.str();
    return report.substr(report.find(',') + 1);
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A shipped puzzle level loaded and waiting for its first shot (nothing when it cannot be).
ShotSimulator* loadShippedPuzzle(std::unique_ptr<ShotSimulator>& holder, Log& log, int level = 3) {
    holder = std::make_unique<ShotSimulator>(log);
    SimulatorSetup setup;
    setup.contentRoot = test::shippedRoot();
    setup.mode = kModePuzzle;
    setup.level = level;
    return holder->load(setup) ? holder.get() : nullptr;
}

// Each shot of a few shipped puzzles, taken back and played again: the undo must put back the
// state before it, and the same shot must then do exactly what it did. What the shots did is
// tallied, so the run is known to have taken back each kind of shot.
TEST(PuzzleUndo, TakesBackEachShotExactlyAndTheSameShotThenPlaysTheSame) {
    struct Kind {
        const char* what;
        bool seen = false;
    };
    Kind match{"a shot that matched a group"}, drop{"a shot that dropped balls or crystals"},
        push{"a shot after which the field was pushed"}, bonus{"a shot with a bonus ball dealt"},
        draws{"a shot after which the generator had moved on"};
    const double angles[] = {0.12, -0.31, 0.05, 0.44, -0.2, 0.27, -0.5, 0.33, -0.08, 0.61, -0.42, 0.18};
    for (int level : {10, 19}) {
        SCOPED_TRACE("puzzle " + std::to_string(level));
        Log log;
        ShotSimulator simulator(log);
        SimulatorSetup setup;
        setup.contentRoot = test::shippedRoot();
        setup.mode = kModePuzzle;
        setup.level = level;
        setup.seed = 7;
        // A bonus on every other ball: the queue then draws from the generator for them too.
        setup.optionOverrides = "bonus_probability=1\n";
        ASSERT_TRUE(simulator.load(setup));
        for (int i = 0; i < 24; ++i) {
            const double angle = angles[i % std::size(angles)];
            if (simulator.complete() || simulator.lost()) break;
            const Gameplay& g = simulator.game();
            const std::string before = fingerprint(simulator);
            const int positionBefore = fieldPosition(g);
            const bool bonusBefore = g.queue.next.bonus != 0 || g.queue.current.bonus != 0;
            Random generatorBefore = g.random;
            const std::string report = shootAt(simulator, angle);
            // A shot that ends the level leaves nothing to take back.
            if (simulator.complete() || simulator.lost()) break;
            const std::string after = fingerprint(simulator);
            match.seen |= has(report, "\"type\":\"removed\"");
            drop.seen |= has(report, "\"type\":\"dropped\"");
            push.seen |= fieldPosition(g) != positionBefore;
            bonus.seen |= bonusBefore || g.queue.next.bonus != 0;
            draws.seen |= generatorBefore.below(1 << 30) != Random(g.random).below(1 << 30);

            ASSERT_TRUE(simulator.session().mayUndo()) << "shot " << i;
            send(simulator, command::Undo{});
            EXPECT_EQ(fingerprint(simulator), before) << "undo of shot " << i << " at " << angle;
            EXPECT_EQ(shootAt(simulator, angle), report) << "shot " << i << " played again";
            EXPECT_EQ(fingerprint(simulator), after) << "shot " << i << " played again";
        }
    }
    for (const Kind* kind : {&match, &drop, &push, &bonus, &draws}) EXPECT_TRUE(kind->seen) << "never taken back: " << kind->what;
}

TEST(PuzzleUndo, RestartGoesBackToTheFirstShotAndEachAidMarksTheGame) {
    Log log;
    std::unique_ptr<ShotSimulator> holder;
    ShotSimulator* loaded = loadShippedPuzzle(holder, log, 10);
    ASSERT_NE(loaded, nullptr);
    ShotSimulator& simulator = *loaded;
    GameSession& session = simulator.session();
    EXPECT_FALSE(session.mayUndo()) << "nothing to take back before the first shot";
    send(simulator, command::Undo{});
    send(simulator, command::Restart{});
    EXPECT_EQ(session.levelAids().undos + session.levelAids().restarts, 0) << "refused aids are not counted";

    const std::string start = fingerprint(simulator);
    for (double angle : {0.2, -0.25, 0.4}) ASSERT_TRUE(simulator.play(angle));
    EXPECT_EQ(session.undoDepth(), 3);
    send(simulator, command::Restart{});
    EXPECT_EQ(fingerprint(simulator), start);
    EXPECT_EQ(session.undoDepth(), 0);
    EXPECT_EQ(session.levelAids().restarts, 1);
    EXPECT_EQ(session.assists(), kAssistRestart) << "the same queue again: the balls to come are known";

    ASSERT_TRUE(simulator.play(0.2));
    send(simulator, command::Undo{});
    send(simulator, command::Hint{});
    EXPECT_EQ(session.levelAids().undos, 1);
    EXPECT_EQ(session.levelAids().hints, 1);
    EXPECT_EQ(session.assists(), kAssistUndo | kAssistHint | kAssistRestart);
    EXPECT_EQ(assistNames(session.assists()), "undo+hint+restart");
}

TEST(PuzzleUndo, ArcadeHasNoUndo) {
    Log log;
    ShotSimulator simulator(log);
    SimulatorSetup setup;
    setup.contentRoot = test::fixtureRoot();
    setup.mode = kModeArcade;
    ASSERT_TRUE(simulator.load(setup));
    ASSERT_TRUE(simulator.play(0.1));
    send(simulator, command::Undo{});
    send(simulator, command::Hint{});
    EXPECT_FALSE(simulator.session().mayUndo());
    EXPECT_EQ(simulator.session().assists(), 0u);
}


TEST(PuzzleHint, FindsTheNextShotOfAWayThroughFromTheGameAsItStands) {
    Log log;
    std::unique_ptr<ShotSimulator> holder;
    ShotSimulator* game = loadShippedPuzzle(holder, log);
    ASSERT_NE(game, nullptr);
    // The player's pointer rests on a tab above the field: the search aims by angle all the same.
    game->session().step(game->game().now + ShotSimulator::kStepMs, {command::Pointer{680, 8}});
    HintSearch search;
    ASSERT_TRUE(search.start(game->session(), game->game().options, game->game().combos, HintSearch::defaultLimits()));
    EXPECT_FALSE(search.start(game->session(), game->game().options, game->game().combos,
                              HintSearch::defaultLimits()))
        << "one search at a time";
    std::optional<HintAnswer> hint;
    // A generous wait, not a measure: the search answers in well under a second here.
    for (int i = 0; i < 120000 && !hint; ++i) {
        hint = search.take();
        if (!hint) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(hint.has_value());
    ASSERT_TRUE(hint->found);
    EXPECT_EQ(hint->askedAtStep, game->session().stepCount());
    // The hint's shot, played on the game itself (aimed as the hint says, not by the pointer),
    // keeps the way open: the rest is solvable.
    game->session().forgetPointer();
    ASSERT_TRUE(game->play(hint->move.angle, hint->move.swap));
    if (!game->complete()) {
        const SolverResult rest = solvePuzzleFrom(game->clone(), HintSearch::defaultLimits());
        EXPECT_TRUE(rest.solved);
        EXPECT_EQ(rest.shots, hint->shotsToSolve - 1);
    }
}

TEST(PuzzleHint, ASearchUnderWayNeverHoldsTheGameAndStopsWhenAsked) {
    Log log;
    std::unique_ptr<ShotSimulator> holder;
    ShotSimulator* game = loadShippedPuzzle(holder, log);
    ASSERT_NE(game, nullptr);
    // A budget no search spends: it runs until it is cancelled.
    SolverSetup endless = HintSearch::defaultLimits();
    endless.nodeBudget = 1L << 40;
    endless.maxShots = 1 << 20;
    endless.beamWidth = 400;
    endless.msBudget = 0;
    auto search = std::make_unique<HintSearch>();
    ASSERT_TRUE(search->start(game->session(), game->game().options, game->game().combos, endless));
    // The game goes on meanwhile: steps and shots, and take() answers at once with nothing.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(search->take().has_value());
        if (!game->complete()) game->play(0.1 * i);
    }
    search->cancel();
    EXPECT_FALSE(search->running());
    EXPECT_FALSE(search->take().has_value()) << "a cancelled search leaves no hint";
    // A search dropped with the scene stops too.
    ASSERT_TRUE(search->start(game->session(), game->game().options, game->game().combos, endless) ||
                game->complete());
    search.reset();
}

}  // namespace
}  // namespace qs
