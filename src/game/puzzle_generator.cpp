#include "game/puzzle_generator.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "core/json_writer.h"
#include "core/log.h"
#include "core/random.h"
#include "game/ball_grid.h"
#include "game/level_files.h"
#include "game/puzzle_solver.h"
#include "game/shot_simulator.h"

namespace qs {

namespace {

// ---------------------------------------------------------------------------------------
// The layout: rows from the ceiling down, '.' empty, '1'..'7' colours, 'L' land, 'C' crystal.
// Wide rows hold 12 cells, narrow ones 11; a narrow row sits half a cell to the right, so a
// wide row's cell i touches cells i-1 and i of the narrow rows above and below it, and a
// narrow row's cell i touches cells i and i+1 of the wide ones.

constexpr char kEmpty = '.';
constexpr char kLand = 'L';
constexpr char kCrystal = 'C';

struct Layout {
    int shift = 1;  // 1: the ceiling row is wide
    int push = 10;
    std::vector<std::string> rows;
    std::string shape;
    std::string note;

    int width(int r) const { return ((r % 2 == 0) == (shift == 1)) ? 12 : 11; }
    bool inside(int r, int i) const { return r >= 0 && r < static_cast<int>(rows.size()) && i >= 0 && i < width(r); }
    char at(int r, int i) const { return inside(r, i) ? rows[static_cast<size_t>(r)][static_cast<size_t>(i)] : kEmpty; }
    void set(int r, int i, char c) {
        if (inside(r, i)) rows[static_cast<size_t>(r)][static_cast<size_t>(i)] = c;
    }
    // The left one of the two cells under (r, i); the two over it stand at the same places.
    int lowerLeft(int r, int i) const { return width(r) == 12 ? i - 1 : i; }
    int upperLeft(int r, int i) const { return lowerLeft(r, i); }
    void addRows(int count) {
        for (int k = 0; k < count; ++k) rows.push_back(std::string(static_cast<size_t>(width(static_cast<int>(rows.size()))), kEmpty));
    }
    // The cell a mirror across the middle puts (r, i) on.
    int mirror(int r, int i) const { return width(r) - 1 - i; }
};

struct Neighbours {
    int count = 0;
    int r[6], i[6];
};

Neighbours neighboursOf(const Layout& layout, int r, int i) {
    Neighbours n;
    auto add = [&](int rr, int ii) {
        if (!layout.inside(rr, ii)) return;
        n.r[n.count] = rr;
        n.i[n.count] = ii;
        ++n.count;
    };
    add(r, i - 1);
    add(r, i + 1);
    const int d = layout.lowerLeft(r, i);
    add(r - 1, d);
    add(r - 1, d + 1);
    add(r + 1, d);
    add(r + 1, d + 1);
    return n;
}

bool isColourChar(char c) { return c >= '1' && c <= '7'; }

// The steering of one tier: how big, how many colours, how hurried.
struct Steering {
    int coloursMin, coloursMax;
    int rowsMin, rowsMax;
    int pushMin, pushMax;
    int crystalsMin, crystalsMax;
};

constexpr Steering kSteering[kLastTier] = {
    {2, 3, 3, 4, 11, 13, 1, 2},
    {3, 3, 3, 5, 9, 12, 2, 3},
    {3, 4, 4, 6, 8, 10, 2, 4},
    {4, 5, 5, 6, 7, 9, 3, 5},
    {5, 6, 5, 7, 6, 8, 4, 6},
};

int between(Random& random, int low, int high) { return low + random.below(high - low + 1); }

class Painter {
public:
    Painter(Random& random, const Steering& steer) : random_(random) {
        std::vector<int> all{1, 2, 3, 4, 5, 6, 7};
        for (int k = 0; k < 7; ++k) std::swap(all[static_cast<size_t>(k)], all[static_cast<size_t>(k + random_.below(7 - k))]);
        const int n = between(random_, steer.coloursMin, steer.coloursMax);
        palette_.assign(all.begin(), all.begin() + n);
    }

    char colour(int k) const { return static_cast<char>('0' + palette_[static_cast<size_t>(k) % palette_.size()]); }
    char anyColour() { return colour(random_.below(static_cast<int>(palette_.size()))); }
    int colours() const { return static_cast<int>(palette_.size()); }

    // A row of colour in runs of two to four, from the left edge to the middle.
    void runs(Layout& layout, int r, int from, int to, int firstColour, int runMin, int runMax) {
        int k = firstColour, left = between(random_, runMin, runMax);
        for (int i = from; i <= to; ++i) {
            layout.set(r, i, colour(k));
            if (--left == 0) {
                ++k;
                left = between(random_, runMin, runMax);
            }
        }
    }

    // A single strand up from (r, i) to the ceiling, in pairs of a colour.
    void strandUp(Layout& layout, int r, int i) {
        char c = anyColour();
        int inRun = 0;
        while (r > 0) {
            const int up = layout.upperLeft(r, i) + (random_.below(2) == 0 ? 0 : 1);
            --r;
            i = std::clamp(up, 0, layout.width(r) - 1);
            if (layout.at(r, i) != kEmpty) return;
            if (inRun == 2) {
                c = anyColour();
                inRun = 0;
            }
            layout.set(r, i, c);
            ++inRun;
        }
    }

    Random& random() { return random_; }

private:
    Random& random_;
    std::vector<int> palette_;
};

// The crystal at (r, i) rests on a pair of one colour.
void pairUnder(Layout& layout, Painter& paint, int r, int i) {
    const char c = paint.anyColour();
    const int d = layout.lowerLeft(r, i);
    layout.set(r + 1, d, c);
    layout.set(r + 1, d + 1, c);
}

// Crystals on pairs, or stacked crystals on pairs, hanging from a full ceiling.
void drawPairs(Layout& layout, Painter& paint, int rows, int crystals) {
    layout.shape = "pairs";
    layout.note = "Crystals resting on pairs: burst the pair and what sits on it is free.";
    layout.addRows(rows);
    paint.runs(layout, 0, 0, 5, 0, 2, 4);
    const int spots = std::max(1, (crystals + 1) / 2);
    std::set<int> used;
    for (int s = 0; s < spots; ++s) {
        // Spots one apart at least, so that every crystal has a pair of its own.
        std::vector<int> free;
        for (int k = 0; k < 5; ++k)
            if (!used.count(k) && !used.count(k - 1) && !used.count(k + 1)) free.push_back(k);
        if (free.empty()) break;
        const int i = free[static_cast<size_t>(paint.random().below(static_cast<int>(free.size())))];
        used.insert(i);
        const int stack = rows >= 5 ? between(paint.random(), 1, 2) : 1;
        const int top = between(paint.random(), 1, std::max(1, rows - 2 - stack));
        int r = top, col = i;
        for (int k = 0; k < stack && r < rows - 1; ++k, ++r) {
            layout.set(r, col, kCrystal);
            if (k + 1 < stack) col = layout.lowerLeft(r, col) + 1;
        }
        pairUnder(layout, paint, r - 1, col);
        if (top > 1) paint.strandUp(layout, top, i);
    }
}

// A curtain of colour, crystals sewn in above its hem.
void drawCurtain(Layout& layout, Painter& paint, int rows, int crystals) {
    layout.shape = "curtain";
    layout.note = "A curtain in runs of colour, crystals sewn in above the hem: unpick it from below.";
    layout.addRows(rows);
    for (int r = 0; r < rows; ++r) paint.runs(layout, r, 0, 5, r, 2, 3);
    // Scallops cut into the hem, so that the curtain is not a flat wall.
    for (int i = 0; i < 6; ++i)
        if (paint.random().below(3) == 0) layout.set(rows - 1, i, kEmpty);
    const int sewn = std::max(1, (crystals + 1) / 2);
    for (int k = 0; k < sewn; ++k) {
        const int r = between(paint.random(), std::max(1, rows - 3), rows - 2);
        const int i = paint.random().below(6);
        layout.set(r, i, kCrystal);
        const int d = layout.lowerLeft(r, i);
        for (int c = d; c <= d + 1; ++c)
            if (layout.at(r + 1, c) == kEmpty || layout.at(r + 1, c) == kCrystal) layout.set(r + 1, c, paint.anyColour());
    }
}

// Towers hanging from the ceiling, a crystal in each: break a neck and the tower falls.
void drawTowers(Layout& layout, Painter& paint, int rows, int crystals) {
    layout.shape = "towers";
    layout.note = "Towers of colour with crystals inside: break a tower's neck and it falls whole.";
    layout.addRows(rows);
    paint.runs(layout, 0, 0, 5, 0, 2, 3);
    const int towers = std::clamp((crystals + 1) / 2, 1, 3);
    const int starts[3] = {0, 2, 4};
    for (int t = 0; t < towers; ++t) {
        const int i = starts[t] + paint.random().below(2);
        const int height = between(paint.random(), std::max(2, rows - 2), rows - 1);
        const int crystalAt = between(paint.random(), 1, std::max(1, height - 1));
        char c = paint.anyColour();
        int inRun = 0;
        for (int r = 1; r <= height && r < rows; ++r) {
            // Cell i of one row touches cell i of the next: the tower hangs straight.
            if (r == crystalAt && r < height) {
                layout.set(r, i, kCrystal);
                continue;
            }
            if (inRun == 2) {
                c = paint.anyColour();
                inRun = 0;
            }
            layout.set(r, i, c);
            ++inRun;
        }
    }
}

// A bar of land with crystals on it, hung from two posts.
void drawShelf(Layout& layout, Painter& paint, int rows, int crystals) {
    layout.shape = "shelf";
    layout.note = "A shelf of land carries the crystals; it hangs from the posts at its ends.";
    rows = std::max(rows, 3);
    layout.addRows(rows);
    paint.runs(layout, 0, 0, 5, 0, 2, 4);
    const int bar = rows - 1;
    const int post = paint.random().below(2);
    // The posts: a strand straight down each side to the bar's ends (cell i of one row
    // always touches cell i of the next).
    const int i = post;
    for (int r = 1; r < bar; ++r) layout.set(r, i, paint.anyColour());
    for (int k = post; k < layout.width(bar); ++k) layout.set(bar, k, kLand);
    const int onBar = std::max(1, (crystals + 1) / 2);
    for (int k = 0; k < onBar; ++k) {
        const int c = std::clamp(i + 1 + paint.random().below(5 - std::min(4, i)), 0, 5);
        layout.set(bar - 1, c, kCrystal);
    }
    // A fringe under the bar: more to clear before the bar is light enough.
    if (paint.random().below(2) == 0) {
        layout.addRows(1);
        for (int k = post + 1; k < 6; k += 2) layout.set(bar + 1, k, paint.anyColour());
    }
}

// Cups of land holding crystals, each hanging from a coloured hook.
void drawCups(Layout& layout, Painter& paint, int rows, int crystals) {
    layout.shape = "cups";
    layout.note = "Crystals in cups of land, each cup on a hook of colour: burst the hook.";
    rows = std::max(rows, 4);
    layout.addRows(rows);
    paint.runs(layout, 0, 0, 5, 0, 2, 3);
    // One cup a side, wider when it holds more: two cups side by side would be one bar.
    const int held = std::clamp((crystals + 1) / 2, 1, 2);
    const int top = between(paint.random(), 1, rows - 3);
    const int i = held == 2 ? 1 : 1 + paint.random().below(2);
    // The hook: a colour cell from the ceiling (or a strand) down to the cup, sometimes a pair.
    const char hook = paint.anyColour();
    layout.set(top, i, hook);
    if (top > 1) paint.strandUp(layout, top, i);
    if (paint.random().below(2) == 0) layout.set(top, i - 1, hook);
    const int d = layout.lowerLeft(top, i);
    const int r = top + 1;
    layout.set(r, d, kLand);
    for (int k = 1; k <= held; ++k) layout.set(r, d + k, kCrystal);
    layout.set(r, d + held + 1, kLand);
    const int below = layout.lowerLeft(r, d + 1);
    for (int k = 0; k <= held; ++k) layout.set(r + 1, below + k, kLand);
}

// ---------------------------------------------------------------------------------------
// Clean-up: what a drawing leaves that the game would not keep, or that could never be won.

// Mirrors the left half onto the right, swapping colours in pairs when `swap` (the hand-drawn
// boards often colour their two sides differently).
void mirrorHalves(Layout& layout, bool swap, const Painter& paint) {
    for (int r = 0; r < static_cast<int>(layout.rows.size()); ++r) {
        for (int i = 0; i < layout.width(r); ++i) {
            const int m = layout.mirror(r, i);
            if (m <= i) continue;
            char c = layout.at(r, i);
            if (swap && isColourChar(c) && paint.colours() >= 2) {
                int k = 0;
                while (k < paint.colours() && paint.colour(k) != c) ++k;
                c = paint.colour((k ^ 1) < paint.colours() ? (k ^ 1) : k);
            }
            layout.set(r, m, c);
        }
    }
}

// The cells joined to the ceiling row through cells that `counts` (the ceiling's own included).
template <typename Counts>
std::vector<std::vector<bool>> reachedFromCeiling(const Layout& layout, Counts counts) {
    const int rows = static_cast<int>(layout.rows.size());
    std::vector<std::vector<bool>> reached(static_cast<size_t>(rows), std::vector<bool>(12, false));
    std::vector<std::pair<int, int>> open;
    for (int i = 0; i < layout.width(0); ++i)
        if (counts(layout.at(0, i))) {
            reached[0][static_cast<size_t>(i)] = true;
            open.push_back({0, i});
        }
    while (!open.empty()) {
        const auto [r, i] = open.back();
        open.pop_back();
        const Neighbours n = neighboursOf(layout, r, i);
        for (int k = 0; k < n.count; ++k) {
            if (!counts(layout.at(n.r[k], n.i[k])) || reached[static_cast<size_t>(n.r[k])][static_cast<size_t>(n.i[k])])
                continue;
            reached[static_cast<size_t>(n.r[k])][static_cast<size_t>(n.i[k])] = true;
            open.push_back({n.r[k], n.i[k]});
        }
    }
    return reached;
}

// Cells that hang from nothing would fall at the first shot; they go.
void dropLoose(Layout& layout) {
    const int rows = static_cast<int>(layout.rows.size());
    const std::vector<std::vector<bool>> held = reachedFromCeiling(layout, [](char cell) { return cell != kEmpty; });
    for (int r = 0; r < rows; ++r)
        for (int i = 0; i < layout.width(r); ++i)
            if (!held[static_cast<size_t>(r)][static_cast<size_t>(i)]) layout.set(r, i, kEmpty);
}

// A crystal with nothing under it is collected at the first shot, and one in the ceiling row
// can never be: give the first a ball under it, make the second a ball. Land joined to the
// ceiling through land alone never falls, so a crystal on it could never be freed: that land
// turns to colour.
void settleCrystals(Layout& layout, Painter& paint) {
    for (int i = 0; i < layout.width(0); ++i)
        if (layout.at(0, i) == kCrystal) layout.set(0, i, paint.anyColour());
    const int rows = static_cast<int>(layout.rows.size());
    const std::vector<std::vector<bool>> fixed = reachedFromCeiling(layout, [](char cell) { return cell == kLand; });
    for (int r = 1; r < rows; ++r) {
        for (int i = 0; i < layout.width(r); ++i) {
            if (layout.at(r, i) != kCrystal) continue;
            const int d = layout.lowerLeft(r, i);
            bool under = false;
            for (int c = d; c <= d + 1; ++c) {
                if (!layout.inside(r + 1, c)) continue;
                if (layout.at(r + 1, c) == kLand && fixed[static_cast<size_t>(r + 1)][static_cast<size_t>(c)])
                    layout.set(r + 1, c, paint.anyColour());
                under = under || layout.at(r + 1, c) != kEmpty;
            }
            if (under) continue;
            if (r + 1 >= rows) layout.addRows(1);
            const char c = paint.anyColour();
            for (int k = d; k <= d + 1; ++k)
                if (layout.inside(r + 1, k)) layout.set(r + 1, k, c);
        }
    }
}

void trimRows(Layout& layout) {
    while (!layout.rows.empty() && layout.rows.back().find_first_not_of(kEmpty) == std::string::npos) layout.rows.pop_back();
    if (layout.rows.size() > static_cast<size_t>(kMaxPuzzleRows)) layout.rows.resize(static_cast<size_t>(kMaxPuzzleRows));
}

int countOf(const Layout& layout, char c) {
    int n = 0;
    for (const std::string& row : layout.rows) n += static_cast<int>(std::count(row.begin(), row.end(), c));
    return n;
}

Layout drawLayout(uint32_t layoutSeed, int tier) {
    Random random(layoutSeed);
    const Steering& steer = kSteering[std::clamp(tier, kFirstTier, kLastTier) - 1];
    Painter paint(random, steer);
    Layout layout;
    // Most hand-drawn boards start with a wide row; one in four here does not.
    layout.shift = random.below(4) == 0 ? 0 : 1;
    layout.push = between(random, steer.pushMin, steer.pushMax);
    const int rows = between(random, steer.rowsMin, steer.rowsMax);
    const int crystals = between(random, steer.crystalsMin, steer.crystalsMax);
    switch (random.below(5)) {
        case 0: drawPairs(layout, paint, rows, crystals); break;
        case 1: drawCurtain(layout, paint, rows, crystals); break;
        case 2: drawTowers(layout, paint, rows, crystals); break;
        case 3: drawShelf(layout, paint, rows, crystals); break;
        default: drawCups(layout, paint, rows, crystals); break;
    }
    mirrorHalves(layout, random.below(2) == 0, paint);
    trimRows(layout);
    settleCrystals(layout, paint);
    trimRows(layout);
    dropLoose(layout);
    settleCrystals(layout, paint);
    trimRows(layout);
    return layout;
}

// The board every seed falls back on when no drawing passes: two crystals, each on a pair.
Layout fallbackLayout() {
    Layout layout;
    layout.shape = "fallback";
    layout.note = "Two crystals, each resting on a pair: match the pair and its crystal is free.";
    layout.push = 12;
    layout.rows = {"111122221111", ".C.......C.", ".11......22."};
    return layout;
}

std::string levelText(const Layout& layout, uint32_t seed, int tier) {
    std::string text = "; Quibblestar endless puzzle, seed " + std::to_string(seed) + ", tier " + std::to_string(tier) +
                       " (" + layout.shape + ").\n; " + layout.note + "\n";
    text += std::to_string(layout.push) + "\n" + std::to_string(layout.shift) + "\n";
    for (std::string row : layout.rows) {
        std::replace(row.begin(), row.end(), kEmpty, ' ');
        row.erase(row.find_last_not_of(' ') + 1);
        text += row + "\n";
    }
    text += "#\n0\n0\n";
    return text;
}

// ---------------------------------------------------------------------------------------
// Proof and rating.

SimulatorSetup simulatorSetup(const GeneratorSetup& setup, const std::shared_ptr<const PuzzleBoard>& board,
                              uint32_t queueSeed) {
    SimulatorSetup sim;
    sim.contentRoot = setup.contentRoot;
    sim.mode = kModePuzzle;
    sim.level = 1;
    sim.seed = queueSeed;
    sim.board = board;
    return sim;
}

// Fires a fan of aims as the first shot and counts the distinct outcomes, and those from
// which a small search still finds a way through.
void rateFirstShots(const GeneratorSetup& setup, const std::shared_ptr<const PuzzleBoard>& board, uint32_t queueSeed,
                    PuzzleRating& rating, Log& log) {
    ShotSimulator start(log);
    if (!start.load(simulatorSetup(setup, board, queueSeed))) return;
    std::set<std::vector<std::string>> seen;
    const int aims = std::max(2, setup.firstShotAims);
    for (int a = 0; a < aims; ++a) {
        if (setup.cancel && setup.cancel->load()) return;
        const double angle = 1.1 - 2.2 * a / (aims - 1);
        std::unique_ptr<ShotSimulator> shot = start.clone();
        if (!shot->play(angle)) continue;
        ++rating.nodes;
        if (!seen.insert(fieldPicture(shot->game().grid)).second) continue;
        ++rating.firstShotsTried;
        if (shot->complete()) {
            ++rating.firstShotsSolvable;
            continue;
        }
        if (shot->lost()) continue;
        SolverSetup limits;
        limits.nodeBudget = setup.firstShotBudget;
        limits.beamWidth = 3;
        limits.maxShots = rating.worstShots + 4;
        limits.cancel = setup.cancel;
        const SolverResult result = solvePuzzleFrom(std::move(shot), limits);
        rating.nodes += result.nodes;
        if (result.solved) ++rating.firstShotsSolvable;
    }
}

struct Proof {
    bool proven = false;
    bool unplayable = false;  // the board cannot even be loaded
};

Proof prove(const GeneratorSetup& setup, const Layout& layout, uint32_t seed, const std::string& text,
            PuzzleRating& rating, Log& log) {
    auto board = std::make_shared<PuzzleBoard>(PuzzleBoard{"endless " + std::to_string(seed), text});
    rating = PuzzleRating{};
    rating.pushInterval = layout.push;
    rating.rows = static_cast<int>(layout.rows.size());
    rating.crystals = countOf(layout, kCrystal);
    rating.land = countOf(layout, kLand);
    std::set<char> colours;
    for (const std::string& row : layout.rows)
        for (char c : row)
            if (isColourChar(c)) colours.insert(c);
    rating.colours = static_cast<int>(colours.size());
    Proof proof;
    for (int k = 0; k < std::max(1, setup.queueSeeds); ++k) {
        SolverSetup solver;
        solver.contentRoot = setup.contentRoot;
        solver.seed = mixSeeds(seed, 0x9u + static_cast<uint32_t>(k));
        solver.board = board;
        solver.nodeBudget = setup.proofBudget;
        solver.beamWidth = setup.proofBeam;
        solver.maxShots = 40;
        solver.cancel = setup.cancel;
        const SolverResult result = solvePuzzle(solver, log);
        rating.nodes += result.nodes;
        if (!result.loaded) {
            proof.unplayable = true;
            return proof;
        }
        if (!result.solved) return proof;
        if (k == 0) rating.shots = result.shots;
        rating.worstShots = std::max(rating.worstShots, result.shots);
        rating.queueSeeds.push_back(solver.seed);
    }
    rating.pushPressure = static_cast<double>(rating.worstShots) / std::max(1, rating.pushInterval);
    rateFirstShots(setup, board, rating.queueSeeds.front(), rating, log);
    if (setup.cancel && setup.cancel->load()) return proof;
    rating.points = ratingPoints(rating);
    rating.tier = tierOfRating(rating);
    proof.proven = true;
    return proof;
}

}  // namespace

uint32_t mixSeeds(uint32_t a, uint32_t b) {
    uint64_t z = (static_cast<uint64_t>(a) << 32 | b) + 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    return static_cast<uint32_t>(z ^ (z >> 32));
}

int ratingPoints(const PuzzleRating& r) {
    // Points: one a shot of the longest proof, two a colour beyond two, two a push the proof
    // lives through, and up to four for the share of first shots that spoil the board.
    const int spoiled = r.firstShotsTried > 0 ? (4 * (r.firstShotsTried - r.firstShotsSolvable) + r.firstShotsTried / 2) /
                                                    r.firstShotsTried
                                              : 0;
    return r.worstShots + 2 * std::max(0, r.colours - 2) + static_cast<int>(2 * r.pushPressure) + spoiled;
}

int tierOfRating(const PuzzleRating& r) {
    const int points = ratingPoints(r);
    const int ceilings[kLastTier - 1] = {6, 10, 15, 21};
    int tier = kFirstTier;
    while (tier < kLastTier && points > ceilings[tier - 1]) ++tier;
    return tier;
}

std::shared_ptr<const PuzzleBoard> GeneratedPuzzle::board(const std::string& name) const {
    return std::make_shared<PuzzleBoard>(PuzzleBoard{name, text});
}

std::optional<GeneratedPuzzle> generatePuzzle(uint32_t seed, const GeneratorSetup& setup, Log& log) {
    // The simulator would play on the built-in options without the file, and a board proven
    // on other rules than the game's proves nothing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(setup.contentRoot / "options.txt", ec)) {
        log.error("puzzle generator: " + (setup.contentRoot / "options.txt").string() +
                  " is missing: without the game's rules no board can be proven");
        return std::nullopt;
    }
    const int tierDraw = setup.steerTier >= kFirstTier && setup.steerTier <= kLastTier
                             ? setup.steerTier
                             : kFirstTier + static_cast<int>(mixSeeds(seed, 0x7133u) % kLastTier);
    const int candidates = std::max(0, setup.maxCandidates);
    long spent = 0;
    for (int k = 0; k <= candidates; ++k) {
        if (setup.cancel && setup.cancel->load()) return std::nullopt;
        const bool fallback = k == candidates || spent >= setup.totalBudget;
        const uint32_t layoutSeed = mixSeeds(seed, static_cast<uint32_t>(k));
        const Layout layout = fallback ? fallbackLayout() : drawLayout(layoutSeed, tierDraw);
        if (countOf(layout, kCrystal) == 0) continue;
        // The tier in the header is only known once rated: the text proven carries a
        // placeholder header, which the reader skips like any comment.
        PuzzleRating rating;
        const Proof proof = prove(setup, layout, seed, levelText(layout, seed, 0), rating, log);
        if (proof.unplayable) return std::nullopt;  // the content root cannot play a board
        spent += rating.nodes;
        if (!proof.proven) {
            if (fallback) return std::nullopt;  // cancelled during the fallback's proof
            continue;
        }
        GeneratedPuzzle puzzle;
        puzzle.seed = seed;
        puzzle.layoutSeed = fallback ? 0 : layoutSeed;
        puzzle.candidates = k + 1;
        puzzle.shape = layout.shape;
        puzzle.rating = rating;
        puzzle.text = levelText(layout, seed, rating.tier);
        return puzzle;
    }
    return std::nullopt;
}

uint32_t tierPuzzleSeed(int tier, uint32_t index, int draw) {
    return mixSeeds(mixSeeds(static_cast<uint32_t>(tier), index), static_cast<uint32_t>(draw));
}

std::optional<GeneratedPuzzle> generateForTier(int tier, uint32_t index, const GeneratorSetup& setup, Log& log) {
    tier = std::clamp(tier, kFirstTier, kLastTier);
    GeneratorSetup steered = setup;
    steered.steerTier = tier;
    std::optional<GeneratedPuzzle> nearest;
    for (int draw = 0; draw < kTierDraws; ++draw) {
        std::optional<GeneratedPuzzle> puzzle = generatePuzzle(tierPuzzleSeed(tier, index, draw), steered, log);
        if (!puzzle) return std::nullopt;  // cancelled
        if (puzzle->rating.tier == tier) return puzzle;
        if (!nearest || std::abs(puzzle->rating.tier - tier) < std::abs(nearest->rating.tier - tier))
            nearest = std::move(puzzle);
    }
    return nearest;
}

std::string generatedPuzzleJson(const GeneratedPuzzle& p) {
    const PuzzleRating& r = p.rating;
    JsonWriter json;
    json.beginObject();
    json.field("seed", static_cast<int64_t>(p.seed)).field("tier", r.tier).field("shape", p.shape);
    json.field("shots", r.shots).field("worst_shots", r.worstShots);
    json.field("play_seed", static_cast<int64_t>(p.playSeed()));
    json.key("queue_seeds").beginArray();
    for (uint32_t s : r.queueSeeds) json.value(static_cast<int64_t>(s));
    json.endArray();
    json.field("colours", r.colours).field("crystals", r.crystals).field("land", r.land).field("rows", r.rows);
    json.field("push_interval", r.pushInterval).field("push_pressure", r.pushPressure);
    json.field("first_shots_tried", r.firstShotsTried).field("first_shots_solvable", r.firstShotsSolvable);
    json.field("points", r.points).field("candidates", p.candidates);
    json.field("layout_seed", static_cast<int64_t>(p.layoutSeed)).field("nodes", static_cast<int64_t>(r.nodes));
    json.endObject();
    return json.str();
}

}  // namespace qs
