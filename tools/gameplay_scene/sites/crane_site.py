"""What the crane level sites (2, 3, 5, 6, 8) share: the LevelComplete wiring of their spots,
the hidden set of the endings, the ending objects, and placing things by heading and distance
from a crane."""

import math

from ..common import *
from .parts import COMPLETION, marker
from ..pieces import zone

TOWER_ARROW = "/Vehicles/TowerCrane/Top/Head/Rail/Trolley/Carriage/ArrowParent/Arrow"

# Pads: bright, a little see-through.
PAD = [1.0, 0.55, 0.1, 0.75]
PAD_DONE = [0.3, 0.85, 0.3, 0.75]


def task(**fields):
    t = dict(COMPLETION)
    for k, v in fields.items():
        if isinstance(v, str):
            t[k] = ref(v)
        elif isinstance(v, list):
            t[k] = [ref(p) for p in v]
        else:
            t[k] = v
    return t


def around(origin, heading, distance, y):
    """The point `distance` metres from `origin` (x, z) on the ground-plane heading `heading`
    (degrees clockwise from north, +z), at height `y`."""
    h = math.radians(heading)
    return [round(origin[0] + distance * math.sin(h), 4), y,
            round(origin[2] + distance * math.cos(h), 4)]


def heading(frm, to):
    return math.degrees(math.atan2(to[0] - frm[0], to[2] - frm[2]))


def tower_yaw(jib_heading):
    """The crane's yaw that points its jib (the top's -x) along `jib_heading`."""
    return jib_heading + 90.0


def ending(pieces_shown, cam_pos, aim):
    """The level's ending: a camera on the finished work and the work itself, hidden until
    the last placement shows it."""
    kids = []
    if with_visuals():
        kids.append(obj("EndingCamera", pos=cam_pos, rot=look_rotation(cam_pos, aim),
                        comps=camera(50, 1, far=600)))
    return group("Ending", kids + pieces_shown, active=False)


def arrow_set(name, pos, size):
    """A route marker volume: the crane hook passing it turns the crane's arrow (levels 2, 6)."""
    return obj(name, pos=pos, comps=[
        {"type": "BoxCollider", "isTrigger": True, "size": size},
        {"type": "ArrowSet", "lvlmng": ref("/Levels"), "levels": ref("/Levels")}])


SPOTS = [[0, 0, 107.5], [0, 0, 115.0], [0, 0, 122.5]]  # the bridge's three pillars
START_REACH = 15.43  # the trolley's authored reach (cranes.TROLLEY_START)

# The LevelComplete fields of each tower-crane placement level: the three spots, the carried
# piece, the two placed pieces and the ending.
PLACEMENT_FIELDS = {
    3: ("levelSevenParking%s", "craneCounter", "placedCounter%s", "levelSevenEnding"),
    5: ("levelNineParking%s", "craneRoof", "placedRoof%s", "levelNineEnding"),
    6: ("levelSixParking%s", "craneRoad", "placedRoad%s", "levelSixEnding"),
}
HOOK = "/Vehicles/TowerCrane/Top/Head/Rail/Trolley/Carriage/Hook"


def tower_placement_site(level, crane, start_heading, piece, carried, spots, pad_y, pad_size,
                         below, above, placed_top, pile, context=(), route=None,
                         ending_camera=None, extra_task=None):
    """A site where the tower crane sets three pieces down: child 0 the crane's marker,
    child 1 "DropZones" (shown one by one by the hook), "Pile" (what the hook touches to pick
    up), "Placed" (the first two pieces set down), the ending, and the level's context."""
    name = "Site%d" % level
    base = "/Levels/%s/" % name
    zone_paths = [base + "DropZones/Zone%d" % i for i in (1, 2, 3)]
    spot_f, carried_f, placed_f, ending_f = PLACEMENT_FIELDS[level]
    fields = {spot_f % "One": zone_paths[0], spot_f % "Two": zone_paths[1],
              spot_f % "Three": zone_paths[2], carried_f: HOOK + "/Block/" + carried,
              placed_f % "One": base + "Placed/Piece1", placed_f % "Two": base + "Placed/Piece2",
              ending_f: base + "Ending",
              "hideLevelNine": ["/Canvas/CraneControls", TOWER_ARROW, base + "Pile",
                                zone_paths[0], zone_paths[1], zone_paths[2],
                                zone_paths[2] + "/Marker", HOOK]}
    fields.update(extra_task or {})
    t = task(**fields)
    mid = spots[1]
    zones = [zone("Zone%d" % (i + 1), [s[0] - mid[0], 0, s[2] - mid[2]], pad_size, below, above,
                  PAD, t, active=False) for i, s in enumerate(spots)]
    kids = [
        marker(crane, tower_yaw(start_heading)),
        group("DropZones", zones, pos=[mid[0], pad_y, mid[2]]),
        group("Pile", pile),
        group("Placed", [piece("Piece%d" % (i + 1), [s[0], placed_top, s[2]], active=False)
                         for i, s in enumerate(spots[:2])]),
        ending(list(context) +
               [piece("Piece%d" % (i + 1), [s[0], placed_top, s[2]]) for i, s in enumerate(spots)],
               *(ending_camera or ([-16, 8, 100], [0, -1, 115]))),
    ]
    if route:
        kids.append(route)
    kids.append(group("Context", list(context)))
    return group(name, kids, active=False)


def pile_of(piece, crane, heading, count=3, spacing_degrees=12.5, top=0.0, distance=START_REACH):
    """Pieces standing side by side on an arc at `distance` from the crane, the middle one
    under the hook's start; each has a static collider for the hook to touch."""
    out = []
    for i in range(count):
        h = heading + (i - (count - 1) / 2.0) * spacing_degrees
        p = piece("Waiting%d" % (i + 1), around(crane, h, distance, top), collider=True)
        p["rotation"] = [0, round(h + 90, 4), 0]  # long side along the radius
        out.append(p)
    return out
