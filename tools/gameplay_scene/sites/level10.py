"""Level 10: drive over the finished bridge to Twin City."""

from ..common import *
from ..world import bridge_pillar
from .parts import *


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


def site():
    return group("Site10", [
        marker([0, CAR_Y, 64]),
        finished_bridge(),
        destination_trigger("CityGate", [0, 1.5, RIVER_NORTH + 24], [14, 3, 4]),
        group("Welcome", [
            block("PostWest", [-ROAD_HALF - 1, 2.5, 0], [0.4, 5, 0.4], WHITE),
            block("PostEast", [ROAD_HALF + 1, 2.5, 0], [0.4, 5, 0.4], WHITE),
            block("Banner", [0, 4.6, 0], [2 * ROAD_HALF + 2.4, 0.9, 0.15], [0.1, 0.5, 0.85, 1])],
              pos=[0, 0, RIVER_NORTH + 24]),
    ], active=False)
