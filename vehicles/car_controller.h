// CarController: drives a wheeled vehicle (car, truck, dumper, excavator) from the pedals,
// the gear and the steering input, and turns its visible tyres.
//
// The vehicle's object carries the Rigidbody; `wheels` is the parent of the WheelColliders
// (children 0 and 1 are the steered front wheels, the motor drives the wheels from index 2
// on, and all of them with isFourWheelDrive), so at least 3 wheels are needed. `tyre`
// (optional) is the parent of the visible tyres, child i for wheel i; its children 0 and 1
// are steering pivots whose first child is the rolling tyre.
//
// Each frame: brake release of the player's car ("Maincar"), lights, centre of mass, pedal
// power (motor torque 0.6 × enginePower N·m per driven wheel; brakes 1.5 × mass N·m per
// wheel), steering (phone: on-screen wheel or buttons; desktop: the Horizontal axis × 30°,
// and while it rests the on-screen wheel or buttons of the mode, worked by the mouse),
// torques, tyres, tyre dust.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/describe.h"

namespace bw {

class Rigidbody;
class WheelCollider;

class CarController : public Component {
public:
    // The on-screen steering wheel. Its "SteeringWheel" component is read by name through
    // reflection (its "angle" field), so this code does not depend on the UI module.
    Ref<GameObject> steerwheel;
    bool isDumper = false;
    Ref<GameObject> wheels;
    Ref<GameObject> tyre;
    Vec3 Center_of_Mass;
    Vec3 Center_of_Mass_Break;
    float enginePower = 0;
    float power = 0;
    float brake = 0;
    float steer = 0;
    float maxSteer = 40;
    float divider = 30;
    bool isForwardGear = true;
    float buttons = 0;
    bool apply_gas = false;
    bool apply_brakes = false;
    bool isPaused = false;
    Ref<CarController> carscript;
    bool isFourWheelDrive = false;
    Ref<GameObject> BackLights;
    Ref<GameObject> ReverseLights;
    Ref<GameObject> tyreParticles;
    std::string TruckContorls;
    std::string ExcuvatorControls;
    int SetStyleofvehicle = 0;
    int CT = 0;
    std::string previousCollider;
    bool touchDown = false;

    /// The desktop "Horizontal" input axis (-1..1). The one place the car reads input
    /// from: until the input module is there it reads 0; tests set it.
    static inline std::function<float()> horizontal_axis;

    /// Left/right steering buttons: -1, 0 or 1 (phone, "Button" controls).
    void carbutton(float val);
    /// Stops the pedals and holds every wheel with 0.9 × mass N·m; the next frame lets go.
    void Pause(bool val);
    /// After 1 s, the player's car becomes kinematic (parked).
    Sequence Break();
    /// Rolls the visible tyres by the wheels' rpm and turns the front pivots with the steer.
    void MoveTheTyres();
    void EnableBackLights();
    void DisableBackLights();
    void EnableReverseLights();
    void DisableReverseLights();
    void EnableTyrePaticles();
    void DisableTyreParticles();

    static void describe(Describe<CarController>& d);
    std::string validate() const override;

    /// Wheel collider `i` under `wheels` (by child index), or nullptr.
    WheelCollider* wheel(size_t i) const;
    size_t wheel_count() const { return wheel_list_.size(); }

protected:
    void on_start() override;
    void update() override;

private:
    Rigidbody* body() const;
    void find_wheels();
    float steering_wheel_angle() const;
    float read_horizontal_axis() const;

    std::vector<Ref<WheelCollider>> wheel_list_;
};

}  // namespace bw
