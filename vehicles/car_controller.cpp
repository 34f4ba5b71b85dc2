/*
 * Turns the pedal flags, the gear and the steering input into torques and steer angles for the
 * wheel colliders, then shows the result in the tyres, lights and dust. on_start caches the
 * colliders in child order and the other methods reach them through wheel(i), so a wheel's
 * position under its parent decides its role. The flags and the gear persist between frames, while
 * power and brake are rebuilt from zero in every update that finds a body. To drive the car, set
 * the flags, not the torques.
 */
#include "vehicles/car_controller.h"

#include <algorithm>

#include "gameplay/gameconstant.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/store/prefs.h"
#include "progress/persistent_keys.h"

namespace bw {

namespace {

// Wheels 0 and 1 steer; the motor drives the wheels from this index on (all of them with
// four-wheel drive).
constexpr size_t kFirstDrivenWheel = 2;
// Two steered wheels and at least one driven wheel: 2 + 1 = 3.
constexpr size_t kMinWheels = kFirstDrivenWheel + 1;

constexpr float kGasPower = 0.6f;
// Scaled by mass so that heavy vehicles brake in proportion: a 1500 kg body gets 2250 on each
// wheel.
constexpr float kBrakePerKg = 1.5f;
constexpr float kPauseBrakePerKg = 0.9f;
constexpr float kDesktopSteer = 30.0f;
constexpr float kDustRpm = 0.2f;
// rpm × 6 is degrees per second.
constexpr float kDegreesPerRpmSecond = 6.0f;

// Looks at direct children only; each comparison adds 0 or 1.
int wheel_colliders_under(const GameObject& parent) {
    int n = 0;
    for (Transform* c : parent.transform().children())
        n += c->game_object().get_component<WheelCollider>() != nullptr;
    return n;
}

}  // namespace

// wheel_list_ is not registered here because find_wheels rebuilds it from wheels.
void CarController::describe(Describe<CarController>& d) {
    d.field("steerwheel", &CarController::steerwheel)
        .field("isDumper", &CarController::isDumper)
        .field("wheels", &CarController::wheels)
        .field("tyre", &CarController::tyre)
        .field("Center_of_Mass", &CarController::Center_of_Mass)
        .field("Center_of_Mass_Break", &CarController::Center_of_Mass_Break)
        .field("enginePower", &CarController::enginePower)
        .field("power", &CarController::power)
        .field("brake", &CarController::brake)
        .field("steer", &CarController::steer)
        .field("maxSteer", &CarController::maxSteer)
        .field("divider", &CarController::divider)
        .field("isForwardGear", &CarController::isForwardGear)
        .field("buttons", &CarController::buttons)
        .field("apply_gas", &CarController::apply_gas)
        .field("apply_brakes", &CarController::apply_brakes)
        .field("isPaused", &CarController::isPaused)
        .field("carscript", &CarController::carscript)
        .field("isFourWheelDrive", &CarController::isFourWheelDrive)
        .field("BackLights", &CarController::BackLights)
        .field("ReverseLights", &CarController::ReverseLights)
        .field("tyreParticles", &CarController::tyreParticles)
        .field("TruckContorls", &CarController::TruckContorls)
        .field("ExcuvatorControls", &CarController::ExcuvatorControls)
        .field("SetStyleofvehicle", &CarController::SetStyleofvehicle)
        .field("CT", &CarController::CT)
        .field("previousCollider", &CarController::previousCollider)
        .field("touchDown", &CarController::touchDown)
        .method("carbutton", &CarController::carbutton)
        .method("Pause", &CarController::Pause)
        .method("Break", &CarController::Break)
        .method("MoveTheTyres", &CarController::MoveTheTyres)
        .method("EnableBackLights", &CarController::EnableBackLights)
        .method("DisableBackLights", &CarController::DisableBackLights)
        .method("EnableReverseLights", &CarController::EnableReverseLights)
        .method("DisableReverseLights", &CarController::DisableReverseLights)
        .method("EnableTyrePaticles", &CarController::EnableTyrePaticles)
        .method("DisableTyreParticles", &CarController::DisableTyreParticles);
}

// Returns an empty string when the setup is usable. Every child must carry a collider, not just
// three of them, because a wheel's index is its child index and a stray child would shift the
// roles of those after it.
std::string CarController::validate() const {
    if (!find_owner_body(game_object(), false)) return "needs a Rigidbody on its object";
    if (!wheels) return "wheels must name the parent of the wheel colliders";
    int n = wheel_colliders_under(*wheels);
    if (n < static_cast<int>(kMinWheels) || n != wheels->transform().child_count())
        return "wheels \"" + wheels->name() + "\" needs at least " + std::to_string(kMinWheels) +
               " children, each with a WheelCollider (0 and 1 steer, the rest are driven); found " +
               std::to_string(n) + " of " + std::to_string(wheels->transform().child_count());
    return {};
}

Rigidbody* CarController::body() const {
    return find_owner_body(game_object(), false);
}

// Gives nullptr both for an index past the end and for a child without a collider, so callers test
// the result before using it.
WheelCollider* CarController::wheel(size_t i) const {
    return i < wheel_list_.size() ? wheel_list_[i].get() : nullptr;
}

// A child without a WheelCollider still gets an empty entry. Skipping it would move later wheels
// to lower indices, out of step with the tyres.
void CarController::find_wheels() {
    wheel_list_.clear();
    if (!wheels) return;
    for (Transform* c : wheels->transform().children())
        wheel_list_.emplace_back(c->game_object().get_component<WheelCollider>());
}

void CarController::on_start() {
    find_wheels();
    if (Rigidbody* rb = body()) rb->set_center_of_mass(Center_of_Mass);
    apply_gas = false;
    isForwardGear = true;
    // The vehicle starts braked. This also keeps a kinematic body parked, since update frees it
    // only once this flag is off.
    apply_brakes = true;
    carscript = Ref<CarController>(this);
    Prefs& prefs = Prefs::of(engine());
    // A setting of 9 gives a divider of 270 / 9 = 30, the field's initial value.
    int steer_setting = prefs.get_int(keys::kSteer, keys::kSteerDefault);
    // A stored 0 would divide by zero: the authored divider stays then.
    if (steer_setting != 0) divider = 270.0f / static_cast<float>(steer_setting);
    // Only a stored 1 turns four-wheel drive on; a missing key counts as 0.
    isFourWheelDrive = prefs.get_int(keys::kFourWheelDrive, 0) == 1;
}

// The result stays within -1 to 1 whichever source supplies it, so desktop steering cannot exceed
// 30 degrees. Without a source it is 0.
float CarController::read_horizontal_axis() const {
    // A test may stand in for the input module; otherwise its "Horizontal" axis steers.
    if (horizontal_axis) return std::clamp(horizontal_axis(), -1.0f, 1.0f);
    const Input* input = engine().find<Input>();
    return input ? std::clamp(input->axis("Horizontal"), -1.0f, 1.0f) : 0.0f;
}

// Each failed lookup returns the present steer, so the wheels keep their last angle instead of
// snapping straight.
float CarController::steering_wheel_angle() const {
    // Read by name so that the car does not depend on the UI module.
    GameObject* o = steerwheel.get();
    const TypeInfo* type = types().find("SteeringWheel");
    if (!o || !type) return steer;
    Component* c = o->get_component(*type);
    const FieldInfo* angle = type->field("angle");
    if (!c || !angle) return steer;
    // The field comes back as a generic value, so it is checked to be a number before the
    // conversion.
    Value v = angle->write(type->root_of(c));
    return v.is_number() ? static_cast<float>(v.as_number()) : steer;
}

void CarController::update() {
    // Tries again while the list is empty, for wheels that were not available at start.
    if (wheel_list_.empty()) find_wheels();
    Rigidbody* rb = body();
    if (!rb) return;
    const bool main_car = game_object().compare_tag("Maincar");

    // 1-2. The player's car lets go of its parking state once the brakes are off; any
    // other vehicle stays braked.
    if (!apply_brakes && main_car && rb->isKinematic) rb->set_kinematic(false);
    if (!main_car) apply_brakes = true;

    // 3-4. Lights.
    if (apply_brakes && !apply_gas)
        EnableBackLights();
    else
        DisableBackLights();
    if (apply_gas && !isForwardGear)
        EnableReverseLights();
    else
        DisableReverseLights();

    // 5-6. Pedals: gas wins over the brake.
    rb->set_center_of_mass(Center_of_Mass);
    power = 0;
    brake = 0;
    // With both pedals held, brake stays 0 and the torque loop below clears the wheel brakes.
    if (apply_gas) {
        power = isForwardGear ? kGasPower : -kGasPower;
    } else if (apply_brakes) {
        // Replaces the driving centre of mass set just above; it is put back at the next update,
        // so it applies only while braking.
        rb->set_center_of_mass(Center_of_Mass_Break);
        brake = rb->mass * kBrakePerKg;
    }
    // In reverse with an enginePower of 1000 this gives -0.6 × 1000 = -600, and the sign turns the
    // wheels backwards.
    power *= enginePower;

    // 7. Steering of the front wheels.
    bool steered = true;
    // On a phone, a control mode other than these two leaves both steer and the colliders' angles
    // as they were.
    if (engine().platform() == Platform::phone) {
        if (Gameconstant::controls == "Steering")
            steer = steering_wheel_angle();
        else if (Gameconstant::controls == "Button")
            steer = maxSteer * buttons;
        else
            steered = false;
    } else {
        // The keys (or a controller) steer; when they rest, the mouse on the on-screen
        // controls of the steering mode does, as a finger does on a phone.
        const float axis = read_horizontal_axis();
        // The test is for exactly 0, so the slightest key or stick input takes over from the
        // on-screen controls. An axis of 0.5 steers 15 degrees; at rest in another mode the result
        // is 0.
        if (axis == 0 && Gameconstant::controls == "Steering")
            steer = steerwheel ? steering_wheel_angle() : 0.0f;
        else if (axis == 0 && Gameconstant::controls == "Button")
            steer = maxSteer * buttons;
        else
            steer = axis * kDesktopSteer;
    }
    if (steered)
        for (size_t i = 0; i < kFirstDrivenWheel; ++i)
            if (WheelCollider* w = wheel(i)) w->steerAngle = steer;

    // 8. Torques. The motor drives the wheels behind the steered pair (index 2 on): the
    // brake path frees exactly those, and four-wheel drive adds wheels 0 and 1 "also".
    for (size_t i = 0; i < wheel_list_.size(); ++i) {
        WheelCollider* w = wheel(i);
        if (!w) continue;
        const bool driven = i >= kFirstDrivenWheel;
        // With neither pedal held, brake and power are both 0, so the wheels roll freely.
        if (brake > 0) {
            w->brakeTorque = brake;
            if (driven) w->motorTorque = 0;
        } else {
            w->brakeTorque = 0;
            if (driven || isFourWheelDrive) w->motorTorque = power;
        }
    }

    // 9-10. Tyres and tyre dust.
    if (main_car) MoveTheTyres();
    // Wheel 0 stands for the whole vehicle. The small threshold in both directions keeps the dust
    // off at a standstill.
    WheelCollider* front = wheel(0);
    if (front && (front->rpm > kDustRpm || front->rpm < -kDustRpm))
        EnableTyrePaticles();
    else
        DisableTyreParticles();
}

// The roll follows the frame time: 100 rpm over a 0.02 s frame is 100 × 6 × 0.02 = 12 degrees.
void CarController::MoveTheTyres() {
    GameObject* t = tyre.get();
    if (!t) return;
    const float dt = time().delta();
    auto roll = [&](size_t i) {
        WheelCollider* w = wheel(i);
        return w ? w->rpm * kDegreesPerRpmSecond * dt : 0.0f;
    };
    const auto& children = t->transform().children();
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->rotate_about(Vec3::right(), roll(i));
    // Must follow the loop above, which rolls the pivots as well. Setting the local angles
    // discards that roll, so the pivot shows only the steering and its first child does the
    // rolling.
    for (size_t i = 0; i < kFirstDrivenWheel && i < children.size(); ++i) {
        WheelCollider* w = wheel(i);
        Transform* pivot = children[i];
        pivot->set_local_euler_angles({0, w ? w->steerAngle : 0, 0});
        if (pivot->child_count() > 0) pivot->child(0)->rotate_about(Vec3::right(), roll(i));
    }
}

// The value holds until the next call, so releasing a button has to send 0. With a maxSteer of 40,
// -1 steers to -40 degrees.
void CarController::carbutton(float val) {
    buttons = val;
}

// Both true and false clear the pedals and apply the hold; val itself is only recorded in
// isPaused. On a vehicle without the "Maincar" tag, the next update sets apply_brakes again and
// the full brake replaces the hold.
void CarController::Pause(bool val) {
    power = 0;
    brake = 0;
    isPaused = val;
    apply_gas = false;
    apply_brakes = false;
    if (wheel_list_.empty()) find_wheels();
    Rigidbody* rb = body();
    // Without a body the hold is 0, which releases the wheels.
    const float hold = rb ? rb->mass * kPauseBrakePerKg : 0.0f;
    for (size_t i = 0; i < wheel_list_.size(); ++i) {
        WheelCollider* w = wheel(i);
        if (!w) continue;
        w->brakeTorque = hold;
        if (i >= kFirstDrivenWheel) w->motorTorque = 0;
    }
}

// The tag and body are looked up after the wait, so a machine that loses the tag within that
// second is not parked. The brakes must stay on afterwards, because update makes the body dynamic
// again once apply_brakes is off.
Sequence CarController::Break() {
    co_await seconds(1);
    if (game_object().compare_tag("Maincar"))
        if (Rigidbody* rb = body()) rb->set_kinematic(true);
}

// update calls one method of each on/off pair every frame it has a body, so a state set from
// elsewhere lasts only until then.
void CarController::EnableBackLights() {
    set_active(BackLights, true);
}
void CarController::DisableBackLights() {
    set_active(BackLights, false);
}
void CarController::EnableReverseLights() {
    set_active(ReverseLights, true);
}
void CarController::DisableReverseLights() {
    set_active(ReverseLights, false);
}
void CarController::EnableTyrePaticles() {
    set_active(tyreParticles, true);
}
void CarController::DisableTyreParticles() {
    set_active(tyreParticles, false);
}

}  // namespace bw
