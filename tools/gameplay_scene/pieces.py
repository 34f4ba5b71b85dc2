"""The pieces the cranes lift and the marks of their spots, shared by the cranes (pieces
hanging on the hook) and the crane level sites (pieces waiting, placed, in the endings).

Every piece's origin is the middle of its top face: it hangs from the hook there and stands
on a spot with its top at the given height."""

from .common import *

# Height of each piece (top to bottom), metres.
CAISSON_H = 4.6   # level 3: a foundation caisson from the river bed to above the water
PILLAR_H = 6.0    # level 5: a bridge pillar with its cap
PATCH_H = 0.6     # level 6: a road patch (deck slab)
FENCE_H = 1.4     # level 8: a fence part
CASING_H = 4.4    # level 2: the steel casing of a drilled hole


def caisson(name, pos, active=True, tag=None, collider=False):
    kids = [block("Shell", [0, -CAISSON_H / 2, 0], [2.6, CAISSON_H, 2.6], CONCRETE_DARK,
                  mesh="cylinder"),
            block("Rim", [0, -0.1, 0], [2.8, 0.2, 2.8], STEEL, mesh="cylinder")]
    return _piece(name, pos, kids, [2.6, CAISSON_H, 2.6], active, tag, collider)


def pillar(name, pos, active=True, tag=None, collider=False):
    kids = [block("Column", [0, -0.8 - (PILLAR_H - 0.8) / 2, 0], [1.8, PILLAR_H - 0.8, 1.8],
                  CONCRETE_DARK, mesh="cylinder"),
            block("Cap", [0, -0.4, 0], [8, 0.8, 2.4], CONCRETE)]
    return _piece(name, pos, kids, [2.0, PILLAR_H, 2.0], active, tag, collider)


def patch(name, pos, active=True, tag=None, collider=False):
    kids = [block("Slab", [0, -0.35, 0], [9, 0.5, 6], CONCRETE),
            block("Asphalt", [0, -0.05, 0], [2 * ROAD_HALF, 0.1, 6], ROAD)]
    return _piece(name, pos, kids, [9, PATCH_H, 6], active, tag, collider)


def fence_part(name, pos, rot=None, active=True, tag=None, collider=False):
    kids = [block("PostA", [-2.8, -FENCE_H / 2, 0], [0.2, FENCE_H, 0.2], STEEL),
            block("PostB", [2.8, -FENCE_H / 2, 0], [0.2, FENCE_H, 0.2], STEEL),
            block("RailTop", [0, -0.15, 0], [6, 0.2, 0.12], YELLOW),
            block("RailMid", [0, -0.75, 0], [6, 0.2, 0.12], YELLOW),
            block("Plate", [0, -1.2, 0], [6, 0.3, 0.08], RED)]
    return _piece(name, pos, kids, [6, FENCE_H, 0.3], active, tag, collider, rot=rot)


def casing(name, pos, active=True):
    kids = [block("Pipe", [0, -CASING_H / 2, 0], [2.2, CASING_H, 2.2], STEEL, mesh="cylinder"),
            block("Hole", [0, 0.01, 0], [1.7, 0.02, 1.7], BLACK, mesh="cylinder")]
    return _piece(name, pos, kids, None, active, None, False)


def _piece(name, pos, kids, box, active, tag, collider, rot=None):
    comps = []
    if collider:
        comps.append({"type": "BoxCollider", "size": box, "center": [0, -box[1] / 2, 0]})
    return obj(name, pos=pos, rot=rot, active=active, tag=tag, comps=comps, children=kids)


def down_arrow(name="Marker", height=3.0, colour=YELLOW, scale=None):
    """A marker arrow pointing down at a spot, its tip `height` above the spot."""
    return obj(name, scale=scale, children=[
        block("Shaft", [0, height + 1.6, 0], [0.35, 2.0, 0.35], colour),
        block("Head", [0, height + 0.4, 0], [0.9, 0.9, 0.35], colour, rot=[0, 0, 45]),
        block("HeadCross", [0, height + 0.4, 0], [0.35, 0.9, 0.9], colour, rot=[45, 0, 0]),
    ])


def zone(name, pos, size, below, above, colour, task, active=True, marker=3.0):
    """A drop zone or work spot: a thin pad of `size` (x, z) at `pos`, a trigger volume from
    `below` metres under the pad to `above` over it, the LevelComplete fields `task`, and a
    marker arrow over it. The pad's renderer is on the zone's own object (the task hides it)."""
    t = PAD_THICKNESS
    sx, sz = size
    comps = look("cube", colour)
    h = below + above
    comps.append({"type": "BoxCollider", "isTrigger": True, "size": [0.9, round(h / t, 4), 0.9],
                  "center": [0, round((above - below) / 2 / t, 4), 0]})
    comps.append(dict({"type": "LevelComplete"}, **task))
    kids = ([down_arrow(height=marker, colour=colour, scale=[1 / sx, 1 / t, 1 / sz])]
            if marker else [])
    return obj(name, pos=pos, scale=[sx, t, sz], active=active, comps=comps, children=kids)


PAD_THICKNESS = 0.04
