"""Level 8: the mobile crane places the fence parts."""

from ..common import *
from .parts import *


def site():
    return group("Site8", [
        marker([12, TRUCK_Y, 62], -20),
        group("FenceParts", [block("Part%d" % i, [0, 0.3 + 0.6 * i, 0], [6, 0.5, 0.6], YELLOW)
                             for i in range(3)], pos=[18, 0, 86], active=False),
    ], active=False)
