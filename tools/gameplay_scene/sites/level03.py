"""Level 3: the tower crane lays the underwater foundation, working where it stands.

Three foundation caissons wait on the bank west of the road; each touch of the free hook on
them hangs the next one on the hook (hookAttach) and shows its spot over a pillar's place on
the river; lowered into the spot, it is set down (LevelComplete)."""

from ..common import *
from ..cranes import TOWER_CRANE_HOME
from .. import pieces
from .crane_site import *
from .parts import marker

CRANE = TOWER_CRANE_HOME[0]
START_HEADING = TOWER_CRANE_HOME[1][1] - 90.0  # the crane is not moved in level 3


def site():
    return tower_placement_site(
        3, CRANE, START_HEADING, pieces.caisson, "Counter", SPOTS, pad_y=-2.0, pad_size=[4, 4],
        below=4.0, above=1.0, placed_top=-1.4,
        pile=pile_of(pieces.caisson, CRANE, START_HEADING, top=pieces.CAISSON_H))
