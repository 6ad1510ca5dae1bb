/*
 * Runs the game window: it owns the menu and game scenes and drives them from a timer. The shared
 * state in ctx_.frame links the pieces. FormCreate reads the combo table and starts the program;
 * the first TimerTick loads the loading screen and the music and then enters a scene. After that,
 * each tick runs AdvanceFrame, which moves clocks, scene steps and sprites and decides whether to
 * draw, and then RenderFrame, which draws only when AdvanceFrame left renderSkipped clear. Window,
 * key, mouse and pad events are guarded by the frameReady and appActive flags, or passed on to the
 * input handlers.
 */
#include "app/main_form.h"

#include <cmath>
#include <cstdio>

#include "app/context.h"
#include "app/load_list.h"
#include "audio/audio.h"
#include "core/comma_fields.h"
#include "core/cpu_time.h"
#include "core/text_util.h"
#include "game/combo_table.h"
#include "game/view/game_scene.h"
#include "menu/menu_scene.h"
#include "render/render_pass.h"
#include "scene/scene_object_list.h"
#include "visual/object_3d.h"
#include "visual/object_3d_pass.h"
#include "visual/prototype_library.h"
#include "visual/sprite_engine.h"

namespace qs {

namespace {

// The pointer's layer and above: drawn after the 3D models, so nothing covers the pointer.
constexpr int kPointerLayer = 2000;

}  // namespace

// Either scene can be passed in. menuScene_ is only set for the built-in menu, so a menu that was
// passed in gets no load list and no loadAtOnce call.
TMainForm::TMainForm(Context& context, std::unique_ptr<Scene> menu, std::unique_ptr<Scene> game)
    : ctx_(context), menu_(std::move(menu)), game_(std::move(game)) {
    if (!menu_) {
        auto menuScene = std::make_unique<MenuScene>(ctx_);
        menuScene_ = menuScene.get();
        menu_ = std::move(menuScene);
    }
    if (!game_) game_ = std::make_unique<GameScene>(ctx_);
    // The hook captures this, so the destructor clears it again before the form goes away.
    ctx_.switchDisplayMode = [this] { FullScreenChange(); };
}

bool TMainForm::quitRequested() const { return quitRequested_ || ctx_.frame.closeRequested; }

TMainForm::~TMainForm() { ctx_.switchDisplayMode = nullptr; }

void TMainForm::FormCreate() {
    // The combo texts are read before StartProgram, so they are ready before any scene starts.
    ctx_.comboTexts = readComboTable(ctx_.files, ctx_.log);
    StartProgram();
}

void TMainForm::StartProgram() {
    FrameState& frame = ctx_.frame;
    // This stays false until loadFirstFrame has run, so until then AdvanceFrame does nothing and
    // the activation events are ignored.
    frame.frameReady = false;
    // The options come first so that the start of the run reaches the log when it is on.
    frame.frameTick = ctx_.clock().now();
    ctx_.ReadOptions();
    ctx_.WriteLog("====");
    ctx_.WriteLog("start program");

    // Set before the display mode is applied; TimerTick and FullScreenChange do nothing until it
    // is set.
    frameworkReady_ = true;
    InitDeviceObjects();
    ctx_.WriteLog("FullScreenChange");
    applyDisplayMode(ctx_.options.fullscreen);
}

void TMainForm::InitDeviceObjects() {
    ctx_.WriteLog("InitDeviceObjects");
    // The tile format is settled once per run, from the options read at start-up.
    ctx_.prototypes->textures().choosePixelFormat(ctx_.options.textures16bit);
    // Mesh textures first, then the pages.
    if (!ctx_.prototypes->meshes().restoreTextures(ctx_.platform().device()))
        ctx_.log.error("some mesh textures could not be rebuilt");
    // Every page the device lost is made again and its tiles cut anew from the image files;
    // a page that cannot be made again leaves its tiles undrawn, and the frame goes on.
    if (!ctx_.prototypes->restorePages())
        ctx_.log.error("some texture pages could not be rebuilt");
}

// The mode is switched only when it differs from the current one, and a successful switch rebuilds
// the textures. Whatever happens, the option is set to the mode actually in effect, so a failed
// switch does not leave the option saying otherwise.
void TMainForm::applyDisplayMode(bool fullscreen) {
    Platform& platform = ctx_.platform();
    if (platform.isFullscreen() != fullscreen) {
        if (platform.setFullscreen(fullscreen))
            InitDeviceObjects();
        else
            ctx_.log.error(fullscreen ? "cannot switch to full screen" : "cannot leave full screen");
    }
    ctx_.options.fullscreen = platform.isFullscreen();
    if (!platform.isFullscreen()) platform.centreWindow();
}

void TMainForm::FullScreenChange() {
    if (!frameworkReady_) return;
    applyDisplayMode(!ctx_.platform().isFullscreen());
}

void TMainForm::TimerTick() {
    if (!frameworkReady_) return;
    AdvanceFrame();
    RenderFrame();
}

// The busy flags stop it from running again while a frame or a draw is still in progress.
// renderSkipped stays true unless the frame passes the frame cap, so RenderFrame draws only those
// frames. It always returns true.
bool TMainForm::AdvanceFrame() {
    FrameState& frame = ctx_.frame;
    if (frame.frameBusy || frame.renderBusy) return true;
    frame.frameBusy = true;
    frame.renderSkipped = true;
    ++frame.framesRun;

    if (frame.firstFrame) loadFirstFrame();
    if (!frame.frameReady) {
        frame.frameBusy = false;
        return true;
    }

    ctx_.audio->AdvanceMusicFades();

    // A scene change asked for during the last frame takes effect here, before the clocks move.
    if (frame.sceneChangeRequest != 0) {
        SetScene(frame.sceneChangeRequest);
        frame.sceneChangeRequest = 0;
    }

    frame.frameTick = ctx_.clock().now();
    if (!frame.paused) {
        // Paused time is taken out once, on the first running frame after a pause. Example: paused
        // at 10000 and running again at 12500, pausedTotal grows by 2500 and gameClock reads
        // 10000, the value it had when the pause began.
        if (frame.previousPaused) frame.pausedTotal += frame.frameTick - frame.pauseStart;
        frame.gameClock = frame.frameTick - frame.pausedTotal;
    }
    frame.previousPaused = frame.paused;

    if (frame.appActive) {
        // The hover sound plays only when the pointer goes from no button to a button; moving
        // straight from one button to another plays nothing.
        if (frame.previousHovered == -1 && ctx_.input.hoveredButton != -1)
            ctx_.audio->PlaySound(ctx_.audio->FindSound("sample_mouse_over_button"));
        ctx_.audio->restoreSampleFocus();
    }
    frame.previousHovered = ctx_.input.hoveredButton;

    dispatchScene();

    const GameOptions& options = ctx_.options;
    // The difference is taken as a signed 32-bit value so that it still works when the tick
    // counter wraps. Example: frameTick 1000 and nextRenderTime 1016 give -16, so the frame is not
    // drawn.
    bool capped = options.no_sync == 0 && !options.wait_vblank && frame.frameCapHolds &&
                  static_cast<int32_t>(frame.frameTick - frame.nextRenderTime) < 0;
    if (capped || !frame.sceneLive) {
        frame.frameBusy = false;
        return true;
    }
    frame.renderSkipped = false;
    if (options.fps_max > 0) frame.nextRenderTime = frame.frameTick + options.frameInterval;

    // The first drawn frame after set-up starts the step clock: stepStart is now, the step budget
    // is empty and the game is unpaused.
    if (frame.sceneSetupState == kSetupDone) {
        frame.stepsAllowed = true;
        frame.sceneSetupState = kSetupRunning;
        frame.stepStart = frame.frameTick;
        frame.gameClock = frame.stepStart;
        frame.paused = false;
        frame.pausedByPlayer = false;
        frame.previousPaused = false;
        frame.pausedTotal = 0;
        frame.stepBudget = 0;
    }
    frame.frameBusy = false;
    return true;
}

void TMainForm::loadFirstFrame() {
    FrameState& frame = ctx_.frame;
    SceneObjectList& objects = *ctx_.sceneObjects;

    // The loading screen, under the menu's logo and loading bar.
    const double started = threadCpuMs();
    std::vector<ListEntry> loading;
    ReadLoadList(loading, "loading", false, ctx_.files, ctx_.log);
    // Each entry's file is taken as checkList does, created tagged "loading", and logged under the
    // entry's place so that errors name it.
    for (const ListEntry& entry : loading) {
        const std::string& text = entry.text;
        std::string file = text.find(", ") != std::string::npos ? trim(GetCommaField(text, 2)) : text;
        Log::Scope place(ctx_.log, entry.where());
        objects.create(file).tag = "loading";
    }
    ctx_.WriteLog("the loading screen: " + std::to_string(std::lround(threadCpuMs() - started)) +
                  " ms of processor time");

    // Sound: the music is loaded at once, the rest of the content by the menu's loading phase.
    Audio& audio = *ctx_.audio;
    audio.initAudio();
    std::vector<ListEntry> music;
    // The music entries load now; the main and sound lists only go to the menu, whose loading
    // phase loads them, and are dropped when no built-in menu exists.
    ReadLoadList(music, "music.ini", false, ctx_.files, ctx_.log);
    for (const ListEntry& entry : music) ctx_.prototypes->LoadResourceEntry(entry);
    std::vector<ListEntry> content;
    ReadLoadList(content, "main", false, ctx_.files, ctx_.log);
    ReadLoadList(content, "sound.ini", true, ctx_.files, ctx_.log);
    if (menuScene_) menuScene_->takeLoadList(std::move(content));
    audio.findMusicHandles();

    frame.frameReady = true;
    frame.appActive = true;
    frame.previousHovered = -1;
    // With startGameAtOnce the menu loads its whole list now, because the game scene starts
    // without the menu's loading phase.
    if (ctx_.startGameAtOnce) {
        // Straight into a game: everything the menu would load is loaded now.
        if (menuScene_) menuScene_->loadAtOnce();
        SetScene(kSceneGame);
        frame.firstFrame = false;
        return;
    }
    SetScene(kSceneMenu);
    frame.firstFrame = false;
}

Scene* TMainForm::sceneFor(uint8_t id) {
    if (id == kSceneMenu) return menu_.get();
    if (id == kSceneGame) return game_.get();
    return nullptr;
}

// watchScreen runs after the scene's steps, so it sees any screen those steps brought up during
// this frame.
void TMainForm::dispatchScene() {
    FrameState& frame = ctx_.frame;
    if (!frame.sceneLive) return;
    dispatchSceneSteps();
    ctx_.handlers.watchScreen(frame.frameTick);
}

void TMainForm::dispatchSceneSteps() {
    FrameState& frame = ctx_.frame;
    Scene* scene = sceneFor(frame.currentScene);
    if (!scene) return;
    // While a scene sets up, no steps run and the sprites move once a frame. The scene only counts
    // as done if it made no request to switch scenes.
    if (frame.sceneSetupState == kSetupPending) {
        bool ready = scene->setUpUpdate();
        frame.stepsAllowed = false;
        // The intro and the loading phase advance by two updates a frame.
        if (!ready && scene->preparing()) ready = scene->setUpUpdate();
        // A scene that asked for the other one while it came in stays on its way out.
        if (ready && frame.sceneChangeRequest == 0) frame.sceneSetupState = kSetupDone;
        moveSprites();
        return;
    }
    // Steps wait until the tick has moved past stepStart, which also keeps elapsed above zero for
    // the division in runStepLoop.
    if (frame.sceneSetupState == kSetupRunning && frame.frameTick > frame.stepStart) runStepLoop(*scene);
}

// Catches the steps up to the time since stepStart: each pass adds kStepCost, and the loop stops
// once stepBudget / elapsed (integer division) reaches move_cnt. Example: with elapsed 100 and
// move_cnt 2, passes run until stepBudget is at least 200. stepBudget carries over between frames,
// so a slow frame is made up later. When move_cnt is zero or less, no step runs.
void TMainForm::runStepLoop(Scene& scene) {
    FrameState& frame = ctx_.frame;
    const int64_t elapsed = static_cast<int64_t>(frame.frameTick - frame.stepStart);
    while (ctx_.options.move_cnt > frame.stepBudget / elapsed) {
        // A switch asked for by an earlier step stops the rest of this frame's steps.
        const bool switching = frame.sceneChangeRequest != 0;
        // A pass while switching scenes still adds to the budget, so those steps are dropped, not
        // run later.
        if (frame.stepsAllowed && frame.sceneSetupState == kSetupRunning && !switching) {
            scene.update();
            ++frame.sceneStepsRun;
        }
        if (frame.stepsAllowed && frame.sceneSetupState != kSetupPending && frame.sceneChangeRequest == 0)
            moveSprites();
        frame.stepBudget += kStepCost;
    }
}

void TMainForm::moveSprites() {
    ctx_.sceneObjects->ApplyTransformAll();
    ctx_.spriteEngine->Move(kSpriteMoveCount);
    if (!ctx_.objects3D->empty()) ctx_.objects3D->Move(kSpriteMoveCount);
    ++spriteMoves_;
}

// Draws only frames that AdvanceFrame let through. The sprite layers below kPointerLayer come
// first, then the 3D models, then the pointer's layers.
void TMainForm::RenderFrame() {
    FrameState& frame = ctx_.frame;
    if (!frame.appActive || frame.frameBusy || frame.renderBusy || frame.renderSkipped) return;
    frame.renderBusy = true;
    DrawList& quads = ctx_.drawList;
    quads.clear();
    ctx_.spriteEngine->Draw(quads, ctx_.prototypes->textures(), SpriteEngine::kLayerMin, kPointerLayer);
    // After a texture failure the screen keeps its last picture while the game runs on.
    if (!frame.textureFailure) {
        RenderDevice& device = ctx_.platform().device();
        device.clear();
        // drawQuadPass may set textureFailure. Nothing here clears that flag, so from then on
        // every frame skips drawing and presenting.
        lastPass_ = {};
        drawQuadPass(device, quads, frame.textureFailure, &lastPass_);
        if (frame.textureFailure) ctx_.log.error("a texture page is missing: drawing stops");
        if (!ctx_.objects3D->empty())
            draw3DPass(device, *ctx_.objects3D, ctx_.prototypes->meshes(),
                       ctx_.spriteEngine->scrollX, ctx_.spriteEngine->scrollY);
        // The pointer's layer comes last, over the 3D models too.
        quads.clear();
        ctx_.spriteEngine->Draw(quads, ctx_.prototypes->textures(), kPointerLayer);
        if (!frame.textureFailure) drawQuadPass(device, quads, frame.textureFailure, &lastPass_);
        countFrameRate();
        if (ctx_.options.fps_show) {
            char text[64];
            // The depth shown is 16 only when 16-bit mode is on and the window is full screen;
            // otherwise it is 32.
            std::snprintf(text, sizeof text, "%7.02f fps (%dx%dx%d)", framesPerSecond_, kScreenWidth, kScreenHeight,
                          ctx_.options.mode16bit && ctx_.platform().isFullscreen() ? 16 : 32);
            device.drawStatistics(text);
        }
        device.present();
        ++frame.framesRendered;
    }
    quads.clear();
    frame.renderBusy = false;
}

// Gives the frames per second over spans of at least one second. Example: 61 frames in 1016 ms
// gives 60.04. The unsigned subtraction stays right when the tick counter wraps.
void TMainForm::countFrameRate() {
    uint32_t now = ctx_.frame.frameTick;
    ++fpsFrames_;
    uint32_t elapsed = now - fpsStart_;
    constexpr uint32_t kSecond = 1000;
    if (elapsed >= kSecond) {
        framesPerSecond_ = fpsFrames_ * double{kSecond} / elapsed;
        fpsFrames_ = 0;
        fpsStart_ = now;
    }
}

// The old scene is unloaded first, and that clears sceneLive. For an id with no scene, sceneLive
// stays false and the frame loop runs no scene.
void TMainForm::SetScene(uint8_t scene) {
    LeaveScene();
    FrameState& frame = ctx_.frame;
    frame.currentScene = scene;
    // A scene comes in with the game clock running.
    frame.paused = false;
    frame.pausedByPlayer = false;
    frame.previousPaused = false;
    frame.pausedTotal = 0;
    Scene* next = sceneFor(scene);
    if (!next) return;
    frame.sceneSetupState = kSetupPending;
    frame.sceneLive = true;
    next->start();
}

void TMainForm::LeaveScene() {
    Scene* current = sceneFor(ctx_.frame.currentScene);
    if (!current) return;
    current->unload();
    ctx_.frame.sceneLive = false;
}

// Pauses only a live game that is not already paused. It records pauseStart so that AdvanceFrame
// later leaves the time away out of the game clock.
void TMainForm::AppDeactivate() {
    FrameState& frame = ctx_.frame;
    ctx_.WriteLog("appdeactivate...");
    frame.appActive = false;
    if (frame.currentScene == kSceneGame && frame.sceneLive && !frame.paused) {
        frame.paused = true;
        frame.pauseStart = frame.frameTick;
    }
    if (TMultiSprite* cursor = ctx_.sceneObjects->at(ctx_.input.cursorObject)) cursor->visible = 0;
    ctx_.platform().showSystemCursor(true);
    ctx_.audio->onAppDeactivate();
}

// In full screen the textures are rebuilt. A pause the app made on deactivation is lifted here,
// but a pause the player chose is kept.
void TMainForm::AppRestore() {
    FrameState& frame = ctx_.frame;
    if (ctx_.platform().isFullscreen()) InitDeviceObjects();
    if (TMultiSprite* cursor = ctx_.sceneObjects->at(ctx_.input.cursorObject)) {
        cursor->visible = 1;
        ctx_.platform().showSystemCursor(false);
    }
    if (frame.currentScene == kSceneGame && frame.sceneLive && frame.paused && !frame.pausedByPlayer)
        frame.paused = false;
    ctx_.audio->onAppRestore();
    frame.appActive = true;
}

void TMainForm::AppActivate() {
    ctx_.WriteLog("appactivate...");
    ctx_.WriteLog("active...");
    AppRestore();
}

// These four run the app handlers only after the first frame has loaded, and only when the active
// state actually changes, so a repeated event does nothing.
void TMainForm::onDeactivate() {
    if (ctx_.frame.frameReady && ctx_.frame.appActive) AppDeactivate();
}

void TMainForm::onMinimize() {
    if (ctx_.frame.frameReady && ctx_.frame.appActive) AppMinimize();
}

void TMainForm::onActivate() {
    if (ctx_.frame.frameReady && !ctx_.frame.appActive) AppActivate();
}

void TMainForm::onRestore() {
    if (ctx_.frame.frameReady && !ctx_.frame.appActive) AppRestore();
}

// Handles from before the reset are released first, so InitDeviceObjects makes every texture page
// anew.
void TMainForm::onDeviceReset() {
    // The device's textures are gone even where their handles are left: every page and
    // mesh texture is made anew.
    ctx_.platform().device().releasePages();
    InitDeviceObjects();
}

void TMainForm::onToggleFullscreen() {
    FullScreenChange();
    // The mode in effect after the switch is written to the options, including when the switch
    // failed.
    ctx_.WriteOptionValue("fullscreen", ctx_.platform().isFullscreen() ? "1" : "0");
}

// The window's input events go straight to the input handlers kept in the context.
void TMainForm::onKeyDown(int virtualKey, uint8_t shift) { ctx_.handlers.FormKeyDown(virtualKey, shift); }
void TMainForm::onKeyUp(int virtualKey) { ctx_.handlers.FormKeyUp(virtualKey); }
void TMainForm::onMouseDown(int button) { ctx_.handlers.FormMouseDown(button); }
void TMainForm::onMouseUp(int button) { ctx_.handlers.FormMouseUp(button); }
void TMainForm::onMouseMove() { ctx_.handlers.FormMouseMove(); }
void TMainForm::onPadAdded(int pad) { ctx_.handlers.FormPadAdded(pad); }
void TMainForm::onPadRemoved(int pad) { ctx_.handlers.FormPadRemoved(pad); }
void TMainForm::onPadButton(int pad, PadButton button, bool down) { ctx_.handlers.FormPadButton(pad, button, down); }
void TMainForm::onPadAxis(int pad, PadAxis axis, double value) { ctx_.handlers.FormPadAxis(pad, axis, value); }

}  // namespace qs
