"""Level 6: the tower crane places the road patches, working from the north bank."""

from ..common import *
from .parts import *


def site():
    return group("Site6", [
        marker([16, 0, 139], -148),
        block("PatchPile", [22, 0.5, 146], [6, 1, 6], CONCRETE),
        spot("PatchSpot1", [0, 0.02, RIVER_SOUTH + 5], [8, 0.05, 8], ORANGE),
    ], active=False)
