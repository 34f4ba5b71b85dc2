"""Level 2: the tower crane drills the three pillar holes in the river bed."""

from ..common import *
from .parts import *


def site():
    river_mid = (RIVER_SOUTH + RIVER_NORTH) / 2
    return group("Site2", [
        marker([16, 0, 91], -32),
        spot("HoleSpot1", [-3, -5.98, RIVER_SOUTH + 7.5], [3, 0.05, 3], ORANGE),
        spot("HoleSpot2", [-3, -5.98, river_mid], [3, 0.05, 3], ORANGE, active=False),
        spot("HoleSpot3", [-3, -5.98, RIVER_NORTH - 7.5], [3, 0.05, 3], ORANGE, active=False),
    ], active=False)
