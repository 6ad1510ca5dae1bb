// libFuzzer target for the replays folder's index: whatever the bytes, a line it leaves out
// is named by its number; what it reads writes back to a text that reads the same.
//   scripts/fuzz 30 fuzz_replay_index     (builds it and runs on fuzz/corpus/replay_index)
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/record_replays.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> problems;
    const std::vector<qs::ReplayIndexEntry> entries = qs::parseReplayIndex(text, &problems);
    for (const std::string& problem : problems)
        if (problem.rfind("line ", 0) != 0) abort();
    const std::string written = qs::replayIndexText(entries);
    problems.clear();
    const std::vector<qs::ReplayIndexEntry> again = qs::parseReplayIndex(written, &problems);
    if (qs::replayIndexText(again) != written) abort();
    return 0;
}
