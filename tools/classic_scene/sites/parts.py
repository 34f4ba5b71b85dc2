"""What the level modules share: the content root with its start clip, markers, triggers
and the pieces of a race track."""

import math

from ..common import *


def begin_clip(level, events=()):
    """The content's Animation: when the LevelManager shows the content, its events at 0
    show the level's objective text (and whatever the level adds: a machine hand-over by
    name, a control set)."""
    evs = [{"time": 0, "binding": bind("/Canvas/ObjectiveDialog/Texts/L%d" % level, "GameObject",
                                       "SetActive", True)}]
    evs += [{"time": 0, "binding": b} for b in events]
    return {"type": "Animation", "clips": [{"name": "begin", "length": 0, "events": evs}]}


def hand_over(machine):
    """A binding that makes `machine` the player's (VehicleManager.GetVehicle)."""
    return bind("/Vehicles", "VehicleManager", "GetVehicle", machine)


def level_root(level, children, events=()):
    """Child `level`-1 of /Levels, hidden until the LevelManager shows it."""
    return obj("Level%d" % level, active=False, comps=[begin_clip(level, events)],
               children=children)


def sign(name, pos, colour, text_colour=WHITE, rot=None):
    """A job board on two posts."""
    return group(name, [
        block("PostL", [-1.4, 1.2, 0], [0.2, 2.4, 0.2], STEEL),
        block("PostR", [1.4, 1.2, 0], [0.2, 2.4, 0.2], STEEL),
        block("Board", [0, 2.6, 0], [3.4, 1.2, 0.15], colour),
        block("Stripe", [0, 2.1, -0.01], [3.4, 0.15, 0.16], text_colour),
    ], pos=pos, rot=rot)


def placeholder_site(level, machine_x, colour):
    """A level whose task is still to come: its board in front of its machine."""
    return level_root(level, [sign("JobBoard", [machine_x, 0, 20], colour)])


def trigger(size, center=(0, 0, 0)):
    return {"type": "BoxCollider", "size": list(size), "center": list(center), "isTrigger": True}


def park_pad(name, pos, size=(6, 4, 6), colour=YELLOW, active=True, solid=False):
    """A parking marker tagged "park": a flat pad you drive into (a trigger volume), or,
    `solid`, a thin plate that a ray meets (the tow hook's bays)."""
    w, h, d = size
    if solid:
        o = block(name, [pos[0], 0.05, pos[2]], [w, 0.1, d], colour, collider=True, active=active)
    else:
        o = obj(name, pos=[pos[0], 0, pos[2]], active=active, comps=[trigger((w, h, d), (0, h / 2, 0))],
                children=[block("Pad", [0, 0.03, 0], [w, 0.04, d], colour),
                          block("Post", [w / 2 - 0.2, 1.2, d / 2 - 0.2], [0.2, 2.4, 0.2], colour)])
    o["tag"] = "park"
    return o


def marker_group(name, pad):
    """An object found by name whose first child is a marker (shown when its turn comes)."""
    return group(name, [pad])


def ring_road(name, centre, radius, width, segments=32, colour=ROAD):
    """A flat ring of road pieces around `centre`."""
    cx, cz = centre
    pieces = []
    step = 2 * math.pi / segments
    length = 2 * radius * math.tan(step / 2) + 0.6
    for i in range(segments):
        a = i * step
        x, z = cx + radius * math.cos(a), cz + radius * math.sin(a)
        # A piece lies along the tangent: its local z axis at angle a + 90 degrees.
        yaw = -math.degrees(a)
        pieces.append(block("Piece%d" % i, [round(x, 3), 0.02, round(z, 3)], [width, 0.02, length],
                            colour, rot=[0, round(yaw, 3), 0]))
    return group(name, pieces)


def on_ring(centre, radius, degrees):
    """A point on a ring, by its angle from +x towards +z."""
    a = math.radians(degrees)
    return [centre[0] + radius * math.cos(a), 0, centre[1] + radius * math.sin(a)]


def coin(name, pos):
    """A coin to drive through (tag "coin"): a trigger over the track."""
    o = obj(name, pos=[pos[0], 0, pos[2]], tag="coin", comps=[trigger((6, 4, 6), (0, 2, 0))],
            children=[block("Disc", [0, 1.6, 0], [1.4, 0.2, 1.4], YELLOW, rot=[90, 0, 0], mesh="cylinder"),
                      block("Glow", [0, 1.6, 0], [0.6, 0.25, 0.6], ORANGE, rot=[90, 0, 0], mesh="cylinder")])
    return o


def finish_line(name, pos, width):
    """The finish line across the track (tag "finish"), under a banner."""
    return obj(name, pos=pos, tag="finish", comps=[trigger((width, 4, 2), (0, 2, 0))], children=[
        block("Line", [0, 0.04, 0], [width, 0.04, 1.2], WHITE),
        block("PostL", [-width / 2, 2.5, 0], [0.4, 5, 0.4], RED),
        block("PostR", [width / 2, 2.5, 0], [0.4, 5, 0.4], RED),
        block("Banner", [0, 4.8, 0], [width, 0.9, 0.2], [0.1, 0.1, 0.1, 1]),
        block("Check", [0, 4.8, -0.01], [width * 0.8, 0.4, 0.22], WHITE),
    ])


def wrong_way(name, pos, yaw, size):
    """A wrong-way volume whose forward axis is the route's direction."""
    return obj(name, pos=pos, rot=[0, yaw, 0], comps=[
        trigger(size, (0, size[1] / 2, 0)),
        {"type": "WrongWayDetector", "wrongway": ref("/Canvas/WrongWay")}])


def cone(name, pos):
    return block(name, [pos[0], 0.5, pos[2]], [0.6, 1.0, 0.6], ORANGE, mesh="cylinder")
