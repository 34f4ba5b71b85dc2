"""Builders, colours and map constants shared by every part of the gameplay scene."""

import math
import os

VISUALS = True  # False: leave out meshes, cameras and lights (--no-visuals)

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")


def with_visuals():
    """Whether render components are written (read at build time, after the command line)."""
    return VISUALS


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


def look(mesh, color, material=None, shadows=True):
    """MeshFilter + MeshRenderer (nothing when built without visuals). `shadows` False: the
    shape casts no shadow (ground pieces: they only receive)."""
    if not VISUALS:
        return []
    r = {"type": "MeshRenderer", "color": list(color)}
    if material:
        r["material"] = material
    if not shadows:
        r["castShadows"] = False
    return [{"type": "MeshFilter", "mesh": mesh}, r]


# A box at most this tall lying flat (roads, lines, marked spots) casts no shadow anyone
# would see, but costs the shadow map as much as any other shape.
FLAT_HEIGHT = 0.1


def lies_flat(mesh, size, rot):
    return (mesh == "cube" and size[1] <= FLAT_HEIGHT
            and (rot is None or (rot[0] == 0 and rot[2] == 0)))


def block(name, pos, size, color, rot=None, mesh="cube", collider=False, active=True,
          material=None, extra=None, shadows=None):
    """A visible shape scaled to `size` (cylinder: [diameter, height, diameter]). `shadows`
    None: it casts unless it lies flat; False for ground pieces of any thickness."""
    if shadows is None:
        shadows = not lies_flat(mesh, size, rot)
    comps = look(mesh, color, material, shadows)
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
