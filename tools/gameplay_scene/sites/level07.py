"""Level 7: the plowing truck levels the bumpy bridge road."""

from ..common import *
from .parts import *


def site():
    bumps = [block("Bump%d" % i, [(-2.5 + (i % 3) * 2.5), 0.08, (i // 3) * 3.0], [1.6, 0.16, 1.2],
                   DIRT)
             for i in range(9)]
    return group("Site7", [
        marker([0, TRUCK_Y, 55]),
        group("BumpyArea", bumps, pos=[0, 0, 84], active=False),
    ], active=False)
