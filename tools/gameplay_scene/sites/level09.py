"""Level 9: the road roller carpets the road.

The last stretch of the home road before the river is freshly spread: 140 grey patches of
loose asphalt, tagged "paint", each a thin static collider, lie on the new black carpet. The
roller's drum carries the RepairRoad volume: every patch it rolls over is pressed into the
carpet (removed), and the smooth black road shows through. Four rows of patches, two a
lane, as wide as the drum's track: up the east lane, then the west lane."""

from ..common import *
from .parts import *

PATCHES = 140
COLUMNS = (-3.0, -1.0, 1.0, 3.0)
FIRST_Z, LENGTH = 60.0, 1.0  # 35 patches a row, a metre each
CARPET = [0.06, 0.06, 0.07, 1]
LOOSE = [0.5, 0.47, 0.43, 1]


def patches():
    pieces = []
    for i in range(PATCHES):
        col, row = i % len(COLUMNS), i // len(COLUMNS)
        tone = (i * 37) % 5
        shade = 0.03 * tone
        colour = [LOOSE[0] - shade, LOOSE[1] - shade, LOOSE[2] - shade, 1]
        pieces.append(obj("Patch%03d" % i, tag="paint",
                          pos=[COLUMNS[col], 0.075, row * LENGTH + LENGTH / 2],
                          scale=[1.96, 0.05, LENGTH - 0.04],
                          comps=look("cube", colour, material="LooseAsphalt%d" % tone, shadows=False) + [{"type": "BoxCollider", "size": [1, 1, 1]}]))
    return pieces


def site():
    rows = PATCHES // 4
    carpet = block("Carpet", [0, 0.03, rows * LENGTH / 2], [2 * ROAD_HALF, 0.04, rows * LENGTH],
                   CARPET)
    return group("Site9", [
        marker([2.2, TRUCK_Y, 48]),
        group("FreshAsphalt", [carpet] + patches(), pos=[0, 0, FIRST_Z], active=False),
    ], active=False)
