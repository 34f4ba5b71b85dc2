"""Level 4: the mixer truck brings concrete from the plant to the bridge."""

from ..common import *
from .parts import *


def site():
    return group("Site4", [
        marker([46, TRUCK_Y, 60], -90),
        obj("PourPoint", pos=[8, 0.5, RIVER_SOUTH - 4]),
        group("ConcretePlant", [
            block("Silo", [0, 5, 0], [3, 10, 3], WHITE, mesh="cylinder"),
            block("Hopper", [0, 3, 3], [3, 1.5, 3], CONCRETE)], pos=[52, 0, 68], active=False),
        group("PourChute", [block("Chute", [0, 1.5, 0], [0.6, 0.2, 3], STEEL, rot=[20, 0, 0])],
              pos=[8, 0, RIVER_SOUTH - 2], active=False),
        spot("MixerParking", [8, 0.03, RIVER_SOUTH - 6], [4, 0.02, 8], ORANGE),
    ], active=False)
