// The step that walks only what takes part in it (the awake bodies, their pairs and islands)
// must give what Bullet's own walks over everything give: the same poses, velocities, sleep
// and events, step by step, whatever wakes or moves the bodies.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "physics_fixture.h"
#include "platform/physics/vehicle.h"

namespace bw::test {
namespace {

// One scenario, played twice by the test in separate worlds. Both callbacks must be pure functions
// of the scene, the ids and the step number: the two runs are compared for exact equality, so a
// random number or a counter kept between calls would part them.
struct Script {
    const char* what;
    int steps;
    // True makes the test demand that at least one listed body goes from sleeping to awake while
    // it still exists. False demands nothing; it does not claim that no body wakes.
    bool wakes;  // a body that slept is woken in the run
    /// Builds the world; returns the bodies to compare.
    std::function<std::vector<BodyId>(PhysicsScene&)> build;
    /// What code does before step `i` (after the build).
    std::function<void(PhysicsScene&, const std::vector<BodyId>&, int i)> act;
};

// Creates the body, gives it its box and only then attaches the vehicle. The chassis id is
// returned and the vehicle id is dropped, which is why drive() has to spell that id out.
BodyId car(PhysicsScene& s, Vec3 at) {
    BodyDef d;
    d.pose.position = at;
    d.mass = 1200;
    BodyId id = s.world.create_body(d);
    s.world.add_shape(id, box_shape({1.8f, 0.6f, 4}));
    VehicleDef v;
    for (int w = 0; w < 4; ++w) {
        WheelDef wd;
        // Odd wheels sit on the +X side and the first two at the front, so wheel 0 is at (-0.8, 0,
        // 1.4) and wheel 3 at (0.8, 0, -1.4). The front pair steers.
        wd.connection = {w % 2 ? 0.8f : -0.8f, 0, w < 2 ? 1.4f : -1.4f};
        wd.steer = w < 2;
        v.wheels.push_back(wd);
    }
    // An EXPECT, because the ASSERT macros of GoogleTest return without a value and cannot stand
    // in a function that returns an id.
    EXPECT_FALSE(create_vehicle(s.world, id, v).is_null());
    return id;
}

/// Motor torque on every wheel of the scene's one vehicle.
void drive(PhysicsScene& s, float nm, float steer = 0) {
    // The fixed id fits a scene in which car() was called once. A script with a second vehicle
    // would need car() to hand its id back.
    for (int w = 0; w < 4; ++w) {
        set_motor_torque(s.world, VehicleId{0, 1}, w, nm);
        set_steer_angle(s.world, VehicleId{0, 1}, w, steer);
    }
}

// Built once, on the first call, and shared by reference afterwards. In every script the ground is
// the first id returned, so b[0] is the ground and the numbers used in `act` count from the body
// built after it. Adding a body in the middle of a build shifts those numbers.
const std::vector<Script>& scripts() {
    static const std::vector<Script> list = {
        {"a ball rolled into a row of sleeping boxes that touch", 400, true,
         [](PhysicsScene& s) {
             std::vector<BodyId> out{s.ground()};
             for (int i = 0; i < 8; ++i)
                 out.push_back(s.box({float(i) * 1.01f, 0.5f, 0}));
             out.push_back(s.ball({-4, 0.3f, 0}));
             return out;
         },
         [](PhysicsScene& s, const std::vector<BodyId>& b, int i) {
             // Step 150 is three seconds in, at 50 steps a second, which leaves the row time to
             // fall asleep. The ball then covers the 3.2 m to the first box in a little under half
             // a second.
             if (i == 150) s.world.set_linear_velocity(b.back(), {8, 0, 0});
         }},
        {"a box dropped on a sleeping stack", 400, true,
         [](PhysicsScene& s) {
             std::vector<BodyId> out{s.ground()};
             for (int i = 0; i < 3; ++i)
                 out.push_back(s.box({0, 0.5f + float(i), 0}));
             out.push_back(s.box({0.3f, 40, 0.2f}));
             s.world.set_kinematic(out.back(), true);  // held up until it is let go
             return out;
         },
         [](PhysicsScene& s, const std::vector<BodyId>& b, int i) {
             // From 40 m the box needs about 2.7 seconds to reach the stack, so it lands near step
             // 300 and leaves some 100 steps to compare the woken stack.
             if (i == 160) s.world.set_kinematic(b.back(), false);
         }},
        {"a kinematic paddle sweeping through sleeping boxes", 400, true,
         [](PhysicsScene& s) {
             std::vector<BodyId> out{s.ground()};
             for (int i = 0; i < 6; ++i)
                 out.push_back(s.box({float(i % 3) * 2.0f, 0.5f, float(i / 3) * 2.0f}));
             out.push_back(s.kinematic_paddle({-3, 0.5f, 1}));
             return out;
         },
         [](PhysicsScene& s, const std::vector<BodyId>& b, int i) {
             // The target moves 0.06 m a step, which is 3 m/s. Step 150 asks for the starting
             // place and step 299 for x = 5.94; after that no target is given and the paddle has
             // to stay where it is.
             if (i >= 150 && i < 300)
                 s.world.move_kinematic(b.back(), {{-3 + 0.06f * float(i - 150), 0.5f, 1}, {}});
         }},
        {"triggers, still and moving, crossed by bodies", 300, false,
         [](PhysicsScene& s) {
             // Elements of a braced list are evaluated left to right, so the ground is created
             // before the trigger in both worlds and the ids come out the same.
             std::vector<BodyId> out{s.ground(), s.trigger({4, 1, 0}, {2, 2, 2})};
             out.push_back(s.box({8, 0.5f, 0}));
             BodyId carrier = s.box({-2, 0.5f, 0});
             // A second shape on the same body, wider than its solid box. It gives the scene a
             // trigger that travels with a dynamic body, beside the one that stands still.
             ShapeDef sense = box_shape({3, 1, 3});
             sense.is_trigger = true;
             s.world.add_shape(carrier, sense);
             out.push_back(carrier);
             return out;
         },
         [](PhysicsScene& s, const std::vector<BodyId>& b, int i) {
             // b[3] is the carrier, after the ground, the still trigger and the plain box. It is
             // sent towards +X, where both of those lie.
             if (i == 120) s.world.set_linear_velocity(b[3], {6, 0, 0});
         }},
        {"sleeping bodies teleported, pushed and given speed by code", 400, true,
         [](PhysicsScene& s) {
             std::vector<BodyId> out{s.ground()};
             for (int i = 0; i < 5; ++i)
                 out.push_back(s.box({float(i) * 3, 0.5f, 0}));
             return out;
         },
         [](PhysicsScene& s, const std::vector<BodyId>& b, int i) {
             // Each call reaches a resting body by a different route: a new pose, a force, a spin,
             // a blast and a moved shape. The blast has radius 5 around x = 6, so b[2] at x = 3 is
             // within reach while b[5] at x = 12 is not.
             if (i == 150) s.world.set_pose(b[1], {{0, 3, 0.2f}, Quat::from_euler({0, 30, 0})});
             if (i == 200) s.world.add_force(b[3], {0, 0, 900}, ForceMode::Force);
             if (i == 220) s.world.set_angular_velocity(b[4], {0, 6, 0});
             if (i == 250) s.world.add_explosion_force({6, 0, -1}, 5, 400, 1, ForceMode::Impulse);
             if (i == 300)
                 s.world.set_shape_local_pose(s.world.shapes(b[2]).front(), {{0, 0.2f, 0}, {}});
         }},
        {"a heap of boxes settling, then a ball thrown into it", 500, true,
         [](PhysicsScene& s) {
             std::vector<BodyId> out{s.ground()};
             for (int i = 0; i < 30; ++i) {
                 // Layers of eight, four along X and two along Z, each box shifted a little so
                 // that the heap settles unevenly. For i = 13: x = 1.05 + 0.13 = 1.18, z = 1.05,
                 // height 0.6 + 1.1 = 1.7 and 1.3 as the last argument. The divisions must stay in
                 // integers, before the cast.
                 const float x = float(i % 4) * 1.05f + 0.13f * float(i % 3);
                 const float z = float((i / 4) % 2) * 1.05f;
                 out.push_back(
                     s.box({x, 0.6f + 1.1f * float(i / 8), z}, {1, 1, 1}, 1 + 0.1f * float(i % 5)));
             }
             for (int i = 0; i < 6; ++i)  // a pyramid beside it
                 out.push_back(s.box({8 + float(i % 3) - float(i / 3) * 0.5f + (i >= 5 ? 0.5f : 0),
                                      0.5f + float(i / 3 + (i >= 5)), 0}));
             out.push_back(s.ball({-6, 0.5f, 0.5f}, 0.5f));
             return out;
         },
         [](PhysicsScene& s, const std::vector<BodyId>& b, int i) {
             // Six seconds pass first so the heap can settle. The ball was added last, hence
             // back().
             if (i == 300) s.world.set_linear_velocity(b.back(), {14, 2, 0});
         }},
        {"a field of boxes and pairs dropped apart (more contacts than one solver batch)", 300,
         true,
         [](PhysicsScene& s) {
             std::vector<BodyId> out{s.ground()};
             for (int i = 0; i < 160; ++i) {
                 // A grid of 16 by 10 with 2.5 m between centres, so neighbours do not touch and
                 // form many small islands. The drop height varies with i % 7 to spread the
                 // landings. Every fifth place gets a second box above the first: i = 35 stands at
                 // (-12.5, 0.6, -7) and its partner at (-12.3, 1.8, -7). That makes 192 boxes.
                 const Vec3 at{float(i % 16) * 2.5f - 20, 0.6f + 0.05f * float(i % 7),
                               float(i / 16) * 2.5f - 12};
                 out.push_back(s.box(at));
                 if (i % 5 == 0) out.push_back(s.box(at + Vec3{0.2f, 1.2f, 0}));
             }
             out.push_back(s.ball({-24, 0.5f, -12}, 0.5f));
             return out;
         },
         [](PhysicsScene& s, const std::vector<BodyId>& b, int i) {
             // The ball starts at z = -12, in line with the first row of the grid, and runs along
             // it.
             if (i == 200) s.world.set_linear_velocity(b.back(), {12, 0, 0});
         }},
        {"bodies and shapes removed from a resting pile while others move", 400, true,
         [](PhysicsScene& s) {
             std::vector<BodyId> out{s.ground()};
             for (int i = 0; i < 4; ++i)
                 out.push_back(s.box({0, 0.5f + float(i), 0}));
             for (int i = 0; i < 4; ++i)
                 out.push_back(s.box({3 + float(i) * 1.01f, 0.5f, 0}));
             out.push_back(s.ball({3, 4, 0}));
             return out;
         },
         [](PhysicsScene& s, const std::vector<BodyId>& b, int i) {
             // b[1] to b[4] are the stack, b[5] to b[8] the row and b[9] the ball. Removed ids
             // stay in the compared list on purpose: both worlds must also agree on what a missing
             // body reads as.
             if (i == 150) s.world.remove_body(b[2]);  // the stack above falls
             if (i == 160) s.world.remove_shape(s.world.shapes(b[5]).front());
             if (i == 200) s.world.set_linear_velocity(b.back(), {0, -3, 0});
             if (i == 230) s.world.remove_body(b[6]);  // under the ball, awake
             if (i == 260) s.world.set_enabled(b[7], false);
             if (i == 320) s.world.set_enabled(b[7], true);
         }},
        {"resting contacts reported every step, layers parted and joined again", 400, true,
         [](PhysicsScene& s) {
             s.world.set_report_collision_stay(true);
             std::vector<BodyId> out{s.ground()};
             for (int i = 0; i < 3; ++i)
                 out.push_back(s.box({float(i) * 2, 0.5f, 0}));
             out.push_back(s.box({2, 3, 0}));
             // On its own layer, the upper box can be parted from the default layer without
             // touching the collisions of the others.
             s.world.set_layer(out.back(), 3);
             return out;
         },
         [](PhysicsScene& s, const std::vector<BodyId>& b, int i) {
             (void)b;
             if (i == 150) s.world.set_layers_collide(0, 3, false);  // the top box falls through
             // Eight steps of falling take the box only about 14 cm down, so the layers are joined
             // again while it still overlaps what it rested on, and both worlds must push it out
             // alike.
             if (i == 158) s.world.set_layers_collide(0, 3, true);
             if (i == 250) s.world.set_gravity({0, -9.81f, 2});  // sleeping boxes get it too
             if (i == 260) s.world.wake_up(b[1]);
         }},
        {"a car driving over a sleeping plank", 300, false,
         [](PhysicsScene& s) {
             // The plank covers z from 4.5 to 7.5 and the car starts at z = 0, so driving straight
             // ahead takes it over the plank.
             return std::vector<BodyId>{s.ground(), s.box({0, 0.1f, 6}, {4, 0.2f, 3}, 30),
                                        car(s, {0, 0.9f, 0})};
         },
         [](PhysicsScene& s, const std::vector<BodyId>&, int i) {
             if (i == 150) drive(s, 900);
         }},
        {"a car standing on a sleeping plank drives off it (the tyres push the plank)", 400, false,
         [](PhysicsScene& s) {
             // The plank reaches from z = -7 to 7 and the wheels stand at z = -3.4 and -0.6, all
             // four on it. The car starts 0.2 m higher than in the script before, the thickness of
             // the plank.
             return std::vector<BodyId>{s.ground(), s.box({0, 0.1f, 0}, {6, 0.2f, 14}, 200),
                                        car(s, {0, 1.1f, -2})};
         },
         [](PhysicsScene& s, const std::vector<BodyId>&, int i) {
             if (i == 200) drive(s, 1500, 30);
         }},
    };
    return list;
}

// Exact comparison of every listed field, floats included, with no tolerance. Ids can be compared
// across the worlds because both were built by the same calls in the same order.
bool same(const ContactEvent& a, const ContactEvent& b) {
    return a.type == b.type && a.body == b.body && a.other == b.other && a.shape == b.shape &&
           a.other_shape == b.other_shape && a.point == b.point && a.normal == b.normal &&
           a.relative_velocity == b.relative_velocity;
}

TEST(LeanStep, GivesWhatBulletsOwnWalksGive) {
    for (const Script& script : scripts()) {
        SCOPED_TRACE(script.what);
        PhysicsScene lean, full;
        // Switched off before anything is built, so no step of this world runs the lean way. The
        // other world keeps the default.
        full.world.set_lean_step(false);
        std::vector<BodyId> a = script.build(lean), b = script.build(full);
        // Everything below pairs bodies by position and events by id, which means something only
        // if both builds gave equal ids.
        ASSERT_EQ(a, b);
        bool slept = false, woke = false;
        std::vector<bool> was_sleeping(a.size(), false);
        for (int i = 0; i < script.steps; ++i) {
            // Both worlds get their input for step i before either one advances.
            script.act(lean, a, i);
            script.act(full, b, i);
            lean.step();
            full.step();
            for (size_t k = 0; k < a.size(); ++k) {
                // The first difference ends the whole test, later scripts included: once two
                // worlds have parted, the following steps would only repeat the failure.
                ASSERT_EQ(lean.world.pose(a[k]), full.world.pose(b[k]))
                    << "body " << k << ", step " << i;
                ASSERT_EQ(lean.world.linear_velocity(a[k]), full.world.linear_velocity(b[k]))
                    << "body " << k << ", step " << i;
                ASSERT_EQ(lean.world.angular_velocity(a[k]), full.world.angular_velocity(b[k]))
                    << "body " << k << ", step " << i;
                ASSERT_EQ(lean.world.is_sleeping(a[k]), full.world.is_sleeping(b[k]))
                    << "body " << k << ", step " << i;
                const bool sleeping = lean.world.is_sleeping(a[k]);
                // A removed body also stops reading as asleep, so the validity check keeps a
                // removal from counting as a wake.
                woke = woke || (was_sleeping[k] && !sleeping && lean.world.is_valid(a[k]));
                was_sleeping[k] = sleeping;
                slept = slept || sleeping;
            }
            // The sizes must match before the loop, which indexes both lists by the length of the
            // first.
            ASSERT_EQ(lean.events.size(), full.events.size()) << "step " << i;
            for (size_t e = 0; e < lean.events.size(); ++e)
                ASSERT_TRUE(same(lean.events[e], full.events[e]))
                    << "event " << e << ", step " << i;
        }
        // Guards the script itself: if nothing had slept, the lean step would have had little to
        // leave out and the equality above would prove little.
        EXPECT_TRUE(slept) << "the script lets bodies fall asleep";
        if (script.wakes) {
            EXPECT_TRUE(woke) << "the script wakes a sleeping body";
        }
        EXPECT_GT(lean.events.size(), 0u);
    }
}

}  // namespace
}  // namespace bw::test
