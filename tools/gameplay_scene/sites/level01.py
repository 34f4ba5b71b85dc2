"""Level 1: drive from the town to the river and see the fallen bridge."""

import math

from ..common import *
from ..world import bridge_pillar
from .parts import *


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


def ending_camera():
    pos = [-12, 5, RIVER_SOUTH - 7]
    aim = [0, -2, (RIVER_SOUTH + RIVER_NORTH) / 2]
    comps = camera(55, 1, far=600)
    return obj("EndingCamera", pos=pos, rot=look_rotation(pos, aim), active=False, comps=comps)


def site():
    return group("Site1", [
        marker([0, CAR_Y, 10]),
        destination_trigger("RiverEdge", [0, 1.5, RIVER_SOUTH - 8], [14, 3, 4]),
        fallen_bridge(),
        ending_camera(),
    ], active=False)
