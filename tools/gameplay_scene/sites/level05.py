"""Level 5: the tower crane sets the bridge pillars, working from the west bank.

The three pillars wait standing east of the road; the foundations of level 3 stand in the
river. Each pillar hangs on the hook when the free hook touches the pile and is set down in
its foundation."""

from ..common import *
from .. import pieces
from .crane_site import *
from .parts import marker

CRANE = [-7, 0, 97]
START_HEADING = 111.0


def site():
    foundations = [pieces.caisson("Foundation%d" % (i + 1), [s[0], -1.4, s[2]])
                   for i, s in enumerate(SPOTS)]
    return tower_placement_site(
        5, CRANE, START_HEADING, pieces.pillar, "Pillar", SPOTS, pad_y=-1.3, pad_size=[3, 3],
        below=1.0, above=2.5, placed_top=0.0,
        pile=pile_of(pieces.pillar, CRANE, START_HEADING, top=pieces.PILLAR_H),
        context=foundations,
        extra_task={"hideArrowFive": TOWER_ARROW})
