#!/usr/bin/env python3
"""Writes assets/resources/UI/Settings/SettingsPanel.json, the settings screen.

The panel is one object template, placed in the main menu (over its content) and in the
gameplay scene's canvas (over the pause dialog). Each row is bound to one key of the store
(progress/persistent_keys.h) by its row component (menus/settings_rows.h). To add a setting,
add an entry to ROWS, run this script, and put the key into effect in GameSettings::apply
(progress/game_settings.cpp). The rows are laid out by a grid, one under the other; the box
grows with them.

    python3 tools/make_settings_panel.py
"""

import os
import sys

from scene_kit import ui
from scene_kit.colours import ACCENT, DARK_TEXT, LIGHT_TEXT
from scene_kit.core import ASSETS, asset, bind, obj, ref
from scene_kit.output import write_json
from scene_kit.ui import label, rect

ROOT = "/SettingsPanel"
OUT = os.path.join(ASSETS, "resources", "UI", "Settings", "SettingsPanel.json")

PANEL = [0.1, 0.14, 0.2, 0.96]
DARK_BUTTON = [0.25, 0.28, 0.35, 1]
FIT = 10  # the texts shrink down to this size until they fit their boxes

ROW_W, ROW_H, ROW_GAP = 520, 50, 8
CONTROL_X = 190  # where the row's controls start, from its left edge

# (kind, object name, caption, settings)
ROWS = [
    ("volume", "Music", "Music", {"key": "musicVolume", "mute": "musicMuted"}),
    ("volume", "Effects", "Effects", {"key": "effectsVolume", "mute": "effectsMuted"}),
    ("choice", "Steering", "Steering",
     {"key": "controls", "options": ["Steering", "Button"], "labels": ["WHEEL", "BUTTONS"]}),
    ("toggle", "FullScreen", "Full screen", {"key": "fullScreen", "on": "ON", "off": "OFF"}),
    ("choice", "Shadows", "Shadows",
     {"key": "shadowQuality", "options": ["off", "low", "high"], "labels": ["OFF", "LOW", "HIGH"],
      "default": "high"}),
]


def button(name, caption, r, on_click, color=DARK_BUTTON, text_color=LIGHT_TEXT, size=18,
           click=True):
    # The click first: Done hides the panel, and its source with it, so it has none.
    clicks = ([bind(ROOT, "SettingsPanel", "Click")] if click else []) + on_click
    return ui.button(name, caption, r, clicks, color, text_color, size, fit_down_to=FIT)


def at_control(x, w, h=40):
    return rect([0, 0.5], [CONTROL_X + x, 0], [w, h], [0, 0.5])


def row(kind, name, caption, s):
    path = ROOT + "/Box/Rows/" + name
    children = [label("Name", caption, 19, r=rect([0, 0.5], [10, 0], [CONTROL_X - 20, 40],
                                                  [0, 0.5]), halign="left", fit_down_to=FIT)]
    comps = []
    if kind == "volume":
        children += [
            obj("Slider", comps=[
                at_control(0, 180, 22), {"type": "Image", "color": [0.05, 0.06, 0.09, 1]},
                {"type": "Slider", "value": 1, "handle": ref(path + "/Slider/Handle"),
                 "fill": ref(path + "/Slider/Fill")}],
                children=[
                    obj("Fill", comps=[rect([0, 0, 1, 1], [0, 0], [0, 0]),
                                       {"type": "Image", "color": ACCENT}]),
                    obj("Handle", comps=[rect([0.5, 0.5], [0, 0], [18, 36]),
                                         {"type": "Image", "color": LIGHT_TEXT}])]),
            label("Value", "100%", 16, r=at_control(188, 56), fit_down_to=FIT),
            button("Mute", "ON", at_control(250, 80), [bind(path, "SettingToggle", "Toggle")],
                   size=16),
        ]
        comps += [{"type": "SettingSlider", "key": s["key"], "defaultValue": 100,
                   "slider": ref(path + "/Slider"), "valueText": ref(path + "/Value")},
                  {"type": "SettingToggle", "key": s["mute"], "defaultValue": 0,
                   "label": ref(path + "/Mute/Label"), "onText": "MUTED", "offText": "ON"}]
    elif kind == "choice":
        children += [
            button("Previous", "<", at_control(0, 46), [bind(path, "SettingChoice", "Previous")],
                   size=22),
            label("Value", s["labels"][s["options"].index(s.get("default", s["options"][0]))], 18,
                  r=at_control(52, 172), fit_down_to=FIT),
            button("Next", ">", at_control(230, 46), [bind(path, "SettingChoice", "Next")],
                   size=22),
        ]
        comps.append({"type": "SettingChoice", "key": s["key"], "options": s["options"],
                      "labels": s["labels"], "defaultValue": s.get("default", s["options"][0]),
                      "label": ref(path + "/Value")})
    elif kind == "toggle":
        children.append(button("Toggle", s["off"], at_control(0, 150),
                               [bind(path, "SettingToggle", "Toggle")]))
        comps.append({"type": "SettingToggle", "key": s["key"], "defaultValue": 0,
                      "label": ref(path + "/Toggle/Label"), "onText": s["on"],
                      "offText": s["off"]})
    else:
        raise ValueError("unknown row kind " + kind)
    return obj(name, comps=comps, children=children)


def panel():
    n = len(ROWS)
    rows_h = n * ROW_H + (n - 1) * ROW_GAP
    box_h = 70 + rows_h + 86
    done = button("Done", "DONE", rect([0.5, 1], [0, -20], [170, 46], [0.5, 1]),
                  [bind(ROOT, "SettingsPanel", "Close")], color=ACCENT, text_color=DARK_TEXT,
                  click=False)
    box = obj("Box", comps=[rect([0.5, 0.5], [0, 0], [ROW_W + 40, box_h]),
                            {"type": "Image", "color": PANEL}], children=[
        label("Title", "SETTINGS", 26, ACCENT, rect([0.5, 0], [0, 16], [400, 40], [0.5, 0])),
        obj("Rows", comps=[
            rect([0.5, 0], [0, 66], [ROW_W, rows_h], [0.5, 0]),
            {"type": "GridLayout", "cellSize": [ROW_W, ROW_H], "spacing": [0, ROW_GAP],
             "columns": 1}],
            children=[row(*r) for r in ROWS]),
        done])
    # The panel covers its canvas: a dim backdrop that keeps taps from what is behind.
    return {"objects": [obj("SettingsPanel", active=False, comps=[
        {"type": "Image", "color": [0, 0, 0, 0.6]},
        {"type": "AudioSource", "clip": asset("sounds/click"), "playOnAwake": False},
        {"type": "SettingsPanel", "click": ref(ROOT)},
        {"type": "BackKey", "button": ref(ROOT + "/Box/Done")}],
        children=[box])]}


def main():
    write_json(OUT, panel())
    return 0


if __name__ == "__main__":
    sys.exit(main())
