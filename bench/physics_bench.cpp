// One fixed physics step: 500 boxes and 10 vehicles on a ground plane through our layer and
// through plain Bullet, and the cost of trigger bookkeeping with 200 trigger volumes.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/vehicle.h"

namespace {

using namespace bw;

constexpr float kDt = 0.02f;
constexpr int kBoxes = 500;
constexpr int kVehicles = 10;

Vec3 box_position(int i) {
    return {float(i % 25) * 1.5f - 18, 0.5f, float(i / 25) * 1.5f - 15};
}
Vec3 vehicle_position(int i) {
    return {float(i) * 8 - 36, 0.8f, 60};
}
Vec3 wheel_connection(int w) {
    return {w % 2 ? 0.8f : -0.8f, 0, w < 2 ? 1.4f : -1.4f};
}

// --- through our layer ---

struct OurScene {
    PhysicsWorld world;
    std::vector<VehicleId> vehicles;

    OurScene() {
        BodyDef g;
        g.type = BodyType::Static;
        g.pose.position = {0, -0.5f, 0};
        world.add_shape(world.create_body(g), box_shape({400, 1, 400}));
        for (int i = 0; i < kBoxes; ++i) {
            BodyDef d;
            d.pose.position = box_position(i);
            d.allow_sleep = false;  // measure simulated bodies, not sleeping ones
            world.add_shape(world.create_body(d), box_shape({1, 1, 1}));
        }
        for (int i = 0; i < kVehicles; ++i) {
            BodyDef d;
            d.pose.position = vehicle_position(i);
            d.mass = 1200;
            BodyId body = world.create_body(d);
            world.add_shape(body, box_shape({1.8f, 0.6f, 4}));
            VehicleDef v;
            for (int w = 0; w < 4; ++w) {
                WheelDef wd;
                wd.connection = wheel_connection(w);
                wd.steer = w < 2;
                v.wheels.push_back(wd);
            }
            VehicleId id = create_vehicle(world, body, v);
            for (int w = 0; w < 4; ++w) {
                set_motor_torque(world, id, w, 600);
                set_steer_angle(world, id, w, 15);
            }
            vehicles.push_back(id);
        }
        for (int s = 0; s < 50; ++s)
            world.step(kDt);
    }
};

void BM_StepOurLayer(benchmark::State& state) {
    OurScene scene;
    size_t events = 0;
    for (auto _ : state) {
        scene.world.step(kDt);
        events += scene.world.take_events().size();
    }
    benchmark::DoNotOptimize(events);
}
BENCHMARK(BM_StepOurLayer)->Unit(benchmark::kMillisecond);

// --- the same world in plain Bullet ---

struct RawScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::unique_ptr<btVehicleRaycaster> raycaster;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;

    btRigidBody* add(btCollisionShape* shape, float mass, Vec3 pos) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin({pos.x, pos.y, pos.z});
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
        return bodies.back().get();
    }

    RawScene() : RawScene(kBoxes, kVehicles) {}
    RawScene(int boxes, int cars) {
        world.setGravity({0, -9.81f, 0});
        raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
        if (boxes == 0 && cars == 0) return;  // an empty world for the caller to fill
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(200, 0.5f, 200)));
        add(shapes.back().get(), 0, {0, -0.5f, 0});
        for (int i = 0; i < boxes; ++i) {
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
            add(shapes.back().get(), 1, box_position(i))
                ->forceActivationState(DISABLE_DEACTIVATION);
        }
        btRaycastVehicle::btVehicleTuning tuning;
        tuning.m_suspensionStiffness = 35000.0f / 1200;
        tuning.m_suspensionDamping = tuning.m_suspensionCompression = 4500.0f / 1200;
        tuning.m_frictionSlip = 1.2f;
        tuning.m_maxSuspensionTravelCm = 30;
        for (int i = 0; i < cars; ++i) {
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.9f, 0.3f, 2)));
            btRigidBody* chassis = add(shapes.back().get(), 1200, vehicle_position(i));
            chassis->forceActivationState(DISABLE_DEACTIVATION);
            auto v = std::make_unique<btRaycastVehicle>(tuning, chassis, raycaster.get());
            v->setCoordinateSystem(0, 1, 2);
            for (int w = 0; w < 4; ++w) {
                Vec3 c = wheel_connection(w);
                v->addWheel({c.x, c.y, c.z}, {0, -1, 0}, {-1, 0, 0}, 0.3f, 0.4f, tuning, w < 2);
                v->getWheelInfo(w).m_maxSuspensionForce = 1e9f;
                v->applyEngineForce(600 / 0.4f, w);
                if (w < 2) v->setSteeringValue(15 * kDegToRad, w);
            }
            world.addAction(v.get());
            vehicles.push_back(std::move(v));
        }
        for (int s = 0; s < 50; ++s)
            world.stepSimulation(kDt, 0, kDt);
    }

    ~RawScene() {
        for (auto& v : vehicles)
            world.removeAction(v.get());
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
    }
};

void BM_StepRawBullet(benchmark::State& state) {
    RawScene scene;
    for (auto _ : state)
        scene.world.stepSimulation(kDt, 0, kDt);
}
BENCHMARK(BM_StepRawBullet)->Unit(benchmark::kMillisecond);

// --- triggers ---

// 200 trigger boxes in a 20 x 10 grid (or none), and 100 balls without gravity flying
// back and forth along X through the first five rows, across six columns of them.
void trigger_scene(benchmark::State& state, bool with_triggers) {
    PhysicsWorld world;
    world.set_gravity({});
    if (with_triggers) {
        for (int i = 0; i < 200; ++i) {
            BodyDef d;
            d.type = BodyType::Static;
            d.pose.position = {float(i % 20) * 4, 0, float(i / 20) * 4};
            ShapeDef s = box_shape({2, 2, 2});
            s.is_trigger = true;
            world.add_shape(world.create_body(d), s);
        }
    }
    std::vector<BodyId> balls;
    for (int i = 0; i < 100; ++i) {
        BodyDef d;
        d.pose.position = {float(i % 20) - 2, 0, float(i / 20) * 4};
        d.linear_velocity = {3, 0, 0};
        d.allow_sleep = false;
        balls.push_back(world.create_body(d));
        world.add_shape(balls.back(), sphere_shape(0.3f));
    }
    size_t events = 0;
    int steps = 0;
    for (auto _ : state) {
        world.step(kDt);
        events += world.take_events().size();
        if (++steps % 400 == 0)
            for (BodyId b : balls)
                world.set_linear_velocity(b, -world.linear_velocity(b));
    }
    state.counters["events/step"] = benchmark::Counter(double(events) / double(state.iterations()));
}

void BM_Step200Triggers(benchmark::State& state) {
    trigger_scene(state, true);
}
void BM_StepNoTriggers(benchmark::State& state) {
    trigger_scene(state, false);
}
BENCHMARK(BM_Step200Triggers)->Unit(benchmark::kMicrosecond);

// N balls at rest inside one large trigger, all removed one after another (as an unload
// removes them): each removal ends one trigger pair.
void BM_RemoveBodiesInsideATrigger(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<PhysicsWorld>();
        world->set_gravity({});
        BodyDef t;
        t.type = BodyType::Static;
        ShapeDef zone = box_shape({500, 10, 500});
        zone.is_trigger = true;
        world->add_shape(world->create_body(t), zone);
        std::vector<BodyId> balls;
        for (int i = 0; i < n; ++i) {
            BodyDef d;
            d.pose.position = {float(i % 200) * 2 - 200, 0, float(i / 200) * 2 - 200};
            balls.push_back(world->create_body(d));
            world->add_shape(balls.back(), sphere_shape(0.3f));
        }
        world->step(kDt);
        world->take_events();
        state.ResumeTiming();
        for (BodyId b : balls)
            world->remove_body(b);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RemoveBodiesInsideATrigger)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepNoTriggers)->Unit(benchmark::kMicrosecond);

// --- through the components ---

/// Counts the trigger callbacks its object receives.
class TriggerCounter : public Component {
public:
    int calls = 0;
    static void describe(Describe<TriggerCounter>&) {}
    void on_trigger_enter(Collider&) override { ++calls; }
    void on_trigger_stay(Collider&) override { ++calls; }
    void on_trigger_exit(Collider&) override { ++calls; }
};

/// Makes its body hop every half second, so that it never falls asleep.
class Hopper : public Component {
public:
    static void describe(Describe<Hopper>&) {}

protected:
    void fixed_update() override {
        if (++steps_ % 25 == 0)
            if (auto* rb = game_object().get_component<Rigidbody>())
                rb->add_force({0, 3, 0}, ForceMode::Impulse);
    }

private:
    int steps_ = 0;
};

std::string vec(Vec3 v) {
    std::ostringstream s;
    s << "[" << v.x << ", " << v.y << ", " << v.z << "]";
    return s.str();
}

/// An engine on a scratch assets folder holding one generated scene, loaded.
struct ComponentScene {
    std::filesystem::path dir;
    std::unique_ptr<Engine> engine;

    ComponentScene(const std::string& name, const std::string& objects, bool load = true) {
        register_physics_types();
        types().add<TriggerCounter>("TriggerCounter");
        types().add<Hopper>("Hopper");
        debug_log().set_echo(false);
        dir = std::filesystem::temp_directory_path() / ("bw_bench_" + name);
        std::filesystem::create_directories(dir / "scenes");
        std::ofstream(dir / "build.json") << "{\"scenes\": [\"" << name << "\"]}";
        std::ofstream(dir / "scenes" / (name + ".json")) << "{\"objects\": [" << objects << "]}";
        engine = std::make_unique<Engine>(dir.string());
        engine->add(std::make_unique<Physics>(*engine));
        std::string error;
        if (!engine->scenes().read_build_order(&error) ||
            (load && !engine->scenes().load_now(name, &error)))
            throw std::runtime_error(error);
    }
    ~ComponentScene() {
        engine.reset();
        std::filesystem::remove_all(dir);
    }
    Physics& physics() { return *engine->find<Physics>(); }
};

std::string boxes_and_vehicles() {
    std::ostringstream s;
    s << R"({"name": "Ground", "position": [0, -0.5, 0],
             "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]})";
    for (int i = 0; i < kBoxes; ++i)
        s << R"(, {"name": "Box", "position": )" << vec(box_position(i))
          << R"(, "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]})";
    for (int i = 0; i < kVehicles; ++i) {
        s << R"(, {"name": "Car", "position": )" << vec(vehicle_position(i))
          << R"(, "components": [{"type": "Rigidbody", "mass": 1200},
                                 {"type": "BoxCollider", "size": [1.8, 0.6, 4]}],
               "children": [)";
        for (int w = 0; w < 4; ++w)
            s << (w ? ", " : "") << R"({"name": "W", "position": )" << vec(wheel_connection(w))
              << R"(, "components": [{"type": "WheelCollider", "motorTorque": 600,
                                      "steerAngle": )"
              << (w < 2 ? 15 : 0) << "}]}";
        s << "]}";
    }
    return s.str();
}

// The same 500 boxes and 10 vehicles as scene objects with Rigidbody, BoxCollider and
// WheelCollider components, stepped by the engine's frame (one fixed step per frame). The
// boxes are kept awake, as in the raw cases.
void BM_StepComponents(benchmark::State& state) {
    ComponentScene scene("Boxes", boxes_and_vehicles());
    std::vector<BodyId> boxes;
    for (Rigidbody* rb : scene.engine->world().find_components<Rigidbody>())
        if (rb->game_object().name() == "Box") boxes.push_back(rb->body());
    PhysicsWorld& world = scene.physics().world();
    for (int s = 0; s < 50; ++s)
        scene.engine->frame(kDt);
    for (auto _ : state) {
        for (BodyId b : boxes)
            world.wake_up(b);
        scene.engine->frame(kDt);
    }
}
BENCHMARK(BM_StepComponents)->Unit(benchmark::kMillisecond);

// The trigger case as components: 200 static trigger BoxColliders and 100 balls with
// Rigidbody and SphereCollider, every callback counted by a component on each side.
void BM_Step200TriggerComponents(benchmark::State& state) {
    std::ostringstream s;
    for (int i = 0; i < 200; ++i)
        s << (i ? ", " : "") << R"({"name": "T", "position": )"
          << vec({float(i % 20) * 4, 0, float(i / 20) * 4})
          << R"(, "components": [{"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true},
                                 {"type": "TriggerCounter"}]})";
    for (int i = 0; i < 100; ++i)
        s << R"(, {"name": "Ball", "position": )" << vec({float(i % 20) - 2, 0, float(i / 20) * 4})
          << R"(, "components": [{"type": "Rigidbody", "useGravity": false},
                                 {"type": "SphereCollider", "radius": 0.3},
                                 {"type": "TriggerCounter"}]})";
    ComponentScene scene("Triggers", s.str());
    std::vector<Rigidbody*> balls;
    for (Rigidbody* rb : scene.engine->world().find_components<Rigidbody>()) {
        rb->set_velocity({3, 0, 0});
        scene.physics().world().wake_up(rb->body());
        balls.push_back(rb);
    }
    int steps = 0;
    for (auto _ : state) {
        scene.engine->frame(kDt);
        if (++steps % 400 == 0)
            for (Rigidbody* b : balls)
                b->set_velocity(-b->velocity());
    }
    long calls = 0;
    for (TriggerCounter* c : scene.engine->world().find_components<TriggerCounter>())
        calls += c->calls;
    state.counters["callbacks/step"] = benchmark::Counter(double(calls) / double(steps));
}
BENCHMARK(BM_Step200TriggerComponents)->Unit(benchmark::kMicrosecond);

// --- many objects: cost per object and frame, unload ---

// n static box colliders on a grid, one scene object each.
std::string static_grid(int n) {
    std::ostringstream s;
    for (int i = 0; i < n; ++i)
        s << (i ? ", " : "") << R"({"name": "Post", "position": )"
          << vec({float(i % 250) * 3, 0.5f, float(i / 250) * 3})
          << R"(, "components": [{"type": "BoxCollider"}]})";
    return s.str();
}

// n boxes with a rigid body resting apart from each other on one ground.
std::string resting_boxes(int n) {
    std::ostringstream s;
    s << R"({"name": "Ground", "position": [370, -0.5, 370],
             "components": [{"type": "BoxCollider", "size": [800, 1, 800]}]})";
    for (int i = 0; i < n; ++i)
        s << R"(, {"name": "Box", "position": )"
          << vec({float(i % 250) * 3, 0.5f, float(i / 250) * 3})
          << R"(, "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]})";
    return s.str();
}

// The resting boxes and a row of `hoppers` more that never sleep, beside them.
std::string resting_and_hopping(int n, int hoppers) {
    std::ostringstream s;
    s << resting_boxes(n);
    for (int i = 0; i < hoppers; ++i)
        s << R"(, {"name": "Hopper", "position": )" << vec({float(i) * 3, 0.5f, -6})
          << R"(, "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}, )"
          << R"({"type": "Hopper"}]})";
    return s.str();
}

// One timed frame or step, apart so that an instruction count can be limited to the timed
// ones (valgrind --tool=callgrind --toggle-collect='*timed_*'); its calls are the frames.
[[gnu::noinline]] void timed_frame(Engine& engine) {
    engine.frame(kDt);
}
[[gnu::noinline]] void timed_raw_step(btDiscreteDynamicsWorld& world) {
    world.stepSimulation(kDt, 0, kDt);
}

void per_object(benchmark::State& state, double objects) {
    // Seconds per object and frame (shown in ns by the unit of the case).
    state.counters["per_object"] = benchmark::Counter(
        objects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Engine frames (one fixed step each) of a scene of static colliders that nothing moves.
void BM_FrameStaticColliders(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ComponentScene scene("Static" + std::to_string(n), static_grid(n));
    for (int i = 0; i < 150; ++i)
        scene.engine->frame(kDt);
    for (auto _ : state)
        timed_frame(*scene.engine);
    per_object(state, n);
}
BENCHMARK(BM_FrameStaticColliders)
    ->Arg(5000)
    ->Arg(50000)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1);

// Engine frames of boxes at rest on the ground, asleep after the first seconds.
void BM_FrameRestingBodies(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ComponentScene scene("Resting" + std::to_string(n), resting_boxes(n));
    for (int i = 0; i < 150; ++i)
        scene.engine->frame(kDt);
    for (auto _ : state)
        timed_frame(*scene.engine);
    per_object(state, n);
}
BENCHMARK(BM_FrameRestingBodies)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond)->MinTime(1);

// The resting boxes with 64 boxes beside them that keep hopping: the frame costs what moves.
void BM_FrameRestingBodiesWithHoppers(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ComponentScene scene("Hopping" + std::to_string(n), resting_and_hopping(n, 64));
    for (int i = 0; i < 150; ++i)
        scene.engine->frame(kDt);
    for (auto _ : state)
        timed_frame(*scene.engine);
    per_object(state, n);
}
BENCHMARK(BM_FrameRestingBodiesWithHoppers)
    ->Arg(5000)
    ->Arg(50000)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1);

// The same two worlds in plain Bullet (static boxes; boxes resting on one ground, asleep),
// for how Bullet's own step grows with the number of objects.
void raw_many(benchmark::State& state, bool resting) {
    const int n = static_cast<int>(state.range(0));
    RawScene scene(0, 0);
    btBoxShape unit(btVector3(0.5f, 0.5f, 0.5f));
    btBoxShape ground(btVector3(400, 0.5f, 400));
    if (resting) scene.add(&ground, 0, {370, -0.5f, 370});
    for (int i = 0; i < n; ++i)
        scene.add(&unit, resting ? 1.0f : 0.0f, {float(i % 250) * 3, 0.5f, float(i / 250) * 3});
    for (int s = 0; s < 150; ++s)
        scene.world.stepSimulation(kDt, 0, kDt);
    for (auto _ : state)
        timed_raw_step(scene.world);
    per_object(state, n);
}
void BM_RawStepStaticBoxes(benchmark::State& state) {
    raw_many(state, false);
}
void BM_RawStepRestingBoxes(benchmark::State& state) {
    raw_many(state, true);
}
BENCHMARK(BM_RawStepStaticBoxes)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond)->MinTime(1);
BENCHMARK(BM_RawStepRestingBoxes)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond)->MinTime(1);

// Loading a scene of n resting boxes into an empty world, and loading it again over itself
// (the old copy is unloaded first: every body and collider goes), each with its first frame.
void BM_LoadRestingBodies(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool reload = state.range(1) != 0;
    std::string name = "Load" + std::to_string(n);
    std::unique_ptr<ComponentScene> scene;
    double load_ms = 0, frame_ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!scene) scene = std::make_unique<ComponentScene>(name, resting_boxes(n), reload);
        state.ResumeTiming();
        std::string error;
        auto t0 = std::chrono::steady_clock::now();
        if (!scene->engine->scenes().load_now(name, &error)) state.SkipWithError(error.c_str());
        auto t1 = std::chrono::steady_clock::now();
        scene->engine->frame(kDt);  // the first step: what is left of Bullet's work is done
        auto t2 = std::chrono::steady_clock::now();
        load_ms += std::chrono::duration<double, std::milli>(t1 - t0).count();
        frame_ms += std::chrono::duration<double, std::milli>(t2 - t1).count();
        state.PauseTiming();
        if (!reload) scene.reset();
        state.ResumeTiming();
    }
    state.counters["load_ms"] = load_ms / double(state.iterations());
    state.counters["frame_ms"] = frame_ms / double(state.iterations());
}
BENCHMARK(BM_LoadRestingBodies)
    ->ArgNames({"bodies", "reload"})
    ->Args({5000, 0})
    ->Args({5000, 1})
    ->Args({50000, 0})
    ->Args({50000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Unloading a scene of n resting boxes (every object goes, then a frame), the engine's part
// (the objects' destruction) and the physics' part (the first step takes them out of Bullet)
// apart.
void BM_UnloadRestingBodies(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::string name = "Unload" + std::to_string(n);
    double destroy = 0, step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<ComponentScene>(name, resting_boxes(n));
        scene->engine->frame(kDt);
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        scene->engine->world().destroy_scene_objects();
        auto t1 = std::chrono::steady_clock::now();
        scene->engine->frame(kDt);
        auto t2 = std::chrono::steady_clock::now();
        destroy += std::chrono::duration<double, std::milli>(t1 - t0).count();
        step += std::chrono::duration<double, std::milli>(t2 - t1).count();
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["destroy_ms"] = destroy / double(state.iterations());
    state.counters["step_ms"] = step / double(state.iterations());
}
BENCHMARK(BM_UnloadRestingBodies)
    ->ArgName("bodies")
    ->Arg(5000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
