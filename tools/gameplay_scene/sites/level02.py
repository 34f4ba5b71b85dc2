"""Level 2: the tower crane drills the three pillar holes in the river bed.

The crane stands by the river west of the site; its drill hangs from the trolley. Each hole
spot is a pad on the water over a pillar's place; the drill's tip (tagged "racks") entering
it drills the hole (LevelComplete: levelTwoCount, DrillHole). A drilled hole shows its steel
casing and the next spot; the third ends the level."""

from ..common import *
from .. import pieces
from ..pieces import zone
from .crane_site import *
from .parts import marker

CRANE = [7, 0, 97]
SPOTS = [[0, 0, 107.5], [0, 0, 115.0], [0, 0, 122.5]]
START_HEADING = 0.0  # the jib points north at the start
PAD_Y = -2.0  # the pads float on the water
CASING_TOP = -1.5


def site():
    spots = ["/Levels/Site2/HoleSpots/HoleSpot%d" % i for i in (1, 2, 3)]
    holes = ["/Levels/Site2/Holes/Hole%d" % i for i in (1, 2, 3)]
    t = task(levelTwoParkingOne=spots[0], levelTwoParkingTwo=spots[1],
             levelTwoParkingThree=spots[2], holeOne=holes[0], holeTwo=holes[1],
             holeThree=holes[2],
             drillerObject="/Vehicles/TowerCrane/Top/Head/Rail/Trolley/Carriage/Driller/Drill/DrillBit",
             levelSevenEnding="/Levels/Site2/Ending",
             hideLevelNine=["/Canvas/CraneControls", TOWER_ARROW, "/Levels/Site2/RouteMarker",
                            spots[0], spots[1], spots[2],
                            "/Vehicles/TowerCrane/Top/Head/Rail/Trolley/Carriage/Driller",
                            "/Vehicles/TowerCrane/Top/Head/Rail/Trolley/Carriage/Hook"])
    mid = SPOTS[1][2]
    zones = [zone("HoleSpot%d" % (i + 1), [0, 0, s[2] - mid], [3.4, 3.4], 4.0, 1.0, PAD, t,
                  active=(i == 0), marker=None) for i, s in enumerate(SPOTS)]
    start_drill = around(CRANE, START_HEADING, 15.43, 14)
    return group("Site2", [
        marker(CRANE, tower_yaw(START_HEADING)),
        # Child 1: what the crane's arrow points at once the drill has set off (ArrowSet).
        group("HoleSpots", zones, pos=[0, PAD_Y, mid]),
        group("Holes", [pieces.casing("Hole%d" % (i + 1), [s[0], CASING_TOP, s[2]], active=False)
                        for i, s in enumerate(SPOTS)]),
        arrow_set("RouteMarker", start_drill, [8, 8, 8]),
        ending([pieces.casing("Casing%d" % (i + 1), [s[0], CASING_TOP, s[2]])
                for i, s in enumerate(SPOTS)], [-16, 7, 100], [0, -2, 115]),
    ], active=False)
