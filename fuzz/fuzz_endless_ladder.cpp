// libFuzzer target for an endless ladder's saved line: whatever the text, no crash, the ladder
// read is one the rules can play on (a tier from 1 to the top, no negative count), and its
// own text reads back as the same ladder.
//   scripts/fuzz 10 fuzz_endless_ladder   (seeds: fuzz/corpus/endless_ladder)
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/log.h"
#include "game/endless_ladder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    qs::Log log;
    const qs::EndlessLadder ladder = qs::readLadder(text, "fuzz", log);
    if (ladder.tier < 1 || ladder.tier > qs::kLadderTopTier) abort();
    if (ladder.solved < 0 || ladder.solvedInTier < 0 || ladder.lossesInRow < 0) abort();
    if (!(qs::readLadder(qs::ladderText(ladder), "fuzz", log) == ladder)) abort();
    const qs::EndlessLadder next = qs::afterLoss(qs::afterSolve(ladder));
    if (next.tier < 1 || next.tier > qs::kLadderTopTier) abort();
    return 0;
}
