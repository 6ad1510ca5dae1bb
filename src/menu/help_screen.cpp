/*
 * Runs a three-page help screen inside the menu_help panel. enter() resets to page 1, and each
 * call to ShowHelpPage() unloads the old help_text objects, creates new ones and shows or hides
 * the panel's sprites for the current page. On page 1, hover() advances a small demonstration
 * every frame through runHelpDemo(); its phase and start time live in the shared menu state. Page
 * 3 builds a table of controls from the current bindings. release() and the Left and Right keys
 * turn pages, and OK goes back to the main menu.
 */
#include "menu/help_screen.h"

#include <iterator>
#include <string>

#include "core/bindings.h"
#include "core/particle_type.h"
#include "core/scene_codes.h"
#include "menu/menu_state.h"
#include "scene/particles.h"
#include "scene/scene_object_list.h"
#include "scene/text_file.h"
#include "scene/text_objects.h"
#include "ui/scene_services.h"
#include "visual/multisprite.h"

namespace qs {

namespace {

constexpr const char* kHelpTag = "menu_help";
constexpr int kHelpPages = 3;
// All demo times are measured from demoStart. The burst comes after 500 ms once the ball has
// arrived, the targets come back at 1500 ms, and a new shot starts after 4000 ms.
constexpr uint32_t kDemoCycleMs = 4000;
constexpr uint32_t kDemoBurstMs = 500;
constexpr uint32_t kDemoBackMs = 1500;

// Finds an object by name inside the help tag; occurrence picks among objects with the same name.
// The result may be null.
TMultiSprite* helpObject(SceneServices& ctx, const char* name, int occurrence = 0) {
    return ctx.sceneObjects->at(ctx.sceneObjects->FindSceneObject(name, occurrence, kHelpTag));
}

// The nine small balls of the demonstration, in the order the page is built.
std::vector<TMultiSprite*> smallBalls(SceneServices& ctx) {
    std::vector<TMultiSprite*> balls;
    for (int i = 0; i < 3; ++i) balls.push_back(helpObject(ctx, "ball2_mini", i));
    for (int i = 0; i < 4; ++i) balls.push_back(helpObject(ctx, "ball3_mini", i));
    for (int i = 0; i < 2; ++i) balls.push_back(helpObject(ctx, "ball4_mini", i));
    return balls;
}

// The big balls of page 2; their place in this list staggers their animations.
std::vector<TMultiSprite*> bigBalls(SceneServices& ctx) {
    std::vector<TMultiSprite*> balls;
    for (const char* name : {"ball1", "ball5", "ball6", "ball7", "ball2", "ball3", "ball4"})
        balls.push_back(helpObject(ctx, name));
    // A second ball7 comes last, making eight big balls.
    balls.push_back(helpObject(ctx, "ball7", 1));
    return balls;
}

// The balls that burst when the demo ball arrives: two of its colour, two of another.
std::vector<TMultiSprite*> demoTargets(SceneServices& ctx) {
    // Occurrence 2 of ball3_mini is the demo ball itself, so it is not one of the targets.
    return {helpObject(ctx, "ball3_mini", 0), helpObject(ctx, "ball3_mini", 1), helpObject(ctx, "ball4_mini", 0),
            helpObject(ctx, "ball4_mini", 1)};
}

void setVisible(TMultiSprite* object, bool visible) {
    if (object) object->visible = visible ? 1 : 0;
}

TMyImageSprite* layer(TMultiSprite* object, size_t part) {
    // Returns layer part of the object, or null when the object is missing or has too few layers.
    return object && part < object->sprites.size() ? object->sprites[part].get() : nullptr;
}

}  // namespace

void HelpScreen::prepare() {
    buttons_ = {findObject(*ctx_.sceneObjects, "button_ok_mini", -1, kHelpTag),
                findObject(*ctx_.sceneObjects, "repair_left", 0, kHelpTag),
                findObject(*ctx_.sceneObjects, "repair_right", 0, kHelpTag)};
    mover_ = findObject(*ctx_.sceneObjects, "movepart_mini", -1, kHelpTag);
}

void HelpScreen::enter() {
    SceneObjectList& objects = *ctx_.sceneObjects;
    ctx_.input.ScreenKind = kScreenHelp;
    objects.SetVisibleByTag("menu_buttons_mainmenu", false);
    objects.SetVisibleByTag(kHelpTag, true);
    menu_.unloadTags({"menu_text", "menu_text_button1", "menu_text_button2"});
    state_.helpPage = 1;
    // Passing true makes startFade get 8 instead of the 64 used when turning pages.
    ShowHelpPage(true);
}

void HelpScreen::leave() { menu_.unloadTags({"help_text"}); }

void HelpScreen::ShowHelpPage(bool opening) {
    menu_.unloadTags({"help_text"});
    // On page 2, for example, this reads "Page 2/3".
    create_txt(*ctx_.sceneObjects, "Page " + std::to_string(state_.helpPage) + "/" + std::to_string(kHelpPages), 200,
               "graphics\\fonts\\font_taurus1.spr", 400, 108, 0.75, 0xEECD00, "help_text", kAlignCentre);
    TMultiSprite* launcher = helpObject(ctx_, "canon2_mini");
    TMultiSprite* demoBall = helpObject(ctx_, "ball3_mini", 2);
    TMultiSprite* divider = helpObject(ctx_, "scores_poloska_vert");
    const bool first = state_.helpPage == 1;
    const bool second = state_.helpPage == 2;
    // An arrow shows only where it leads somewhere.
    setVisible(objectAt(*ctx_.sceneObjects, buttons_[1]), state_.helpPage > 1);
    setVisible(objectAt(*ctx_.sceneObjects, buttons_[2]), state_.helpPage < kHelpPages);
    setVisible(launcher, first);
    setVisible(demoBall, first);
    setVisible(divider, first);
    // The demonstration's frame belongs to page 1 alone.
    if (TMultiSprite* frame = helpObject(ctx_, "help_demo")) setVisible(frame, first);
    for (TMultiSprite* ball : smallBalls(ctx_)) {
        setVisible(ball, first);
        if (!first || !ball) continue;
        // Only layer 1 of each small ball is shown, held at frame 0 with speed 0, so the balls
        // stand still.
        for (size_t part = 0; part < ball->sprites.size(); ++part) ball->sprites[part]->visible = part == 1;
        if (TMyImageSprite* face = layer(ball, 1)) {
            face->animSpeed = 0;
            face->animPos = 0;
        }
    }
    const std::vector<TMultiSprite*> big = bigBalls(ctx_);
    for (size_t i = 0; i < big.size(); ++i) {
        TMultiSprite* ball = big[i];
        setVisible(ball, second);
        if (!second || !ball) continue;
        // Big balls animate at their base speed. Layer 2 of each starts at a different position so
        // they do not move in step: the first at 8, the others at their index.
        if (TMyImageSprite* face = layer(ball, 1)) face->animSpeed = face->baseAnimSpeed;
        if (TMyImageSprite* glint = layer(ball, 2)) glint->animPos = i == 0 ? 8 : static_cast<double>(i);
    }
    TMultiSprite* bomb1 = helpObject(ctx_, "bomb1");
    setVisible(bomb1, second);
    setVisible(helpObject(ctx_, "bomb2"), second);
    setVisible(helpObject(ctx_, "multiball"), second);
    if (first) {
        // On page 1 the launcher's layers 1 and 2 are hidden and layer 3 is held at frame 2.
        if (TMyImageSprite* part = layer(launcher, 1)) part->visible = false;
        if (TMyImageSprite* part = layer(launcher, 2)) part->visible = false;
        if (TMyImageSprite* part = layer(launcher, 3)) {
            part->animPos = 2;
            part->animSpeed = 0;
        }
        ShowTextFile(*ctx_.sceneObjects, "text\\help_title.txt", "help_text");
        ShowTextFile(*ctx_.sceneObjects, "text\\help_page1.txt", "help_text");
        state_.demoPhase = -1;  // the demonstration starts at the next step
    } else if (second) {
        ShowTextFile(*ctx_.sceneObjects, "text\\help_title.txt", "help_text");
        ShowTextFile(*ctx_.sceneObjects, "text\\help_page2.txt", "help_text");
        // Layer 1 of bomb1 is tinted red each time page 2 is shown.
        if (TMyImageSprite* part = layer(bomb1, 1)) part->color = 0xFF0000;
    } else {
        ShowTextFile(*ctx_.sceneObjects, "text\\help_title.txt", "help_text");
        showControlsPage();
    }
    menu_.startFade({"help_text", kHelpTag}, opening ? 8 : 64);
}

// The last page: how each device plays, with the player's own bindings.
void HelpScreen::showControlsPage() {
    SceneObjectList& objects = *ctx_.sceneObjects;
    constexpr const char* kFont = "graphics\\fonts\\font_crystal1.spr";
    // The x centres of the mouse, keyboard and pad columns; the action names sit left-aligned at x
    // 150.
    constexpr int kColumns[3] = {318, 448, 568};  // mouse, keyboard, pad
    constexpr int kTop = 128, kStep = 21, kZ = 200;
    constexpr int kGold = 0xFFD257, kLabel = 0x9DBBEA, kBody = 0xD6E4FF;
    const char* const heads[3] = {"MOUSE", "KEYBOARD", "PAD"};
    for (int c = 0; c < 3; ++c)
        create_txt(objects, heads[c], kZ, kFont, kColumns[c], kTop, 0.72, kGold, "help_text", kAlignCentre);
    // The mouse's part of each action (it has no pause: the window losing the focus pauses).
    const char* const mouse[kActionCount] = {"move", "move", "left button", "right button", "right button", "",
                                             "MENU button", "UNDO tab", "RESTART tab", "HINT tab"};
    const Bindings& bindings = ctx_.options.bindings;
    for (int a = 0; a < kActionCount; ++a) {
        const Action action = static_cast<Action>(a);
        // Each row is 21 pixels below the last, starting one row under the headings: action 0 sits
        // at 128 + 21 = 149.
        const int y = kTop + (a + 1) * kStep;
        create_txt(objects, actionTitle(action), kZ, kFont, 150, y, 0.72, kLabel, "help_text", kAlignLeft);
        // The keyboard and pad cells are labels made from the player's own bindings for this
        // action.
        const std::string cells[3] = {mouse[a], bindingLabels(BindingDevice::kKeyboard, bindings.of(BindingDevice::kKeyboard, action)),
                                      bindingLabels(BindingDevice::kPad, bindings.of(BindingDevice::kPad, action))};
        for (int c = 0; c < 3; ++c)
            create_txt(objects, cells[c], kZ, kFont, kColumns[c], y, 0.72, kBody, "help_text", kAlignCentre);
    }
    // The notes start 10 pixels below the row after the last action and are 20 pixels apart. With
    // ten actions, that is 128 + 11 * 21 + 10 = 369.
    const int notes = kTop + (kActionCount + 1) * kStep + 10;
    const char* const lines[] = {
        "Fine aim: Shift with the arrows, or the stick pushed a little.",
        "Menus: the arrows and Enter, or the d-pad and A; Escape or B goes back.",
        "A pad names a player on the keyboard drawn on the screen.",
        "Options > Controls changes the keys and buttons of play.",
        "Puzzles: an undo, a restart or a hint puts a lifebuoy on the record.",
    };
    for (size_t i = 0; i < std::size(lines); ++i)
        create_txt(objects, lines[i], kZ, kFont, 400, notes + static_cast<int>(i) * 20, 0.68, kBody, "help_text",
                   kAlignCentre);
}

void HelpScreen::runHelpDemo(uint32_t now) {
    MenuState& s = state_;
    TMultiSprite* demoBall = helpObject(ctx_, "ball3_mini", 2);
    const std::vector<TMultiSprite*> targets = demoTargets(ctx_);
    // The subtraction is unsigned, so it gives the time since demoStart even if the clock has
    // wrapped.
    const uint32_t elapsed = now - s.demoStart;
    // A negative phase (set when page 1 is shown) or a cycle older than 4000 ms restarts the demo.
    // The launcher's shot animation replays from frame 0, the ball goes back to y 305, and every
    // target reappears.
    if (s.demoPhase < 0 || elapsed > kDemoCycleMs) {
        if (TMyImageSprite* shot = layer(helpObject(ctx_, "canon2_mini"), 0)) {
            shot->animSpeed = shot->baseAnimSpeed;
            shot->animPos = 0;
        }
        if (demoBall) demoBall->y = 305;
        setVisible(demoBall, true);
        for (TMultiSprite* target : targets) setVisible(target, true);
        s.demoStart = now;
        s.demoPhase = 0;
        // Nothing moves on the restart frame; phase 0 begins on the next call.
        return;
    }
    if (s.demoPhase == 0) {
        // The ball gathers speed on its way up.
        if (!demoBall) {
            s.demoPhase = 1;
        } else {
            // elapsed is the whole time since the start, not the time since the last frame, so
            // each frame's step grows. At 100 ms the ball moves 25 pixels in that frame.
            demoBall->y -= 0.25 * elapsed;
            // The ball stops at y 256, 49 pixels above its start, and the phase moves on. With no
            // demo ball, the phase moves on at once.
            if (demoBall->y < 256) {
                demoBall->y = 256;
                s.demoPhase = 1;
            }
        }
    } else if (s.demoPhase == 1 && elapsed > kDemoBurstMs) {
        setVisible(demoBall, false);
        for (TMultiSprite* target : targets) setVisible(target, false);
        // The three balls of a colour break into four pieces each; the two others flash.
        for (TMultiSprite* ball : {demoBall, targets[0], targets[1]}) {
            if (!ball) continue;
            for (int j = 0; j < 2; ++j)
                for (int k = 0; k < 2; ++k) {
                    TExploseParticle* piece =
                        ctx_.particles->Create(kParticleSmallShard, ball->x + (k - 0.5) * 10, ball->y + (j - 0.5) * 10);
                    if (!piece || !piece->object) continue;
                    piece->object->color = 0x00FF00;
                    if (TMyImageSprite* face = layer(piece->object, 0)) {
                        face->animPos = k + 2 * j;
                        face->animSpeed = 0;
                    }
                }
        }
        // The two other targets each give one particle scaled to three quarters.
        for (TMultiSprite* ball : {targets[2], targets[3]}) {
            if (!ball) continue;
            TExploseParticle* flash = ctx_.particles->Create(kParticleFallingBall + 3, ball->x, ball->y);
            if (flash && flash->object) {
                flash->object->scale_x = 0.75;
                flash->object->scale_y = 0.75;
            }
        }
        // Phase 2 waits until 1500 ms. After phase 3, nothing happens until the 4000 ms cycle runs
        // out and restarts.
        s.demoPhase = 2;
    } else if (s.demoPhase == 2 && elapsed > kDemoBackMs) {
        // The targets come back, but the demo ball stays hidden until the next cycle.
        for (TMultiSprite* target : targets) setVisible(target, true);
        setVisible(demoBall, false);
        s.demoPhase = 3;
    }
}

void HelpScreen::hover(uint32_t now) {
    const InputState& in = ctx_.input;
    TMultiSprite* ok = objectAt(*ctx_.sceneObjects, buttons_[0]);
    // OK is hit-tested on a fixed zone and reported as button 1.
    const bool overOk = ok && kSmallOkButton.contains(in.mouseX, in.mouseY);
    if (overOk) menu_.markHovered(1);
    showButtonFrame(ok, overOk ? 1 : 0);
    animateCompanion(objectAt(*ctx_.sceneObjects, mover_), overOk, now);
    // The arrows are numbered from 2, matching release()'s 2 and 3.
    menu_.hoverObjectButtons({buttons_[1], buttons_[2]}, true, true, 2);
    // The demo advances only on page 1. Showing page 1 again sets phase -1, so the demo restarts.
    if (state_.helpPage == 1) runHelpDemo(now);
}

std::vector<FocusTarget> HelpScreen::focusTargets() const {
    // The arrows come first, numbered from 2, then OK as button 1 if its object exists.
    std::vector<FocusTarget> targets = menu_.targetsOf({buttons_[1], buttons_[2]}, 2);
    if (objectAt(*ctx_.sceneObjects, buttons_[0])) targets.push_back(zoneTarget(kSmallOkButton, 1));
    return targets;
}

bool HelpScreen::key(const input::Key& key) {
    // Left and Right always count as handled, even on the first or last page, where release()
    // changes nothing.
    if (key.code == kVkLeft) release(2);
    else if (key.code == kVkRight) release(3);
    else return false;
    return true;
}

void HelpScreen::release(int button) {
    if (button == 1) {
        menu_.post(kCommandMainMenu);
    } else if (button == 2 && state_.helpPage > 1) {
        --state_.helpPage;
        ShowHelpPage(false);
    } else if (button == 3 && state_.helpPage < kHelpPages) {
        ++state_.helpPage;
        ShowHelpPage(false);
    }
}

}  // namespace qs
