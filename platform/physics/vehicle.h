// Wheeled vehicles: raycast wheels with spring-damper suspension on a dynamic chassis body.
//
// Each wheel casts a ray down from its connection point; the suspension pushes the chassis
// up, and the tyre's contact takes motor, brake, rolling and side forces. Torques are in
// N·m at the wheel: the force at the contact is torque / radius (× kWheelTorqueScale).
// Positive steer turns right (the wheel's front swings towards +X); positive rpm rolls
// forward (+Z of the chassis). The vehicle goes when its chassis body is removed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/physics/physics_world.h"

namespace bw {

/// Authored torques are N·m: the force at the contact is torque × this / radius.
inline constexpr float kWheelTorqueScale = 1.0f;

struct VehicleId {
    uint32_t index = 0;
    uint32_t generation = 0;
    constexpr bool is_null() const { return generation == 0; }
    constexpr bool operator==(const VehicleId&) const = default;
};

/// One wheel. Defaults live here.
struct WheelDef {
    Vec3 connection;                   ///< top of the suspension, body space, m
    float radius = 0.4f;               ///< m, > 0
    float suspension_distance = 0.3f;  ///< travel below `connection`, m, > 0
    float spring = 35000.0f;           ///< N/m, > 0
    float damper = 4500.0f;            ///< N·s/m, >= 0
    float friction = 1.2f;             ///< tyre grip: the largest force is friction × load
    bool steer = false;                ///< follows set_steer_angle
    uint64_t user_data = 0;
};

/// A vehicle on `chassis`. Defaults live here.
struct VehicleDef {
    std::vector<WheelDef> wheels;
    float max_drive_speed = 20.0f;      ///< m/s where the motor's push fades to nothing
    float rolling_resistance = 0.015f;  ///< fraction of each wheel's load, opposing rolling
    float air_drag = 0.4f;              ///< N per (m/s)², on the chassis
};

/// A vehicle on dynamic `chassis`, or a null id with a one-line reason in `error`.
VehicleId create_vehicle(PhysicsWorld& world, BodyId chassis, const VehicleDef& def,
                         std::string* error = nullptr);
void remove_vehicle(PhysicsWorld& world, VehicleId vehicle);
bool is_valid(const PhysicsWorld& world, VehicleId vehicle);
int wheel_count(const PhysicsWorld& world, VehicleId vehicle);

/// Motor torque on wheel `wheel`, N·m; negative drives backwards.
void set_motor_torque(PhysicsWorld& world, VehicleId vehicle, int wheel, float nm);
/// Brake torque, N·m (>= 0). It stops the wheel but never drives it backwards.
void set_brake_torque(PhysicsWorld& world, VehicleId vehicle, int wheel, float nm);
/// Steer angle in degrees, positive to the right; only for wheels made with `steer`.
void set_steer_angle(PhysicsWorld& world, VehicleId vehicle, int wheel, float degrees);

/// Revolutions per minute, positive when rolling forward.
float wheel_rpm(const PhysicsWorld& world, VehicleId vehicle, int wheel);
/// World pose of the tyre's centre, with its steer and spin, for drawing it.
Pose wheel_pose(const PhysicsWorld& world, VehicleId vehicle, int wheel);
/// Whether the wheel touches the ground.
bool wheel_grounded(const PhysicsWorld& world, VehicleId vehicle, int wheel);
/// Forward speed of the chassis, m/s (negative when reversing).
float vehicle_speed(const PhysicsWorld& world, VehicleId vehicle);

}  // namespace bw
