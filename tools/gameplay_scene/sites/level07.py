"""Level 7: the plowing truck levels the bumpy bridge road.

The road before the river is rough with 48 bumps of packed dirt, tagged "repair", each a
static collider (the truck rolls over them bumpily). The truck's plow head carries the
RepairRoad volume: lowered, it sweeps away every bump it meets. Four rows of bumps along
the road, two a lane: up the east lane and then the west lane takes them all."""

from ..common import *
from .parts import *

BUMPS = 48
COLUMNS = (-3.0, -1.0, 1.0, 3.0)  # x of the four rows, two a lane
FIRST_Z, SPACING = 64.0, 2.5


def bumps():
    pieces = []
    for i in range(BUMPS):
        col, row = i % len(COLUMNS), i // len(COLUMNS)
        # Deterministic unevenness: sizes, heights and turns vary bump by bump.
        k = (i * 7919) % 13
        w = 1.3 + 0.04 * k
        d = 0.9 + 0.03 * ((k * 5) % 11)
        h = 0.14 + 0.01 * (k % 6)
        dz = 0.25 * ((k % 5) - 2)
        pieces.append(obj("Bump%02d" % i, tag="repair",
                          pos=[COLUMNS[col], h / 2, row * SPACING + dz],
                          rot=[0, 8 * ((k % 7) - 3), 0], scale=[w, h, d],
                          comps=look("cube", DIRT, material="Bump") +
                          [{"type": "BoxCollider", "size": [1, 1, 1]}]))
    return pieces


def site():
    return group("Site7", [
        marker([2.2, TRUCK_Y, 50]),
        group("BumpyArea", bumps(), pos=[0, 0, FIRST_Z], active=False),
    ], active=False)
