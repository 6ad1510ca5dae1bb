/*
 * Solves puzzle levels by beam search over shots played through a ShotSimulator. Both entry points
 * hand a loaded root position to `search`. At each depth, `judgeTries` takes every position in the
 * frontier, asks `aimedCells` for one aim per reachable cell, docks the ball on a reused Gameplay
 * copy, and scores the result with `fieldValue`. `fieldKey` identifies the field each try leaves.
 * The tries are sorted, and the best distinct ones are played for real on cloned simulators until
 * the beam is full. The first complete position ends the search, and `solverResultJson` serialises
 * what was found.
 */
#include "game/puzzle_solver.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unordered_set>

#include "core/json_writer.h"
#include "core/log.h"
#include "core/random.h"
#include "game/gameplay.h"
#include "game/shot_ball.h"
#include "game/shot_simulator.h"

namespace qs {

namespace {

// The fan of aims tried from every position: every cell a ball can reach, walls included,
// is met by at least one of them.
constexpr int kAims = 97;
constexpr double kWidestAim = 1.15;

// A kept search state: a simulator it owns alone, plus the moves that led there from the root.
struct Position {
    std::unique_ptr<ShotSimulator> simulator;
    std::vector<SolverMove> moves;
};

// A shot judged on a copy of the field, before it is played for real.
struct Try {
    // Index of the frontier position this try was judged from, valid only during the current
    // depth.
    size_t parent = 0;
    SolverMove move;
    double value = 0;  // lower is better
    uint64_t key = 0;  // the field and queue it leaves, to merge tries that meet
};

// Where the path of each aim docks; for every distinct cell, the aim in the middle of the
// first run of aims that reach it (the steadiest one to replay).
struct AimedCell {
    int column = 0;
    int row = 0;
    double angle = 0;
};

// Works on a copy, so `game` is left untouched. A run grows only while consecutive aims hit the
// same cell. For example, if cell A is hit at aims 10–12, B at 13, and A again at 14–15, A's run
// stays 10..12 because aim 14 follows B and aim 15 fails the runEnd check. A therefore gets aim
// 11.
std::vector<AimedCell> aimedCells(const Gameplay& game, Random& scratch) {
    Gameplay copy(game.options, game.combos, scratch);
    copy.copyPlayFrom(game);
    copy.grid.setView(nullptr);
    std::vector<AimedCell> cells;
    std::vector<int> runStart, runEnd;
    int lastIndex = -1;
    for (int i = 0; i < kAims; ++i) {
        // i=0 gives +1.15 (left), i=48 gives 0 (straight up), and i=96 gives -1.15.
        const double angle = kWidestAim - 2 * kWidestAim * i / (kAims - 1);
        setAimAngle(copy.aim, angle);
        copy.updatePath();
        if (!copy.path.hasTarget()) {
            // An aim with no target breaks any run in progress.
            lastIndex = -1;
            continue;
        }
        const int column = copy.path.targetColumn, row = copy.path.targetRow;
        int found = -1;
        for (size_t c = 0; c < cells.size(); ++c)
            if (cells[c].column == column && cells[c].row == row) found = static_cast<int>(c);
        if (found < 0) {
            cells.push_back(AimedCell{column, row, angle});
            runStart.push_back(i);
            runEnd.push_back(i);
            lastIndex = static_cast<int>(cells.size()) - 1;
        } else {
            if (found == lastIndex && runEnd[static_cast<size_t>(found)] == i - 1) runEnd[static_cast<size_t>(found)] = i;
            lastIndex = found;
        }
    }
    for (size_t c = 0; c < cells.size(); ++c) {
        // Integer middle: a run of 10..13 takes aim 11.
        const int middle = (runStart[c] + runEnd[c]) / 2;
        cells[c].angle = kWidestAim - 2 * kWidestAim * middle / (kAims - 1);
    }
    return cells;
}

// Boost-style hash combine using the 64-bit golden-ratio constant.
uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

// How far a field is from done: crystals left weigh most, then what still holds them up
// (the cells right below each one: a crystal with nothing below is collected), then the
// cells left, then how near the field has come to the losing line.
double fieldValue(const BallGrid& grid, int shotsToPush) {
    int crystals = 0, holding = 0, cells = 0;
    for (int r = BallGrid::kFirstRow; r < grid.rows && r <= BallGrid::kLastRow; ++r) {
        for (int k = 0; k < BallGrid::kColumns; ++k) {
            const GridCell* cell = grid.cellAt(k, r);
            if (cell->empty()) continue;
            if (cell->kind != kCellCrystal) {
                ++cells;
                continue;
            }
            ++crystals;
            // Which two cells of row r-1 sit below depends on the row width: 12-wide rows use k-1
            // and k, the others use k and k+1. `cellAt` can return null at the edges, which the
            // check below guards against.
            const int d = grid.rowWidth(r) == 12 ? k - 1 : k;
            for (int c = d; c <= d + 1; ++c) {
                const GridCell* below = grid.cellAt(c, r - 1);
                if (below && !below->empty()) ++holding;
            }
        }
    }
    // Example: 2 crystals, 3 holding cells and 10 plain cells give 2000+120+40 = 2160. One crystal
    // weighs as much as 250 plain cells.
    double value = 1000.0 * crystals + 40.0 * holding + 4.0 * cells;
    // The lowest row after the coming push; a field one row from the line is in danger.
    if (grid.lowestRow != BallGrid::kNoLowestRow) {
        // When a push is due within one shot, the margin drops by one. For example, lowestRow 3
        // with a push next gives margin 2, adding 60. Margin 0 adds 180, and a margin of 3 or more
        // adds nothing.
        const int margin = grid.lowestRow - (shotsToPush <= 1 ? 1 : 0);
        if (margin < 3) value += 60.0 * (3 - margin);
    }
    return value;
}

uint64_t fieldKey(const BallGrid& grid, const QueuedBall& waiting, int pushCounter) {
    // Starts from the FNV-1a 64-bit offset basis, then folds in every cell kind row by row.
    uint64_t h = 1469598103934665603ULL;
    for (int r = BallGrid::kFirstRow; r < grid.rows && r <= BallGrid::kLastRow; ++r)
        for (int k = 0; k < BallGrid::kColumns; ++k) h = mix(h, grid.cellAt(k, r)->kind);
    // Rows, scroll, the waiting ball and the push counter go in too, so identical cells reached at
    // a different push phase or queue stay distinct.
    h = mix(h, static_cast<uint64_t>(grid.rows) << 8 | static_cast<uint64_t>(grid.scroll));
    h = mix(h, static_cast<uint64_t>(waiting.kind) << 16 | static_cast<uint64_t>(waiting.bonus) << 8 |
                   static_cast<uint64_t>(waiting.tint));
    return mix(h, static_cast<uint64_t>(pushCounter));
}

bool hasSameColourNeighbour(const BallGrid& grid, int column, int row, int kind) {
    // The six hex neighbours. The diagonal column for the rows above and below depends on whether
    // this row is 12 wide.
    const int d = grid.rowWidth(row) == 12 ? column - 1 : column + 1;
    const CellPos around[6] = {{column - 1, row}, {column + 1, row}, {d, row - 1},
                               {column, row - 1}, {d, row + 1},      {column, row + 1}};
    for (const CellPos& p : around) {
        const GridCell* cell = grid.cellAt(p.column, p.row);
        if (cell && cell->kind == kind) return true;
    }
    return false;
}

// Every shot worth playing from one position, judged on copies of its field.
void judgeTries(const ShotSimulator& position, size_t parent, Random& scratch, std::vector<Try>& out) {
    const GameSession& session = position.session();
    const Gameplay& game = session.game();
    const std::vector<AimedCell> cells = aimedCells(game, scratch);
    const int interval = std::max(1, game.levelValues.pushInterval);
    // The push state after this shot. For example, with interval 5 and counter 3, pushAfter is 4
    // and shotsToPush is 2.
    const int pushAfter = (session.pushCounter() + 1) % interval;
    const int shotsToPush = interval - session.pushCounter();

    struct Ball {
        QueuedBall fired, waiting;
        bool swap;
    };
    // The cannon ball fired with the next one waiting. A swapped variant is added only when a next
    // ball exists, no rockets are queued, and it differs from the current ball; otherwise it would
    // repeat the same tries.
    std::vector<Ball> balls{{game.queue.current, game.queue.next, false}};
    const QueuedBall& n = game.queue.next;
    const QueuedBall& c = game.queue.current;
    if (n.kind != 0 && game.queue.rocketCount == 0 && (n.kind != c.kind || n.tint != c.tint || n.bonus != c.bonus))
        balls.push_back({n, c, true});

    // One copy serves every try and is reset from `game` by `copyPlayFrom` before each dock.
    Gameplay copy(game.options, game.combos, scratch);
    for (const Ball& ball : balls) {
        for (const AimedCell& cell : cells) {
            copy.copyPlayFrom(game);
            copy.grid.setView(nullptr);
            copy.bonusesLocked = true;
            copy.events.clear();
            const int before = copy.score.crystalsCollected;
            // The ball is docked straight into the cell its aim reached, with no flight. The real
            // shot is only checked later, by `play` in `search`.
            dock(copy, cell.column, cell.row, ball.fired.kind, ball.fired.tint, ball.fired.bonus);
            copy.grid.updateRowStats();
            Try t;
            t.parent = parent;
            t.move = SolverMove{cell.angle, ball.swap, ball.fired.kind, cell.column, cell.row};
            // Each crystal this shot collects takes off 2000, twice what leaving it on the field
            // costs, so collecting outranks everything else.
            t.value = fieldValue(copy.grid, shotsToPush) - 2000.0 * (copy.score.crystalsCollected - before);
            const GridCell* docked = copy.grid.cellAt(cell.column, cell.row);
            // A ball that stays makes a pair or more with its colour: it builds a group.
            if (docked && docked->kind == ball.fired.kind &&
                hasSameColourNeighbour(copy.grid, cell.column, cell.row, ball.fired.kind))
                t.value -= 2;
            // Keyed by what stays in the queue (the waiting ball) and the push counter after the
            // shot, so tries that leave the same state merge.
            t.key = fieldKey(copy.grid, ball.waiting, pushAfter);
            out.push_back(t);
        }
    }
}

using Clock = std::chrono::steady_clock;

// The beam search from `root`, a position waiting for its first shot.
SolverResult search(std::unique_ptr<ShotSimulator> root, const SolverSetup& setup, Clock::time_point started) {
    SolverResult result;
    result.level = setup.level;
    result.seed = setup.seed;
    result.loaded = true;
    // Stamps the elapsed time on every return path of the search.
    auto finish = [&]() {
        result.ms = static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count());
        return result;
    };
    // A board that starts complete is solved with 0 shots and 0 nodes.
    if (root->complete()) {
        result.solved = true;
        return finish();
    }
    const int interval = std::max(1, root->game().levelValues.pushInterval);

    std::vector<Position> frontier;
    frontier.push_back(Position{std::move(root), {}});
    // One fixed-seed scratch Random is shared by every Gameplay copy the judging makes.
    Random scratch(1);
    const int beam = std::max(1, setup.beamWidth);
    // Caps how many children one parent may give, so a single strong position cannot fill the
    // beam. A beam of 6 allows 2 per parent; a beam of 60 allows 20.
    const size_t perParent = static_cast<size_t>(std::max(2, beam / 3));

    for (int depth = 1; depth <= setup.maxShots && !frontier.empty(); ++depth) {
        std::vector<Try> tries;
        for (size_t i = 0; i < frontier.size(); ++i) judgeTries(*frontier[i].simulator, i, scratch, tries);
        // A stable sort keeps equal values in generation order (frontier, then ball, then cell),
        // so ties resolve the same way every run.
        std::stable_sort(tries.begin(), tries.end(), [](const Try& a, const Try& b) { return a.value < b.value; });

        std::vector<Position> next;
        std::unordered_set<uint64_t> seen;
        std::vector<size_t> takenFrom(frontier.size(), 0);
        for (const Try& t : tries) {
            if (static_cast<int>(next.size()) >= beam) break;
            // The clock is read only when the node count is a multiple of 16. A zero msBudget
            // never reads it.
            const bool outOfTime = setup.msBudget > 0 && (result.nodes & 15) == 0 &&
                                   Clock::now() - started > std::chrono::milliseconds(setup.msBudget);
            if (result.nodes >= setup.nodeBudget || (setup.cancel && setup.cancel->load()) || outOfTime) {
                result.budgetSpent = true;
                return finish();
            }
            // Keys are those of the judged copies, not of the real play, so two tries merged here
            // could have played out differently.
            if (takenFrom[t.parent] >= perParent || !seen.insert(t.key).second) continue;
            ++takenFrom[t.parent];
            std::unique_ptr<ShotSimulator> child = frontier[t.parent].simulator->clone();
            // The node is counted before play, so failed or lost shots still spend budget.
            ++result.nodes;
            if (!child->play(t.move.angle, t.move.swap) || child->lost()) continue;
            std::vector<SolverMove> moves = frontier[t.parent].moves;
            moves.push_back(t.move);
            if (child->complete()) {
                result.solved = true;
                result.shots = depth;
                // Example: 11 shots at interval 5 count as 2 pushes.
                result.pushes = depth / interval;
                result.moves = std::move(moves);
                return finish();
            }
            next.push_back(Position{std::move(child), std::move(moves)});
        }
        if (std::getenv("QS_SOLVER_TRACE")) {
            std::fprintf(stderr, "depth %d: %zu tries, %zu kept, best %.0f\n", depth, tries.size(), next.size(),
                         tries.empty() ? 0.0 : tries.front().value);
            for (size_t i = 0; i < next.size() && i < 3; ++i) {
                const Gameplay& g = next[i].simulator->game();
                std::fprintf(stderr, "  cur %d next %d collected %d\n", g.queue.current.kind, g.queue.next.kind,
                             g.score.crystalsCollected);
                for (const std::string& line : fieldPicture(g.grid))
                    if (line.find_first_not_of(". 0123456789", 3) != std::string::npos) std::fprintf(stderr, "    %s\n", line.c_str());
            }
        }
        frontier = std::move(next);
    }
    // An empty frontier means every line failed or lost: the result is unsolved with budgetSpent
    // left false.
    if (!frontier.empty()) result.budgetSpent = true;  // out of shots rather than out of moves
    return finish();
}

}  // namespace

// On a load failure, the result keeps loaded false and carries only level, seed and elapsed time.
SolverResult solvePuzzle(const SolverSetup& setup, Log& log) {
    const auto started = Clock::now();
    SimulatorSetup simSetup;
    simSetup.contentRoot = setup.contentRoot;
    simSetup.mode = kModePuzzle;
    simSetup.level = setup.level;
    simSetup.seed = setup.seed;
    simSetup.board = setup.board;
    auto root = std::make_unique<ShotSimulator>(log);
    if (!root->load(simSetup)) {
        SolverResult result;
        result.level = setup.level;
        result.seed = setup.seed;
        result.ms = static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count());
        return result;
    }
    return search(std::move(root), setup, started);
}

SolverResult solvePuzzleFrom(std::unique_ptr<ShotSimulator> start, const SolverSetup& limits) {
    const auto started = Clock::now();
    // A null start returns only the level: seed, loaded and ms stay at their defaults.
    if (!start) {
        SolverResult result;
        result.level = limits.level;
        return result;
    }
    return search(std::move(start), limits, started);
}

std::string solverResultJson(const SolverResult& r) {
    JsonWriter json;
    json.beginObject();
    // The seed and node count are widened to int64 for the writer.
    json.field("level", r.level).field("seed", static_cast<int64_t>(r.seed)).field("loaded", r.loaded);
    json.field("solved", r.solved).field("shots", r.shots).field("pushes", r.pushes);
    json.field("nodes", static_cast<int64_t>(r.nodes)).field("ms", static_cast<int64_t>(r.ms));
    json.field("budget_spent", r.budgetSpent);
    json.key("moves").beginArray();
    for (const SolverMove& m : r.moves) {
        json.beginObject().field("angle", m.angle).field("swap", m.swap).field("kind", m.kind);
        json.field("column", m.column).field("row", m.row).endObject();
    }
    json.endArray();
    json.endObject();
    return json.str();
}

}  // namespace qs
