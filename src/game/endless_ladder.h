#pragma once

#include <string>

namespace qs {

class Log;

// A player's climb through the endless puzzles: which tier they play, how they fare in it,
// and which puzzle of the tier comes next. Plain data; the rules are the functions below.
struct EndlessLadder {
    int tier = 1;
    int solved = 0;         // puzzles solved in all
    int solvedInTier = 0;   // since the player came to this tier
    int lossesInRow = 0;
    unsigned nextIndex = 0; // the next puzzle of the tier's sequence (see generateForTier)

    bool operator==(const EndlessLadder& other) const;
};

// A tier is climbed after this many solves in it, and eased after this many losses in a row.
inline constexpr int kSolvesToRise = 3;
inline constexpr int kLossesToEase = 2;
inline constexpr int kLadderTopTier = 5;

// A solved puzzle: counts, then rises a tier after kSolvesToRise in this one (below the top).
EndlessLadder afterSolve(EndlessLadder ladder);
// A lost (or given up) puzzle: the same puzzle is not served again; after kLossesToEase in a
// row the ladder eases a tier (above the first).
EndlessLadder afterLoss(EndlessLadder ladder);

// "tier=2,solved=7,in_tier=1,losses=0,next=12": one line, the save file's.
std::string ladderText(const EndlessLadder& ladder);
// Reads ladderText back; a text that cannot be read is logged naming `where` and the field,
// and a fresh ladder is returned.
EndlessLadder readLadder(const std::string& text, const std::string& where, Log& log);

}  // namespace qs
