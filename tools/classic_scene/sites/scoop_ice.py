"""The scoop excavator's part of level 2: once the snow plow has cleared the ice field and
the dumper stands in its bay, the scoop excavator takes the two ice heaps (/IceField/Heap1,
Heap2: tag "sanddheri") into the dumper. The first load wears the first heap down, the second
takes a heap away and opens the way north ("destination", the scoop's
levelThreeCompleteTrigger), whose cut-scene shows the cleared ground before the result."""

from ..world import ICE_X
from .. import jobs
from .parts import *

DUMPER_BAY = [ICE_X + 8.7, 0, 43.2]  # beside the scoop working the second heap from the south
GOAL = [ICE_X + 4.5, 0, 54.0]  # north of the second heap, which the second load takes away
BARE = [0.36, 0.3, 0.24, 1]
SNOW_SHEET = [0.93, 0.96, 1.0, 1]


def goal():
    """The destination: a gate north of the second heap, shown once the heap is taken."""
    return jobs.goal_gate("destination", GOAL, 0, active=False)


def cutscene():
    """What the scoop's cut-scene changes: the snow sheets where the heaps were go, the bare
    ground shows, and a camera looks over the cleared field."""
    cam = []
    if with_visuals():
        pos = [ICE_X + 16, 14, 22]
        cam = [obj("Camera", pos=pos, rot=look_rotation(pos, [ICE_X, 0, 45]), active=False,
                   comps=camera(55, 2, far=600))]
    else:
        cam = [obj("Camera", active=False)]
    return group("Cutscene", [
        block("PlaneTwo", [ICE_X - 4.5, 0.05, 36], [4.5, 0.06, 8], SNOW_SHEET),
        block("PlaneThree", [ICE_X + 4.5, 0.05, 42], [4.5, 0.06, 8], SNOW_SHEET),
        block("HoleTwo", [ICE_X - 4.5, 0.05, 36], [3.5, 0.07, 6.5], BARE, active=False),
        block("HoleThree", [ICE_X + 4.5, 0.05, 42], [3.5, 0.07, 6.5], BARE, active=False),
    ] + cam)


def parts():
    return [goal(), cutscene()]
