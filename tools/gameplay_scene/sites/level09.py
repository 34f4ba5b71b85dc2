"""Level 9: the road roller carpets the road."""

from ..common import *
from .parts import *


def site():
    return group("Site9", [
        marker([0, TRUCK_Y, 55]),
        block("FreshAsphalt", [0, 0.03, 86], [2 * ROAD_HALF, 0.04, 16], [0.05, 0.05, 0.06, 1],
              active=False),
    ], active=False)
