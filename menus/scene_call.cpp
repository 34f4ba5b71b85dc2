/*
 * Gives menu buttons their scene changes and the choice of controls. The scene buttons all go
 * through go_to, which clears the global audio pause and time scale before it loads, so a new
 * destination should use it too. GamePlaycall and the control buttons stay in the scene and only
 * lift the audio pause before changing what is shown.
 */
#include "menus/scene_call.h"

#include "gameplay/gameconstant.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"

namespace bw {

void SceneCall::describe(Describe<SceneCall>& d) {
    d.field("img_btn", &SceneCall::img_btn)
        .field("img_ster", &SceneCall::img_ster)
        .field("loading", &SceneCall::loading)
        .method("MainMenucall", &SceneCall::MainMenucall)
        .method("MainMenucallPause", &SceneCall::MainMenucallPause)
        .method("MainMenucallComplete", &SceneCall::MainMenucallComplete)
        .method("MainMenucallFail", &SceneCall::MainMenucallFail)
        .method("LevelSelectioncall", &SceneCall::LevelSelectioncall)
        .method("LevelSelectioncallComplete", &SceneCall::LevelSelectioncallComplete)
        .method("VehicleSelectionCall", &SceneCall::VehicleSelectionCall)
        .method("ControlSceneCall", &SceneCall::ControlSceneCall)
        .method("GamePlaycall", &SceneCall::GamePlaycall)
        .method("butncntrl", &SceneCall::butncntrl)
        .method("stercntrl", &SceneCall::stercntrl)
        .method("tiltcntrl", &SceneCall::tiltcntrl);
}

void SceneCall::resume_audio() {
    Audio::of(engine()).set_paused(false);
}

// Pause and time scale belong to the engine, not to a scene, so both are reset before the load is
// requested. Calling the scene loader directly would skip that.
void SceneCall::go_to(const char* scene) {
    resume_audio();
    // A scene change never carries a frozen game (a result dialog's time scale 0) along.
    engine().time().set_time_scale(1);
    engine().scenes().load(scene);
}

// Covers arrival in this scene by a route that did not pass through go_to and left the sound
// paused.
void SceneCall::on_start() {
    resume_audio();
}

void SceneCall::MainMenucall() {
    go_to("MainMenu");
}
// The four main-menu calls do the same thing; the separate names let each button stay bound to its
// own method.
void SceneCall::MainMenucallPause() {
    go_to("MainMenu");
}
void SceneCall::MainMenucallComplete() {
    go_to("MainMenu");
}
void SceneCall::MainMenucallFail() {
    go_to("MainMenu");
}
void SceneCall::LevelSelectioncall() {
    go_to("levelSelection");
}
void SceneCall::LevelSelectioncallComplete() {
    go_to("levelSelection");
}
void SceneCall::VehicleSelectionCall() {
    go_to("Vehicle_Selection");
}
void SceneCall::ControlSceneCall() {
    go_to("Control_Selection");
}

// No scene is loaded here and the time scale is left alone; showing the panel is what moves things
// on.
void SceneCall::GamePlaycall() {
    resume_audio();
    set_active(loading, true);
}

void SceneCall::butncntrl() {
    resume_audio();
    // The choice is stored as text, so code that compares it has to use exactly "Button" or
    // "Steering".
    Gameconstant::controls = "Button";
    set_active(img_btn, true);
    set_active(img_ster, false);
}

void SceneCall::stercntrl() {
    resume_audio();
    Gameconstant::controls = "Steering";
    set_active(img_btn, false);
    set_active(img_ster, true);
}

void SceneCall::tiltcntrl() {
    resume_audio();
    // The list holds pointers to the two fields, so the Refs themselves are not copied. A picture
    // that is unset or has no Animation is skipped, and the other one still plays.
    for (Ref<GameObject>* picture : {&img_ster, &img_btn})
        if (GameObject* o = picture->get())
            if (Animation* a = o->get_component<Animation>()) a->Play("up");
}

}  // namespace bw
