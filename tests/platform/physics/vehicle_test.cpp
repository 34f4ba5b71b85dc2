/*
 * Drives a four-wheeled box chassis through the physics world and checks what comes out: pose,
 * speed, wheel rpm and grip. A test lays the ground, builds the vehicle, lets it settle for a
 * moment, sets torques and steering, runs on and then measures. Inputs stay in force until they
 * are set again, so one drive call covers all the steps that follow. Tests with several cases
 * build a new scene for each, so no speed or contact carries over from one case to the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "physics_fixture.h"
#include "platform/physics/vehicle.h"

namespace bw::test {
namespace {

// The vehicle controller's formulas for its wheel torques.
float motor_torque(float engine_power) {
    // The result is the torque for one wheel, and drive() gives it to all four: power 1500 means
    // 900 on each.
    return 0.6f * engine_power;
}
// Grows with the mass: 1200 kg gives 1800 on each wheel.
float brake_torque(float mass) {
    return 1.5f * mass;
}

// Plain handles and a number; it owns nothing, and both ids go stale once the chassis is removed.
struct Vehicle {
    BodyId body;
    VehicleId id;
    float mass;
};

struct VehicleScene : PhysicsScene {
    /// A box chassis with four wheels (0, 1 front left/right, 2, 3 rear), front ones steering.
    Vehicle make(float mass, Pose pose = {{0, 0.8f, 0}, {}}, float radius = 0.4f,
                 Vec3 half = {0.9f, 0.3f, 2.0f}) {
        BodyDef d;
        d.pose = pose;
        d.mass = mass;
        BodyId body = world.create_body(d);
        // box_shape takes full edge lengths, so the half extents are doubled.
        world.add_shape(body, box_shape(half * 2.0f));
        VehicleDef v;
        for (int i = 0; i < 4; ++i) {
            WheelDef w;
            // Wheels sit 0.1 m in from the sides and 0.6 m in from the ends. With the default half
            // extents, wheel 0 is at (-0.8, 0, 1.4) and wheel 3 at (0.8, 0, -1.4).
            w.connection = {i % 2 ? half.x - 0.1f : -half.x + 0.1f, 0,
                            i < 2 ? half.z - 0.6f : -half.z + 0.6f};
            w.radius = radius;
            w.steer = i < 2;
            // Springs scaled to the load so the heavy machine rides like the car.
            w.spring = 35000.0f * mass / 1200.0f;
            // At 12000 kg the spring is 350000 and the damper 45000, ten times the car's values
            // for ten times the load.
            w.damper = 4500.0f * mass / 1200.0f;
            v.wheels.push_back(w);
        }
        std::string error;
        VehicleId id = create_vehicle(world, body, v, &error);
        EXPECT_FALSE(id.is_null()) << error;
        return {body, id, mass};
    }

    // Sets all three inputs on every wheel each time, so an argument left out means zero:
    // drive(car, 0) also releases the brakes and straightens the wheels. Rear wheels are handed
    // the steer angle too, but were defined as not steering.
    void drive(const Vehicle& v, float motor, float brake = 0, float steer = 0) {
        for (int i = 0; i < 4; ++i) {
            set_motor_torque(world, v.id, i, motor);
            set_brake_torque(world, v.id, i, brake);
            set_steer_angle(world, v.id, i, steer);
        }
    }

    // The cast cuts off the fraction, so half a step is added to round to the nearest count.
    // Otherwise 0.1 s could come out as 4 steps instead of 5.
    void run(float seconds) { step(static_cast<int>(seconds / kDt + 0.5f)); }
};

// The scene is a class of its own so that a test can also create several as plain objects; this
// joins it with the GoogleTest base for tests that need just one.
struct VehicleFixture : ::testing::Test, VehicleScene {};

TEST_F(VehicleFixture, SettlesOnItsSuspensionWithAllWheelsDown) {
    ground();
    Vehicle car = make(1200);
    run(3);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(wheel_grounded(world, car.id, i)) << i;
    Pose p = world.pose(car.body);
    // Wheel centres sit one radius above the ground, below their connection points.
    Pose w0 = wheel_pose(world, car.id, 0);
    EXPECT_NEAR(w0.position.y, 0.4f, 0.02f);
    EXPECT_LT(w0.position.y, p.position.y);
    // The connection points have height 0 in the chassis, so the chassis origin is also their
    // height. The wheel may hang at most 0.3 m below it, plus 1 cm of slack.
    EXPECT_GT(w0.position.y, p.position.y - 0.3f - 0.01f);
    EXPECT_NEAR(w0.position.x, -0.8f, 0.01f);
    EXPECT_NEAR(w0.position.z, 1.4f, 0.01f);
    EXPECT_NEAR(vehicle_speed(world, car.id), 0, 0.01f);
    EXPECT_NEAR(wheel_rpm(world, car.id, 0), 0, 1.0f);
}

TEST(Vehicle, ForwardTorqueDrivesForwardWithPositiveRpmAndReverseGoesBack) {
    struct Case {
        float sign;
    };
    // Multiplying each result by the sign lets one set of lower bounds serve both directions: in
    // reverse, z = -6 becomes 6 and passes the bound of 5.
    for (Case c : {Case{1}, Case{-1}}) {
        SCOPED_TRACE(c.sign);
        VehicleScene scene;
        PhysicsWorld& world = scene.world;
        scene.ground(200);
        Vehicle car = scene.make(1200);
        scene.run(1);
        scene.drive(car, c.sign * motor_torque(1500));
        scene.run(3);
        Pose p = world.pose(car.body);
        EXPECT_GT(c.sign * p.position.z, 5.0f);
        EXPECT_NEAR(p.position.x, 0, 0.05f);
        EXPECT_GT(c.sign * wheel_rpm(world, car.id, 0), 100.0f);
        EXPECT_GT(c.sign * vehicle_speed(world, car.id), 5.0f);
        // rpm matches the rolling speed: v = rpm / 60 * 2 pi r.
        float rolled = wheel_rpm(world, car.id, 0) / 60.0f * 2 * kPi * 0.4f;
        // With radius 0.4 one turn rolls 2.51 m, so 191 rpm is about 8 m/s. The margin leaves room
        // for a little slip.
        EXPECT_NEAR(rolled, vehicle_speed(world, car.id), 0.3f);
    }
}

TEST(Vehicle, CarReachesABriskSpeedAndTheHeavyMachineIsSlower) {
    struct Case {
        float mass, engine_power, radius;
        float min_kmh, max_kmh;
    };
    // The heavy machine gets 3600 on each wheel against 900 for the first car: four times the
    // torque for ten times the mass, on larger wheels. That is why its range lies so much lower.
    const Case cases[] = {
        {1200, 1500, 0.4f, 40, 70},
        {1200, 3000, 0.4f, 40, 75},
        {12000, 6000, 0.6f, 5, 35},
    };
    for (const Case& c : cases) {
        // The sums 2700, 4200 and 18000 differ, which is enough to tell the cases apart in a
        // failure message.
        SCOPED_TRACE(c.mass + c.engine_power);
        VehicleScene scene;
        PhysicsWorld& world = scene.world;
        scene.ground(400);
        Vehicle v = scene.make(c.mass, {{0, 1.0f, 0}, {}}, c.radius);
        scene.run(1);
        scene.drive(v, motor_torque(c.engine_power));
        scene.run(6);
        float kmh = vehicle_speed(world, v.id) * 3.6f;
        EXPECT_GE(kmh, c.min_kmh);
        EXPECT_LE(kmh, c.max_kmh);
    }
}

TEST_F(VehicleFixture, BrakesStopTheCarWithinAFewMetres) {
    ground(400);
    Vehicle car = make(1200);
    run(1);
    drive(car, motor_torque(2000));
    // The loop has no step limit, so it relies on this torque being enough to reach 12 m/s.
    while (vehicle_speed(world, car.id) < 12.0f)
        step();  // about 43 km/h
    Vec3 start = world.pose(car.body).position;
    drive(car, 0, brake_torque(1200));
    run(4);
    float travelled = distance(world.pose(car.body).position, start);
    // From 12 m/s, stopping in 12 m means a mean deceleration of 144 / 24 = 6 m/s², and in 4 m it
    // would be 18 m/s². The two bounds hold the tyres' grip between these.
    EXPECT_LT(travelled, 12.0f);
    EXPECT_GT(travelled, 4.0f);  // not a wall: the tyres' grip limits it
    EXPECT_NEAR(vehicle_speed(world, car.id), 0, 0.05f);
    EXPECT_NEAR(wheel_rpm(world, car.id, 0), 0, 2.0f);
    // Still braked: it does not creep backwards.
    Vec3 stopped = world.pose(car.body).position;
    run(2);
    EXPECT_LT(distance(world.pose(car.body).position, stopped), 0.02f);
}

TEST_F(VehicleFixture, CoastingCarSlowsDownByItself) {
    ground(400);
    Vehicle car = make(1200);
    run(1);
    drive(car, motor_torque(2000));
    while (vehicle_speed(world, car.id) < 10.0f)
        step();
    drive(car, 0);
    run(4);
    float after = vehicle_speed(world, car.id);
    // The car enters this stretch at 10 m/s or slightly more. It must lose at least 0.3 m/s in
    // four seconds, but less than about 3.
    EXPECT_LT(after, 9.7f);
    EXPECT_GT(after, 7.0f);  // slowly
}

TEST(Vehicle, PositiveSteerTurnsTowardsPlusX) {
    for (float steer : {20.0f, -20.0f}) {
        SCOPED_TRACE(steer);
        VehicleScene scene;
        PhysicsWorld& world = scene.world;
        scene.ground(200);
        Vehicle car = scene.make(1200);
        scene.run(1);
        scene.drive(car, motor_torque(1000), 0, steer);
        // Kept short so that the chassis has hardly turned yet: the lean of the front tyre then
        // comes from the steering, and the rear tyre still points straight ahead.
        scene.run(0.1f);
        // The visible tyre turns with the steer: its forward leans the same way.
        Vec3 tyre_fwd = wheel_pose(world, car.id, 0).rotation * Vec3::forward();
        EXPECT_GT(tyre_fwd.x * steer, 0);
        Vec3 rear_fwd = wheel_pose(world, car.id, 2).rotation * Vec3::forward();
        EXPECT_NEAR(rear_fwd.x, 0, 0.02f);  // rear wheels do not steer
        scene.run(3);
        Pose p = world.pose(car.body);
        Vec3 heading = p.rotation * Vec3::forward();
        // The product makes both directions positive but also scales the bounds by 20: the car
        // must be more than 0.1 m to the side, and its heading must lean by more than 0.015.
        EXPECT_GT(p.position.x * steer, 2.0f);
        EXPECT_GT(heading.x * steer, 0.3f);
    }
}

TEST(Vehicle, BrakedCarHoldsOnATenDegreeSlopeAndRollsWithoutBrakes) {
    for (bool braked : {true, false}) {
        SCOPED_TRACE(braked);
        VehicleScene scene;
        PhysicsWorld& world = scene.world;
        // Ground falling away along +Z.
        Quat tilt = Quat::angle_axis(10, Vec3::right());
        BodyDef g;
        g.type = BodyType::Static;
        // The slab is 1 m thick and its centre lies half a metre down its own normal, so its top
        // face passes through the origin. The car is placed 0.75 m along the same normal with the
        // same tilt and lands on all wheels.
        g.pose = {tilt * Vec3{0, -0.5f, 0}, tilt};
        BodyId slope = world.create_body(g);
        world.add_shape(slope, box_shape({40, 1, 200}));
        Vehicle car = scene.make(1200, {tilt * Vec3{0, 0.75f, 0}, tilt});
        scene.drive(car, 0, braked ? brake_torque(1200) : 0);
        scene.run(1);
        // Measured after one second, so the drop onto the suspension does not count. An unbraked
        // car gains about 9.81 * sin(10°) = 1.7 m/s each second, which over five seconds takes it
        // far beyond the 5 m asked for.
        Vec3 start = world.pose(car.body).position;
        scene.run(5);
        float moved = distance(world.pose(car.body).position, start);
        if (braked)
            EXPECT_LT(moved, 0.05f);
        else
            EXPECT_GT(moved, 5.0f);
    }
}

TEST_F(VehicleFixture, RemovingTheChassisRemovesTheVehicle) {
    ground();
    Vehicle car = make(1200);
    run(0.5f);
    world.remove_body(car.body);
    // The vehicle goes with its body. Its old id must then read as zero, ignore new torque and
    // leave the world able to step on.
    EXPECT_FALSE(is_valid(world, car.id));
    EXPECT_EQ(wheel_rpm(world, car.id, 0), 0);
    set_motor_torque(world, car.id, 0, 100);  // ignored
    run(0.5f);
}

TEST_F(VehicleFixture, KinematicChassisStopsAndDrivesAgainWhenReleased) {
    ground(200);
    Vehicle car = make(1200);
    run(1);
    drive(car, motor_torque(1500));
    run(2);
    world.set_kinematic(car.body, true);
    Vec3 held = world.pose(car.body).position;
    run(1);
    EXPECT_NEAR(distance(world.pose(car.body).position, held), 0, 1e-4f);
    // No torque is set after the release: the motor value given before the hold must still be in
    // force to carry the car 2 m further.
    world.set_kinematic(car.body, false);
    run(2);
    EXPECT_GT(world.pose(car.body).position.z, held.z + 2.0f);
}

TEST_F(VehicleFixture, BadVehicleDefinitionsAreRejected) {
    BodyDef sd;
    sd.type = BodyType::Static;
    BodyId wall = world.create_body(sd);
    BodyId body = box({0, 1, 0});
    WheelDef good;
    struct Case {
        const char* name;
        BodyId chassis;
        VehicleDef def;
        const char* expect;
    };
    // Returns a definition with one wheel that is good apart from the single change, so each case
    // has one reason to fail. It takes `auto` because every lambda has its own type.
    auto one = [&](auto change) {
        VehicleDef d;
        WheelDef w = good;
        change(w);
        d.wheels.push_back(w);
        return d;
    };
    const Case cases[] = {
        {"static chassis", wall, one([](WheelDef&) {}), "dynamic body"},
        {"no chassis", BodyId{}, one([](WheelDef&) {}), "dynamic body"},
        {"no wheels", body, VehicleDef{}, "at least one wheel"},
        {"radius", body, one([](WheelDef& w) { w.radius = 0; }), "wheel 0 radius"},
        {"travel", body, one([](WheelDef& w) { w.suspension_distance = -1; }), "suspension"},
        {"spring", body, one([](WheelDef& w) { w.spring = std::nanf(""); }), "spring"},
        {"connection", body, one([](WheelDef& w) { w.connection.x = std::nanf(""); }),
         "connection"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_TRUE(create_vehicle(world, c.chassis, c.def, &error).is_null());
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    }
    // The same body was used in most of the failed attempts, so success here shows that they left
    // no vehicle on it. The second attempt must fail because now there is one.
    ASSERT_FALSE(create_vehicle(world, body, one([](WheelDef&) {})).is_null());
    std::string error;
    EXPECT_TRUE(create_vehicle(world, body, one([](WheelDef&) {}), &error).is_null());
    EXPECT_NE(error.find("already"), std::string::npos);
}

TEST_F(VehicleFixture, IdenticalDrivesGiveIdenticalPoses) {
    // Each call builds its own scene, and chassis and wheel are compared exactly. Both steering
    // directions, motor and brakes take part, so any of them could bring out a difference.
    auto run_once = [] {
        VehicleScene f;
        f.ground(200);
        Vehicle car = f.make(1200);
        f.drive(car, 900, 0, 15);
        f.run(4);
        f.drive(car, 0, 1800, -10);
        f.run(2);
        return std::make_pair(f.world.pose(car.body), wheel_pose(f.world, car.id, 1));
    };
    EXPECT_EQ(run_once(), run_once());
}

}  // namespace
}  // namespace bw::test
