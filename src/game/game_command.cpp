/*
 * Turns each game command into the short text that logs and shot lists use, with one lambda per
 * variant alternative chosen by std::visit.
 */
#include "game/game_command.h"

namespace qs {

namespace {

// Inherits the call operators of every lambda given to it, so one object overloads them all; the
// deduction guide below lets Overloaded{...} take its types from the lambdas.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace

std::string describe(const GameCommand& command) {
    // std::visit needs every alternative handled and one return type, hence the std::string(...)
    // around the literals; a command added to GameCommand fails to compile here until it gets a
    // name.
    return std::visit(
        Overloaded{
            [](const command::Pointer& p) { return "pointer " + std::to_string(p.x) + " " + std::to_string(p.y); },
            [](const command::AimAngle& a) { return "aim_angle " + std::to_string(a.radians); },
            [](const command::Fire&) { return std::string("fire"); },
            [](const command::Swap&) { return std::string("swap"); },
            [](const command::FireRocket&) { return std::string("rocket"); },
            [](const command::Hurry&) { return std::string("hurry"); },
            [](const command::Escape&) { return std::string("escape"); },
            [](const command::OpenExitDialog&) { return std::string("open_exit_dialog"); },
            [](const command::CloseExitDialog&) { return std::string("close_exit_dialog"); },
            [](const command::LeaveForMenu&) { return std::string("leave_for_menu"); },
            [](const command::ShowRecords&) { return std::string("show_records"); },
            [](const command::ShowTryAgain&) { return std::string("show_try_again"); },
            [](const command::TryAgain&) { return std::string("try_again"); },
            [](const command::NextLevel&) { return std::string("next_level"); },
            [](const command::ScorePieceArrived&) { return std::string("score_piece_arrived"); },
            [](const command::Undo&) { return std::string("undo"); },
            [](const command::Restart&) { return std::string("restart"); },
            [](const command::Hint&) { return std::string("hint"); },
        },
        command);
}

}  // namespace qs
