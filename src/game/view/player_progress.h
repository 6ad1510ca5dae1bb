#pragma once

#include "game/progress.h"

namespace qs {

class LevelsStore;
class PlayerStore;

// The current player's progress in "players.txt": the saved level, the score carried into
// it, the checkpoint score and the continue flag of each mode; and in "levels.txt" the
// levels reached and solved, when the run keeps that file.
class PlayerProgress final : public ProgressStore {
public:
    explicit PlayerProgress(PlayerStore& players, LevelsStore* levels = nullptr)
        : players_(players), levels_(levels) {}
    SavedProgress load(GameMode mode) override;
    bool save(GameMode mode, const SavedProgress& progress) override;
    void levelReached(GameMode mode, int level, int64_t score) override;
    void puzzleSolved(int level, int shots) override;

private:
    PlayerStore& players_;
    LevelsStore* levels_;
};

}  // namespace qs
