/*
 * Applies the menu choice to a material and to a set of bodies, and scrolls a track texture from
 * wheel rpm. The choice is read once, in on_start() and awake(), so changing it later doesn't
 * alter what these components have already set. A missing game manager counts as choice 0.
 */
#include "vehicles/vehicle_skin.h"

#include <cmath>

#include "platform/physics/wheel_collider.h"
#include "platform/render/mesh_renderer.h"
#include "progress/game_manager.h"
#include "vehicles/car_controller.h"

namespace bw {

void CarSkinController::describe(Describe<CarSkinController>& d) {
    d.field("carMaterial", &CarSkinController::carMaterial)
        .field("carTextures", &CarSkinController::carTextures);
}

void CarSkinController::on_start() {
    GameManager* manager = GameManager::Instance();
    int i = manager ? manager->bikeSelected : 0;
    // A choice without a texture of its own keeps the authored look.
    if (i < 0 || static_cast<size_t>(i) >= carTextures.size()) return;
    // The material is looked up by name and changed in place, so its other users get the new
    // texture too.
    if (Material* m = Materials::of(engine()).find(carMaterial))
        m->texture = carTextures[static_cast<size_t>(i)];
}

void VehicleBodyChoice::describe(Describe<VehicleBodyChoice>& d) {
    d.field("bodies", &VehicleBodyChoice::bodies);
}

int VehicleBodyChoice::chosen() const {
    GameManager* manager = GameManager::Instance();
    int i = manager ? manager->bikeSelected : 0;
    // With three bodies, choice 2 gives 2, while 3 or -1 gives 0. An empty list also gives 0, so
    // check the size before indexing.
    return i >= 0 && static_cast<size_t>(i) < bodies.size() ? i : 0;
}

void VehicleBodyChoice::awake() {
    const int shown = chosen();
    for (size_t i = 0; i < bodies.size(); ++i)
        set_active(bodies[i], static_cast<int>(i) == shown);
}

void ChangeChainTexture::describe(Describe<ChangeChainTexture>& d) {
    d.field("carscript", &ChangeChainTexture::carscript);
}

void ChangeChainTexture::on_start() {
    Transform* parent = transform().parent();
    // Replaces the assigned controller only under a parent tagged Maincar; elsewhere the assigned
    // one stays.
    if (parent && parent->game_object().compare_tag("Maincar"))
        carscript = Ref<CarController>(parent->game_object().get_component<CarController>());
}

void ChangeChainTexture::update() {
    CarController* car = carscript.get();
    MeshRenderer* renderer = game_object().get_component<MeshRenderer>();
    if (!car || !renderer || !car->wheels) return;
    Transform* first = car->wheels->transform().child(0);
    WheelCollider* wheel = first ? first->game_object().get_component<WheelCollider>() : nullptr;
    // Near standstill the last offset is kept.
    if (!wheel || std::fabs(wheel->rpm) <= 0.2f) return;
    // The offset is computed afresh from total time and current rpm, not accumulated: at 10 s, 2
    // rpm gives 20.
    renderer->set_texture_offset({0, static_cast<float>(time().time()) * wheel->rpm});
}

}  // namespace bw
