"""The yard of the older flow: ground, the depot where the machines park, the sheds, the
frozen ground that the plow levels clear, and the river along the yard's north edge."""

from .common import *

GROUND = [0.42, 0.5, 0.32, 1]
PAD = [0.62, 0.62, 0.6, 1]
ICE = [0.78, 0.9, 0.98, 1]
SNOW = [0.95, 0.97, 1.0, 1]

# The ice field in front of the plow truck (x = -30): one lane of slabs from z = 24.
ICE_X = -30.0
ICE_PIECES = [24.0 + 4.5 * i for i in range(6)]
RIVER_Z = (150.0, 172.0)


def ice_heap(name, pos):
    """An ice heap the scoop excavator takes (tag "sanddheri"): solid, so that the bucket
    reaches into it while the machine is stopped by it. Its local scale is what the scoop
    wears down (from 1); the snow is a child."""
    return obj(name, pos=pos, tag="sanddheri", active=False,
               comps=[{"type": "BoxCollider", "size": [2.6, 1.7, 5.6], "center": [0, 0.85, 0]}],
               children=[block("Snow", [0, 0.7, 0], [2.6, 1.7, 6], SNOW, mesh="sphere")])


def ice_field():
    """Shared by the plow levels (the plow truck's `plowice`): the pieces are its children."""
    pieces = [block("Ice%d" % (i + 1), [ICE_X, 0.08, z], [3.6, 0.16, 4.2], ICE,
                    extra=[{"type": "BoxCollider", "size": [1, 12, 1], "center": [0, 5, 0],
                            "isTrigger": True}])
              for i, z in enumerate(ICE_PIECES)]
    for p in pieces:
        p["tag"] = "plowice"
    heaps = [ice_heap("Heap1", [ICE_X - 4.5, 0, 36]), ice_heap("Heap2", [ICE_X + 4.5, 0, 42])]
    return group("IceField", [group("Pieces", pieces)] + heaps)


def river():
    """The river along the north edge: whatever falls in hits its bed and the job fails."""
    z0, z1 = RIVER_Z
    mid, width = (z0 + z1) / 2, z1 - z0
    bed = block("RiverBed", [0, -4.5, mid], [600, 1, width], RIVERBED, collider=True,
                extra=[{"type": "VehicleDrowned", "levelFailDialog": ref("/Canvas/LevelFailedDialog"),
                        "gameplaySound": ref("/Game play Sound/Music")}])
    return group("River", [
        block("Water", [0, -1.2, mid], [600, 0.2, width], WATER),
        bed,
        block("FarBank", [0, -2.5, z1 + 60], [600, 5, 120], GRASS_N, collider=True),
        block("Railing", [-60, 0.5, z0 - 1.5], [6, 1, 0.3], ORANGE),
        block("Railing2", [60, 0.5, z0 - 1.5], [6, 1, 0.3], ORANGE),
    ])


def world():
    light = []
    if with_visuals():
        light = [obj("Sun", rot=[50, -30, 0], comps=[
            {"type": "Light", "color": [1, 0.97, 0.9], "intensity": 0.8,
             "ambientColor": [0.42, 0.45, 0.5], "groundColor": [0.3, 0.28, 0.25],
             "shadows": True}])]
    z0, _ = RIVER_Z
    # The ground ends at the river; its top is y = 0.
    south = -120.0
    # Tag "Plan": a counted load that falls off the dumper onto it fails the job.
    ground = block("Ground", [0, -2.5, (south + z0) / 2], [600, 5, z0 - south], GROUND,
                   collider=True)
    ground["tag"] = "Plan"
    depot = block("Depot", [0, 0.01, DEPOT_Z], [104, 0.02, 18], PAD)
    lines = [block("Bay%d" % i, [x, 0.03, DEPOT_Z], [0.2, 0.02, 14], WHITE)
             for i, x in enumerate(range(-45, 50, 10))]
    sheds = [
        block("Workshop", [0, 4, -30], [30, 8, 14], [0.55, 0.3, 0.22, 1], collider=True),
        block("Office", [30, 3, -28], [16, 6, 10], [0.85, 0.82, 0.72, 1], collider=True),
        block("Store", [56, 3.5, -30], [20, 7, 12], [0.35, 0.42, 0.55, 1], collider=True),
    ]
    road = block("YardRoad", [0, 0.015, -12], [104, 0.02, 6], ROAD)
    return group("Environment", light + [ground, depot, road] + lines + sheds + [river()])
