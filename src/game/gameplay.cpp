/*
 * Holds the Gameplay helpers and the plain level-start functions. sound() and particles() append
 * GameEvents to `events`, which the session later filters and turns into sprites and sounds.
 * copyPlayFrom() copies the play state field by field, but keeps this object's references and its
 * grid's view. startLevel() clears the level's scores, resets and configures the grid, reads the
 * level into it and, outside puzzles, fills the first rows. fastDropStartRow() gives the row that
 * the slide-in waits for.
 */
#include "game/gameplay.h"

#include "core/log.h"
#include "core/options.h"
#include "core/random.h"

namespace qs {

void Gameplay::sound(const char* name) {
    GameEvent e;
    e.type = GameEvent::kSound;
    e.name = name;
    events.push_back(std::move(e));
}

void Gameplay::particles(int type, int count, int kind, double x, double y, bool shards) {
    GameEvent e;
    e.type = GameEvent::kParticles;
    e.particle = type;
    e.count = count;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.shards = shards;
    events.push_back(std::move(e));
}

void Gameplay::copyPlayFrom(const Gameplay& other) {
    mode = other.mode;
    level = other.level;
    board = other.board;
    now = other.now;
    // The view is taken before the grid is assigned and set back after it, so this grid keeps its
    // own view whatever the assignment carries.
    GridView* view = grid.view();
    grid = other.grid;
    grid.setView(view);
    levelValues = other.levelValues;
    aim = other.aim;
    path = other.path;
    ball = other.ball;
    score = other.score;
    queue = other.queue;
    bonuses = other.bonuses;
    net = other.net;
    rockets = other.rockets;
    bombDeadline = other.bombDeadline;
    pendingClimb = other.pendingClimb;
    plankY = other.plankY;
    bonusesLocked = other.bonusesLocked;
    overlayUp = other.overlayUp;
    gameOver = other.gameOver;
    lastPraise = other.lastPraise;
    events = other.events;
}

void Gameplay::updatePath() {
    computePath(path, grid, mode, options.ball_step, aim.muzzleX, aim.muzzleY, aim.launchVX, aim.launchVY);
}

void Gameplay::stepShot() {
    // The ball may dock during this step; if it does, the path follows the aim again in the same
    // frame.
    if (ball) stepShotBall(*this);
    if (!ball) updatePath();
}

bool startLevel(Gameplay& game, const FileSystem& files, Log& log) {
    ScoreState& s = game.score;
    s.comboCount = 0;
    s.matchRun = 0;
    s.scoreMultiplier = 1;
    s.levelScore = 0;
    s.plainScore = 0;
    s.crystalsCollected = 0;
    // Challenge starts its gauge at 166.5, the same value GameSession::startLevel sets.
    s.scoreGauge = game.mode == kModeChallenge ? 166.5 : 0;
    game.ball.reset();
    game.path = ShotPath{};

    BallGrid& grid = game.grid;
    // The grid is reset and configured before the level is read, so what the reader sets lands on
    // a fresh grid.
    grid.resetForLevel(game.mode);
    grid.configure(game.mode, game.options);
    if (game.mode == kModePuzzle) {
        // A game of one board reads that board's text; otherwise the numbered puzzle file for the
        // level is read.
        const std::optional<int> read =
            game.board ? ReadPuzzleBoard(*game.board, log, game.level, game.levelValues, grid)
                       : ReadPuzzleLevel(files, log, levelFileName(kModePuzzle, game.level), game.level,
                                         game.levelValues, grid);
        // On failure the grid has already been reset, while levelValues stay as they were.
        if (!read) return false;
    } else {
        if (!ReadArcadeLevel(files, log, game.mode, game.level, game.levelValues, grid)) return false;
        grid.setArcadeWidths();
        grid.fillInitialRows(game.random);
    }
    grid.newRowToggle = 0;
    grid.updateRowStats();
    return true;
}

int fastDropStartRow(const Gameplay& game, int rowsAtLevelStart) {
    switch (game.mode) {
        case kModeArcade: return 8;
        case kModeChallenge: return 5;
        // For example, a puzzle of 5 rows waits for row 7.
        case kModePuzzle: return 12 - rowsAtLevelStart;
    }
    // This is the value for a mode that none of the cases names.
    return 8;
}

}  // namespace qs
