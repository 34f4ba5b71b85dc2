"""Level 3: the tower crane lays the underwater foundation, working where it stands."""

from ..common import *
from .parts import *


def site():
    return group("Site3", [
        marker([16, 0, 91], -32),
        spot("FoundationSpot1", [0, -5.98, RIVER_SOUTH + 7.5], [4, 0.05, 4], ORANGE),
        block("FoundationBlock", [22, 0.75, 80], [3, 1.5, 3], CONCRETE_DARK),
    ], active=False)
