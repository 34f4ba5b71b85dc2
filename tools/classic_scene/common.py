"""The builders and colours of the older flow's scenes (tools/scene_kit/), the colours of
its screens, and the places of the yard."""

import functools

from scene_kit import ui
from scene_kit.colours import *  # noqa: F401,F403
from scene_kit.core import *  # noqa: F401,F403
from scene_kit.machines import CAR_Y  # noqa: F401
from scene_kit.parts import *  # noqa: F401,F403
from scene_kit.ui import *  # noqa: F401,F403

# Colours of the older flow's screens (the buttons' amber and the texts: scene_kit.colours).
PANEL = [0.12, 0.16, 0.22, 0.94]
GREEN_BUTTON = [0.2, 0.62, 0.3, 1]
BLUE_BUTTON = [0.2, 0.45, 0.8, 1]
GREY_BUTTON = [0.4, 0.42, 0.48, 1]

# The yard (metres, +X east, +Z north, ground top at y = 0). The machines park in one row
# at the depot, facing north; each level's content lies north of the row. Only one level's
# content is shown at a time, so the sites may share ground.
DEPOT_Z = 0.0
MACHINE_Y = 0.9


# This flow's buttons have bold captions.
button = functools.partial(ui.button, bold=True)


def panel(name, r, color=PANEL, children=None, active=True, extra=None):
    comps = [r, {"type": "Image", "color": color}]
    if extra:
        comps += extra
    return obj(name, active=active, comps=comps, children=children)


def menu_sound(music="sounds/music_menu"):
    """The menu scenes' sound: "Game play Sound" (clicks of the older grid) and the music,
    started by Sound_MainMenu."""
    return [
        obj("Game play Sound", comps=[
            {"type": "AudioSource", "playOnAwake": False},
            {"type": "SoundManager", "source": ref("."), "source1": ref("/MenuMusic"),
             "buttonClip": asset("sounds/click")}]),
        obj("MenuMusic", comps=[
            {"type": "AudioSource", "clip": asset(music), "loop": True, "playOnAwake": False,
             "volume": 0.5},
            {"type": "Sound_MainMenu"}]),
    ]
