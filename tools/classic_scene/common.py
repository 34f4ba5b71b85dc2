"""Builders shared with the gameplay scene's generator, UI helpers of the older flow's
scenes, and the places of the yard."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from gameplay_scene.common import *  # noqa: E402,F401,F403
from gameplay_scene import common as _common  # noqa: E402

ASSETS = _common.ASSETS

# Colours of the older flow's screens.
PANEL = [0.12, 0.16, 0.22, 0.94]
ACCENT = [0.98, 0.72, 0.12, 1]
DARK_TEXT = [0.1, 0.1, 0.1, 1]
LIGHT_TEXT = [0.96, 0.96, 0.96, 1]
GREEN_BUTTON = [0.2, 0.62, 0.3, 1]
BLUE_BUTTON = [0.2, 0.45, 0.8, 1]
GREY_BUTTON = [0.4, 0.42, 0.48, 1]
BOLD = {"asset": "fonts/DejaVuSans-Bold"}

# The yard (metres, +X east, +Z north, ground top at y = 0). The machines park in one row
# at the depot, facing north; each level's content lies north of the row. Only one level's
# content is shown at a time, so the sites may share ground.
DEPOT_Z = 0.0
MACHINE_Y = 0.9


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None):
    r = {"type": "Rect", "anchor": list(anchor), "pos": list(pos), "size": list(size)}
    if pivot is not None:
        r["pivot"] = list(pivot)
    return r


def label(name, text, size=16, color=LIGHT_TEXT, r=None, halign="center", valign="middle",
          bold=False, active=True):
    comps = []
    if r:
        comps.append(r)
    t = {"type": "Text", "text": text, "fontSize": size, "color": color, "hAlign": halign,
         "vAlign": valign}
    if bold:
        t["font"] = BOLD
    comps.append(t)
    return obj(name, comps=comps, active=active)


def button(name, text, r, on_click, color=ACCENT, text_color=DARK_TEXT, size=18, active=True,
           children=None):
    kids = [label("Label", text, size, text_color, bold=True)]
    if children:
        kids += children
    return obj(name, active=active, comps=[r, {"type": "Image", "color": color},
                                           {"type": "Button", "onClick": on_click}],
               children=kids)


def panel(name, r, color=PANEL, children=None, active=True, extra=None):
    comps = [r, {"type": "Image", "color": color}]
    if extra:
        comps += extra
    return obj(name, active=active, comps=comps, children=children)


def click():
    return bind("/Game play Sound", "SoundManager", "playClickSound")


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
