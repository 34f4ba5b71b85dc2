/*
 * Places the engineer once, at start: it picks the figure, finds the machine, then derives
 * position and turn from the machine's heading. Without a machine the figure is still chosen, but
 * the object stays where the scene put it.
 */
#include "gameplay/chosen_engineer.h"

#include "platform/follow/upright_frame.h"
#include "platform/physics/physics_system.h"
#include "progress/game_manager.h"

namespace bw {

void ChosenEngineer::describe(Describe<ChosenEngineer>& d) {
    d.field("figures", &ChosenEngineer::figures)
        .field("fallback", &ChosenEngineer::fallback)
        .field("offset", &ChosenEngineer::offset);
}

int ChosenEngineer::chosen() const {
    GameManager* manager = GameManager::Instance();
    int i = manager ? manager->selectedRoot : 0;
    // A negative index or one past the list falls back to 0, even when figures is empty.
    return i >= 0 && static_cast<size_t>(i) < figures.size() ? i : 0;
}

void ChosenEngineer::on_start() {
    const int shown = chosen();
    for (size_t i = 0; i < figures.size(); ++i)
        set_active(figures[i], static_cast<int>(i) == shown);
    GameObject* machine = world().find_with_tag("Maincar");
    if (!machine && fallback && fallback->active_in_hierarchy()) machine = fallback.get();
    if (!machine) return;
    const Transform& m = machine->transform();
    // Yaw alone is used, so a tilted machine does not tilt the engineer or the offset.
    const float yaw = UprightFrame::heading_yaw(m.rotation(), 0);
    const Quat turn = Quat::angle_axis(yaw, Vec3::up());
    Vec3 at = m.position() + turn * offset;
    // Stand on what is under that spot (the ground, a deck).
    if (Physics* physics = engine().find<Physics>())
        if (auto hit = physics->raycast({at.x, at.y + 20, at.z}, {0, -1, 0}, 60))
            at.y = hit->point.y;
    transform().set_position(at);
    transform().set_rotation(turn);
}

}  // namespace bw
