"""Level 5: the tower crane sets the bridge pillars, working from the west bank."""

from ..common import *
from .parts import *


def site():
    return group("Site5", [
        marker([-16, 0, 91], 32),
        block("PillarPile", [-22, 1, 82], [2, 2, 8], CONCRETE_DARK),
        spot("PillarSpot1", [0, -1.2, RIVER_SOUTH + 7.5], [3, 0.05, 3], ORANGE),
    ], active=False)
