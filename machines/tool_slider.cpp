#include "machines/tool_slider.h"

#include "gameplay/sound_manager.h"
#include "platform/core/world.h"
#include "platform/ui/controls.h"

namespace bw::tool {

Slider* find_slider(World& world, std::string_view name) {
    GameObject* o = world.find(name);
    if (!o) return nullptr;
    if (Slider* s = o->get_component<Slider>()) return s;
    // A machine's joint may bear its slider's name ("LoaderArm", "PlowHead") and come first
    // in the scene: the slider is the first active object of that name that is one.
    Slider* found = nullptr;
    world.for_each_object([&](GameObject& g) {
        if (found || g.name() != name || !g.active_in_hierarchy()) return;
        found = g.get_component<Slider>();
    });
    return found;
}

float slider_value(World& world, std::string_view name) {
    Slider* s = find_slider(world, name);
    return s ? s->value : kRest;
}

void recentre(World& world, std::string_view name) {
    if (Slider* s = find_slider(world, name)) s->set_value(kRest);
}

void start_joint_sound(SoundManager* sound) {
    if (!sound) return;
    if (AudioSource* s = sound->source.get();
        s && sound->collision && s->clip == sound->collision) {
        const auto playing = s->playing_clips();
        if (!playing.empty() && playing.front() == sound->collision->name()) return;
    }
    sound->playCollision();
}

void stop_joint_sound(SoundManager* sound) {
    if (sound) sound->StopCollisionSound();
}

}  // namespace bw::tool
