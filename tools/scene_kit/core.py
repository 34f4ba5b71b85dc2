"""The scene file's objects and values: obj, block, group, ref, asset, bind, the render
components (left out when built without visuals), cameras and aiming."""

import math
import os

from .colours import SKY

__all__ = ["ASSETS", "set_visuals", "with_visuals", "ref", "asset", "bind", "obj", "look",
           "FLAT_HEIGHT", "lies_flat", "block", "group", "camera", "look_rotation"]

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")

_visuals = True  # False: leave out meshes, cameras and lights (--no-visuals)


def set_visuals(on):
    """Whether render components are written; set from the command line before building."""
    global _visuals
    _visuals = bool(on)


def with_visuals():
    """Whether render components are written (read at build time, after the command line)."""
    return _visuals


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
    if not _visuals:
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


def camera(fov, depth, near=0.3, far=800):
    """A Camera component with the sky's clear colour, in a list: empty when built without
    visuals. `near` None leaves the clip planes at the engine's own."""
    if not _visuals:
        return []
    c = {"type": "Camera", "fieldOfView": fov}
    if near is not None:
        c.update({"nearClipPlane": near, "farClipPlane": far})
    c.update({"depth": depth, "clearColor": SKY})
    return [c]


def look_rotation(frm, to):
    """Euler angles (x pitch, y yaw) that turn +Z from `frm` towards `to`."""
    dx, dy, dz = (to[i] - frm[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return [round(pitch, 2), round(yaw, 2), 0]
