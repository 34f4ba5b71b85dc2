"""Level 8 of the older flow, the rock slide: two boulders ("DropedStone") close the gap in
the rocks north of the scoop excavator. The dumper drives first, into its bay beside the
gap, and hands over to the scoop excavator; the scoop lifts each boulder out of the gap and
drops it into the dumper's tub (a new stone object, "scoopstone1"), then drives through the
gap to the destination. The pond west of the gap is water: the scoop that drives into it
fails the job."""

from .. import jobs
from .parts import *

X = 30.0  # the scoop excavator's column at the depot
GAP_Z = 24.0
# The dumper's bay: left behind the scoop excavator working the gap from z = 19, so that
# the scoop's bucket swung 120 degrees left is over the tub. The marker is entered when the
# dumper's cab reaches it, 3 m ahead of the dumper's middle.
DUMPER_BAY = [X - 4.7, 0, 17.2 + 4.0]
QUARRY = [0.6, 0.55, 0.48, 1]
WATER_BLUE = [0.2, 0.45, 0.75, 1]
GREEN = [0.3, 0.85, 0.35, 1]


def site():
    boulders = [
        jobs.rock("Boulder%d" % (i + 1), [X + dx, 0.75, GAP_Z], [1.5, 1.5, 1.5], tag="DropedStone",
                  extra=[{"type": "BoxCollider", "size": [0.9, 0.85, 0.9]}])
        for i, dx in enumerate([-1.6, 1.6])]
    pond = obj("Pond", pos=[X - 14, 0, 16], tag="water", comps=[trigger((10, 3, 12), (0, 1, 0))],
               children=[block("Water", [0, 0.04, 0], [10, 0.04, 12], WATER_BLUE, shadows=False),
                         block("Rim", [0, 0.02, 0], [11, 0.03, 13], [0.45, 0.42, 0.35, 1], shadows=False)])
    return level_root(8, [
        marker_group("dumperparking", park_pad("Marker", DUMPER_BAY, size=(4, 4, 2), colour=GREEN)),
        marker_group("MainParking", park_pad("Marker", [X, 0, 16], colour=[0.3, 0.8, 1.0, 1], active=False)),
        block("RocksWest", [X - 6.3, 2, GAP_Z], [6, 4, 4], QUARRY, collider=True),
        block("RocksEast", [X + 6.3, 2, GAP_Z], [6, 4, 4], QUARRY, collider=True),
        group("Boulders", boulders), pond,
        jobs.goal_gate("destination", [X, 0, GAP_Z + 14]),
        sign("JobBoard", [X - 6, 0, 8], [0.95, 0.5, 0.1, 1]),
    ], events=[hand_over("Dumper")])
