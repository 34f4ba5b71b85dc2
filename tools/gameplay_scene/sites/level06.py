"""Level 6: the tower crane places the road patches on the pillars, from the north bank.

The pillars of level 5 stand in the river; three road patches wait stacked on the north
bank. The hook passing the route marker over the stack turns the crane's arrow to the
patches' spots (ArrowSet)."""

from ..common import *
from .. import pieces
from .crane_site import *
from .parts import marker

CRANE = [7, 0, 134]
START_HEADING = -100.0
ORDER = [SPOTS[2], SPOTS[1], SPOTS[0]]  # nearest the crane first


def site():
    context = []
    for i, s in enumerate(SPOTS):
        context.append(pieces.caisson("Foundation%d" % (i + 1), [s[0], -1.4, s[2]]))
        context.append(pieces.pillar("Pillar%d" % (i + 1), [s[0], 0.0, s[2]]))
    stack_at = around(CRANE, START_HEADING, START_REACH, 0)
    stack = [pieces.patch("Waiting%d" % (i + 1), [stack_at[0], 0.6 * (i + 1), stack_at[2]],
                          collider=(i == 2))
             for i in range(3)]
    route = arrow_set("RouteMarker", [stack_at[0], 4.5, stack_at[2]], [10, 6, 10])
    return tower_placement_site(
        6, CRANE, START_HEADING, pieces.patch, "Patch", ORDER, pad_y=0.05, pad_size=[9, 6],
        below=1.5, above=2.0, placed_top=0.6, pile=stack, context=context, route=route,
        ending_camera=([-18, 9, 140], [0, 0, 115]))
