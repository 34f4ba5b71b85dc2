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
        return static_box({0, -0.5f, 0}, {2 * half, 1, 2 * half}, 1000);
    }

    BodyId static_box(Vec3 pos, Vec3 size, uint64_t user = 0) {
        BodyDef d = at(pos, user);
        d.type = BodyType::Static;
        return make(d, box_shape(size));
    }

    BodyId ball(Vec3 pos, float radius = 0.3f, Vec3 velocity = {}, uint64_t user = 0) {
        BodyDef d = at(pos, user);
        d.linear_velocity = velocity;
        return make(d, sphere_shape(radius));
    }

    /// A kinematic board 0.4 x 1 x 3 m, moved by code.
    BodyId kinematic_paddle(Vec3 pos) {
        BodyDef d = at(pos);
        d.kinematic = true;
        return make(d, box_shape({0.4f, 1, 3}));
    }

    BodyId box(Vec3 pos, Vec3 size = {1, 1, 1}, float mass = 1, uint64_t user = 0) {
        BodyDef d = at(pos, user);
        d.mass = mass;
        return make(d, box_shape(size));
    }

    /// A static trigger box.
    BodyId trigger(Vec3 pos, Vec3 size, uint64_t user = 0) {
        BodyDef d = at(pos, user);
        d.type = BodyType::Static;
        ShapeDef s = box_shape(size);
        s.is_trigger = true;
        return make(d, s);
    }

    /// A dynamic body's settings at `pos`, tagged `user`.
    static BodyDef at(Vec3 pos, uint64_t user = 0) {
        BodyDef d;
        d.pose.position = pos;
        d.user_data = user;
        return d;
    }

    /// A body of one shape.
    BodyId make(const BodyDef& body, const ShapeDef& shape) {
        BodyId id = world.create_body(body);
        world.add_shape(id, shape);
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
