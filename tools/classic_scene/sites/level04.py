"""Level 4 of the older flow: the snow plow clears the ice field (/IceField), drives into
its return marker and hands over to the loader; the loader parks at the main parking,
picks up the ice block and carries it to the drop marker, which ends the job."""

from ..world import ICE_PIECES, ICE_X
from .parts import *

LOADER_X = -10.0
ICE_BLUE = [0.75, 0.9, 1.0, 1]


def site():
    end = ICE_PIECES[-1]
    return level_root(4, [
        marker_group("MainParking", park_pad("Marker", [LOADER_X, 0, 18], size=(6, 4, 3),
                                             colour=[0.3, 0.8, 1.0, 1])),
        marker_group("plowingparking", park_pad("Marker", [ICE_X, 0, end + 16], active=False)),
        obj("IceBlock", pos=[LOADER_X, 0, 34], tag="iceforloader",
            comps=[{"type": "BoxCollider", "size": [1.8, 1.4, 1.6], "center": [0, 0.7, 0]}],
            children=[block("Block", [0, 0.7, 0], [1.8, 1.4, 1.6], ICE_BLUE)]),
        marker_group("iceloaderdrop1parking", park_pad("Drop", [LOADER_X, 0, 56], active=False)),
        marker_group("loaderparking", park_pad("Return", [LOADER_X, 0, 6], active=False)),
        obj("IceDelivered", active=False, children=[block("Block", [0, 0, 0], [1.6, 1.2, 1.4], ICE_BLUE)]),
        sign("JobBoard", [LOADER_X + 6, 0, 10], ORANGE),
    ])
