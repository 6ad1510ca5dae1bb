#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qs {

class Log;
struct PuzzleBoard;

// The tiers of generated puzzles, gentle to hard (see tierOfRating and
// docs/puzzle-generator.md).
inline constexpr int kFirstTier = 1;
inline constexpr int kLastTier = 5;

// What the solver found out about a generated puzzle.
struct PuzzleRating {
    int tier = kFirstTier;
    int shots = 0;          // fewest shots found on the queue seed the game plays it with
    int worstShots = 0;     // the most of the fewest found over every queue seed it was proven on
    int pushInterval = 0;   // shots between two pushes of the field
    double pushPressure = 0;  // pushes the worst proof went through: worstShots / pushInterval
    int colours = 0;
    int crystals = 0;
    int land = 0;
    int rows = 0;
    // Distinct first shots (a fan of aims, merged by the field they leave) and how many of
    // them still lead to a solution found by a small search: a board where most first shots
    // spoil it asks for thought from the first ball.
    int firstShotsTried = 0;
    int firstShotsSolvable = 0;
    std::vector<uint32_t> queueSeeds;  // every one proven; the first is the one the game plays
    long nodes = 0;                    // shots the solver played over all the proofs
    int points = 0;                    // the sum tierOfRating reads (documented there)
};

struct GeneratedPuzzle {
    uint32_t seed = 0;       // the puzzle seed asked for
    uint32_t layoutSeed = 0; // the candidate that passed (drawn from the puzzle seed)
    int candidates = 0;      // candidates drawn, the passing one included
    std::string shape;       // what kind of layout it is ("curtain", "towers", ...)
    std::string text;        // a puzzle level file as the game reads it
    PuzzleRating rating;
    // The queue seed the game must play the board with: the first one it was proven on.
    uint32_t playSeed() const { return rating.queueSeeds.empty() ? 0 : rating.queueSeeds.front(); }
    std::shared_ptr<const PuzzleBoard> board(const std::string& name) const;
};

struct GeneratorSetup {
    // The content root the proofs play on (its options.txt and combos set the rules).
    std::filesystem::path contentRoot;
    // 1..5 steers the layouts towards that tier's sizes and colours; 0 draws the tier too.
    int steerTier = 0;
    int queueSeeds = 3;          // queue seeds every candidate must be solved on
    long proofBudget = 800;      // solver nodes per proof: nodes, never time, so that the
    int proofBeam = 6;           // result does not depend on the machine
    int firstShotAims = 7;       // the fan the first-shot estimate tries
    long firstShotBudget = 40;   // solver nodes per first shot tried
    // Past either, the plain fallback board is served (it always holds): the worst case
    // stays bounded whatever the seed.
    int maxCandidates = 40;
    long totalBudget = 6000;     // solver nodes over all candidates
    const std::atomic<bool>* cancel = nullptr;
};

// Draws candidate layouts from `seed` until one is solved on every queue seed, and rates it.
// The same seed and setup give the same bytes on every machine. Nothing only when cancelled
// (or the content root cannot play a puzzle: logged).
std::optional<GeneratedPuzzle> generatePuzzle(uint32_t seed, const GeneratorSetup& setup, Log& log);

// The difficulty points of a rating, and the tier they land in (1 gentle .. 5 hard).
int ratingPoints(const PuzzleRating& rating);
int tierOfRating(const PuzzleRating& rating);

// The index-th puzzle served for a tier: puzzle seeds are drawn from (tier, index) in a fixed
// order, the layouts steered to the tier, and the first whose rating lands in it is kept;
// after kTierDraws draws the nearest one is served (its rating says its true tier).
inline constexpr int kTierDraws = 6;
std::optional<GeneratedPuzzle> generateForTier(int tier, uint32_t index, const GeneratorSetup& setup, Log& log);
uint32_t tierPuzzleSeed(int tier, uint32_t index, int draw);

// One JSON object: seed, tier, shots, queue seeds, colours, crystals, push interval, ...
std::string generatedPuzzleJson(const GeneratedPuzzle& puzzle);

// A well mixed 32-bit value of two (seeds drawn from seeds).
uint32_t mixSeeds(uint32_t a, uint32_t b);

}  // namespace qs
