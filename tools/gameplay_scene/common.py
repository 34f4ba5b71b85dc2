"""The builders and colours of every part of the gameplay scene (tools/scene_kit/), and the
map's constants."""

from scene_kit.colours import *  # noqa: F401,F403
from scene_kit.core import *  # noqa: F401,F403
from scene_kit.machines import CAR_Y, TRUCK_Y  # noqa: F401
from scene_kit.parts import *  # noqa: F401,F403
from scene_kit.ui import *  # noqa: F401,F403

ROAD_HALF = 4.0
RIVER_SOUTH = 100.0  # z of the south bank's edge
RIVER_NORTH = 130.0  # z of the north bank's edge
