/*
 * Applies the endless ladder's rules for a win and a loss, and saves and reads the ladder as one
 * line of comma-separated key=value fields. afterSolve and afterLoss take the ladder by value and
 * return the changed copy. ladderText writes the five fields, and readLadder requires all of them
 * back, in any order, each exactly once. Reading is all or nothing: one bad field discards the
 * rest and gives a fresh tier-1 ladder.
 */
#include "game/endless_ladder.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "core/log.h"
#include "core/text_util.h"

namespace qs {

// All five fields are compared, so two ladders that differ only in nextIndex are not equal.
bool EndlessLadder::operator==(const EndlessLadder& o) const {
    return tier == o.tier && solved == o.solved && solvedInTier == o.solvedInTier && lossesInRow == o.lossesInRow &&
           nextIndex == o.nextIndex;
}

namespace {

// A count read from a save may stand anywhere below the top of an int: it stops there.
void count(int& n) {
    if (n < std::numeric_limits<int>::max()) ++n;
}

}  // namespace

EndlessLadder afterSolve(EndlessLadder ladder) {
    count(ladder.solved);
    count(ladder.solvedInTier);
    ladder.lossesInRow = 0;
    // nextIndex moves on after either result, so the next puzzle served is a different one.
    ++ladder.nextIndex;
    // For example, tier 2 with 2 solves in it becomes tier 3 with 0 on a third solve; at tier 5
    // the tier stays and solvedInTier keeps counting.
    if (ladder.solvedInTier >= kSolvesToRise && ladder.tier < kLadderTopTier) {
        ++ladder.tier;
        ladder.solvedInTier = 0;
    }
    return ladder;
}

EndlessLadder afterLoss(EndlessLadder ladder) {
    count(ladder.lossesInRow);
    ++ladder.nextIndex;
    // Any solve clears the losses in a row. Two losses at tier 3 give tier 2, with solvedInTier
    // and lossesInRow at 0; at tier 1 the losses just keep counting.
    if (ladder.lossesInRow >= kLossesToEase && ladder.tier > 1) {
        --ladder.tier;
        ladder.solvedInTier = 0;
        ladder.lossesInRow = 0;
    }
    return ladder;
}

std::string ladderText(const EndlessLadder& l) {
    return "tier=" + std::to_string(l.tier) + ",solved=" + std::to_string(l.solved) + ",in_tier=" +
           std::to_string(l.solvedInTier) + ",losses=" + std::to_string(l.lossesInRow) + ",next=" +
           std::to_string(l.nextIndex);
}

namespace {

// The fields of the saved line, in the order ladderText writes them.
constexpr const char* kLadderKeys[5] = {"tier", "solved", "in_tier", "losses", "next"};

std::vector<std::string> splitFields(const std::string& text) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        // An empty item, as from ",," or a trailing comma, is kept as an empty field and later
        // fails as not key=value.
        fields.push_back(trim(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return fields;
}

}  // namespace

EndlessLadder readLadder(const std::string& text, const std::string& where, Log& log) {
    // Only the first line is read; any text after a line break is ignored.
    const std::string line = trim(text.substr(0, text.find_first_of("\r\n")));
    EndlessLadder ladder;
    bool seen[5] = {};
    auto fail = [&](const std::string& why) {
        log.error(where + ": " + why + "; the endless ladder starts again at tier 1");
        return EndlessLadder{};
    };
    if (line.empty()) return fail("the endless ladder is empty");
    int field = 0;
    for (const std::string& item : splitFields(line)) {
        ++field;
        const std::string place = "field " + std::to_string(field) + " (\"" + item + "\")";
        const size_t equals = item.find('=');
        if (equals == std::string::npos) return fail(place + " is not key=value");
        const std::string key = trim(item.substr(0, equals));
        const std::optional<int> value = parseInt(trim(item.substr(equals + 1)));
        // Every value must be at least 0, which also keeps the cast of next to unsigned from
        // wrapping.
        if (!value || *value < 0) return fail(place + " needs a whole number from 0");
        const auto known = std::find_if(std::begin(kLadderKeys), std::end(kLadderKeys),
                                        [&](const char* name) { return key == name; });
        if (known == std::end(kLadderKeys)) return fail(place + ": unknown key \"" + key + "\"");
        const size_t k = static_cast<size_t>(known - std::begin(kLadderKeys));
        if (seen[k]) return fail(place + ": " + key + " is given twice");
        seen[k] = true;
        // k is the key's place in kLadderKeys, so these cases follow that table's order.
        switch (k) {
            case 0:
                if (*value < 1 || *value > kLadderTopTier)
                    return fail(place + ": the tier must be 1 to " + std::to_string(kLadderTopTier));
                ladder.tier = *value;
                break;
            case 1: ladder.solved = *value; break;
            case 2: ladder.solvedInTier = *value; break;
            case 3: ladder.lossesInRow = *value; break;
            default: ladder.nextIndex = static_cast<unsigned>(*value); break;
        }
    }
    for (size_t k = 0; k < 5; ++k)
        if (!seen[k]) return fail(std::string("the field ") + kLadderKeys[k] + " is missing");
    return ladder;
}

}  // namespace qs
