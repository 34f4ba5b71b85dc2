"""The layout every drivable machine shares, in both level scenes: its wheels and tyres, the
camera anchors, the guidance arrow, the lights, the engine sound and the CarController."""

from .colours import BLACK, RED, STEEL, WHITE
from .core import asset, block, group, look, obj, ref, with_visuals

__all__ = ["CAR_Y", "TRUCK_Y", "ARROW", "arrow_model", "machine_layout"]

CAR_Y = 0.7  # the car's origin above flat ground, resting on its suspension
TRUCK_Y = 0.9

ARROW = [1.0, 0.42, 0.05, 1]  # a bright orange, unlike every machine's paint


def arrow_model():
    """The guidance arrow: a solid round arrow (assets/meshes/arrow.obj, made by
    tools/gen_arrow_mesh.py), 2 m long, lit like the world; its forward axis points at the
    target (LookAt). It casts no shadow on the machine under it."""
    comps = look(asset("meshes/arrow"), ARROW)
    if comps:
        comps[1]["castShadows"] = False
    return [obj("Model", scale=[0.9, 0.9, 0.9], comps=comps)]


def machine_layout(name, pos, mass, body_box, wheel_pos, wheel_radius, engine_power,
                   visuals, arrow_height, spring=None, damper=None, active=False,
                   rot=None, cams=None, lights=True, max_speed=None, tools=None, extra=None,
                   fixed_target=None, arrow_target=None):
    """A drivable machine: Rigidbody, "Wheels" (front-left, front-right steered first),
    "Tyres" in the same order, "FixedTargetPos", "CamerasPos" (four anchors) and
    "ArrowParent" whose first child carries the LookAt arrow. `tools` are children that move
    on their own (a plow head, a crane's turret: a tool driver wants its joint right under the
    machine's root), `extra` more components of the machine. `fixed_target` places the
    cameras' aim, `arrow_target` gives the arrow a first target of its own."""
    size, center = body_box
    wheels = []
    tyres = []
    names = ["FL", "FR", "RL", "RR", "ML", "MR"]
    for i, (x, z) in enumerate(wheel_pos):
        wc = {"type": "WheelCollider", "radius": wheel_radius, "suspensionDistance": 0.3}
        if spring:
            wc["spring"] = spring
        if damper:
            wc["damper"] = damper
        wheels.append(obj(names[i], pos=[x, 0, z], comps=[wc]))
        tyre_mesh = block("Mesh", [0, 0, 0], [2 * wheel_radius, 0.35 + wheel_radius * 0.3,
                                              2 * wheel_radius], BLACK, rot=[0, 0, 90],
                          mesh="cylinder")
        hub = block("Hub", [0, 0, 0], [wheel_radius, 0.4 + wheel_radius * 0.3, wheel_radius],
                    STEEL, rot=[0, 0, 90], mesh="cylinder")
        if i < 2:  # steering pivot, then the rolling tyre
            tyres.append(obj(names[i], pos=[x, -0.3, z],
                             children=[obj("Tyre", children=[tyre_mesh, hub])]))
        else:
            tyres.append(obj(names[i], pos=[x, -0.3, z], children=[tyre_mesh, hub]))
    length = size[2]
    cams = cams or {}
    anchors = [
        obj("Anchor0", pos=cams.get(0, [0, 1, 0])),
        obj("Anchor1", pos=cams.get(1, [0, 2.2 + size[1], -length / 2 - 3])),
        obj("Anchor2", pos=cams.get(2, [0, 1.2, length / 2 + 1])),
        obj("Anchor3", pos=cams.get(3, [0, 1.5, -length / 2])),
    ]
    rear = -length / 2 - 0.02
    children = [
        obj("Wheels", children=wheels),
        obj("Tyres", children=tyres),
        group("Body", visuals),
        obj("FixedTargetPos", pos=fixed_target or [0, 1.0, length / 2]),
        # Upright: the cameras stay behind and above a machine that tips or rolls over.
        obj("CamerasPos", comps=[{"type": "UprightFrame"}], children=anchors),
        obj("ArrowParent", pos=[0, arrow_height, 0], children=[
            obj("Arrow", comps=[dict({"type": "LookAt"},
                                     **({"target": ref(arrow_target)} if arrow_target else {}))],
                children=arrow_model())]),
    ] + list(tools or [])
    ctrl = {"type": "CarController", "enginePower": engine_power,
            "Center_of_Mass": [0, 0, 0], "Center_of_Mass_Break": [0, -0.1, 0.2],
            "wheels": ref("./Wheels"), "tyre": ref("./Tyres"),
            "steerwheel": ref("/Canvas/DrivingControls/Steer/SteeringWheel")}
    if lights:
        half_w = size[0] / 2 - 0.3
        children += [
            group("BackLights", [block("L", [-half_w, center[1], rear], [0.35, 0.2, 0.05], RED),
                                 block("R", [half_w, center[1], rear], [0.35, 0.2, 0.05], RED)],
                  active=False),
            group("ReverseLights", [block("L", [-half_w + 0.4, center[1], rear], [0.2, 0.2, 0.05],
                                          WHITE),
                                    block("R", [half_w - 0.4, center[1], rear], [0.2, 0.2, 0.05],
                                          WHITE)], active=False),
            group("FrontLights", [block("L", [-half_w, center[1], length / 2 + 0.02],
                                        [0.35, 0.25, 0.05], [1, 1, 0.7, 1]),
                                  block("R", [half_w, center[1], length / 2 + 0.02],
                                        [0.35, 0.25, 0.05], [1, 1, 0.7, 1])], active=False),
            obj("Dust", pos=[0, -0.5, -length / 2], active=False,
                comps=([{"type": "ParticleSystem", "rate": 12, "lifetime": 1.2, "speed": 0.8,
                         "startSize": 0.6, "color": [0.75, 0.68, 0.55, 0.6]}]
                       if with_visuals() else [])),
        ]
        ctrl.update({"BackLights": ref("./BackLights"), "ReverseLights": ref("./ReverseLights"),
                     "tyreParticles": ref("./Dust")})
    body = {"type": "Rigidbody", "mass": mass}
    if max_speed:
        body["maxDriveSpeed"] = max_speed
    comps = [
        body,
        {"type": "BoxCollider", "size": size, "center": center},
        ctrl,
        # The engine: a loop whose pitch follows the gas (CarAudioController).
        {"type": "AudioSource", "clip": asset("sounds/engine_loop"), "loop": True,
         "playOnAwake": False, "volume": 0.6, "pitch": 0.6},
        {"type": "CarAudioController", "caridle": asset("sounds/engine_loop"),
         "carIdle_audio": ref(".")},
    ] + list(extra or [])
    return obj(name, pos=pos, rot=rot, active=active, comps=comps, children=children)
