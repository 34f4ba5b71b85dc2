// The machines fixture with what site tasks need besides: physics, meshes and particles,
// animations, run-time objects; helpers that deliver contact callbacks to a component and
// advance game time.
#pragma once

#include <string>

#include "platform/anim/anim_types.h"
#include "platform/core/lifetime.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/physics_system.h"
#include "platform/render/render_types.h"
#include "tests/machines/machines_fixture.h"

namespace bw::test {

class SiteTest : public MachinesTest {
protected:
    void SetUp() override {
        MachinesTest::SetUp();
        register_physics_types();
        register_render_types();
        register_anim_types();
        register_core_types();
    }
    Collider& collider(const std::string& path) {
        Collider* c = object(path).get_component<Collider>();
        EXPECT_NE(c, nullptr) << path << " has no collider";
        return *c;
    }
    template <class T>
    T& comp(const std::string& path) {
        T* c = object(path).get_component<T>();
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }
    bool shown(const std::string& path) {
        GameObject* o = engine().world().find_path(path);
        return o && o->active_in_hierarchy();
    }
    /// Runs frames of 1/60 s until `seconds` of game time have passed, or, while the game
    /// is frozen (time scale 0), as many frames as those seconds would take.
    void advance(double seconds) {
        const double end = engine().time().time() + seconds - 1e-6;
        int frozen = 0;
        while (engine().time().time() < end && frozen < seconds * 60) {
            frozen += engine().time().time_scale() == 0;
            frame();
        }
    }
};

}  // namespace bw::test
