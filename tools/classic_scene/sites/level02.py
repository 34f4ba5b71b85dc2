"""Level 2 of the older flow: the snow plow clears the ice field in front of it (the
yard's shared /IceField), drives into its return marker and hands over to the dumper; the
dumper drives into its bay by the ice heaps and hands over to the scoop excavator, which
scoops the heaps into it and drives out to the destination (sites/scoop_ice.py)."""

from ..world import ICE_PIECES, ICE_X
from . import scoop_ice
from .parts import *


def site():
    end = ICE_PIECES[-1]
    return level_root(2, [
        marker_group("MainParking", park_pad("Marker", [ICE_X, 0, ICE_PIECES[0] - 8],
                                             colour=[0.3, 0.8, 1.0, 1], size=(6, 4, 3))),
        marker_group("plowingparking", park_pad("Marker", [ICE_X, 0, end + 16], active=False)),
        marker_group("dumperparking", park_pad("Marker", scoop_ice.DUMPER_BAY, active=False)),
        sign("JobBoard", [ICE_X - 6, 0, 14], [0.3, 0.8, 1.0, 1]),
    ] + scoop_ice.parts())
