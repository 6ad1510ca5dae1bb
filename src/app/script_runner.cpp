/*
 * Plays a parsed script into a run through two cursors over the same time-ordered command list.
 * deliverInput hands each due input command to the form's handlers or the platform before a frame.
 * runOutput then takes that frame's due screenshots and state dumps and reports when a quit has
 * come due. Other commands load maps, texts and particles into the scene list, register scene
 * objects as numbered buttons whose frames hoverButtons keeps, or open a ShotSimulator playfield
 * with a FieldView that stepField advances once per scene step run.
 */
#include "app/script_runner.h"

#include <iostream>

#include "app/context.h"
#include "app/main_form.h"
#include "app/state_dump.h"
#include "core/file_system.h"
#include "game/gameplay.h"
#include "game/shot_simulator.h"
#include "game/view/field_view.h"
#include "render/sdl_platform.h"
#include "scene/location_map.h"
#include "scene/particles.h"
#include "scene/scene_object_list.h"
#include "scene/text_file.h"
#include "visual/prototype_library.h"

namespace qs {

ScriptRunner::ScriptRunner(Script script, TMainForm& form, Context& ctx, HeadlessPlatform* headless)
    : script_(std::move(script)), form_(form), ctx_(ctx), headless_(headless) {}

ScriptRunner::~ScriptRunner() = default;

void ScriptRunner::deliverInput(uint32_t now) {
    // Commands are in time order, so the loop stops at the first one not yet due; every command
    // due by now runs in this call, e.g. one at 40 runs in the frame at 50 when the clock jumps
    // from 16 to 50.
    while (nextInput_ < script_.commands.size() && script_.commands[nextInput_].time <= now) {
        const ScriptCommand& command = script_.commands[nextInput_++];
        // Screenshots and dumps are left to runOutput's own cursor; quit is not an output and
        // reaches apply's default, which does nothing.
        if (command.isOutput()) continue;
        // The scene's own hover pass ran since; the script's buttons decide for its input.
        if (!buttons_.empty()) hoverButtons();
        apply(command);
    }
    // Hover is decided once more for the final pointer position, then the field catches up with
    // the scene steps counted so far.
    if (!buttons_.empty()) hoverButtons();
    stepField();
}

bool ScriptRunner::runOutput(uint32_t now) {
    bool goOn = true;
    // Re-hovering first makes a screenshot show each button's frame for the current pointer and
    // press.
    if (!buttons_.empty()) hoverButtons();
    while (nextOutput_ < script_.commands.size() && script_.commands[nextOutput_].time <= now) {
        const ScriptCommand& command = script_.commands[nextOutput_++];
        // Quit only takes effect after the loop, so outputs due at the same time as it still run.
        if (command.kind == ScriptCommand::Kind::Quit) goOn = false;
        if (!command.isOutput()) continue;
        std::string error;
        if (command.kind == ScriptCommand::Kind::Screenshot) {
            if (!ctx_.platform().device().saveScreenshot(command.path, &error)) {
                std::cerr << "quibblestar: screenshot " << command.path << " failed: " << error << '\n';
                // A failed write is reported and remembered, but the run and later outputs go on.
                outputFailed_ = true;
            }
        } else {
            std::string json = dumpState(ctx_, form_, command.withObjects) + "\n";
            if (!FileSystem::writeFileAtomic(command.path, json, &error)) {
                std::cerr << "quibblestar: dump_state " << command.path << " failed: " << error << '\n';
                outputFailed_ = true;
            }
        }
    }
    return goOn;
}

void ScriptRunner::apply(const ScriptCommand& command) {
    using Kind = ScriptCommand::Kind;
    switch (command.kind) {
        case Kind::MouseMove:
            if (headless_) {
                // The pointer counts as inside only for x from 0 to kScreenWidth - 1 and y
                // likewise, so x equal to kScreenWidth is outside.
                bool inside = command.x >= 0 && command.x < kScreenWidth && command.y >= 0 &&
                              command.y < kScreenHeight;
                headless_->setMouse(command.x, command.y, inside);
            } else {
                ctx_.platform().warpMouse(command.x, command.y);  // a window's real pointer
            }
            form_.onMouseMove();
            break;
        case Kind::MouseLeave:
            // Headless, the pointer is parked far off screen and marked outside; a real window's
            // pointer is left alone, and no move handler runs either way.
            if (headless_) headless_->setMouse(-1000, -1000, false);
            break;
        case Kind::MouseDown: form_.onMouseDown(command.button); break;
        case Kind::MouseUp: form_.onMouseUp(command.button); break;
        case Kind::Click:
            // A click is a press and release in one call, with no frame between them.
            form_.onMouseDown(command.button);
            form_.onMouseUp(command.button);
            break;
        case Kind::KeyDown: form_.onKeyDown(command.key, command.shift); break;
        case Kind::KeyUp: form_.onKeyUp(command.key); break;
        case Kind::FocusLost: form_.onDeactivate(); break;
        case Kind::FocusGained: form_.onActivate(); break;
        case Kind::Minimize: form_.onMinimize(); break;
        case Kind::Restore: form_.onRestore(); break;
        case Kind::ToggleFullscreen: form_.onToggleFullscreen(); break;
        case Kind::WindowSize:
            if (!ctx_.platform().resizeWindow(command.x, command.y))
                std::cerr << "script line " << command.line << ": no window to resize\n";
            break;
        case Kind::PadAdded:
        case Kind::PadRemoved:
        case Kind::PadButton:
        case Kind::PadAxis: pad(command); break;
        case Kind::LoadMap: load_location_map(*ctx_.sceneObjects, command.path); break;
        case Kind::ShowText: ShowTextFile(*ctx_.sceneObjects, command.path, command.tag, command.values); break;
        case Kind::Particles:
            // A count of zero or below creates nothing; all particles start at the same point.
            for (int i = 0; i < command.count; ++i)
                ctx_.particles->Create(command.type, command.x, command.y);
            break;
        case Kind::Button: {
            // A name with no object is reported and the command skipped, so it never becomes a
            // button.
            int slot = ctx_.sceneObjects->FindSceneObject(command.path, -1, "");
            if (slot < 0) {
                std::cerr << "script line " << command.line << ": no object " << command.path << '\n';
                break;
            }
            // The slot is kept rather than the object, so hoverButtons looks it up each time and
            // skips it once its object is gone.
            buttons_.push_back({command.button, slot});
            // A screen under test: its buttons' releases come here, not to the scene.
            ctx_.hooks.HandleButtonRelease = [this] {
                ctx_.input.lastReleasedButton = ctx_.input.pressedButton;
            };
            break;
        }
        case Kind::Field: openField(command); break;
        case Kind::Shoot: shoot(command); break;
        default: break;
    }
}

// Headless, the pad's events go straight to the window's handlers; a window's scripts drive a
// virtual pad, whose events come back through the desktop's event queue like a real pad's.
void ScriptRunner::pad(const ScriptCommand& command) {
    using Kind = ScriptCommand::Kind;
    // Scripts drive one pad, always at index 0.
    constexpr int kScriptPad = 0;
    if (headless_) {
        switch (command.kind) {
            case Kind::PadAdded: form_.onPadAdded(kScriptPad); break;
            case Kind::PadRemoved: form_.onPadRemoved(kScriptPad); break;
            case Kind::PadButton: form_.onPadButton(kScriptPad, static_cast<PadButton>(command.key), command.down); break;
            // Only the four pad kinds are routed here, so default is pad_axis.
            default: form_.onPadAxis(kScriptPad, static_cast<PadAxis>(command.key), command.value); break;
        }
        return;
    }
    Platform& platform = ctx_.platform();
    bool done = false;
    switch (command.kind) {
        case Kind::PadAdded: done = platform.plugVirtualPad(); break;
        case Kind::PadRemoved: done = platform.unplugVirtualPad(); break;
        case Kind::PadButton: done = platform.setVirtualPadButton(static_cast<PadButton>(command.key), command.down); break;
        default: done = platform.setVirtualPadAxis(static_cast<PadAxis>(command.key), command.value); break;
    }
    if (!done) std::cerr << "script line " << command.line << ": no virtual pad (pad_added first)\n";
}

void ScriptRunner::openField(const ScriptCommand& command) {
    // Old view first, then the simulator is replaced; after a failed load both stay empty, so
    // shoot and stepField do nothing until a later field command loads.
    view_.reset();
    field_ = std::make_unique<ShotSimulator>(ctx_.log);
    SimulatorSetup setup;
    setup.contentRoot = ctx_.files.contentRoot();
    // An unknown mode name falls back to arcade; the level comes from the command's count.
    setup.mode = parseGameMode(command.path).value_or(kModeArcade);
    setup.level = command.count;
    setup.seed = ctx_.random.seed();
    if (!field_->load(setup)) {
        field_.reset();
        return;
    }
    view_ = std::make_unique<FieldView>(ctx_);
    BallGrid& grid = field_->game().grid;
    grid.setView(view_.get());
    // The grid was filled before the view was attached, so each non-empty cell in rows kFirstRow
    // to kLastRow is announced to the view here.
    for (int row = BallGrid::kFirstRow; row <= BallGrid::kLastRow; ++row) {
        for (int column = 0; column < BallGrid::kColumns; ++column) {
            const GridCell* cell = grid.cellAt(column, row);
            if (cell && !cell->empty())
                view_->cellFilled(column, row, *cell, grid.cellX(column, row), grid.cellY(row));
        }
    }
    // Loading's events are dropped, and the step counter starts at the scene's current count so
    // stepField replays no steps from before the field opened.
    field_->game().events.clear();
    fieldSteps_ = ctx_.frame.sceneStepsRun;
}

void ScriptRunner::shoot(const ScriptCommand& command) {
    if (!field_) return;
    Gameplay& game = field_->game();
    // Without smoothing, the aim points at the target at once, before the path is rebuilt and the
    // ball fired.
    game.aim.smoothTurn = false;
    updateAim(game.aim, command.x, command.y, kScreenWidth, kScreenHeight);
    game.updatePath();
    // Kind 0 fires the simulator's current ball.
    int kind = command.type != 0 ? command.type : field_->currentKind();
    fire(game, kind, 0, 0);
}

void ScriptRunner::stepField() {
    if (!field_) return;
    // One field step per scene step since the last call: with fieldSteps_ at 10 and sceneStepsRun
    // at 13, three steps run. The ball moves only while one is in flight; the view updates every
    // step.
    for (; fieldSteps_ < ctx_.frame.sceneStepsRun; ++fieldSteps_) {
        if (field_->game().ball) stepShotBall(field_->game());
        view_->update(field_->game());
    }
}

void ScriptRunner::hoverButtons() {
    ctx_.handlers.ReadMousePosition(true);
    InputState& in = ctx_.input;
    in.hoveredButton = -1;
    for (const auto& [number, slot] : buttons_) {
        TMultiSprite* object = ctx_.sceneObjects->at(slot);
        if (!object) continue;
        bool over = ctx_.sceneObjects->ObjectContainsPoint(*object, in.mouseX, in.mouseY, 0, 0,
                                                           ctx_.prototypes->textures());
        // Where buttons overlap, the last one in script order wins.
        if (over) in.hoveredButton = number;
        // The frame is set only if the first sprite has that many, so a two-frame button keeps its
        // previous frame while pressed under the pointer.
        int frame = !over ? 0 : in.pressedButton == number ? 2 : 1;
        if (!object->sprites.empty() && object->sprites[0]->animCount > frame)
            object->sprites[0]->animPos = frame;
    }
}

}  // namespace qs
