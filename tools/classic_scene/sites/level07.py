"""Level 7 of the older flow: the yard race of the jeep. From the depot (x = 20) the track
goes north to the ring (centre (62, 55), radius 42), driven clockwise seen from above
(turning right) for three laps; coins lie on the ring, the finish line crosses the approach
and the ring's west side at z = 30, and wrong-way volumes show the warning (here a finish
crossed the wrong way simply does not count)."""

from .parts import *

CENTRE = (62.0, 55.0)
RADIUS = 42.0


def site():
    coins = [coin("Coin%d" % (i + 1), on_ring(CENTRE, RADIUS, a))
             for i, a in enumerate((150, 90, 30, -30, -90))]
    # Clockwise: heading east at the north point, south at the east point, west at the south.
    ways = [
        wrong_way("WrongWayApproach", [22, 0, 30], 0, (24, 4, 44)),
        wrong_way("WrongWayNorth", on_ring(CENTRE, RADIUS, 90), 90, (12, 4, 12)),
        wrong_way("WrongWayEast", on_ring(CENTRE, RADIUS, 0), 180, (12, 4, 12)),
        wrong_way("WrongWaySouth", on_ring(CENTRE, RADIUS, -90), -90, (12, 4, 12)),
    ]
    cones = [cone("Cone%d" % i, on_ring(CENTRE, RADIUS - 9, a)) for i, a in enumerate(range(0, 360, 20))]
    return level_root(7, [
        block("Approach", [20, 0.02, 30], [10, 0.02, 56], ROAD),
        ring_road("Ring", CENTRE, RADIUS, 14, segments=40),
        finish_line("Finish", [24, 0, 30], 26),
        group("Coins", coins), group("Cones", cones),
        sign("JobBoard", [28, 0, 8], [0.3, 0.42, 0.25, 1]),
    ] + ways, events=[hand_over("Jeep")])
