/*
 * Keeps temp on the machine in play by looking it up by tag every frame, so a change of tags needs
 * no notice; the sound manager is looked up once.
 */
#include "vehicles/internal_cam_script.h"

#include "gameplay/sound_manager.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"

namespace bw {

void InternalCamScript::describe(Describe<InternalCamScript>& d) {
    d.static_field("camNum", &InternalCamScript::camNum)
        .field("temp", &InternalCamScript::temp)
        .method("IntercamEn", &InternalCamScript::IntercamEn);
}

void InternalCamScript::on_start() {
    camNum = 1;
    GameObject* holder = world().find("Game play Sound");
    sound = holder ? Ref<SoundManager>(holder->get_component<SoundManager>()) : Ref<SoundManager>();
}

void InternalCamScript::update() {
    GameObject* car = world().find_with_tag("Maincar");
    Rigidbody* rb = car ? car->get_component<Rigidbody>() : nullptr;
    // A car without a Rigidbody still counts as in play; only a missing car or a kinematic one
    // gives way to "Trucks".
    temp = car && !(rb && rb->isKinematic) ? Ref<GameObject>(car)
                                           : Ref<GameObject>(world().find_with_tag("Trucks"));
}

}  // namespace bw
