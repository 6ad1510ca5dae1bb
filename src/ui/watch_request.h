#pragma once

#include <filesystem>

namespace qs {

// Where a player goes once a watched replay is left.
enum class WatchReturn {
    kQuit,     // the run was started to watch it (`--replay FILE`): the window closes
    kRecords,  // the menu's records: back to them, on the same mode
    kGame,     // a game's dialog or records: back to it, the game as it was
};

// A replay file to watch, asked for by the command line or the menu's records; the game
// scene plays it when it next starts. `force` plays one of other content or another version.
struct WatchRequest {
    std::filesystem::path file;
    bool force = false;
    WatchReturn back = WatchReturn::kQuit;
    int recordsMode = 0;
};

}  // namespace qs
