/*
 * Small helpers that let site tasks work with optional scene objects: an unset reference or a
 * group without a marker is skipped quietly, while a prompt without an Animation or a name that
 * isn't found leaves a log line.
 */
#include "machines/site_markers.h"

#include "platform/anim/animation.h"
#include "platform/core/engine.h"

namespace bw::site {

void show_marker(const Ref<GameObject>& group, bool shown) {
    if (!group) return;
    if (Transform* marker = group->transform().child(0)) marker->game_object().set_active(shown);
}

void play_prompt(const Ref<GameObject>& prompt) {
    if (!prompt) return;
    if (auto* a = prompt->get_component<Animation>()) {
        a->Play("dialogeAnimation");
    } else {
        debug_log().warning("no Animation on the prompt " + prompt->path());
    }
}

// A miss is logged as information, not as an error, and gives an empty reference, so callers must
// test the result before use.
Ref<GameObject> find_named(const Component& from, std::string_view name) {
    GameObject* o = from.world().find(name);
    if (!o)
        debug_log().info(from.type_name() + " on " + from.game_object().path() + ": no object \"" +
                         std::string(name) + "\"");
    return Ref<GameObject>(o);
}

}  // namespace bw::site
