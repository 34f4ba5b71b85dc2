"""Level 8: the mobile crane sets the fence along the river bank.

The crane drives from the yard to its work place by the river (a marked parking spot), swings
to the fence parts waiting east of it, lowers the boom to touch the part lying there
(hookAttach), and sets it down in the spot shown at the river's edge; its arrow leads from
the parts to the spot and back (hookAttach, LevelComplete)."""

import math

from ..common import *
from .. import pieces
from ..pieces import zone
from .crane_site import *
from .parts import marker, spot

START = [15, TRUCK_Y, 60]
PARK = [15, 0, 85]           # where the truck stands to work (its root)
PIVOT = [15, 0, 83.2]        # the boom's pivot there
EDGE_Z = 97.0                # the fence's line along the bank
FENCE_HEADINGS = [0.0, -23.0, 23.0]
PARTS_AT = around(PIVOT, 90.0, 13.0, 0)  # east of the work place, in the boom's reach


def fence_spot(heading):
    d = (EDGE_Z - PIVOT[2]) / math.cos(math.radians(heading))
    return around(PIVOT, heading, d, 0)


def site():
    base = "/Levels/Site8/"
    zone_paths = [base + "DropZones/Zone%d" % i for i in (1, 2, 3)]
    t = task(levelFourParkingOne=zone_paths[0], levelFourParkingTwo=zone_paths[1],
             levelFourParkingThree=zone_paths[2],
             cranePillar="/Vehicles/MobileCrane/Turret/Boom/Telescope/Tip/Hook/Block/Fence",
             placedPillarOne=base + "Placed/Part1", placedPillarTwo=base + "Placed/Part2",
             pickThisPillar=base + "FenceParts/PickPart",
             hideArrow="/Vehicles/MobileCrane/ArrowParent/Arrow",
             hideMaterial=base + "FenceParts", levelFourEnding=base + "Ending")
    spots = [fence_spot(h) for h in FENCE_HEADINGS]
    mid = spots[0]
    zones = [zone("Zone%d" % (i + 1), [s[0] - mid[0], 0, 0], [5.6, 2.6], 0.5, 2.5, PAD, t,
                  active=False) for i, s in enumerate(spots)]
    parts = group("FenceParts", [
        # The part to pick up: lying on a pallet, its top in reach of the lowered hook.
        group("PickPart", [block("Pallet", [0, 0.25, 0], [6.4, 0.5, 1.4], WOOD),
                           pieces.fence_part("Part", [0, 0.5, 0.7], rot=[90, 0, 0])],
              pos=PARTS_AT, rot=[0, 0, 0],
              comps=[{"type": "BoxCollider", "size": [6.4, 1.2, 1.6], "center": [0, 0.6, 0]}]),
        group("Spare", [pieces.fence_part("SpareA", [0, 0.3, 0.7], rot=[90, 0, 0]),
                        pieces.fence_part("SpareB", [0, 0.6, 0.7], rot=[90, 0, 0])],
              pos=[PARTS_AT[0] + 3.5, 0, PARTS_AT[2] - 4], rot=[0, 90, 0]),
    ], active=False)
    placed = [pieces.fence_part("Part%d" % (i + 1), [s[0], pieces.FENCE_H, s[2]], active=False)
              for i, s in enumerate(spots[:2])]
    return group("Site8", [
        marker(START),
        group("DropZones", zones, pos=[mid[0], 0.02, mid[2]]),
        parts,
        group("Placed", placed),
        spot("WorkPlace", [PARK[0], 0.02, PARK[2]], [3.4, 0.02, 8.4], [1, 1, 1, 0.35]),
        ending([pieces.fence_part("Part%d" % (i + 1), [s[0], pieces.FENCE_H, s[2]])
                for i, s in enumerate(spots)], [4, 6, 82], [15, 0.5, 97]),
    ], active=False)
