// A scene made after an unload must simulate as it does when made in a fresh world: the
// same poses, velocities, sleep and contact events, bit for bit, step by step, whatever was
// there before and whatever stays (bodies kept across the unload).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "physics_fixture.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace bw::test {
namespace {

// What a scene holds: it makes its bodies, then code acts on them before each step.
struct Content {
    const char* what;
    std::function<std::vector<BodyId>(PhysicsScene&)> make;
    std::function<void(PhysicsScene&, const std::vector<BodyId>&, int step)> act;
};

void no_action(PhysicsScene&, const std::vector<BodyId>&, int) {}

const std::vector<Content>& contents() {
    static const std::vector<Content> list = {
        {"a heap of boxes falling on a ground",
         [](PhysicsScene& s) {
             std::vector<BodyId> out{s.ground(30)};
             for (int i = 0; i < 24; ++i) {
                 const float x = float(i % 4) * 1.1f - 1.6f, z = float(i / 4 % 2) * 1.1f;
                 out.push_back(s.box({x + 0.2f * float(i / 8), 0.6f + float(i / 8) * 1.3f, z},
                                     {1, 1, 1}, 1, uint64_t(i + 1)));
             }
             return out;
         },
         no_action},
        {"balls rolling through triggers, one trigger riding on a body",
         [](PhysicsScene& s) {
             std::vector<BodyId> out{s.ground(30)};
             for (int i = 0; i < 3; ++i)
                 out.push_back(s.trigger({float(i) * 3, 0.5f, 0}, {1.5f, 1, 4}, uint64_t(100 + i)));
             for (int i = 0; i < 6; ++i)
                 out.push_back(s.ball({-4, 0.3f, float(i) * 0.6f - 1.5f}, 0.3f, {4, 0, 0},
                                      uint64_t(200 + i)));
             BodyId carrier = s.box({-6, 0.5f, 0.2f}, {1, 1, 1}, 2, 300);
             ShapeDef t = box_shape({2, 2, 2});
             t.is_trigger = true;
             s.world.add_shape(carrier, t);
             s.world.set_linear_velocity(carrier, {3, 0, 0});
             out.push_back(carrier);
             return out;
         },
         no_action},
        {"a kinematic paddle sweeping boxes",
         [](PhysicsScene& s) {
             std::vector<BodyId> out{s.ground(30)};
             out.push_back(s.kinematic_paddle({-5, 1, 0}));
             for (int i = 0; i < 8; ++i)
                 out.push_back(s.box({float(i % 4) * 1.2f - 1, 0.5f, float(i / 4) * 1.2f - 0.6f},
                                     {1, 1, 1}, 1, uint64_t(400 + i)));
             return out;
         },
         [](PhysicsScene& s, const std::vector<BodyId>& b, int i) {
             if (i < 120) s.world.move_kinematic(b[1], {{-5 + 0.06f * float(i + 1), 1, 0}, Quat()});
         }},
    };
    return list;
}

// Bodies kept across the unload, made before the first scene: still ones amid the scenes,
// moving or touching ones far from them.
struct Kept {
    const char* what;
    std::function<std::vector<BodyId>(PhysicsScene&)> make;
    // Whether they go on moving or touching (then both runs take an unload: see below).
    bool busy;
};

const std::vector<Kept>& kept() {
    static const std::vector<Kept> list = {
        {"nothing", [](PhysicsScene&) { return std::vector<BodyId>{}; }, false},
        {"a static post and a static trigger amid the scenes",
         [](PhysicsScene& s) {
             BodyId post = s.static_box({4, 1, 0.5f}, {1, 2, 1}, 900);
             return std::vector<BodyId>{post, s.trigger({0, 1.5f, 0}, {4, 1, 4}, 901)};
         },
         false},
        {"a box resting on its own ground",
         [](PhysicsScene& s) {
             BodyId ground = s.static_box({200, -0.5f, 0}, {10, 1, 10});
             return std::vector<BodyId>{ground, s.box({200, 0.52f, 0}, {1, 1, 1}, 1, 910)};
         },
         true},
        {"a ball rolling on its own ground through its own trigger",
         [](PhysicsScene& s) {
             BodyId ground = s.static_box({200, -0.5f, 0}, {60, 1, 10});
             return std::vector<BodyId>{ground, s.trigger({205, 0.5f, 0}, {2, 2, 4}, 921),
                                        s.ball({180, 0.3f, 0}, 0.3f, {1.5f, 0, 0}, 920)};
         },
         true},
    };
    return list;
}

// One run's record of every step after the unload.
struct Record {
    std::vector<Pose> poses;
    std::vector<Vec3> velocities;
    std::vector<bool> sleeping;
    std::vector<uint32_t> simulated;  // slots of each step's simulated bodies, in their order
    std::vector<ContactEvent> events;

    /// The state of `bodies` after a step.
    void add_step(const PhysicsWorld& world, const std::vector<BodyId>& bodies) {
        for (BodyId b : bodies) {
            poses.push_back(world.pose(b));
            velocities.push_back(world.linear_velocity(b));
            velocities.push_back(world.angular_velocity(b));
            sleeping.push_back(world.is_sleeping(b));
        }
    }
};

constexpr int kBefore = 40;  // steps of the scene before it is unloaded
constexpr int kAfter = 260;  // steps of the scene made after the unload

// Makes `keep`, then `before` (stepped kBefore times and removed, when given), then `scene`,
// and records kAfter steps of it.
Record run(const Kept& keep, const Content* before, const Content& scene) {
    PhysicsScene s;
    std::vector<BodyId> survivors = keep.make(s);
    if (before) {
        std::vector<BodyId> old = before->make(s);
        for (int i = 0; i < kBefore; ++i) {
            before->act(s, old, i);
            s.step();
        }
        for (BodyId b : old)  // in the order they were made, as an unload takes them
            s.world.remove_body(b);
        s.world.take_events();
    }
    std::vector<BodyId> bodies = scene.make(s);
    bodies.insert(bodies.end(), survivors.begin(), survivors.end());
    s.events.clear();
    Record r;
    for (int i = 0; i < kAfter; ++i) {
        scene.act(s, bodies, i);
        s.step();
        r.add_step(s.world, bodies);
        for (BodyId b : s.world.simulated_bodies())
            r.simulated.push_back(b.index);
        r.simulated.push_back(~0u);
    }
    r.events = s.events;
    return r;
}

// Events name bodies and shapes by slot (the generation of a slot used again differs).
bool same(const ContactEvent& a, const ContactEvent& b) {
    return a.type == b.type && a.body.index == b.body.index && a.other.index == b.other.index &&
           a.shape.index == b.shape.index && a.other_shape.index == b.other_shape.index &&
           a.body_user_data == b.body_user_data && a.other_user_data == b.other_user_data &&
           a.point == b.point && a.normal == b.normal && a.relative_velocity == b.relative_velocity;
}

void expect_same(const Record& got, const Record& want) {
    ASSERT_EQ(got.poses.size(), want.poses.size());
    for (size_t i = 0; i < got.poses.size(); ++i) {
        ASSERT_EQ(got.poses[i], want.poses[i]) << "record " << i;
        ASSERT_EQ(got.sleeping[i], want.sleeping[i]) << "record " << i;
    }
    for (size_t i = 0; i < got.velocities.size(); ++i)
        ASSERT_EQ(got.velocities[i], want.velocities[i]) << "record " << i / 2;
    ASSERT_EQ(got.simulated, want.simulated);
    ASSERT_EQ(got.events.size(), want.events.size());
    for (size_t i = 0; i < got.events.size(); ++i)
        ASSERT_TRUE(same(got.events[i], want.events[i])) << "event " << i;
}

// A scene made over itself or over another one, with each kind of body kept across, against
// the same scene made with no scene before it. Bodies kept that move or touch carry what
// happened to them (contacts, Bullet's lists of them) into the new scene: their reference run
// unloads a scene of its own too, so that both went through an unload.
TEST(SceneReload, SimulatesAsTheFirstLoad) {
    const std::vector<Content>& list = contents();
    Content small{"four boxes far off",
                  [](PhysicsScene& s) {
                      return std::vector<BodyId>{s.box({-300, 5, 0}), s.box({-300, 5, 5}),
                                                 s.box({-300, 5, 10}), s.box({-300, 5, 15})};
                  },
                  no_action};
    for (const Kept& keep : kept()) {
        for (size_t b = 0; b < list.size(); ++b) {
            const Record want = run(keep, keep.busy ? &small : nullptr, list[b]);
            bool events = !want.events.empty(), slept = false;
            for (bool s : want.sleeping)
                slept = slept || s;
            EXPECT_TRUE(events && slept) << list[b].what << ": the scene touches and sleeps";
            for (size_t a = 0; a < list.size(); ++a) {
                SCOPED_TRACE(std::string(list[b].what) + " over " + list[a].what + ", keeping " +
                             keep.what);
                expect_same(run(keep, &list[a], list[b]), want);
            }
        }
    }
}

// Bodies kept across an unload keep their contacts with each other: they go on (also when
// woken by a push after it) as in a world where no scene came and went beside them.
TEST(SceneReload, KeptBodiesGoOnAsWithoutTheUnload) {
    for (const Kept& keep : kept()) {
        if (!keep.busy) continue;
        for (const Content& before : contents()) {
            SCOPED_TRACE(std::string(keep.what) + " beside " + before.what);
            auto go = [&](bool with_scene) {
                PhysicsScene s;
                std::vector<BodyId> bodies = keep.make(s);
                std::vector<BodyId> old = with_scene ? before.make(s) : std::vector<BodyId>{};
                for (int i = 0; i < kBefore; ++i) {
                    if (with_scene) before.act(s, old, i);
                    s.step();
                }
                for (BodyId b : old)
                    s.world.remove_body(b);
                s.world.take_events();
                s.events.clear();
                Record r;
                for (int i = 0; i < kAfter; ++i) {
                    if (i == 30) s.world.add_force(bodies.back(), {0.4f, 3, 0}, ForceMode::Impulse);
                    s.step();
                    r.add_step(s.world, bodies);
                }
                r.events = s.events;
                return r;
            };
            const Record want = go(false);
            EXPECT_FALSE(want.events.empty());
            expect_same(go(true), want);
        }
    }
}

// --- the same through the engine: scene files loaded by name, objects kept across loads ---

// Every physics callback its object receives, in one list for all objects, in the order they
// come (with the contact of a collision, to the last bit).
class CallbackLog : public Component {
public:
    static inline std::vector<std::string>* out = nullptr;
    static void describe(Describe<CallbackLog>&) {}
    void on_trigger_enter(Collider& other) override { note("enter", other); }
    void on_trigger_stay(Collider& other) override { note("stay", other); }
    void on_trigger_exit(Collider& other) override { note("exit", other); }
    void on_collision_enter(const Collision& c) override {
        if (!c.collider) return;
        char contact[160];
        std::snprintf(contact, sizeof contact, " %a %a %a / %a %a %a", double(c.point.x),
                      double(c.point.y), double(c.point.z), double(c.relative_velocity.x),
                      double(c.relative_velocity.y), double(c.relative_velocity.z));
        note("collide", *c.collider, contact);
    }

private:
    void note(const char* what, Collider& other, const char* more = "") {
        if (out)
            out->push_back(game_object().name() + " " + what + " " + other.game_object().name() +
                           more);
    }
};

struct EngineRecord {
    std::vector<std::string> bodies;  // path of each body, every frame
    std::vector<Pose> poses;
    std::vector<bool> sleeping;
    std::vector<std::string> log;
};

// Loads `before` (when given) and runs kBefore frames, then loads ReloadYard and records
// kAfter frames. `keep`: a static post and a static trigger the yard's boxes fall through,
// made in code before the first load and kept across loads.
EngineRecord run_engine(const char* before, bool keep) {
    register_physics_types();
    types().add<CallbackLog>("CallbackLog");
    debug_log().set_echo(false);
    auto engine = std::make_unique<Engine>(BW_SOURCE_DIR "/tests/assets/physics");
    std::string e;
    EXPECT_TRUE(engine->scenes().read_build_order(&e)) << e;
    engine->add(std::make_unique<Physics>(*engine));
    EngineRecord r;
    CallbackLog::out = &r.log;
    if (keep) {
        // Made inactive and switched on once filled in: their shapes are made when enabled.
        GameObject& post = engine->world().create_object("KeptPost");
        post.set_active(false);
        post.transform().set_position({8, 1, 0});
        post.add_component<BoxCollider>().size = {1, 2, 1};
        GameObject& gate = engine->world().create_object("KeptGate");
        gate.set_active(false);
        gate.transform().set_position({0, 2, 0});
        auto& trigger = gate.add_component<BoxCollider>();
        trigger.size = {2, 1, 2};
        trigger.isTrigger = true;
        gate.add_component<CallbackLog>();
        for (GameObject* o : {&post, &gate}) {
            o->set_active(true);
            engine->world().mark_persistent(o);
        }
    }
    if (before) {
        EXPECT_TRUE(engine->scenes().load_now(before, &e)) << e;
        for (int i = 0; i < kBefore; ++i)
            engine->frame(Time::kFixedStep);
    }
    EXPECT_TRUE(engine->scenes().load_now("ReloadYard", &e)) << e;
    r.log.clear();
    for (int i = 0; i < kAfter; ++i) {
        engine->frame(Time::kFixedStep);
        r.log.push_back("frame " + std::to_string(i));
        for (Rigidbody* rb : engine->world().find_components<Rigidbody>()) {
            r.bodies.push_back(rb->game_object().path());
            r.poses.push_back({rb->transform().position(), rb->transform().rotation()});
            r.sleeping.push_back(rb->is_sleeping());
        }
    }
    CallbackLog::out = nullptr;
    return r;
}

// A scene file loaded over itself or over another scene, with or without objects kept across
// the loads, runs as it runs when loaded first: its objects move the same to the last bit and
// its callbacks come in the same order.
TEST(SceneReload, AnEngineSceneRunsAsWhenLoadedFirst) {
    for (bool keep : {false, true}) {
        const EngineRecord want = run_engine(nullptr, keep);
        int enters = 0, collisions = 0;
        for (const std::string& line : want.log) {
            enters += line.find(" enter ") != std::string::npos;
            collisions += line.find(" collide ") != std::string::npos;
        }
        EXPECT_GT(enters, 0);
        EXPECT_GT(collisions, 0);
        for (const char* before : {"ReloadYard", "ReloadOther"}) {
            SCOPED_TRACE(std::string("over ") + before + (keep ? ", objects kept" : ""));
            const EngineRecord got = run_engine(before, keep);
            ASSERT_EQ(got.bodies, want.bodies);
            for (size_t i = 0; i < got.poses.size(); ++i) {
                ASSERT_EQ(got.poses[i], want.poses[i]) << got.bodies[i] << ", record " << i;
                ASSERT_EQ(got.sleeping[i], want.sleeping[i]) << got.bodies[i] << ", record " << i;
            }
            ASSERT_EQ(got.log, want.log);
        }
    }
}

}  // namespace
}  // namespace bw::test
