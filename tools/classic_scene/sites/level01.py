"""Level 1 of the older flow: the training race of the driller excavator.

From the depot (x = -40) the track goes 30 m north to the ring (centre (-62, 30), radius
22), which is driven anticlockwise seen from above (turning left) for three laps. The
finish line across the approach at z = 20 is crossed on the way in and once a lap; coins lie
on the ring; a tutorial marker before the first coin shows the pick-up hint. Wrong-way
volumes cover the approach and three quarters of the ring: driving round the other way
shows the warning, and in this level a finish crossed the wrong way (or with a coin left)
fails the race."""

from .parts import *

CENTRE = (-62.0, 30.0)
RADIUS = 22.0


def site():
    coins = [coin("Coin%d" % (i + 1), on_ring(CENTRE, RADIUS, a))
             for i, a in enumerate((60, 120, 180, 240, 300))]
    tut = obj("CoinMarker", pos=on_ring(CENTRE, RADIUS, 30), tag="cointut",
              comps=[trigger((8, 4, 8), (0, 2, 0))],
              children=[block("Flag", [0, 2.2, 0], [0.2, 4.4, 0.2], [0.3, 0.8, 1.0, 1]),
                        block("Cloth", [0.6, 3.9, 0], [1.2, 0.8, 0.05], [0.3, 0.8, 1.0, 1])])
    # The ring is driven anticlockwise: heading west at its north point, south at its west
    # point, east at its south point.
    ways = [
        wrong_way("WrongWayApproach", [-39, 0, 18], 0, (34, 4, 28)),
        wrong_way("WrongWayNorth", on_ring(CENTRE, RADIUS, 90), -90, (12, 4, 12)),
        wrong_way("WrongWayWest", on_ring(CENTRE, RADIUS, 180), 180, (12, 4, 12)),
        wrong_way("WrongWaySouth", on_ring(CENTRE, RADIUS, 270), 90, (12, 4, 12)),
    ]
    track = [
        block("Approach", [-40, 0.02, 16], [10, 0.02, 30], ROAD),
        block("TurningArea", [-33, 0.015, 24], [24, 0.02, 16], DIRT),
        ring_road("Ring", CENTRE, RADIUS, 10),
        finish_line("Finish", [-40, 0, 20], 36),
        sign("JobBoard", [-33, 0, 8], [0.3, 0.8, 1.0, 1]),
    ]
    cones = [cone("Cone%d" % i, on_ring(CENTRE, RADIUS - 7, a)) for i, a in enumerate(range(0, 360, 30))]
    return level_root(1, track + [group("Coins", coins), tut, group("Cones", cones)] + ways)
