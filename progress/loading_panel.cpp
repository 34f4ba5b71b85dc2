/*
 * Loads a scene in the background and switches to it on request. Enabling the panel starts the
 * load, update watches its progress to show the buttons, and LoadNow releases the activation; all
 * three share async_.
 */
#include "progress/loading_panel.h"

#include "platform/core/engine.h"

namespace bw {

void myScript::describe(Describe<myScript>& d) {
    d.field("btn", &myScript::btn)
        .field("fullScreenButton", &myScript::fullScreenButton)
        .field("scene", &myScript::scene)
        .method("LoadYourAsyncScene", &myScript::LoadYourAsyncScene)
        .method("LoadNow", &myScript::LoadNow)
        .method("activatePanel", &myScript::activatePanel);
}

void myScript::on_start() {
    engine().time().set_time_scale(1);
}

void myScript::on_enable() {
    start(LoadYourAsyncScene());
}

Sequence myScript::LoadYourAsyncScene() {
    async_ = engine().scenes().load_async(scene);
    // Held back so that the scene waits for LoadNow instead of replacing this one as soon as it is
    // ready.
    async_->set_allow_activation(false);
    while (!async_->is_done())
        co_await next_frame();
}

void myScript::update() {
    // Runs each frame past 80 %, so a button hidden elsewhere is shown again on the next update.
    if (async_ && async_->progress() > 0.8f) {
        if (btn) btn->set_active(true);
        if (fullScreenButton) fullScreenButton->set_active(true);
    }
}

void myScript::LoadNow() {
    // Pressable only once offered; before that the buttons are hidden.
    if (async_ && async_->progress() > 0.8f) async_->set_allow_activation(true);
}

void myScript::activatePanel(Ref<GameObject> panel) {
    if (panel) panel->set_active(true);
}

}  // namespace bw
