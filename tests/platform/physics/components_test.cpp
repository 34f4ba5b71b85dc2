// The component layer of physics: scenes of Rigidbody and colliders run through an Engine
// with the Physics subsystem, one fixed step per frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/mesh_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "tests/support/contact_recorder.h"

namespace bw::test {
namespace {

/// A mesh for MeshCollider without the renderer: a unit cube's corners.
class CubeMesh : public Component, public MeshSource {
public:
    static void describe(Describe<CubeMesh>&) {}
    // Bits 0, 1 and 2 of i choose the sign of x, y and z, so the eight values give each corner
    // once: i = 5 is binary 101 and gives (0.5, -0.5, 0.5).
    std::vector<Vec3> mesh_points() const override {
        std::vector<Vec3> p;
        for (int i = 0; i < 8; ++i)
            p.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
        return p;
    }
};

class PhysicsComponents : public ::testing::Test {
protected:
    // Types are registered before any scene that uses them is loaded. The build order is read so
    // that tests can load scenes by plain name. The engine takes ownership of Physics, and
    // physics_ only points at it.
    void SetUp() override {
        register_physics_types();
        ContactRecorder::add_type();
        types().add<CubeMesh>("CubeMesh");
        debug_log().set_echo(false);
        debug_log().clear();
        engine_ = std::make_unique<Engine>(BW_SOURCE_DIR "/tests/assets/physics");
        std::string e;
        ASSERT_TRUE(engine_->scenes().read_build_order(&e)) << e;
        physics_ = &engine_->add(std::make_unique<Physics>(*engine_));
    }
    // Destroys the engine together with its world and Physics, so physics_ and any component
    // reference are invalid from here on.
    void TearDown() override { engine_.reset(); }

    // A failed ASSERT leaves only this helper, not the calling test, which then usually stops in
    // object() when a path is not found.
    void load(const std::string& scene) {
        std::string e;
        ASSERT_TRUE(engine_->scenes().load_now(scene, &e)) << e;
    }
    /// Runs `n` frames of one fixed step each.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine_->frame(Time::kFixedStep);
    }
    // It has to return a reference, so a missing object is reported with its path and then thrown,
    // which ends the test as a failure.
    GameObject& object(const char* path) {
        GameObject* o = engine_->world().find_path(path);
        EXPECT_TRUE(o) << path;
        if (!o) throw std::runtime_error(path);
        return *o;
    }
    // The object must have a Rigidbody, as the pointer is dereferenced without a check.
    Rigidbody& body(const char* path) { return *object(path).get_component<Rigidbody>(); }
    // Adds a new recorder on each call, so call it once per object and keep the reference. It
    // counts only what happens after it was added.
    ContactRecorder& recorder(const char* path) {
        return object(path).add_component<ContactRecorder>();
    }

    std::unique_ptr<Engine> engine_;
    Physics* physics_ = nullptr;
};

TEST_F(PhysicsComponents, BoxFallingOnTheGroundComesToRest) {
    load("Falling");
    // A fixed step is 0.02 s, so 150 steps are 3 s: time to fall and settle. The height gets a
    // wider tolerance than the sideways drift, which should be next to nothing.
    step(150);
    Rigidbody& box = body("/Box");
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(box.transform().position().x, 0.0f, 1e-3f);
    EXPECT_LT(length(box.velocity()), 0.01f);
}

TEST_F(PhysicsComponents, CollisionReachesTheComponentsOfBothObjects) {
    load("Falling");
    // Both recorders are added before the first step so that they are there when the contact
    // begins.
    ContactRecorder& box = recorder("/Box");
    ContactRecorder& ground = recorder("/Ground");
    step(100);
    // The box goes on lying on the ground after landing, yet the count stays 1: a collision is
    // reported when contact starts, not on each step.
    EXPECT_EQ(box.collisions, 1);
    EXPECT_EQ(box.lastOther, "Ground");
    EXPECT_EQ(ground.collisions, 1);
    EXPECT_EQ(ground.lastOther, "Box");
}

// The ball moves at 5 m/s through a 1 m thick gate: about 0.3 s inside.
struct TriggerRun {
    // The pointers lead to components of the loaded scene and hold until the next load or the end
    // of the test.
    ContactRecorder* ball;
    ContactRecorder* shell;
    ContactRecorder* gate;
};

class Triggers : public PhysicsComponents {
protected:
    // Recorders are attached first, so nothing is missed. The ball then gets 5 m/s along Z, which
    // is 0.1 m per step.
    TriggerRun start_run() {
        load("Trigger");
        TriggerRun r{&recorder("/Ball"), &recorder("/Ball/Shell"), &recorder("/Gate")};
        step(1);
        body("/Ball").set_velocity({0, 0, 5});
        return r;
    }
};

TEST_F(Triggers, EnteredByAMovingBodyFiresEnterOnceStayEachStepExitOnce) {
    TriggerRun r = start_run();
    std::vector<std::string> sequence;  // what the gate received, step by step
    for (int i = 0; i < 150; ++i) {
        // The log length before and after the step shows whether the gate received anything. Steps
        // without a callback add nothing to the sequence.
        size_t before = r.gate->log.size();
        step(1);
        ASSERT_LE(r.gate->log.size(), before + 1) << "one callback per step at most";
        if (r.gate->log.size() > before) sequence.push_back(r.gate->log.back());
    }
    ASSERT_GE(sequence.size(), 3u);
    EXPECT_EQ(sequence.front(), "enter Shell");
    EXPECT_EQ(sequence.back(), "exit Shell");
    // Checks everything between the first and the last entry. Writing i + 1 < size() avoids a
    // subtraction on an unsigned size.
    for (size_t i = 1; i + 1 < sequence.size(); ++i)
        EXPECT_EQ(sequence[i], "stay Shell") << i;
    EXPECT_EQ(r.gate->enters, 1);
    EXPECT_EQ(r.gate->exits, 1);
    // Overlap from z = -1 to z = 1 at 5 m/s: 0.4 s, 20 steps, one of them the enter's.
    EXPECT_NEAR(r.gate->stays, 19, 2);
    // No step between enter and exit went without its stay.
    EXPECT_EQ(r.gate->stays + 2, static_cast<int>(sequence.size()));
}

TEST_F(Triggers, CallbacksReachTheChildColliderAndItsRigidBodysObject) {
    TriggerRun r = start_run();
    step(150);
    // The collider sits on Shell while the Rigidbody sits on its parent Ball. Both objects must
    // get the same callbacks, and the same number of stays as the gate.
    for (ContactRecorder* c : {r.ball, r.shell}) {
        EXPECT_EQ(c->enters, 1) << c->game_object().name();
        EXPECT_EQ(c->exits, 1) << c->game_object().name();
        EXPECT_EQ(c->stays, r.gate->stays) << c->game_object().name();
        EXPECT_EQ(c->lastOther, "Gate");
    }
}

TEST_F(Triggers, EnteringTwiceFiresEnterTwice) {
    TriggerRun r = start_run();
    step(100);
    // 100 steps at 0.1 m each carry the ball 10 m, well past the gate. The assertion makes sure it
    // has left before it is sent back.
    ASSERT_EQ(r.gate->exits, 1);
    body("/Ball").set_velocity({0, 0, -5});
    step(100);
    EXPECT_EQ(r.gate->enters, 2);
    EXPECT_EQ(r.gate->exits, 2);
    EXPECT_EQ(r.ball->enters, 2);
}

struct Deactivation {
    const char* what;
    const char* path;  // the object hidden while the ball sits in the gate
};
// Runs the same test for each side that can vanish: the trigger, the body, or only the child
// collider that does the touching.
class TriggerDeactivation : public Triggers, public ::testing::WithParamInterface<Deactivation> {};

TEST_P(TriggerDeactivation, FiresExitOnceOnBothSides) {
    TriggerRun r = start_run();
    body("/Ball").set_velocity({0, 0, 0});
    // Placed at rest inside the gate, so that the only thing that can end the overlap is the
    // deactivation below.
    body("/Ball").transform().set_position({0, 1, 0});
    step(3);
    ASSERT_EQ(r.gate->enters, 1);
    ASSERT_EQ(r.gate->exits, 0);
    // The exits are expected right after this call, with no step between: deactivation itself
    // delivers them, to the gate, the shell and the ball.
    object(GetParam().path).set_active(false);
    EXPECT_EQ(r.gate->exits, 1);
    EXPECT_EQ(r.shell->exits, 1);
    EXPECT_EQ(r.ball->exits, 1);
    // Remembered so that five more steps can show that neither a stay nor a second exit follows.
    int stays = r.gate->stays;
    step(5);
    EXPECT_EQ(r.gate->exits, 1);
    EXPECT_EQ(r.gate->stays, stays) << "no stay after the exit";
    // The ball has not moved, so reactivation finds the same overlap again and must report it as a
    // new enter.
    object(GetParam().path).set_active(true);
    step(2);
    EXPECT_EQ(r.gate->enters, 2) << "showing it again inside enters again";
}

INSTANTIATE_TEST_SUITE_P(, TriggerDeactivation,
                         ::testing::Values(Deactivation{"trigger", "/Gate"},
                                           Deactivation{"body", "/Ball"},
                                           Deactivation{"child collider", "/Ball/Shell"}),
                         [](const auto& param_info) {
                             // Test names may hold only letters, digits and underscores, so "child
                             // collider" becomes "child_collider".
                             std::string s = param_info.param.what;
                             for (char& c : s)
                                 if (c == ' ') c = '_';
                             return s;
                         });

/// Hides the object of the collider it touches, as a pick-up does.
class HideOnEnter : public Component {
public:
    static void describe(Describe<HideOnEnter>&) {}
    // The object is deactivated from inside the callback, while the contact that caused it is
    // still being reported.
    void on_trigger_enter(Collider& other) override { other.game_object().set_active(false); }
};

TEST_F(Triggers, ObjectHiddenByAnEnterCallbackStillGetsItsExit) {
    types().add<HideOnEnter>("HideOnEnter");
    TriggerRun r = start_run();
    object("/Gate").add_component<HideOnEnter>();
    step(60);
    // The gate's callback receives the collider, which is on Shell, so Shell is hidden and Ball
    // stays active. The enter must still be paired with exactly one exit on the gate and on the
    // ball.
    EXPECT_FALSE(object("/Ball/Shell").active_self());
    EXPECT_EQ(r.gate->enters, 1);
    EXPECT_EQ(r.gate->exits, 1);
    EXPECT_EQ(r.ball->exits, 1);
}

struct RayCase {
    const char* what;
    float max_distance;
    uint32_t mask;
    const char* hit;  // nullptr: nothing
    float distance;
};

const RayCase kRays[] = {
    {"first solid collider in line, the trigger and Ignore Raycast skipped", kUnlimited,
     kDefaultRaycastLayers, "Near", 2.5f},
    {"mask without its layer passes through it", kUnlimited, kDefaultRaycastLayers & ~layer_bit(4),
     "Far", 5.5f},
    {"every layer hits the Ignore Raycast box", kUnlimited, kAllLayers, "Hidden", 1.5f},
    {"only the Water layer", kUnlimited, layer_bit(4), "Near", 2.5f},
    {"too short", 2.0f, kDefaultRaycastLayers, nullptr, 0},
    {"mask of nothing", kUnlimited, 0, nullptr, 0},
};

TEST_F(PhysicsComponents, RayHitsTheFirstColliderInLineAndRespectsTheMask) {
    load("Rays");
    step(1);
    for (const RayCase& c : kRays) {
        auto hit = physics_->raycast({0, 1, 0}, {1, 0, 0}, c.max_distance, c.mask);
        // A case with no name expects a miss; the checks below would read an empty result, so it
        // ends here.
        if (!c.hit) {
            EXPECT_FALSE(hit) << c.what;
            continue;
        }
        ASSERT_TRUE(hit) << c.what;
        ASSERT_TRUE(hit->collider) << c.what;
        EXPECT_EQ(hit->collider->game_object().name(), c.hit) << c.what;
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.what;
        // The ray starts at x = 0 with a direction of length 1 along X, so the hit point's x
        // equals the distance.
        EXPECT_NEAR(hit->point.x, c.distance, 1e-3f) << c.what;
    }
    // With only layer 0 in the mask, Near on layer 4 is passed and Far is hit, whose Rigidbody
    // must be reported as well.
    auto far = physics_->raycast({0, 1, 0}, {1, 0, 0}, kUnlimited, layer_bit(0));
    ASSERT_TRUE(far);
    EXPECT_EQ(far->rigidbody, &body("/Far"));
    // The segment stops at x = 2.4, 0.1 short of Near's face at 2.5.
    auto line = physics_->linecast({0, 1, 0}, {2.4f, 1, 0});
    EXPECT_FALSE(line) << "the segment ends before Near";
}

TEST_F(PhysicsComponents, KinematicSwitchStopsAMovingBodyDeadAndReleasingLetsItFall) {
    load("Falling");
    Rigidbody& box = body("/Box");
    box.set_velocity({2, 0, 0});
    step(10);
    // After 10 steps, or 0.2 s, free fall gives about -2 m/s. The check proves the body is really
    // moving before it is stopped.
    ASSERT_LT(box.velocity().y, -1.0f);
    // Sets the field directly instead of calling set_kinematic, so the next step has to notice the
    // change by itself.
    box.isKinematic = true;  // as a scenario's `set` writes it
    step(1);
    // Read after the step that applies the switch, so the 20 steps that follow must leave the
    // position as it is.
    Vec3 held = box.transform().position();
    step(20);
    EXPECT_LT(distance(box.transform().position(), held), 1e-4f);
    EXPECT_LT(length(box.velocity()), 1e-4f);
    box.set_kinematic(false);
    step(20);  // 0.4 s of free fall: 0.78 m
    EXPECT_NEAR(box.transform().position().y, held.y - 0.78f, 0.05f) << "falls again from rest";
    // If the earlier 2 m/s had been kept, the box would be 0.8 m further along X after these 0.4
    // s.
    EXPECT_NEAR(box.transform().position().x, held.x, 1e-3f) << "no speed kept from before";
}

TEST_F(PhysicsComponents, KinematicBodyFollowsItsTransformAndPushesOthers) {
    load("Falling");
    // The box is given 2 s to land first, so the pusher meets it at rest on the ground.
    step(100);
    GameObject& pusher = engine_->world().create_object("Pusher");
    pusher.transform().set_position({-3, 0.5f, 0});
    pusher.add_component<BoxCollider>();
    Rigidbody& rb = pusher.add_component<Rigidbody>();
    rb.set_kinematic(true);
    for (int i = 0; i < 100; ++i) {
        // Moved by 0.03 m before each step, which is 1.5 m/s. The last value of i is 99, so the
        // path ends at -3 + 2.97 = -0.03.
        pusher.transform().set_position({-3 + 0.03f * static_cast<float>(i), 0.5f, 0});
        step(1);
    }
    EXPECT_NEAR(pusher.transform().position().x, -0.03f, 1e-4f) << "not moved by physics";
    // The pusher's front face ends at about 0.47, half a metre ahead of its centre. A box 1 m wide
    // is then centred near 0.97, and 0.8 leaves some slack.
    EXPECT_GT(body("/Box").transform().position().x, 0.8f) << "the box was pushed";
}

TEST_F(PhysicsComponents, CollidersOnChildrenOfARigidBodyBelongToIt) {
    load("Children");
    Rigidbody& cart = body("/Cart");
    BoxCollider* hull = object("/Cart/Hull").get_component<BoxCollider>();
    BoxCollider* cab = object("/Cart/Cab").get_component<BoxCollider>();
    // The link from child collider to body exists as soon as the scene is loaded, before any step.
    EXPECT_EQ(hull->attached_rigidbody(), &cart);
    EXPECT_EQ(cab->attached_rigidbody(), &cart);
    step(150);
    // Resting on the hull's bottom (0.25 below the cart's origin); the children keep their
    // places relative to the cart.
    EXPECT_NEAR(cart.transform().position().y, 0.25f, 0.02f);
    // The cab sits 0.5 above the cart's origin: 0.25 + 0.5 = 0.75. Its top is another 0.25 higher,
    // which is the 1.0 the ray finds below.
    EXPECT_NEAR(object("/Cart/Cab").transform().position().y, 0.75f, 0.03f);
    auto hit = physics_->raycast({0, 5, 1}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, cab);
    // The hit names the child's collider but the parent's body, so callers can tell the part from
    // the whole.
    EXPECT_EQ(hit->rigidbody, &cart);
    EXPECT_NEAR(hit->point.y, 1.0f, 0.03f);
}

TEST_F(PhysicsComponents, ColliderLeavesItsBodyWhenTheBodyGoesAndJoinsANewOne) {
    load("Children");
    Rigidbody& cart = body("/Cart");
    BoxCollider* hull = object("/Cart/Hull").get_component<BoxCollider>();
    // Disabling the body detaches its colliders at once. They stay in the world as static ones,
    // which the ray below confirms.
    cart.set_enabled(false);
    EXPECT_EQ(hull->attached_rigidbody(), nullptr);
    // 30 steps are 0.6 s, in which a body still in motion would have fallen about 1.8 m.
    step(30);
    EXPECT_NEAR(object("/Cart").transform().position().y, 2.0f, 1e-4f) << "static now";
    // Aimed at z = -1 to miss the cab, which sits at z = 1, and reach the hull.
    auto hit = physics_->raycast({0, 5, -1}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, hull);
    EXPECT_EQ(hit->rigidbody, nullptr);
    // Enabling the body takes the colliders back at once, and the cart falls and comes to rest as
    // in an ordinary run.
    cart.set_enabled(true);
    EXPECT_EQ(hull->attached_rigidbody(), &cart);
    step(150);
    EXPECT_NEAR(cart.transform().position().y, 0.25f, 0.02f);
}

TEST_F(PhysicsComponents, ChildColliderFollowsItsObjectWhenCodeMovesItRelativeToTheBody) {
    load("Children");
    step(150);
    GameObject& cab = object("/Cart/Cab");
    // The cab's top should now be at 0.25 + 1.5 + 0.25 = 2.0: the resting height of the cart, the
    // local offset and half the cab's height.
    cab.transform().set_local_position({0, 1.5, 1});  // a metre higher on the cart
    step(1);
    auto hit = physics_->raycast({0, 5, 1}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, cab.get_component<BoxCollider>());
    EXPECT_NEAR(hit->point.y, 2.0f, 0.03f);
    cab.transform().set_local_euler_angles({0, 90, 0});  // 1 x 0.5 x 1: the same from above
    cab.transform().set_local_position({1.5f, 0.5f, 0});
    step(1);
    auto moved = physics_->raycast({1.5f, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->collider, cab.get_component<BoxCollider>());
    EXPECT_NEAR(moved->point.y, 1.0f, 0.03f);
    // Something must still be hit at the old place, since other colliders lie below it, but no
    // longer the cab.
    auto gone = physics_->raycast({0, 5, 1}, {0, -1, 0});
    ASSERT_TRUE(gone);
    EXPECT_NE(gone->collider, cab.get_component<BoxCollider>()) << "nothing left at the old place";
}

TEST_F(PhysicsComponents, ChildTriggerLoweredByCodeMeetsAStaticCollider) {
    load("Plow");
    ContactRecorder& blade = recorder("/Truck/Blade");
    step(30);
    EXPECT_EQ(blade.enters, 0) << "raised above the bump";
    // Only the child's local position changes while the truck stays as it is, so the trigger has
    // to follow its own transform to meet the static Bump.
    object("/Truck/Blade").transform().set_local_position({0, -0.2f, 3});
    step(2);
    EXPECT_EQ(blade.enters, 1);
    EXPECT_EQ(blade.lastOther, "Bump");
    // Raising the blade again ends the overlap, which must arrive as one exit.
    object("/Truck/Blade").transform().set_local_position({0, 1.5f, 3});
    step(2);
    EXPECT_EQ(blade.exits, 1);
}

TEST_F(PhysicsComponents, StaticColliderFollowsItsObjectWhenCodeMovesIt) {
    load("StaticWall");
    step(1);
    auto before = physics_->raycast({0, 1, 0}, {1, 0, 0});
    ASSERT_TRUE(before);
    EXPECT_NEAR(before->distance, 4.5f, 1e-3f);
    GameObject& wall = object("/Wall");
    // The near face was at 4.5 with the centre at x = 5, so a centre at x = 10 puts it at 9.5.
    wall.transform().set_position({10, 1, 0});
    step(1);
    auto moved = physics_->raycast({0, 1, 0}, {1, 0, 0});
    ASSERT_TRUE(moved);
    EXPECT_NEAR(moved->distance, 9.5f, 1e-3f);
    // A reach of 6 m would still hit a wall left behind at 4.5 but cannot touch the moved one.
    EXPECT_FALSE(physics_->raycast({0, 1, 0}, {1, 0, 0}, 6.0f)) << "nothing left at the old place";
    wall.transform().set_euler_angles({0, 90, 0});  // 4 m deep along X now
    step(1);
    auto turned = physics_->raycast({0, 1, 0}, {1, 0, 0});
    ASSERT_TRUE(turned);
    // After the quarter turn the wall reaches 2 m to each side of x = 10 along the ray, so its
    // face is at 8.
    EXPECT_NEAR(turned->distance, 8.0f, 1e-3f);
}

// Static colliders skip the pose sync while nothing above them moved; whatever moves them
// (their own transform, a parent, a new parent, a parent's scale) must still reach the world.
TEST_F(PhysicsComponents, StaticColliderFollowsEveryChangeAboveIt) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing;
        // each gets what it needs as arguments.
        void (*apply)(World&, Transform& holder, Transform& wall);
        // A negative value means that no hit is expected.
        float distance;  // along +X from (0, 1, 0) to the wall's near face
    };
    // The wall's centre starts at x = 5 with its face 0.5 nearer. Moving the parent by 3 gives
    // 7.5, a parent at x = 1 gives 5.5, and a centre at x = 2 gives 1.5.
    const Case cases[] = {
        {"nothing moved", [](World&, Transform&, Transform&) {}, 4.5f},
        {"its parent moved",
         [](World&, Transform& holder, Transform&) {
             holder.set_position({3, 0, 0});
         },
         7.5f},
        {"its parent turned half round",
         [](World&, Transform& holder, Transform&) {
             holder.set_euler_angles({0, 180, 0});
         },
         -1.0f},
        // The wall's centre goes to x = 10; its shape keeps the size it was made with.
        {"its parent scaled",
         [](World&, Transform& holder, Transform&) {
             holder.set_local_scale({2, 1, 1});
         },
         9.5f},
        {"moved under another parent, keeping its local pose",
         [](World& w, Transform&, Transform& wall) {
             GameObject& other = w.create_object("Other");
             other.transform().set_position({1, 0, 0});
             // With false the local position of x = 5 is kept, so under a parent at x = 1 the wall
             // lands at x = 6.
             wall.set_parent(&other.transform(), false);
         },
         5.5f},
        {"teleported in world space",
         [](World&, Transform&, Transform& wall) {
             wall.set_position({2, 1, 0});
         },
         1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The scene is loaded anew for each case, so changes do not add up. References to objects
        // of the previous case are no longer valid after this.
        load("StaticWall");
        GameObject& holder = engine_->world().create_object("Holder");
        Transform& wall = object("/Wall").transform();
        // With true the world pose is kept. The holder is still at the origin, so the wall's local
        // pose equals its world pose.
        wall.set_parent(&holder.transform(), true);
        step(2);
        // The pose was followed once; the world reads it again only after a change.
        c.apply(engine_->world(), holder.transform(), wall);
        step(1);
        auto hit = physics_->raycast({0, 1, 0}, {1, 0, 0}, 20.0f);
        if (c.distance < 0) {
            EXPECT_FALSE(hit) << "the wall went behind the ray's start";
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    }
}

// A body that fell asleep keeps its object's pose without write-backs; moving the object by
// code teleports it (and wakes it), and a child's world pose follows the body.
TEST_F(PhysicsComponents, SleepingBodyKeepsItsPoseAndWakesWhenCodeMovesIt) {
    load("Children");
    step(300);
    Rigidbody& cart = body("/Cart");
    // Asserted because the checks that follow say nothing about sleeping if the cart is still
    // awake.
    ASSERT_TRUE(cart.is_sleeping());
    Transform& cab = object("/Cart/Cab").transform();
    Vec3 rest = cart.transform().position();
    step(10);
    // Compared exactly, not within a tolerance: even a tiny write-back would show as a difference.
    EXPECT_EQ(cart.transform().position(), rest) << "untouched while asleep";
    // Moves the sleeping body from outside the simulation. One step later it must be awake and
    // already a little below y = 3.
    cart.transform().set_position({5, 3, 0});
    step(1);
    EXPECT_FALSE(cart.is_sleeping());
    EXPECT_LT(cart.transform().position().y, 3.0f) << "falling from the new place";
    EXPECT_NEAR(cart.transform().position().x, 5.0f, 1e-3f);
    // The cab's world position must equal its local offset (0, 0.5, 1) carried through the cart's
    // new pose.
    EXPECT_LT(distance(cab.position(), cart.transform().transform_point({0, 0.5f, 1})), 1e-4f);
    step(300);
    EXPECT_NEAR(cart.transform().position().y, 0.25f, 0.02f);
    EXPECT_NEAR(cab.position().x, 5.0f, 0.05f);
}

// A kinematic body moved through its parent follows it: the parent's change reaches it.
TEST_F(PhysicsComponents, KinematicBodyUnderAMovingParentFollowsIt) {
    load("Falling");
    GameObject& arm = engine_->world().create_object("Arm");
    GameObject& hook = engine_->world().create_object("Hook", &arm.transform());
    hook.transform().set_local_position({0, 5, 0});
    hook.add_component<BoxCollider>();
    hook.add_component<Rigidbody>().set_kinematic(true);
    step(1);
    // Only the parent moves; the hook's local position is untouched, so the change has to be found
    // through the hierarchy.
    arm.transform().set_position({4, 0, 0});
    step(1);
    auto hit = physics_->raycast({4, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->game_object().name(), "Hook");
    // The hook stays 5 m up and its box reaches 0.5 above its centre, hence 5.5.
    EXPECT_NEAR(hit->point.y, 5.5f, 1e-3f);
}

TEST_F(PhysicsComponents, MeshColliderIsTheHullOfItsObjectsMesh) {
    load("StaticWall");
    GameObject& rock = engine_->world().create_object("Rock");
    rock.transform().set_position({2, 1, 0});
    // This component stands in as the source of the mesh points, so the collider can build its
    // hull without a renderer.
    rock.add_component<CubeMesh>();
    rock.add_component<MeshCollider>();
    step(1);
    auto hit = physics_->raycast({0, 1, 0}, {1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->game_object().name(), "Rock");
    // The cube reaches from x = 1.5 to 2.5, in front of the wall at 4.5. The tolerance is wider
    // than for the box colliders in the other tests.
    EXPECT_NEAR(hit->distance, 1.5f, 0.05f);
}

// One scene that must fail to load, with the texts its error has to contain: the component and
// object, and the reason.
struct BadScene {
    const char* file;
    const char* object;
    const char* reason;
};

const BadScene kBadScenes[] = {
    {"BoxZeroSize", "BoxCollider on \"/Crate\"", "size must be above 0"},
    {"BoxNegativeSize", "BoxCollider on \"/Crate\"", "size must be above 0"},
    {"SphereNegativeRadius", "SphereCollider on \"/Ball\"", "radius must be above 0"},
    {"CapsuleZeroHeight", "CapsuleCollider on \"/Pole\"", "height must be above 0"},
    {"WheelWithoutBody", "WheelCollider on \"/Cart/Wheel\"", "needs a Rigidbody"},
    {"WheelZeroRadius", "WheelCollider on \"/Cart/Wheel\"", "radius must be above 0"},
    {"MeshWithoutMesh", "MeshCollider on \"/Rock\"", "needs a MeshFilter"},
    {"BodyZeroMass", "Rigidbody on \"/Crate\"", "mass must be above 0"},
};

TEST_F(PhysicsComponents, BadAuthoredValuesGiveAOneLineLoadErrorNamingFileAndObject) {
    // A good scene is loaded first so that the loop can check that it remains the active one after
    // each failure.
    load("StaticWall");
    for (const BadScene& c : kBadScenes) {
        // These scenes are loaded by full path instead of by name, and the same path must appear
        // in the error.
        std::string file =
            BW_SOURCE_DIR "/tests/assets/physics/scenes/bad/" + std::string(c.file) + ".json";
        std::string error;
        EXPECT_FALSE(engine_->scenes().load_now(file, &error)) << c.file;
        EXPECT_NE(error.find(file), std::string::npos) << error;
        EXPECT_NE(error.find(c.object), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(engine_->scenes().active_name(), "StaticWall") << c.file;
        // The old scene must not only stay active but also still run after the failed load.
        step(1);
    }
}

TEST_F(PhysicsComponents, ContactDeliveredDirectlyReachesTheChildColliderAndItsBody) {
    load("Trigger");
    ContactRecorder& ball = recorder("/Ball");
    ContactRecorder& shell = recorder("/Ball/Shell");
    Collider& gate = *object("/Gate").get_component<Collider>();
    // Called without any step, so the counts below come from this delivery alone. It names the
    // child object, and the recorder on the parent with the Rigidbody must be reached as well,
    // once each.
    Physics::deliver(ContactKind::trigger_enter, object("/Ball/Shell"), gate);
    EXPECT_EQ(shell.enters, 1);
    EXPECT_EQ(ball.enters, 1);
    EXPECT_EQ(ball.lastOther, "Gate");
}

}  // namespace
}  // namespace bw::test
