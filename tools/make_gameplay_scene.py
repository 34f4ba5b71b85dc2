#!/usr/bin/env python3
"""Writes assets/scenes/GamePlay.json, the gameplay scene of the ten bridge levels.

The scene is data; this script is only the easiest way to keep its hundreds of objects
consistent (machine layout, UI placement, references between objects). Edit the script,
run it, and commit both:

    python3 tools/make_gameplay_scene.py            # writes assets/scenes/GamePlay.json
    python3 tools/make_gameplay_scene.py --no-visuals  # without MeshFilter/MeshRenderer/Camera/Light
    python3 tools/make_gameplay_scene.py --out FILE

World (metres, +X east, +Y up, +Z north): the home town's road runs north along x = 0 to
the river (z 100..130); the fallen bridge lies in the river; Twin City is on the north bank.
The construction site is east of the road on the south bank. docs/content.md has the map.
"""

import argparse
import json
import math
import os
import sys

VISUALS = True

# ---------------------------------------------------------------------------------------
# Small builders


def ref(path):
    return {"ref": path}


def asset(path):
    return {"asset": path}


_NO_ARG = object()


def bind(target, type_, method, arg=_NO_ARG):
    b = {"target": ref(target), "type": type_, "method": method}
    if arg is not _NO_ARG:
        b["arg"] = arg
    return b


def obj(name, pos=None, rot=None, scale=None, active=True, tag=None, comps=None,
        children=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if pos is not None:
        o["position"] = [round(float(v), 4) for v in pos]
    if rot is not None:
        o["rotation"] = [round(float(v), 4) for v in rot]
    if scale is not None:
        o["scale"] = [round(float(v), 4) for v in scale]
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def look(mesh, color, material=None):
    """MeshFilter + MeshRenderer (nothing when built without visuals)."""
    if not VISUALS:
        return []
    r = {"type": "MeshRenderer", "color": list(color)}
    if material:
        r["material"] = material
    return [{"type": "MeshFilter", "mesh": mesh}, r]


def block(name, pos, size, color, rot=None, mesh="cube", collider=False, active=True,
          material=None, extra=None):
    """A visible shape scaled to `size` (cylinder: [diameter, height, diameter])."""
    comps = look(mesh, color, material)
    scale = list(size)
    if mesh == "cylinder":
        scale = [size[0], size[1] / 2.0, size[2]]  # the cylinder mesh is 2 m tall
    if collider:
        comps.append({"type": "BoxCollider", "size": [1, 1, 1]})
    if extra:
        comps.extend(extra)
    return obj(name, pos=pos, rot=rot, scale=scale, active=active, comps=comps)


def group(name, children, pos=None, rot=None, active=True, comps=None, tag=None):
    return obj(name, pos=pos, rot=rot, active=active, children=children, comps=comps, tag=tag)


def look_rotation(frm, to):
    """Euler angles (x pitch, y yaw) that turn +Z from `frm` towards `to`."""
    dx, dy, dz = (to[i] - frm[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return [round(pitch, 2), round(yaw, 2), 0]


# Colours
GRASS = [0.36, 0.6, 0.3, 1]
GRASS_N = [0.4, 0.62, 0.32, 1]
DIRT = [0.55, 0.45, 0.3, 1]
ROAD = [0.22, 0.22, 0.24, 1]
LINE = [0.95, 0.95, 0.9, 1]
WATER = [0.2, 0.45, 0.75, 1]
RIVERBED = [0.35, 0.32, 0.25, 1]
CONCRETE = [0.72, 0.72, 0.7, 1]
CONCRETE_DARK = [0.5, 0.5, 0.5, 1]
STEEL = [0.45, 0.47, 0.5, 1]
YELLOW = [0.98, 0.78, 0.1, 1]
ORANGE = [0.95, 0.5, 0.1, 1]
RED = [0.85, 0.15, 0.12, 1]
WHITE = [0.95, 0.95, 0.95, 1]
BLACK = [0.08, 0.08, 0.08, 1]
GLASS = [0.35, 0.55, 0.7, 1]
WOOD = [0.55, 0.35, 0.18, 1]
BRICK = [0.7, 0.3, 0.2, 1]
SAND = [0.9, 0.8, 0.5, 1]
STONE = [0.6, 0.6, 0.58, 1]
SKY = [0.55, 0.75, 0.95, 1]

ROAD_HALF = 4.0
RIVER_SOUTH = 100.0  # z of the south bank's edge
RIVER_NORTH = 130.0  # z of the north bank's edge
CAR_Y = 0.7  # the car's origin above flat ground, resting on its suspension
TRUCK_Y = 0.9

# ---------------------------------------------------------------------------------------
# The world around the levels (always there)


def environment():
    kids = []
    if VISUALS:
        kids.append(obj("Sun", rot=[50, -30, 0], comps=[
            {"type": "Light", "color": [1, 0.97, 0.9], "intensity": 0.8,
             "ambientColor": [0.42, 0.45, 0.5], "groundColor": [0.3, 0.28, 0.25],
             "shadows": True}]))
    south_len = RIVER_SOUTH + 200
    kids.append(block("SouthBank", [0, -5, RIVER_SOUTH - south_len / 2], [400, 10, south_len],
                      GRASS, collider=True))
    north_len = 200
    kids.append(block("NorthBank", [0, -5, RIVER_NORTH + north_len / 2], [400, 10, north_len],
                      GRASS_N, collider=True))
    kids.append(block("RiverBed", [0, -7, (RIVER_SOUTH + RIVER_NORTH) / 2],
                      [400, 2, RIVER_NORTH - RIVER_SOUTH + 2], RIVERBED, collider=True))
    kids.append(block("Water", [0, -2.2, (RIVER_SOUTH + RIVER_NORTH) / 2],
                      [400, 0.2, RIVER_NORTH - RIVER_SOUTH], WATER))
    # Roads: home town to the river, Twin City beyond it.
    road_s = RIVER_SOUTH + 120
    kids.append(block("HomeRoad", [0, 0.01, RIVER_SOUTH - road_s / 2], [2 * ROAD_HALF, 0.02, road_s],
                      ROAD))
    kids.append(block("CityRoad", [0, 0.01, RIVER_NORTH + 80], [2 * ROAD_HALF, 0.02, 160], ROAD))
    kids.append(block("SiteRoad", [30, 0.012, 60], [52, 0.02, 6], ROAD))
    for i, z in enumerate(range(-16, int(RIVER_SOUTH) - 4, 10)):
        kids.append(block("HomeLine%d" % i, [0, 0.03, z], [0.25, 0.02, 4], LINE))
    for i, z in enumerate(range(int(RIVER_NORTH) + 6, 236, 10)):
        kids.append(block("CityLine%d" % i, [0, 0.03, z], [0.25, 0.02, 4], LINE))
    # Road-end barrier posts on the south bank, either side of the road.
    kids.append(block("BankPostWest", [-ROAD_HALF - 0.6, 0.6, RIVER_SOUTH - 1], [0.4, 1.2, 0.4],
                      WHITE))
    kids.append(block("BankPostEast", [ROAD_HALF + 0.6, 0.6, RIVER_SOUTH - 1], [0.4, 1.2, 0.4],
                      WHITE))
    # Home town houses along the south road.
    houses = []
    for i, z in enumerate(range(-70, -5, 18)):
        for side in (-1, 1):
            h = 4 + (i * 3 + (side + 1)) % 5
            x = side * (ROAD_HALF + 9)
            colour = [[0.9, 0.85, 0.7, 1], [0.8, 0.6, 0.5, 1], [0.7, 0.75, 0.85, 1]][(i + side) % 3]
            houses.append(block("House%d%s" % (i, "W" if side < 0 else "E"), [x, h / 2, z],
                                [9, h, 10], colour, collider=True))
            houses.append(block("Roof%d%s" % (i, "W" if side < 0 else "E"), [x, h + 0.4, z],
                                [9.6, 0.8, 10.6], RED))
    kids.append(group("HomeTown", houses))
    # Twin City: taller blocks on the north bank.
    city = []
    for i, z in enumerate(range(150, 240, 22)):
        for side in (-1, 1):
            h = 12 + ((i * 7 + side * 5) % 14)
            x = side * (ROAD_HALF + 12)
            colour = [[0.75, 0.78, 0.82, 1], [0.85, 0.8, 0.7, 1], [0.6, 0.68, 0.78, 1]][(i - side) % 3]
            city.append(block("Tower%d%s" % (i, "W" if side < 0 else "E"), [x, h / 2, z],
                              [14, h, 14], colour, collider=True))
    city.append(block("CitySign", [ROAD_HALF + 3, 2.5, RIVER_NORTH + 10], [4, 2, 0.3], [0.1, 0.4, 0.2, 1]))
    kids.append(group("TwinCity", city))
    # Trees along the river banks.
    trees = []
    for i, x in enumerate(range(-90, 91, 15)):
        if abs(x) < 12 or 10 < x < 75:
            continue
        for z, tag in ((RIVER_SOUTH - 8, "S"), (RIVER_NORTH + 8, "N")):
            trees.append(group("Tree%d%s" % (i, tag), [
                block("Trunk", [0, 1.5, 0], [0.5, 3, 0.5], WOOD, mesh="cylinder"),
                block("Crown", [0, 4, 0], [3.5, 3.5, 3.5], [0.2, 0.5, 0.2, 1], mesh="sphere"),
            ], pos=[x, 0, z]))
    kids.append(group("Trees", trees))
    return group("Environment", kids)


def bridge_pillar(name, z, height, broken=False):
    top = -2.2 + height
    parts = [block("Column", [0, (top - 6) / 2, 0], [2.2, top + 6, 2.2], CONCRETE_DARK,
                   mesh="cylinder")]
    if not broken:
        parts.append(block("Cap", [0, top - 0.4, 0], [10, 0.8, 2.4], CONCRETE))
    return group(name, parts, pos=[0, 0, z])


def finished_bridge():
    """The rebuilt bridge of level 10: a deck flush with both roads, railings that keep the
    car on it, three pillars in the river."""
    length = RIVER_NORTH - RIVER_SOUTH + 10
    mid = (RIVER_SOUTH + RIVER_NORTH) / 2
    parts = [
        block("Deck", [0, -0.5, mid], [10, 1, length], CONCRETE, collider=True),
        block("Asphalt", [0, 0.015, mid], [2 * ROAD_HALF, 0.02, length], ROAD),
        block("RailWest", [-5.2, 0.6, mid], [0.4, 1.2, length], YELLOW, collider=True),
        block("RailEast", [5.2, 0.6, mid], [0.4, 1.2, length], YELLOW, collider=True),
    ]
    for i, z in enumerate((RIVER_SOUTH + 7.5, mid, RIVER_NORTH - 7.5)):
        parts.append(bridge_pillar("Pillar%d" % (i + 1), z, 1.4))
    for i, z in enumerate(range(int(RIVER_SOUTH) - 2, int(RIVER_NORTH) + 4, 6)):
        parts.append(block("Line%d" % i, [0, 0.03, z], [0.25, 0.02, 3], LINE))
    return group("FinishedBridge", parts)


def fallen_bridge():
    """What level 1 comes to see: the old deck broken in the middle, both halves hanging from
    the banks into the river, the middle pillar snapped off."""
    mid = (RIVER_SOUTH + RIVER_NORTH) / 2
    half = 14.0
    drop = 4.0
    pitch = math.degrees(math.atan2(drop, half))
    zs = RIVER_SOUTH + half / 2 * math.cos(math.radians(pitch))
    zn = RIVER_NORTH - half / 2 * math.cos(math.radians(pitch))
    y = -0.5 - drop / 2
    def half_deck(name, z, rot):
        return group(name, [
            block("Slab", [0, 0, 0], [10, 1, half], CONCRETE),
            block("Asphalt", [0, 0.52, 0], [2 * ROAD_HALF, 0.04, half], ROAD),
            block("RailWest", [-5.2, 1.1, 0], [0.4, 1.2, half], YELLOW),
            block("RailEast", [5.2, 1.1, 0], [0.4, 1.2, half], YELLOW)],
            pos=[0, y, z], rot=rot)
    return group("FallenBridge", [
        half_deck("DeckSouth", zs, [pitch, 3, 2]),
        half_deck("DeckNorth", zn, [-pitch, -4, -3]),
        bridge_pillar("PillarStub", mid, 0.8, broken=True),
        block("Rubble1", [3, -2.0, mid + 2], [2, 1.2, 1.6], CONCRETE_DARK, rot=[10, 30, 15]),
        block("Rubble2", [-2.5, -2.1, mid - 3], [1.6, 1, 1.4], CONCRETE_DARK, rot=[-20, 10, 5]),
        block("WarningSign", [-ROAD_HALF - 1.5, 1.4, RIVER_SOUTH - 5], [2.6, 1.2, 0.15], RED),
        block("WarningSignPost", [-ROAD_HALF - 1.5, 0.5, RIVER_SOUTH - 5.1], [0.2, 1, 0.2], WHITE),
        block("Barrier", [0, 0.5, RIVER_SOUTH - 1.2], [2 * ROAD_HALF, 0.25, 0.2], [0.9, 0.9, 0.9, 1]),
        # Keeps a car whose driver holds the gas after the stop out of the river.
        obj("RoadBlock", pos=[0, 0.8, RIVER_SOUTH - 1.2],
            comps=[{"type": "BoxCollider", "size": [2 * ROAD_HALF + 4, 1.6, 0.4]}]),
        block("BarrierStripe", [0, 0.5, RIVER_SOUTH - 1.32], [2 * ROAD_HALF - 1, 0.26, 0.02], RED),
    ])


# ---------------------------------------------------------------------------------------
# Machines


def arrow_model():
    """The guidance arrow: its forward axis points at the target (LookAt)."""
    return [
        block("Shaft", [0, 0, -0.2], [0.22, 0.22, 1.2], YELLOW),
        block("Head", [0, 0, 0.55], [0.7, 0.22, 0.7], YELLOW, rot=[0, 45, 0]),
    ]


def machine_layout(name, pos, mass, body_box, wheel_pos, wheel_radius, engine_power,
                   visuals, arrow_height, spring=None, damper=None, active=False,
                   rot=None, cams=None, lights=True, max_speed=None):
    """A drivable machine: Rigidbody, "Wheels" (front-left, front-right steered first),
    "Tyres" in the same order, "FixedTargetPos", "CamerasPos" (four anchors) and
    "ArrowParent" whose first child carries the LookAt arrow."""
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
        obj("FixedTargetPos", pos=[0, 1.0, length / 2]),
        obj("CamerasPos", children=anchors),
        obj("ArrowParent", pos=[0, arrow_height, 0], children=[
            obj("Arrow", comps=[{"type": "LookAt"}], children=arrow_model())]),
    ]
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
                       if VISUALS else [])),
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
    ]
    return obj(name, pos=pos, rot=rot, active=active, comps=comps, children=children)


def car(pos):
    body = [
        block("Chassis", [0, 0.35, 0], [1.8, 0.6, 4.0], RED),
        block("Cabin", [0, 0.9, -0.3], [1.6, 0.55, 2.1], RED),
        block("Windscreen", [0, 0.92, 0.76], [1.5, 0.45, 0.04], GLASS),
        block("RearWindow", [0, 0.92, -1.36], [1.5, 0.45, 0.04], GLASS),
        block("SideWindows", [0, 0.92, -0.3], [1.62, 0.4, 1.7], GLASS),
        block("Bumper", [0, 0.12, 2.02], [1.8, 0.2, 0.1], STEEL),
    ]
    return machine_layout("Car", pos, 1200, ([1.8, 0.6, 4.0], [0, 0.3, 0]),
                          [(-0.8, 1.3), (0.8, 1.3), (-0.8, -1.3), (0.8, -1.3)], 0.4, 2500,
                          body, 2.3)


HEAVY = dict(spring=200000, damper=15000, max_speed=8)


def mixer_truck(pos):
    body = [
        block("Frame", [0, 0.35, 0], [2.4, 0.5, 7.0], STEEL),
        block("Cab", [0, 1.3, 2.6], [2.4, 1.8, 1.8], WHITE),
        block("CabWindow", [0, 1.6, 3.52], [2.2, 0.8, 0.04], GLASS),
        block("Drum", [0, 2.0, -1.0], [2.0, 3.8, 2.0], ORANGE, rot=[72, 0, 0], mesh="cylinder"),
        block("Chute", [0, 1.4, -3.6], [0.5, 0.2, 1.2], STEEL, rot=[25, 0, 0]),
    ]
    return machine_layout("MixerTruck", pos, 12000, ([2.4, 1.2, 7.0], [0, 0.6, 0]),
                          [(-1.1, 2.4), (1.1, 2.4), (-1.1, -2.4), (1.1, -2.4)], 0.6, 8000,
                          body, 4.6, **HEAVY)


def plow_truck(pos):
    body = [
        block("Frame", [0, 0.35, 0], [2.4, 0.5, 6.0], STEEL),
        block("Cab", [0, 1.3, 1.6], [2.4, 1.8, 2.0], YELLOW),
        block("CabWindow", [0, 1.6, 2.62], [2.2, 0.8, 0.04], GLASS),
        block("Bed", [0, 1.0, -1.4], [2.4, 1.0, 3.0], YELLOW),
        obj("PlowHead", pos=[0, 0.2, 3.6], children=[
            block("Blade", [0, 0.3, 0], [3.4, 0.9, 0.25], ORANGE, rot=[-10, 0, 0]),
            block("Arm", [0, 0.3, -0.5], [0.3, 0.3, 1.0], STEEL)]),
    ]
    return machine_layout("PlowTruck", pos, 12000, ([2.4, 1.2, 6.0], [0, 0.6, 0]),
                          [(-1.1, 2.0), (1.1, 2.0), (-1.1, -2.0), (1.1, -2.0)], 0.6, 8000,
                          body, 4.0, **HEAVY)


def mobile_crane(pos):
    body = [
        block("Frame", [0, 0.4, 0], [2.6, 0.6, 8.0], YELLOW),
        block("Cab", [-0.6, 1.4, 3.2], [1.3, 1.4, 1.4], YELLOW),
        block("CabWindow", [-0.6, 1.6, 3.92], [1.2, 0.7, 0.04], GLASS),
        obj("Turret", pos=[0, 1.0, -1.0], children=[
            block("Base", [0, 0.4, 0], [2.2, 0.8, 2.6], YELLOW),
            obj("CraneBoomPivot", pos=[0, 0.8, -0.8], rot=[-30, 0, 0], children=[
                block("Boom", [0, 0, 4.5], [0.7, 0.7, 9.0], ORANGE)])]),
    ]
    return machine_layout("MobileCrane", pos, 14000, ([2.6, 1.2, 8.0], [0, 0.6, 0]),
                          [(-1.2, 3.0), (1.2, 3.0), (-1.2, -3.0), (1.2, -3.0)], 0.6, 9000,
                          body, 5.0, **HEAVY)


def road_roller(pos):
    body = [
        block("Frame", [0, 0.6, -0.6], [2.0, 0.8, 3.2], YELLOW),
        block("Canopy", [0, 2.2, -0.8], [1.8, 0.1, 1.8], YELLOW),
        block("Post", [0, 1.5, -0.8], [0.15, 1.4, 0.15], STEEL),
        block("Drum", [0, -0.1, 1.8], [1.4, 2.4, 1.4], STEEL, rot=[0, 0, 90], mesh="cylinder"),
        block("DrumFrame", [0, 0.6, 1.8], [2.6, 0.2, 1.0], YELLOW),
    ]
    return machine_layout("RoadRoller", pos, 10000, ([2.0, 1.0, 5.0], [0, 0.6, 0]),
                          [(-0.9, 1.8), (0.9, 1.8), (-0.9, -1.6), (0.9, -1.6)], 0.6, 7000,
                          body, 3.6, spring=200000, damper=15000, max_speed=4)


def placeholder(name, pos, colour, top):
    """A machine of the older flow that the bridge levels keep parked and hidden."""
    body = [block("Frame", [0, 0.4, 0], [2.4, 0.6, 5.0], colour),
            block(top[0], top[1], top[2], colour)]
    return machine_layout(name, pos, 12000, ([2.4, 1.0, 5.0], [0, 0.5, 0]),
                          [(-1.1, 1.8), (1.1, 1.8), (-1.1, -1.8), (1.1, -1.8)], 0.6, 6000,
                          body, 3.8, lights=False, **HEAVY)


def tower_crane(pos, rot):
    """The tower crane of levels 2, 3, 5 and 6. It stands, it is not driven: a kinematic
    body, no wheels. The trolley on the jib carries the hook and the drilling tool."""
    mast_h = 24.0
    jib_len = 34.0
    trolley_z = 22.0
    trolley = obj("Trolley", pos=[0, -0.6, trolley_z], children=[
        block("Carriage", [0, 0, 0], [1.4, 0.5, 1.6], STEEL),
        obj("Hook", pos=[0, 0, 0], children=[
            block("Cable", [0, -6, 0], [0.06, 12, 0.06], BLACK),
            block("Block", [0, -12.3, 0], [0.8, 0.8, 0.5], YELLOW),
            block("Hook", [0, -13.0, 0], [0.25, 0.7, 0.25], STEEL)]),
        obj("Driller", pos=[0, 0, 0], active=False, children=[
            block("Rod", [0, -7, 0], [0.25, 14, 0.25], STEEL, mesh="cylinder"),
            block("Motor", [0, -1.2, 0], [1.0, 1.4, 1.0], ORANGE),
            obj("DrillBit", pos=[0, -14.2, 0], children=[
                block("Bit", [0, 0, 0], [0.9, 1.2, 0.9], BLACK, mesh="cylinder"),
                block("Flute", [0, 0, 0], [1.2, 0.2, 0.2], STEEL)])]),
    ])
    top = obj("Top", pos=[0, mast_h, 0], children=[
        block("Slewing", [0, 0.3, 0], [2.4, 0.6, 2.4], YELLOW),
        block("Cab", [1.4, 0.2, 0.6], [1.4, 1.6, 1.6], WHITE),
        block("Jib", [0, 0.9, jib_len / 2], [1.2, 1.2, jib_len], YELLOW),
        block("CounterJib", [0, 0.9, -5], [1.2, 1.0, 10], YELLOW),
        block("CounterWeight", [0, 0.2, -9], [2.2, 1.6, 2.0], CONCRETE_DARK),
        block("Peak", [0, 3.5, 0], [0.8, 5, 0.8], YELLOW),
        trolley,
    ])
    children = [
        block("Foundation", [0, 0.4, 0], [5, 0.8, 5], CONCRETE_DARK),
        block("Mast", [0, mast_h / 2, 0], [1.8, mast_h, 1.8], YELLOW),
        top,
        obj("FixedTargetPos", pos=[0, mast_h * 0.5, trolley_z * 0.6]),
        obj("CamerasPos", children=[
            obj("Anchor0", pos=[0, mast_h, 0]),
            obj("Anchor1", pos=[-8, mast_h + 6, -14]),
            obj("Anchor2", pos=[0, 4, trolley_z]),
            obj("Anchor3", pos=[12, 10, trolley_z])]),
        obj("ArrowParent", pos=[0, mast_h + 5, 0], children=[
            obj("Arrow", comps=[{"type": "LookAt"}], children=arrow_model())]),
    ]
    comps = [{"type": "Rigidbody", "mass": 20000, "isKinematic": True, "useGravity": False},
             {"type": "BoxCollider", "size": [2, mast_h, 2], "center": [0, mast_h / 2, 0]}]
    return obj("TowerCrane", pos=pos, rot=rot, active=False, comps=comps, children=children)


PARK = [60, TRUCK_Y, 10]  # where the machines wait while another level is played

TOWER_CRANE_HOME = ([16, 0, 91], [0, -32, 0])  # level 3 works it where it stands


def vehicles():
    px, py, pz = PARK
    machines = [
        car([0, CAR_Y, -30]),
        tower_crane(*TOWER_CRANE_HOME),
        mixer_truck([px, py, pz]),
        plow_truck([px + 6, py, pz]),
        mobile_crane([px + 12, py, pz]),
        road_roller([px + 18, py, pz]),
        placeholder("loader", [px, py, pz - 14], ORANGE, ("Bucket", [0, 0.9, 3.0], [2.8, 1.0, 1.0])),
        placeholder("Dumper", [px + 6, py, pz - 14], YELLOW, ("Tipper", [0, 1.4, -0.6], [2.4, 1.4, 3.4])),
        placeholder("Scoopexcavator", [px + 12, py, pz - 14], YELLOW, ("Arm", [0, 2.0, 2.0], [0.5, 0.5, 4.0])),
        placeholder("forkLifter", [px + 18, py, pz - 14], ORANGE, ("Mast", [0, 2.0, 2.4], [1.6, 3.2, 0.2])),
        placeholder("Drillerexcavator", [px + 24, py, pz - 14], RED, ("Drill", [0, 2.0, 2.2], [0.4, 3.0, 0.4])),
    ]
    return group("Vehicles", machines, comps=[
        {"type": "VehicleManager", "cam": ref("/MainCamera"), "controllers": ref("/GameController")}])


# ---------------------------------------------------------------------------------------
# Level sites: child n-1 of /Levels is the site of level n; child 0 of a site is the marker.


def marker(pos, yaw=0.0):
    return obj("StartMarker", pos=pos, rot=[0, yaw, 0])


def destination_trigger(name, pos, size):
    comps = [
        {"type": "BoxCollider", "size": size, "isTrigger": True},
        {"type": "LevelComplete",
         "levelOneEndingCamera": ref("/Levels/Site1/EndingCamera"),
         "dialog_cmplt": ref("/Canvas/LevelCompleteDialog"),
         "dialog_fail": ref("/Canvas/LevelFailedDialog"),
         "sound_GP": ref("/Game play Sound"),
         "image_bg": ref("/Canvas/DeliveryProgress"),
         "img": ref("/Canvas/DeliveryProgress/Fill"),
         "sbmt_btn": ref("/Canvas/SubmitButton"),
         "towerCraneControls": ref("/Canvas/CraneControls")},
    ]
    children = []
    if VISUALS:  # a flag line on the ground where the trip ends
        children.append(block("FinishLine", [0, -pos[1] + 0.04, 0], [size[0] - 2, 0.02, 0.6],
                              WHITE))
    return obj(name, pos=pos, comps=comps, children=children)


def ending_camera():
    pos = [-12, 5, RIVER_SOUTH - 7]
    aim = [0, -2, (RIVER_SOUTH + RIVER_NORTH) / 2]
    comps = []
    if VISUALS:
        comps.append({"type": "Camera", "fieldOfView": 55, "nearClipPlane": 0.3,
                      "farClipPlane": 600, "depth": 1, "clearColor": SKY})
    return obj("EndingCamera", pos=pos, rot=look_rotation(pos, aim), active=False, comps=comps)


def spot(name, pos, size, colour, active=True):
    """A marked spot on the ground (a parking or work spot of a later task)."""
    return block(name, pos, size, colour, active=active)


def sites():
    river_mid = (RIVER_SOUTH + RIVER_NORTH) / 2
    s = []
    # Level 1: drive from the town to the river and see the fallen bridge.
    s.append(group("Site1", [
        marker([0, CAR_Y, 10]),
        destination_trigger("RiverEdge", [0, 1.5, RIVER_SOUTH - 8], [14, 3, 4]),
        fallen_bridge(),
        ending_camera(),
    ], active=False))
    # Level 2: the tower crane with the drill at the river.
    s.append(group("Site2", [
        marker([16, 0, 91], -32),
        spot("HoleSpot1", [-3, -5.98, RIVER_SOUTH + 7.5], [3, 0.05, 3], ORANGE),
        spot("HoleSpot2", [-3, -5.98, river_mid], [3, 0.05, 3], ORANGE, active=False),
        spot("HoleSpot3", [-3, -5.98, RIVER_NORTH - 7.5], [3, 0.05, 3], ORANGE, active=False),
    ], active=False))
    # Level 3: the underwater foundation, crane where it stands.
    s.append(group("Site3", [
        marker([16, 0, 91], -32),
        spot("FoundationSpot1", [0, -5.98, RIVER_SOUTH + 7.5], [4, 0.05, 4], ORANGE),
        block("FoundationBlock", [22, 0.75, 80], [3, 1.5, 3], CONCRETE_DARK),
    ], active=False))
    # Level 4: the mixer truck brings concrete from the plant to the bridge.
    s.append(group("Site4", [
        marker([46, TRUCK_Y, 60], -90),
        obj("PourPoint", pos=[8, 0.5, RIVER_SOUTH - 4]),
        group("ConcretePlant", [
            block("Silo", [0, 5, 0], [3, 10, 3], WHITE, mesh="cylinder"),
            block("Hopper", [0, 3, 3], [3, 1.5, 3], CONCRETE)], pos=[52, 0, 68], active=False),
        group("PourChute", [block("Chute", [0, 1.5, 0], [0.6, 0.2, 3], STEEL, rot=[20, 0, 0])],
              pos=[8, 0, RIVER_SOUTH - 2], active=False),
        spot("MixerParking", [8, 0.03, RIVER_SOUTH - 6], [4, 0.02, 8], ORANGE),
    ], active=False))
    # Level 5: bridge pillars from the west bank.
    s.append(group("Site5", [
        marker([-16, 0, 91], 32),
        block("PillarPile", [-22, 1, 82], [2, 2, 8], CONCRETE_DARK),
        spot("PillarSpot1", [0, -1.2, RIVER_SOUTH + 7.5], [3, 0.05, 3], ORANGE),
    ], active=False))
    # Level 6: road patches, crane on the north bank.
    s.append(group("Site6", [
        marker([16, 0, 139], -148),
        block("PatchPile", [22, 0.5, 146], [6, 1, 6], CONCRETE),
        spot("PatchSpot1", [0, 0.02, RIVER_SOUTH + 5], [8, 0.05, 8], ORANGE),
    ], active=False))
    # Level 7: the plowing truck levels the bumpy bridge road.
    bumps = [block("Bump%d" % i, [(-2.5 + (i % 3) * 2.5), 0.08, (i // 3) * 3.0], [1.6, 0.16, 1.2], DIRT)
             for i in range(9)]
    s.append(group("Site7", [
        marker([0, TRUCK_Y, 55]),
        group("BumpyArea", bumps, pos=[0, 0, 84], active=False),
    ], active=False))
    # Level 8: the mobile crane places the fence parts.
    s.append(group("Site8", [
        marker([12, TRUCK_Y, 62], -20),
        group("FenceParts", [block("Part%d" % i, [0, 0.3 + 0.6 * i, 0], [6, 0.5, 0.6], YELLOW)
                             for i in range(3)], pos=[18, 0, 86], active=False),
    ], active=False))
    # Level 9: the road roller carpets the road.
    s.append(group("Site9", [
        marker([0, TRUCK_Y, 55]),
        block("FreshAsphalt", [0, 0.03, 86], [2 * ROAD_HALF, 0.04, 16], [0.05, 0.05, 0.06, 1],
              active=False),
    ], active=False))
    # Level 10: drive over the finished bridge to Twin City.
    s.append(group("Site10", [
        marker([0, CAR_Y, 64]),
        finished_bridge(),
        destination_trigger("CityGate", [0, 1.5, RIVER_NORTH + 24], [14, 3, 4]),
        group("Welcome", [
            block("PostWest", [-ROAD_HALF - 1, 2.5, 0], [0.4, 5, 0.4], WHITE),
            block("PostEast", [ROAD_HALF + 1, 2.5, 0], [0.4, 5, 0.4], WHITE),
            block("Banner", [0, 4.6, 0], [2 * ROAD_HALF + 2.4, 0.9, 0.15], [0.1, 0.5, 0.85, 1])],
              pos=[0, 0, RIVER_NORTH + 24]),
    ], active=False))
    return s


def construction_site():
    """The work yard of levels 2 to 9, east of the road on the south bank."""
    parts = [
        block("Yard", [34, 0.005, 70], [44, 0.01, 48], DIRT),
        block("OfficeA", [48, 1.4, 82], [6, 2.8, 2.6], WHITE),
        block("OfficeB", [48, 4.2, 82], [6, 2.8, 2.6], [0.2, 0.4, 0.8, 1]),
        block("Toilet", [54, 1.2, 84], [1.2, 2.4, 1.2], [0.2, 0.6, 0.3, 1]),
    ]
    # Fence around the yard (leaves the road side open).
    for i, z in enumerate(range(48, 95, 4)):
        parts.append(block("FenceE%d" % i, [56, 0.8, z], [0.1, 1.6, 3.6], ORANGE))
    for i, x in enumerate(range(14, 57, 4)):
        parts.append(block("FenceS%d" % i, [x, 0.8, 46], [3.6, 1.6, 0.1], ORANGE))
    # Scaffolding on the river: the new pillars rising.
    for i, z in enumerate((RIVER_SOUTH + 7.5, (RIVER_SOUTH + RIVER_NORTH) / 2, RIVER_NORTH - 7.5)):
        parts.append(group("Scaffold%d" % (i + 1), [
            block("PoleA", [-1.6, -1.5, -1.6], [0.15, 5, 0.15], STEEL),
            block("PoleB", [1.6, -1.5, -1.6], [0.15, 5, 0.15], STEEL),
            block("PoleC", [-1.6, -1.5, 1.6], [0.15, 5, 0.15], STEEL),
            block("PoleD", [1.6, -1.5, 1.6], [0.15, 5, 0.15], STEEL),
            block("Board", [0, 0.9, 0], [3.6, 0.1, 3.6], WOOD)], pos=[0, 0, z]))
    # Traffic cones along the site road.
    for i, x in enumerate(range(10, 56, 6)):
        parts.append(block("Cone%d" % i, [x, 0.4, 56.5], [0.5, 0.8, 0.5], ORANGE, mesh="cylinder"))
    return group("ConstructionSite", parts)


def materials():
    """Material piles at the construction site; the wood pile stands by the river where the
    road ends (the arrow of level 1 points at it)."""
    logs = [block("Log%d" % i, [0, 0.25 + 0.45 * (i // 3), -1 + (i % 3) * 0.9 + 0.45 * (i // 3)],
                  [0.45, 3.0, 0.45], WOOD, rot=[0, 0, 90], mesh="cylinder") for i in range(6)]
    return group("Materials", [
        group("Woods", logs, pos=[ROAD_HALF + 4, 0, RIVER_SOUTH - 6]),
        block("Stones", [24, 0.5, 74], [3, 1, 3], STONE, mesh="sphere"),
        block("Rocks", [29, 0.7, 74], [3, 1.4, 3], [0.45, 0.42, 0.4, 1], mesh="sphere"),
        block("Cement", [34, 0.5, 74], [2.4, 1, 1.6], [0.85, 0.85, 0.8, 1]),
        block("Bricks", [39, 0.6, 74], [2.4, 1.2, 1.2], BRICK),
        block("Sand", [44, 0.8, 74], [4, 1.6, 4], SAND, mesh="sphere"),
    ])


def road_signs():
    """Two arrow signs by the road towards the river (hidden in levels 4 and 10)."""
    def sign(name, z):
        return group(name, [
            block("Post", [0, 1, 0], [0.15, 2, 0.15], STEEL),
            block("Board", [0, 2.2, 0], [1.6, 0.8, 0.1], [0.1, 0.45, 0.85, 1]),
            block("ArrowShaft", [0, 2.2, 0.08], [0.15, 0.5, 0.02], WHITE),
            block("ArrowHead", [0, 2.5, 0.08], [0.35, 0.35, 0.02], WHITE, rot=[0, 0, 45]),
        ], pos=[ROAD_HALF + 1.5, 0, z], rot=[0, 180, 0])
    return group("RoadSigns", [sign("RiverSign1", 30), sign("RiverSign2", 70)])


def prologue_objects():
    cut = [
        group("Engineer", [
            block("Legs", [0, 0.5, 0], [0.3, 1, 0.3], BLACK),
            block("Torso", [0, 1.35, 0], [0.5, 0.8, 0.3], ORANGE),
            block("Head", [0, 2.0, 0], [0.4, 0.4, 0.4], [0.9, 0.75, 0.6, 1], mesh="sphere"),
            block("Helmet", [0, 2.2, 0], [0.46, 0.16, 0.46], YELLOW)], pos=[-6, 0, -20]),
        group("Mayor", [
            block("Legs", [0, 0.5, 0], [0.3, 1, 0.3], BLACK),
            block("Torso", [0, 1.35, 0], [0.5, 0.8, 0.3], [0.2, 0.2, 0.5, 1]),
            block("Head", [0, 2.0, 0], [0.4, 0.4, 0.4], [0.9, 0.75, 0.6, 1], mesh="sphere")],
              pos=[-6, 0, -18.5], rot=[0, 180, 0]),
        obj("Table", pos=[-7.5, 0, -19.2], children=[block("Top", [0, 0.9, 0], [1.2, 0.1, 1.2], WOOD)]),
        obj("Plans", pos=[-7.5, 0.96, -19.2], children=[block("Sheet", [0, 0, 0], [0.8, 0.01, 0.6], WHITE)]),
        obj("Spare"),
    ]
    pos = [-2, 2.2, -24]
    cam_comps = []
    if VISUALS:
        cam_comps.append({"type": "Camera", "fieldOfView": 45, "depth": 2, "clearColor": SKY})
    return [
        obj("PrologueCamera", pos=pos, rot=look_rotation(pos, [-6.5, 1.5, -19]), active=False,
            comps=cam_comps),
        group("PrologueCutscene", cut),
        obj("Prologue", comps=[{"type": "Prologue", "refLevelManager": ref("/Levels"),
                                "textBG": ref("/Canvas/ConversationPanel"),
                                "conversationText": ref("/Canvas/ConversationPanel/Line")}]),
    ]


def main_camera():
    # Where the camera stands when no machine is driven (the tower-crane levels).
    pos = [-14, 22, 62]
    comps = []
    if VISUALS:
        comps.append({"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3,
                      "farClipPlane": 800, "depth": 0, "clearColor": SKY})
    comps += [
        {"type": "SmoothFollow", "distance": 10, "height": 3},
        {"type": "VehicleCamera", "orbitDistance": 9, "height": 3.2, "damping": 4},
        {"type": "PathMover", "enabled": False, "speed": 8,
         "waypoints": [ref("/CameraPath/P0"), ref("/CameraPath/P1"), ref("/CameraPath/P2")]},
        {"type": "CameraController", "MainCam": ref("/MainCamera"), "cam1": ref("/MainCamera"),
         "Cameras": ref("/Vehicles/Car/CamerasPos")},
    ]
    cam = obj("MainCamera", pos=pos, rot=look_rotation(pos, [12, 6, 104]), tag="MainCamera",
              comps=comps)
    path = group("CameraPath", [obj("P0", pos=[-20, 15, 60]), obj("P1", pos=[-25, 10, 100]),
                                obj("P2", pos=[-10, 8, 140])])
    return [cam, path]


def sound():
    return obj("Game play Sound", comps=[
        {"type": "AudioSource", "playOnAwake": False},
        {"type": "SoundManager", "source": ref("."), "source1": ref("./Music"),
         "buttonClip": asset("sounds/click"), "horn": asset("sounds/horn"),
         "gameoverclip": asset("sounds/jingle_gameover"),
         "gamecompleteclip": asset("sounds/jingle_complete"),
         "collision": asset("sounds/tool_loop"), "carbreak": asset("sounds/brake"),
         "BlastSound": asset("sounds/blast"), "drillSound": asset("sounds/drill"),
         "cuttersound": asset("sounds/cutter"), "firesound": asset("sounds/shot")},
    ], children=[obj("Music", comps=[
        {"type": "AudioSource", "clip": asset("sounds/music_gameplay"), "loop": True,
         "playOnAwake": True, "volume": 0.5}])])


# ---------------------------------------------------------------------------------------
# User interface (800 x 480 reference screen)

PANEL = [0.1, 0.14, 0.2, 0.92]
BUTTON = [0.98, 0.72, 0.12, 1]
BUTTON_TEXT = [0.1, 0.1, 0.1, 1]
LIGHT_TEXT = [0.96, 0.96, 0.96, 1]


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None):
    r = {"type": "Rect", "anchor": list(anchor), "pos": list(pos), "size": list(size)}
    if pivot is not None:
        r["pivot"] = list(pivot)
    return r


def label(name, text, size=16, color=LIGHT_TEXT, r=None, halign="center", valign="middle"):
    comps = []
    if r:
        comps.append(r)
    comps.append({"type": "Text", "text": text, "fontSize": size, "color": color,
                  "hAlign": halign, "vAlign": valign})
    return obj(name, comps=comps)


def button(name, text, r, on_click, color=BUTTON, text_color=BUTTON_TEXT, size=18,
           active=True):
    return obj(name, active=active, comps=[r, {"type": "Image", "color": color},
                                           {"type": "Button", "onClick": on_click}],
               children=[label("Label", text, size, text_color)])


def pedal(name, text, r, color, down, up):
    return obj(name, comps=[r, {"type": "Image", "color": color},
                            {"type": "PointerEvents", "onPointerDown": down,
                             "onPointerUp": up}],
               children=[label("Label", text, 15, LIGHT_TEXT)])


DRIVEN = ["/Vehicles/Car", "/Vehicles/MixerTruck", "/Vehicles/PlowTruck",
          "/Vehicles/MobileCrane", "/Vehicles/RoadRoller"]


def steer_button(name, text, r, value):
    down = [bind(m, "CarController", "carbutton", value) for m in DRIVEN]
    up = [bind(m, "CarController", "carbutton", 0) for m in DRIVEN]
    return pedal(name, text, r, [0.2, 0.25, 0.35, 0.85], down, up)


def driving_controls():
    gc = "/GameController"
    gas = pedal("Accelerator", "GAS", rect((1, 1), (-20, -20), (86, 150), (1, 1)),
                [0.15, 0.6, 0.2, 0.9],
                [bind(gc, "GameController", "AccelerationStart")],
                [bind(gc, "GameController", "AccelerationStop")])
    brake = pedal("Brake", "BRAKE", rect((1, 1), (-120, -20), (86, 110), (1, 1)),
                  [0.75, 0.15, 0.12, 0.9],
                  [bind(gc, "GameController", "ApplyBreak"),
                   bind("/Game play Sound", "SoundManager", "playCarBreak")],
                  [bind(gc, "GameController", "RemoveBreak")])
    reverse = pedal("Reverse", "REVERSE", rect((1, 1), (-220, -20), (86, 80), (1, 1)),
                    [0.3, 0.3, 0.35, 0.9],
                    [bind(gc, "GameController", "ReverseStart")],
                    [bind(gc, "GameController", "ReverseStop")])
    wheel_comps = [rect((0, 1), (24, -24), (170, 170), (0, 1)),
                   {"type": "Image", "color": [0.15, 0.15, 0.18, 0.85]},
                   {"type": "SteeringWheel", "maxAngle": 40, "returnSpeed": 200}]
    if os.path.exists(os.path.join(ASSETS, "sprites", "gameplay", "steering_wheel.png")):
        wheel_comps[1] = {"type": "Image", "sprite": asset("sprites/gameplay/steering_wheel"),
                          "color": [1, 1, 1, 0.9]}
    steer = obj("Steer", children=[
        obj("SteeringWheel", comps=wheel_comps),
        steer_button("Left", "<", rect((0, 1), (24, -24), (80, 80), (0, 1)), -1),
        steer_button("Right", ">", rect((0, 1), (116, -24), (80, 80), (0, 1)), 1),
    ])
    lamp = lambda name, text, x, col, on: obj(name, active=on, comps=[
        rect((1, 1), (x, -180), (26, 20), (1, 1)), {"type": "Image", "color": col}],
        children=[label("Label", text, 12, BUTTON_TEXT)])
    gear_button = lambda name, text, x, op: button(
        name, text, rect((1, 1), (x, -204), (56, 34), (1, 1)),
        [bind(gc, "GameController", op)], color=[0.25, 0.28, 0.35, 0.9], text_color=LIGHT_TEXT,
        size=16)
    dash = obj("Dashboard", children=[
        obj("Gear", children=[
            gear_button("GearBack", "R", -140, "GearBack"),
            gear_button("GearNeutral", "N", -80, "GearNeutral"),
            gear_button("GearForward", "D", -20, "GearForward"),
            lamp("GearUp", "R", -155, [1, 0.6, 0.2, 1], False),
            lamp("GearNeutralLamp", "N", -95, [0.9, 0.9, 0.9, 1], False),
            lamp("GearDown", "D", -35, [0.3, 0.9, 0.3, 1], True),
        ]),
        button("Horn", "HORN", rect((1, 0), (-20, 16), (76, 44), (1, 0)),
               [bind(gc, "GameController", "hornclicked")], size=15),
        button("CameraButton", "CAM", rect((1, 0), (-104, 16), (76, 44), (1, 0)),
               [bind("/MainCamera", "CameraController", "ChangeCam"),
                bind("/Game play Sound", "SoundManager", "playClickSound")], size=15),
        button("Lights", "LIGHTS", rect((1, 0), (-188, 16), (76, 44), (1, 0)),
               [bind(gc, "GameController", "Headlights")], size=15),
    ])
    return obj("DrivingControls", children=[gas, brake, reverse, steer, dash])


def crane_slider(name, text, y):
    return obj(name, comps=[
        rect((1, 1), (-30, y), (240, 34), (1, 1)),
        {"type": "Image", "color": [0.15, 0.15, 0.18, 0.85]},
        {"type": "Slider", "value": 0.5, "handle": ref("./Handle")}],
        children=[
            obj("Handle", comps=[rect(size=(34, 50)), {"type": "Image", "color": BUTTON}]),
            label("Caption", text, 13, LIGHT_TEXT,
                  rect((0.5, 0), (0, -12), (240, 20), (0.5, 1)))])


def crane_controls():
    return obj("CraneControls", active=False, children=[
        crane_slider("CraneUpperRoate", "SWING  < >", -150),
        crane_slider("CraneDipper", "TROLLEY  < >", -90),
        crane_slider("CraneBoom", "HOOK  DOWN / UP", -30),
    ])


def dim():
    return {"type": "Image", "color": [0, 0, 0, 0.55]}


def dialog(name, title, buttons, body=None, height=250):
    box_children = [label("Title", title, 26, BUTTON, rect((0.5, 0), (0, 18), (400, 40), (0.5, 0)))]
    if body:
        box_children.append(body)
    n = len(buttons)
    width = 130
    gap = 18
    x0 = -((n - 1) * (width + gap)) / 2
    for i, (bname, text, on_click) in enumerate(buttons):
        box_children.append(button(bname, text, rect((0.5, 1), (x0 + i * (width + gap), -22),
                                                     (width, 46), (0.5, 1)), on_click))
    return obj(name, active=False, comps=[rect((0, 0, 1, 1), size=(0, 0)), dim()], children=[
        obj("Box", comps=[rect(size=(440, height)), {"type": "Image", "color": PANEL}],
            children=box_children)])


def dialogs():
    gm = "/GameplayManager"
    op = lambda m: [bind(gm, "GameplayManager", m),
                    bind("/Game play Sound", "SoundManager", "playClickSound")]
    objective = dialog("ObjectiveDialog", "OBJECTIVE", [("Ok", "OK", op("ok"))],
                       body=label("ObjectiveText", "", 17, LIGHT_TEXT,
                                  rect((0.5, 0.5), (0, -10), (400, 110))), height=260)
    pause = dialog("PauseDialog", "PAUSED", [("Resume", "RESUME", op("ReumeGame")),
                                             ("Restart", "RESTART", op("RestartGame")),
                                             ("MainMenu", "MENU", op("MainMenu"))])
    rate = dialog("RateUsDialog", "ENJOYING BRIDGEWORKS?",
                  [("Yes", "RATE US", op("RateUsYes")), ("No", "LATER", op("RateUsNo"))],
                  body=label("Question", "Would you rate the game in the store?", 17,
                             LIGHT_TEXT, rect((0.5, 0.5), (0, -10), (400, 60))))
    done = dialog("LevelCompleteDialog", "LEVEL COMPLETE",
                  [("Restart", "REPLAY", op("RestartGame")), ("MainMenu", "MENU", op("MainMenu"))],
                  body=label("Message", "Well done, engineer!", 18, LIGHT_TEXT,
                             rect((0.5, 0.5), (0, -10), (400, 60))))
    fail = dialog("LevelFailedDialog", "LEVEL FAILED",
                  [("Restart", "RETRY", op("RestartGame")), ("MainMenu", "MENU", op("MainMenu"))],
                  body=label("Message", "Try again!", 18, LIGHT_TEXT,
                             rect((0.5, 0.5), (0, -10), (400, 60))))
    return [objective, pause, rate, done, fail]


def canvas():
    kids = [
        button("PauseButton", "II", rect((0, 0), (16, 16), (56, 48), (0, 0)),
               [bind("/GameplayManager", "GameplayManager", "PauseGame"),
                bind("/Game play Sound", "SoundManager", "playClickSound")], size=20),
        driving_controls(),
        crane_controls(),
        obj("DeliveryProgress", active=False, comps=[
            rect((0.5, 0), (0, 20), (260, 26), (0.5, 0)), {"type": "Image", "color": [0, 0, 0, 0.6]}],
            children=[obj("Fill", comps=[rect((0, 0, 1, 1), size=(-6, -6)),
                                         {"type": "Image", "color": [0.2, 0.8, 0.3, 1],
                                          "fillMethod": "horizontal", "fillAmount": 0}])]),
        button("SubmitButton", "SUBMIT", rect((0.5, 0), (0, 54), (140, 40), (0.5, 0)), [],
               active=False),
        obj("ConversationPanel", active=False, comps=[
            rect((0.5, 1), (0, -20), (640, 110), (0.5, 1)), {"type": "Image", "color": PANEL}],
            children=[label("Line", "", 18, LIGHT_TEXT, rect((0, 0, 1, 1), size=(-30, -20)))]),
    ]
    kids += dialogs()
    return obj("Canvas", comps=[{"type": "Canvas"}], children=kids)


# ---------------------------------------------------------------------------------------
# The managers


def level_manage():
    v = "/Vehicles/"
    dc = "/Canvas/DrivingControls/"
    fields = {
        "type": "levelManage",
        "drillerVehicle": ref(v + "Drillerexcavator"),
        "driller": ref(v + "TowerCrane/Top/Trolley/Driller"),
        "hook": ref(v + "TowerCrane/Top/Trolley/Hook"),
        "plowTruck": ref(v + "PlowTruck"),
        "car": ref(v + "Car"),
        "loader": ref(v + "loader"),
        "dumper": ref(v + "Dumper"),
        "scooper": ref(v + "Scoopexcavator"),
        "crane": ref(v + "MobileCrane"),
        "steamRoller": ref(v + "RoadRoller"),
        "mixerTruck": ref(v + "MixerTruck"),
        "towerCrane": ref(v + "TowerCrane"),
        "towerCraneControls": ref("/Canvas/CraneControls"),
        "towerCraneDrivingControls": [ref(dc + n) for n in
                                      ("Accelerator", "Brake", "Reverse", "Steer", "Dashboard")],
        "forkLifter": ref(v + "forkLifter"),
        "drivingControls": ref("/Canvas/DrivingControls"),
        "stones": ref("/Materials/Stones"),
        "woods": ref("/Materials/Woods"),
        "rocks": ref("/Materials/Rocks"),
        "cement": ref("/Materials/Cement"),
        "bricks": ref("/Materials/Bricks"),
        "sand": ref("/Materials/Sand"),
        "bumpyArea": ref("/Levels/Site7/BumpyArea"),
        "paintArea": ref("/Levels/Site9/FreshAsphalt"),
        "cranePicker": ref("/Levels/Site8/FenceParts"),
        "loader_arrow": ref(v + "loader/ArrowParent/Arrow"),
        "dumper_arrow": ref(v + "Dumper/ArrowParent/Arrow"),
        "scoper_arrow": ref(v + "Scoopexcavator/ArrowParent/Arrow"),
        "crane_Arrow": ref(v + "MobileCrane/ArrowParent/Arrow"),
        "steamRollerArrow": ref(v + "RoadRoller/ArrowParent/Arrow"),
        "mixerTruckArrow": ref(v + "MixerTruck/ArrowParent/Arrow"),
        "forkLifterArrow": ref(v + "forkLifter/ArrowParent/Arrow"),
        "carArrow": ref(v + "Car/ArrowParent/Arrow"),
        "drillerArrow": ref(v + "Drillerexcavator/ArrowParent/Arrow"),
        "plowTruckArrow": ref(v + "PlowTruck/ArrowParent/Arrow"),
        "mesh1": ref("/Levels/Site4/ConcretePlant"),
        "mesh2": ref("/Levels/Site4/PourChute"),
        "smooth": ref("/MainCamera"),
        "spline": ref("/MainCamera"),
        "arow_of1": ref("/RoadSigns/RiverSign1"),
        "arow_of2": ref("/RoadSigns/RiverSign2"),
        "refPrologue": ref("/Prologue"),
        "prologueCutscene": ref("/PrologueCutscene"),
        "prologueCamera": ref("/PrologueCamera"),
        "refGameController": ref("/GameController"),
        "refGameManager": ref("/GameplayManager"),
        "constructionSite": ref("/ConstructionSite"),
    }
    return obj("Levels", comps=[fields], children=sites())


def managers():
    return [
        obj("GameplayManager", comps=[{
            "type": "GameplayManager",
            "levelCompletDLG": ref("/Canvas/LevelCompleteDialog"),
            "levelFailDLG": ref("/Canvas/LevelFailedDialog"),
            "dialog_pause": ref("/Canvas/PauseDialog"),
            "RateusDLG": ref("/Canvas/RateUsDialog"),
            "steering": ref("/Canvas/DrivingControls/Steer/SteeringWheel"),
            "left_btn": ref("/Canvas/DrivingControls/Steer/Left"),
            "right_btn": ref("/Canvas/DrivingControls/Steer/Right"),
            "objctv1": ref("/Canvas/ObjectiveDialog"),
            "objctv2": ref("/Canvas/ObjectiveDialog/Box/ObjectiveText")}]),
        obj("GameController", comps=[
            {"type": "GameController",
             "sound1": ref("/Game play Sound"),
             "gearup": ref("/Canvas/DrivingControls/Dashboard/Gear/GearUp"),
             "geardown": ref("/Canvas/DrivingControls/Dashboard/Gear/GearDown"),
             "gearNeutral": ref("/Canvas/DrivingControls/Dashboard/Gear/GearNeutralLamp"),
             "horn": ref("/Canvas/DrivingControls/Dashboard/Horn")},
            {"type": "KeyboardPedals", "controller": ref(".")}]),
    ]


def scene():
    objects = [obj("Constants", comps=[{"type": "Constants"}]), environment()]
    # levelManage starts before the components that look the machine up by its tag.
    objects.append(level_manage())
    objects += [construction_site(), materials(), road_signs(), vehicles()]
    objects += prologue_objects()
    objects += main_camera()
    objects.append(sound())
    objects.append(canvas())
    objects += managers()
    return {"objects": objects}


ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")


def main():
    global VISUALS
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(ASSETS, "scenes", "GamePlay.json"))
    ap.add_argument("--no-visuals", action="store_true",
                    help="leave out the render components (meshes, cameras, light)")
    args = ap.parse_args()
    VISUALS = not args.no_visuals
    text = json.dumps(scene(), indent=1, separators=(",", ": "))
    with open(args.out, "w") as f:
        f.write(text + "\n")
    print("wrote %s (%d bytes)" % (os.path.relpath(args.out), len(text) + 1))
    return 0


if __name__ == "__main__":
    sys.exit(main())
