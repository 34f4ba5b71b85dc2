// Small helpers shared by the physics tests: a ground plane, boxes, stepping.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/physics_world.h"

namespace bw::test {

inline constexpr float kDt = 0.02f;

struct PhysicsScene {
    PhysicsWorld world;
    std::vector<ContactEvent> events;

    /// A static ground slab whose top face is y = 0.
    BodyId ground(float half = 50.0f) {
        BodyDef d;
        d.type = BodyType::Static;
        d.pose.position = {0, -0.5f, 0};
        d.user_data = 1000;
        BodyId id = world.create_body(d);
        world.add_shape(id, box_shape({2 * half, 1, 2 * half}));
        return id;
    }

    BodyId box(Vec3 pos, Vec3 size = {1, 1, 1}, float mass = 1, uint64_t user = 0) {
        BodyDef d;
        d.pose.position = pos;
        d.mass = mass;
        d.user_data = user;
        BodyId id = world.create_body(d);
        world.add_shape(id, box_shape(size));
        return id;
    }

    /// A static trigger box.
    BodyId trigger(Vec3 pos, Vec3 size, uint64_t user = 0) {
        BodyDef d;
        d.type = BodyType::Static;
        d.pose.position = pos;
        d.user_data = user;
        BodyId id = world.create_body(d);
        ShapeDef s = box_shape(size);
        s.is_trigger = true;
        world.add_shape(id, s);
        return id;
    }

    /// Steps `n` times, collecting every event.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            world.step(kDt);
            for (const ContactEvent& e : world.take_events())
                events.push_back(e);
        }
    }

    int count(ContactEventType type, BodyId body = {}, BodyId other = {}) const {
        int n = 0;
        for (const ContactEvent& e : events)
            if (e.type == type && (body.is_null() || e.body == body) &&
                (other.is_null() || e.other == other))
                ++n;
        return n;
    }
};

struct PhysicsFixture : ::testing::Test, PhysicsScene {};

}  // namespace bw::test
