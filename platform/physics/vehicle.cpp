// Vehicles on Bullet's raycast vehicle. It already does what a wheeled machine needs
// (suspension rays, tyre friction with sliding, wheel spin, steering) inside the fixed
// step, and runs deterministically; this file turns torques into its forces and impulses:
//   motor:  force = torque × scale / radius, fading to 0 at the drive speed limit;
//   brake:  a cap on the impulse that stops the tyre's rolling, (torque / radius) × dt,
//           so a brake never pushes backwards and holds the vehicle on a slope;
//   rolling resistance joins the brake cap, air drag acts on the chassis.
// Its springs and dampers are per kilogram of chassis, so ours are divided by the mass.
#include <algorithm>

#include "platform/physics/physics_world_impl.h"

namespace bw {

namespace {

// Suspension rays hit solid bodies other than the chassis, on layers that touch it.
struct WheelRaycaster : btVehicleRaycaster {
    PhysicsWorld::Impl* impl = nullptr;
    const btRigidBody* chassis = nullptr;

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            using ClosestRayResultCallback::ClosestRayResultCallback;
            const PhysicsWorld::Impl* impl = nullptr;
            const btCollisionObject* self = nullptr;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                if (o == self || !o->hasContactResponse() || o->getUserIndex() < 0) return false;
                return (impl->layer_mask[static_cast<size_t>(self->getUserIndex3())] >>
                        o->getUserIndex3()) &
                       1u;
            }
        } cb(from, to);
        cb.impl = impl;
        cb.self = chassis;
        impl->world.rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        auto* body = const_cast<btRigidBody*>(btRigidBody::upcast(cb.m_collisionObject));
        if (!body) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        return body;
    }
};

std::string wheel_error(size_t i, const char* what, float value) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "vehicle: wheel %zu %s (got %g)", i, what,
                  static_cast<double>(value));
    return buf;
}

std::string validate_vehicle(const VehicleDef& d) {
    if (d.wheels.empty()) return "vehicle: needs at least one wheel";
    for (size_t i = 0; i < d.wheels.size(); ++i) {
        const WheelDef& w = d.wheels[i];
        if (!finite(w.connection))
            return "vehicle: wheel " + std::to_string(i) + " connection is not finite";
        if (!(w.radius > 0) || !std::isfinite(w.radius))
            return wheel_error(i, "radius must be positive", w.radius);
        if (!(w.suspension_distance > 0) || !std::isfinite(w.suspension_distance))
            return wheel_error(i, "suspension distance must be positive", w.suspension_distance);
        if (!(w.spring > 0) || !std::isfinite(w.spring))
            return wheel_error(i, "spring must be positive", w.spring);
        if (!(w.damper >= 0) || !std::isfinite(w.damper))
            return wheel_error(i, "damper must be >= 0", w.damper);
        if (!(w.friction > 0) || !std::isfinite(w.friction))
            return wheel_error(i, "friction must be positive", w.friction);
    }
    if (!(d.max_drive_speed > 0)) return "vehicle: max drive speed must be positive";
    if (!(d.rolling_resistance >= 0) || !(d.air_drag >= 0))
        return "vehicle: rolling resistance and air drag must be >= 0";
    return {};
}

VehicleSlot* find(PhysicsWorld& world, VehicleId id) {
    auto& vs = world.impl().vehicles;
    if (id.index >= vs.size()) return nullptr;
    VehicleSlot& v = vs[id.index];
    return v.alive && v.generation == id.generation ? &v : nullptr;
}

const VehicleSlot* find(const PhysicsWorld& world, VehicleId id) {
    return find(const_cast<PhysicsWorld&>(world), id);
}

WheelState* wheel_of(PhysicsWorld& world, VehicleId id, int wheel) {
    VehicleSlot* v = find(world, id);
    if (!v || wheel < 0 || static_cast<size_t>(wheel) >= v->wheels.size()) return nullptr;
    world.impl().bodies[v->body].rb->activate(true);
    world.impl().touch(v->body);
    return &v->wheels[static_cast<size_t>(wheel)];
}

const btWheelInfo* info_of(const PhysicsWorld& world, VehicleId id, int wheel) {
    const VehicleSlot* v = find(world, id);
    if (!v || wheel < 0 || static_cast<size_t>(wheel) >= v->wheels.size()) return nullptr;
    return &v->vehicle->getWheelInfo(wheel);
}

}  // namespace

void PhysicsWorld::Impl::vehicles_before_step(float dt) {
    for (VehicleSlot& v : vehicles) {
        if (!v.alive || !v.in_world) continue;
        BodySlot& b = bodies[v.body];
        btRigidBody& rb = *b.rb;
        const btMatrix3x3& basis = rb.getWorldTransform().getBasis();
        float hold = 0;  // N the grounded wheels' brakes can hold back
        for (size_t i = 0; i < v.wheels.size(); ++i) {
            const WheelState& w = v.wheels[i];
            auto wi = static_cast<int>(i);
            btWheelInfo& info = v.vehicle->getWheelInfo(wi);
            info.m_chassisConnectionPointCS = to_bt(w.def.connection - b.com);
            info.m_suspensionStiffness = w.def.spring / b.mass;
            info.m_wheelsDampingCompression = w.def.damper / b.mass;
            info.m_wheelsDampingRelaxation = w.def.damper / b.mass;
            float steer = w.def.steer ? w.steer * kDegToRad : 0.0f;
            v.vehicle->setSteeringValue(steer, wi);

            // Forward speed of the tyre over the ground.
            btVector3 fwd = basis * btVector3(std::sin(steer), 0, std::cos(steer));
            btVector3 at = rb.getWorldTransform() * info.m_chassisConnectionPointCS;
            float speed = fwd.dot(rb.getVelocityInLocalPoint(at - rb.getCenterOfMassPosition()));

            float drive = w.motor * kWheelTorqueScale / w.def.radius;
            if (drive * speed > 0)
                drive *= std::max(0.0f, 1.0f - std::fabs(speed) / v.def.max_drive_speed);
            float brake = w.brake * kWheelTorqueScale / w.def.radius;
            // Bullet ignores the brake while the motor pushes: the larger of the two wins.
            if (brake >= std::fabs(drive)) {
                brake -= std::fabs(drive);
                drive = 0;
            } else if (brake > 0) {
                drive -= std::copysign(brake, drive);
                brake = 0;
            }
            float load = std::max(0.0f, info.m_wheelsSuspensionForce);
            brake += v.def.rolling_resistance * load;
            v.vehicle->applyEngineForce(drive, wi);
            info.m_brake = brake * dt;
            if (info.m_raycastInfo.m_isInContact && drive == 0) hold += brake;
        }
        // Bullet applies the tyre impulses after the step has moved the chassis, so a braked
        // vehicle on a slope would creep down by gravity's share of every step. Near rest
        // the brakes hold against gravity along the chassis within the step instead.
        btVector3 ahead = basis * btVector3(0, 0, 1);
        if (hold > 0 && b.use_gravity && std::fabs(ahead.dot(rb.getLinearVelocity())) < 0.5f) {
            float pull = b.mass * world.getGravity().dot(ahead);
            rb.applyCentralForce(ahead * std::clamp(-pull, -hold, hold));
        }
        btVector3 vel = rb.getLinearVelocity();
        if (v.def.air_drag > 0) rb.applyCentralForce(-vel * vel.length() * v.def.air_drag);
    }
}

void PhysicsWorld::Impl::sync_vehicle(uint32_t body_slot) {
    BodySlot& b = bodies[body_slot];
    if (b.vehicle < 0) return;
    VehicleSlot& v = vehicles[static_cast<size_t>(b.vehicle)];
    bool want = b.enabled && !b.kinematic;
    if (want == v.in_world) return;
    if (want)
        world.addAction(v.vehicle.get());
    else
        world.removeAction(v.vehicle.get());
    v.in_world = want;
}

void PhysicsWorld::Impl::destroy_vehicle(uint32_t slot) {
    VehicleSlot& v = vehicles[slot];
    if (v.in_world) world.removeAction(v.vehicle.get());
    BodySlot& b = bodies[v.body];
    b.vehicle = -1;
    if (b.rb) {
        b.rb->forceActivationState(b.allow_sleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
        touch(v.body);
    }
    v.release();
    free_vehicles.push_back(slot);
}

VehicleId create_vehicle(PhysicsWorld& world, BodyId chassis, const VehicleDef& def,
                         std::string* error) {
    PhysicsWorld::Impl& m = world.impl();
    BodySlot* b = m.body(chassis);
    std::string e;
    if (!b || b->type != BodyType::Dynamic)
        e = "vehicle: the chassis must be a dynamic body";
    else if (b->vehicle >= 0)
        e = "vehicle: the chassis already carries a vehicle";
    else
        e = validate_vehicle(def);
    if (!e.empty()) {
        if (error) *error = std::move(e);
        return {};
    }
    uint32_t slot;
    if (!m.free_vehicles.empty()) {
        slot = m.free_vehicles.back();
        m.free_vehicles.pop_back();
    } else {
        slot = static_cast<uint32_t>(m.vehicles.size());
        m.vehicles.emplace_back();
    }
    VehicleSlot& v = m.vehicles[slot];
    v.generation += 1;
    v.alive = true;
    v.body = chassis.index;
    v.def = def;
    auto caster = std::make_unique<WheelRaycaster>();
    caster->impl = &m;
    caster->chassis = b->rb.get();
    v.raycaster = std::move(caster);
    btRaycastVehicle::btVehicleTuning tuning;
    v.vehicle = std::make_unique<btRaycastVehicle>(tuning, b->rb.get(), v.raycaster.get());
    v.vehicle->setCoordinateSystem(0, 1, 2);
    for (const WheelDef& w : def.wheels) {
        // Down the suspension, and an axle of -X: Bullet then rolls the wheel along +Z.
        btWheelInfo& info = v.vehicle->addWheel(to_bt(w.connection - b->com), btVector3(0, -1, 0),
                                                btVector3(-1, 0, 0), w.suspension_distance,
                                                w.radius, tuning, w.steer);
        info.m_maxSuspensionTravelCm = w.suspension_distance * 100.0f;
        info.m_frictionSlip = w.friction;
        info.m_maxSuspensionForce = 1e9f;
        v.wheels.push_back({w, 0, 0, 0});
    }
    // A sleeping chassis would still take suspension impulses: keep it awake.
    b->rb->forceActivationState(DISABLE_DEACTIVATION);
    b->vehicle = static_cast<int>(slot);
    m.sync_vehicle(chassis.index);
    for (int i = 0; i < v.vehicle->getNumWheels(); ++i)
        v.vehicle->updateWheelTransform(i, false);
    return {slot, v.generation};
}

void remove_vehicle(PhysicsWorld& world, VehicleId id) {
    if (find(world, id)) world.impl().destroy_vehicle(id.index);
}

bool is_valid(const PhysicsWorld& world, VehicleId id) {
    return find(world, id) != nullptr;
}

int wheel_count(const PhysicsWorld& world, VehicleId id) {
    const VehicleSlot* v = find(world, id);
    return v ? static_cast<int>(v->wheels.size()) : 0;
}

void set_motor_torque(PhysicsWorld& world, VehicleId id, int wheel, float nm) {
    if (!std::isfinite(nm)) return;
    if (WheelState* w = wheel_of(world, id, wheel)) w->motor = nm;
}

void set_brake_torque(PhysicsWorld& world, VehicleId id, int wheel, float nm) {
    if (!std::isfinite(nm)) return;
    if (WheelState* w = wheel_of(world, id, wheel)) w->brake = std::max(0.0f, nm);
}

void set_steer_angle(PhysicsWorld& world, VehicleId id, int wheel, float degrees) {
    if (!std::isfinite(degrees)) return;
    if (WheelState* w = wheel_of(world, id, wheel)) w->steer = degrees;
}

float wheel_rpm(const PhysicsWorld& world, VehicleId id, int wheel) {
    const btWheelInfo* info = info_of(world, id, wheel);
    if (!info) return 0;
    float per_step = info->m_deltaRotation;  // radians rolled in the last step
    return per_step / world.impl().last_dt * 60.0f / (2.0f * kPi);
}

Pose wheel_pose(const PhysicsWorld& world, VehicleId id, int wheel) {
    const btWheelInfo* info = info_of(world, id, wheel);
    return info ? from_bt(info->m_worldTransform) : Pose{};
}

bool wheel_grounded(const PhysicsWorld& world, VehicleId id, int wheel) {
    const btWheelInfo* info = info_of(world, id, wheel);
    return info && info->m_raycastInfo.m_isInContact;
}

float vehicle_speed(const PhysicsWorld& world, VehicleId id) {
    const VehicleSlot* v = find(world, id);
    if (!v) return 0;
    const btRigidBody& rb = *world.impl().bodies[v->body].rb;
    btVector3 fwd = rb.getWorldTransform().getBasis() * btVector3(0, 0, 1);
    return fwd.dot(rb.getLinearVelocity());
}

}  // namespace bw
