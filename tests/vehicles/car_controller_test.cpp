// CarController on a four-wheeled test car (tests/assets/vehicles): inputs the scenarios
// cannot hold precisely (the desktop axis, the steering wheel's angle, exact wheel rpm),
// braking distances and the tyres' motion.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "game/game_types.h"
#include "gameplay/gameconstant.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/store/prefs.h"
#include "vehicles/car_controller.h"

namespace bw::test {
namespace {

/// Stands in for the UI module's steering wheel: the car reads its "angle" by name.
class FakeSteeringWheel : public Component {
public:
    float angle = 0;
    static void describe(Describe<FakeSteeringWheel>& d) {
        // The name registered here is what the car looks up, so the string has to stay "angle"
        // even if the C++ member is renamed.
        d.field("angle", &FakeSteeringWheel::angle);
    }
};

class CarTest : public ::testing::Test {
protected:
    // Both CarController::horizontal_axis and Gameconstant::controls are statics that outlive a
    // test, so they are put back to a known state here and again in TearDown. Types are registered
    // before the engine exists and before a test can load a scene.
    void SetUp() override {
        register_physics_types();
        register_game_types();
        debug_log().set_echo(false);
        Gameconstant::controls = "Steering";
        CarController::horizontal_axis = nullptr;
        engine_ = std::make_unique<Engine>(BW_SOURCE_DIR "/tests/assets/vehicles");
        std::string e;
        ASSERT_TRUE(engine_->scenes().read_build_order(&e)) << e;
        engine_->add(std::make_unique<Prefs>());
        engine_->add(std::make_unique<Physics>(*engine_));
    }
    void TearDown() override {
        engine_.reset();
        // The lambdas that tests install capture locals of the test body by reference. Those
        // locals are gone by now, so the callback must be emptied before another engine runs a
        // frame.
        CarController::horizontal_axis = nullptr;
        Gameconstant::controls = "Steering";
    }
    // Loads a scene and runs its first frame, so anything that frame should see has to be set
    // before the call. A failed ASSERT returns only from this helper; the test body carries on
    // after it.
    void load(const char* scene = "Flat") {
        std::string e;
        ASSERT_TRUE(engine_->scenes().load_now(scene, &e)) << e;
        engine_->frame(Time::kFixedStep);
    }
    /// Frames of one fixed step each.
    void run(float seconds) {
        // Rounded rather than truncated, because a float quotient can land just below a whole
        // number and lose a frame. Less than half a fixed step gives no frames at all.
        int n = static_cast<int>(std::lround(seconds / Time::kFixedStep));
        for (int i = 0; i < n; ++i)
            engine_->frame(Time::kFixedStep);
    }
    // Throws on a wrong path so that the test fails with the path in its message instead of
    // dereferencing null.
    GameObject& object(const std::string& path) {
        GameObject* o = engine_->world().find_path(path);
        if (!o) throw std::runtime_error("no " + path);
        return *o;
    }
    CarController& car(const std::string& path = "/Car") {
        return *object(path).get_component<CarController>();
    }
    // Wheels sit under a "Wheels" child of the vehicle: "FL" with the default path resolves to
    // "/Car/Wheels/FL". The object must carry a WheelCollider, as the result is dereferenced
    // unchecked.
    WheelCollider& wheel(const std::string& name, const std::string& path = "/Car") {
        return *object(path + "/Wheels/" + name).get_component<WheelCollider>();
    }
    /// Speed over the ground. (A chassis resting on its suspension reads about g × dt
    /// upwards after a step: the suspension's push comes after Bullet has moved it.)
    float speed(const std::string& path = "/Car") {
        Vec3 v = object(path).get_component<Rigidbody>()->velocity();
        return length(Vec3{v.x, 0, v.z});
    }

    std::unique_ptr<Engine> engine_;
};

TEST_F(CarTest, DesktopAxisSteersTheFrontWheelsAndTurnsTheCar) {
    load();
    float axis = 1.0f;
    // Captured by reference, so assigning to axis later in the test changes what the car reads on
    // its next frame.
    CarController::horizontal_axis = [&] { return axis; };
    Gameconstant::controls = "Button";  // ignored on the desktop
    // Full left on the buttons contradicts the axis on purpose: the wheels can reach +30 only if
    // the buttons are ignored.
    car().buttons = -1;
    car().apply_gas = true;
    run(0.1f);
    EXPECT_FLOAT_EQ(wheel("FL").steerAngle, 30);
    EXPECT_FLOAT_EQ(wheel("FR").steerAngle, 30);
    EXPECT_FLOAT_EQ(wheel("RL").steerAngle, 0);
    run(3);
    Transform& t = object("/Car").transform();
    EXPECT_GT(t.position().x, 2.0f) << "a positive axis turns right";
    float yaw = t.euler_angles().y;
    EXPECT_GT(yaw, 20.0f);
    // The upper bound rejects a left turn that is reported as an angle near 360, which would pass
    // the lower bound alone.
    EXPECT_LT(yaw, 180.0f);
    axis = -0.5f;
    run(0.02f);
    EXPECT_FLOAT_EQ(wheel("FL").steerAngle, -15);
    // Unclamped, 4 would give 4 × 30 = 120 degrees.
    axis = 4.0f;
    run(0.02f);
    EXPECT_FLOAT_EQ(wheel("FL").steerAngle, 30) << "the axis is -1..1";
}

TEST_F(CarTest, OnADesktopTheMouseSteersWithTheOnScreenControlsWhileNoKeySteers) {
    types().add<FakeSteeringWheel>("SteeringWheel");
    load();
    GameObject& on_screen = engine_->world().create_object("Wheel");
    FakeSteeringWheel& w = on_screen.add_component<FakeSteeringWheel>();
    car().steerwheel = Ref<GameObject>(&on_screen);
    float axis = 0;
    CarController::horizontal_axis = [&] { return axis; };
    // One combination of inputs, with the front wheel angle expected from it in steer.
    struct Case {
        const char* controls;
        float axis, wheel_angle, buttons;
        float steer;
    };
    // The inputs are chosen so that the result tells which source won: the wheel gives 25, a
    // button 40 either way, and the axis 30 times its value. A key at 0.5 must therefore read 15,
    // not 25 or 40.
    const Case cases[] = {
        {"Steering", 0, 25, 1, 25},     // the wheel dragged with the mouse, unscaled
        {"Button", 0, 25, -1, -40},     // the left button: maxSteer × -1
        {"Button", 0, 25, 0, 0},        // no button held
        {"Steering", 0.5f, 25, 1, 15},  // a key steers: the axis wins
        {"Button", -1, 25, 1, -30},     // the same in the other mode
        {"Something", 0, 25, 1, 0},     // another mode: the axis only
    };
    // All cases run on the same car without a reload, so each must also replace the steer left by
    // the one before. The released button, for example, has to bring -40 back to 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.controls << " axis " << c.axis);
        Gameconstant::controls = c.controls;
        axis = c.axis;
        w.angle = c.wheel_angle;
        car().buttons = c.buttons;
        run(0.02f);
        EXPECT_FLOAT_EQ(wheel("FL").steerAngle, c.steer);
        EXPECT_FLOAT_EQ(wheel("FR").steerAngle, c.steer);
    }
    Gameconstant::controls = "Steering";
}

TEST_F(CarTest, WithoutAnInputModuleTheDesktopAxisReadsZero) {
    load();
    // A leftover value that the update must overwrite; without it the zero checks would pass even
    // if steer were never written.
    car().steer = 12;
    run(0.02f);
    EXPECT_FLOAT_EQ(car().steer, 0);
    EXPECT_FLOAT_EQ(wheel("FL").steerAngle, 0);
}

TEST_F(CarTest, PhoneSteeringControlsTakeTheWheelsAngleUnscaled) {
    types().add<FakeSteeringWheel>("SteeringWheel");
    load();
    engine_->set_platform(Platform::phone);
    GameObject& on_screen = engine_->world().create_object("Wheel");
    // Far beyond both the 30 of the axis and the 40 of the buttons, so any clamp or scale on this
    // path would show.
    on_screen.add_component<FakeSteeringWheel>().angle = 123;
    run(0.02f);
    EXPECT_FLOAT_EQ(wheel("FL").steerAngle, 0) << "no wheel assigned: the steer stays";
    car().steerwheel = Ref<GameObject>(&on_screen);
    run(0.02f);
    EXPECT_FLOAT_EQ(car().steer, 123);
    EXPECT_FLOAT_EQ(wheel("FR").steerAngle, 123);
}

TEST_F(CarTest, BrakesStopTheCarFromSpeedWithinAFewMetres) {
    load();
    car().apply_gas = true;
    run(5);
    float v0 = speed();
    // Guards the distance check below, which a car that hardly moved would pass without braking.
    // Stopping from 10 m/s within 15 m takes at least 10² / (2 × 15), about 3.3 m/s².
    ASSERT_GT(v0, 10.0f) << "about 40 km/h";
    Vec3 from = object("/Car").transform().position();
    car().apply_gas = false;
    car().apply_brakes = true;
    run(0.02f);
    EXPECT_FLOAT_EQ(wheel("FL").brakeTorque, 1800);
    EXPECT_FLOAT_EQ(wheel("RL").motorTorque, 0);
    run(5);
    EXPECT_LT(speed(), 0.05f);
    float travelled = distance(object("/Car").transform().position(), from);
    EXPECT_LT(travelled, 15.0f) << "from " << v0 << " m/s";
    EXPECT_NEAR(object("/Car").transform().position().x, 0.0f, 0.3f) << "straight";
}

TEST_F(CarTest, ParkedVehicleHoldsOnASlope) {
    load("Slope");
    // Lets the car settle on its suspension first, so that this movement does not count against
    // the 5 cm allowed afterwards.
    run(0.5f);
    Vec3 settled = object("/Car").transform().position();
    run(5);
    EXPECT_LT(distance(object("/Car").transform().position(), settled), 0.05f);
    // The test does not set this flag itself; the car has to be holding with its brakes on.
    EXPECT_TRUE(car().apply_brakes);
}

struct DustCase {
    float rpm;
    bool dust;
};

TEST_F(CarTest, TyreDustNeedsTheFrontWheelAbovePointTwoRpmEitherWay) {
    load();
    run(1);
    // The limit is strict and ignores the sign: 0.2 itself raises no dust, 0.21 does in both
    // directions.
    for (DustCase c : {DustCase{0.2f, false}, DustCase{0.21f, true}, DustCase{-0.2f, false},
                       DustCase{-0.21f, true}, DustCase{0.0f, false}}) {
        wheel("FL").rpm = c.rpm;
        // Well above the limit, so reading this wheel by mistake would turn the dust on in the
        // cases that expect none.
        wheel("FR").rpm = 5;     // only wheel 0 counts
        engine_->frame(0.001f);  // an update without a fixed step: the rpm stays as set
        EXPECT_EQ(object("/Car/Dust").active_self(), c.dust) << c.rpm;
        run(0.02f);
    }
}

TEST_F(CarTest, FourWheelDriveDrivesTheFrontWheelsToo) {
    // Stored before load(), which already runs the car's first frame.
    Prefs::of(*engine_).set_int("fourwheeldrive", 1);
    load();
    car().apply_gas = true;
    run(0.02f);
    for (const char* w : {"FL", "FR", "RL", "RR"})
        EXPECT_FLOAT_EQ(wheel(w).motorTorque, 900) << w;
    car().apply_gas = false;
    car().apply_brakes = true;
    run(0.02f);
    EXPECT_FLOAT_EQ(wheel("RL").motorTorque, 0);
    // The front wheels keep their 900 although the gas is off, and brake against it with 1800.
    EXPECT_FLOAT_EQ(wheel("FL").motorTorque, 900) << "the brake frees only the rear wheels";
    EXPECT_FLOAT_EQ(wheel("FL").brakeTorque, 1800);
}

TEST_F(CarTest, WithoutFourWheelDriveTheFrontWheelsGetNoMotor) {
    load();
    car().apply_gas = true;
    run(0.02f);
    EXPECT_FLOAT_EQ(wheel("FL").motorTorque, 0);
    EXPECT_FLOAT_EQ(wheel("RR").motorTorque, 900);
}

TEST_F(CarTest, TyresRollByRpmAndTheFrontPivotsFollowTheSteer) {
    load();
    run(1);
    const float dt = 0.01f;  // no fixed step in this frame: the rpm stays as set
    // A different value per wheel, so a tyre that rolls by another wheel's rpm is caught.
    const float rpm[] = {100, 200, 300, 400};
    const char* names[] = {"FL", "FR", "RL", "RR"};
    for (int i = 0; i < 4; ++i) {
        wheel(names[i]).rpm = rpm[i];
        std::string tyre = std::string("/Car/Tyres/") + names[i];
        // Starting from no rotation, the angle read after the frame is exactly what that frame
        // added.
        object(tyre).transform().set_local_rotation(Quat());
        // A front tyre is two objects: the outer pivot takes the steer and its "Tyre" child rolls.
        // A rear tyre is a single object that rolls itself.
        if (i < 2) object(tyre + "/Tyre").transform().set_local_rotation(Quat());
    }
    Gameconstant::controls = "Button";
    engine_->set_platform(Platform::phone);
    // A quarter of the 40 degrees that a full button gives.
    car().buttons = 0.25f;  // 10 degrees
    engine_->frame(dt);
    auto pitch = [&](const std::string& path) {
        return object(path).transform().local_rotation().euler().x;
    };
    // One rpm is 360 / 60 = 6 degrees per second, so 300 rpm over 0.01 s is 18 degrees. The
    // largest roll here is 24, well short of 90, where reading pitch back from a rotation becomes
    // ambiguous.
    EXPECT_NEAR(pitch("/Car/Tyres/RL"), 300 * 6 * dt, 1e-3f);
    EXPECT_NEAR(pitch("/Car/Tyres/RR"), 400 * 6 * dt, 1e-3f);
    Vec3 pivot = object("/Car/Tyres/FL").transform().local_euler_angles();
    EXPECT_NEAR(pivot.x, 0, 1e-3f) << "the pivot only steers";
    EXPECT_NEAR(pivot.y, 10, 1e-3f);
    EXPECT_NEAR(pitch("/Car/Tyres/FL/Tyre"), 100 * 6 * dt, 1e-3f);
    EXPECT_NEAR(pitch("/Car/Tyres/FR/Tyre"), 200 * 6 * dt, 1e-3f);
}

TEST_F(CarTest, OnlyThePlayersCarTurnsItsTyres) {
    load();
    run(1);
    // Would roll the tyre by 18 degrees in the next frame if the truck turned its tyres as the car
    // does.
    wheel("RL", "/Truck").rpm = 300;
    engine_->frame(0.01f);
    EXPECT_NEAR(object("/Truck/Tyres/RL").transform().local_euler_angles().x, 0, 1e-4f);
}

// A scene that must fail to load, and the text its error has to contain.
struct BadVehicle {
    const char* file;
    const char* reason;
};

TEST_F(CarTest, BadVehicleSceneGivesOneLineErrorNamingFileAndObject) {
    // A good scene is active first, so the last check can show that failed loads leave it in
    // place.
    load();
    const BadVehicle cases[] = {
        {"TwoWheels", "CarController on \"/Cart\": wheels \"Wheels\" needs at least 3 children"},
        {"NoBody", "CarController on \"/Cart\": needs a Rigidbody"},
        {"NoWheels", "CarController on \"/Cart\": wheels must name"},
    };
    for (const BadVehicle& c : cases) {
        // load_now is given a full file path here rather than a scene name, and the error must
        // begin its message with that same path followed by a colon.
        std::string file =
            BW_SOURCE_DIR "/tests/assets/vehicles/scenes/bad/" + std::string(c.file) + ".json";
        std::string error;
        EXPECT_FALSE(engine_->scenes().load_now(file, &error)) << c.file;
        EXPECT_NE(error.find(file + ": "), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    EXPECT_EQ(engine_->scenes().active_name(), "Flat");
}

}  // namespace
}  // namespace bw::test

namespace bw::test {
namespace {

// One tuning row: the settings to apply, how long to hold the gas, and the range in km/h the
// vehicle must then be in. The text in what only labels failures.
struct Feel {
    const char* what;
    const char* path;
    float enginePower;
    float maxDriveSpeed;
    float seconds;
    float min_kmh, max_kmh;
};

// maxDriveSpeed is in m/s and the limits in km/h, so 20 allows 72. The last row runs for 20 s to
// let the heavy machine approach its cap of 5 m/s, or 18 km/h, with 0.5 km/h of tolerance above
// it.
const Feel kFeel[] = {
    {"car, 1500", "/Car", 1500, 20, 6, 40, 60},
    {"car, 3000", "/Car", 3000, 20, 6, 55, 72},
    {"12 t machine, 4000", "/Truck", 4000, 20, 6, 8, 18},
    {"12 t machine, 8000", "/Truck", 8000, 20, 6, 15, 30},
    {"12 t machine, 8000, top speed 5 m/s", "/Truck", 8000, 5, 20, 14, 18.5f},
};

TEST_F(CarTest, AuthoredEnginePowerGivesABriskCarAndSlowerHeavyMachines) {
    for (const Feel& f : kFeel) {
        // Reloading per row puts the vehicle back at its start, at rest and with its authored
        // values. References such as c must be fetched again after it.
        load();
        CarController& c = car(f.path);
        c.enginePower = f.enginePower;
        object(f.path).get_component<Rigidbody>()->maxDriveSpeed = f.maxDriveSpeed;
        c.apply_gas = true;
        run(f.seconds);
        float kmh = speed(f.path) * 3.6f;
        EXPECT_GE(kmh, f.min_kmh) << f.what;
        EXPECT_LE(kmh, f.max_kmh) << f.what;
        // Brakes of 1.5 x mass per wheel stop it within a few metres.
        Vec3 from = object(f.path).transform().position();
        c.apply_gas = false;
        c.apply_brakes = true;
        run(6);
        EXPECT_LT(speed(f.path), 0.05f) << f.what;
        EXPECT_LT(distance(object(f.path).transform().position(), from), 15.0f) << f.what;
    }
}

}  // namespace
}  // namespace bw::test
