"""The driving controls both level scenes share: the pedals and the dashboard, worked through
the scene's "/GameController". Each scene adds its own steering and reset button."""

from .colours import DARK_TEXT, LIGHT_TEXT
from .core import bind, obj
from .ui import button, click, label, pedal, rect

__all__ = ["pedals", "dashboard"]

GC = "/GameController"


def pedals(bold=False):
    """GAS, BRAKE and REVERSE along the right edge, each held down as a pedal."""
    gas = pedal("Accelerator", "GAS", rect((1, 1), (-20, -20), (86, 150), (1, 1)),
                [0.15, 0.6, 0.2, 0.9],
                [bind(GC, "GameController", "AccelerationStart")],
                [bind(GC, "GameController", "AccelerationStop")], bold)
    brake = pedal("Brake", "BRAKE", rect((1, 1), (-120, -20), (86, 110), (1, 1)),
                  [0.75, 0.15, 0.12, 0.9],
                  [bind(GC, "GameController", "ApplyBreak"),
                   bind("/Game play Sound", "SoundManager", "playCarBreak")],
                  [bind(GC, "GameController", "RemoveBreak")], bold)
    reverse = pedal("Reverse", "REVERSE", rect((1, 1), (-220, -20), (86, 80), (1, 1)),
                    [0.3, 0.3, 0.35, 0.9],
                    [bind(GC, "GameController", "ReverseStart")],
                    [bind(GC, "GameController", "ReverseStop")], bold)
    return [gas, brake, reverse]


def dashboard(reset, bold=False):
    """"Dashboard": the gear buttons R N D with their lamps, then HORN, CAM, LIGHTS along the
    bottom right and the scene's own `reset` button."""
    lamp = lambda name, text, x, col, on: obj(name, active=on, comps=[
        rect((1, 1), (x, -180), (26, 20), (1, 1)), {"type": "Image", "color": col}],
        children=[label("Label", text, 12, DARK_TEXT)])
    gear_button = lambda name, text, x, op: button(
        name, text, rect((1, 1), (x, -204), (56, 34), (1, 1)),
        [bind(GC, "GameController", op)], color=[0.25, 0.28, 0.35, 0.9], text_color=LIGHT_TEXT,
        size=16, bold=bold)
    return obj("Dashboard", children=[
        obj("Gear", children=[
            gear_button("GearBack", "R", -140, "GearBack"),
            gear_button("GearNeutral", "N", -80, "GearNeutral"),
            gear_button("GearForward", "D", -20, "GearForward"),
            lamp("GearUp", "R", -155, [1, 0.6, 0.2, 1], False),
            lamp("GearNeutralLamp", "N", -95, [0.9, 0.9, 0.9, 1], False),
            lamp("GearDown", "D", -35, [0.3, 0.9, 0.3, 1], True),
        ]),
        button("Horn", "HORN", rect((1, 0), (-20, 16), (76, 44), (1, 0)),
               [bind(GC, "GameController", "hornclicked")], size=15, bold=bold),
        button("CameraButton", "CAM", rect((1, 0), (-104, 16), (76, 44), (1, 0)),
               [bind("/MainCamera", "CameraController", "ChangeCam"), click()], size=15,
               bold=bold),
        button("Lights", "LIGHTS", rect((1, 0), (-188, 16), (76, 44), (1, 0)),
               [bind(GC, "GameController", "Headlights")], size=15, bold=bold),
        reset,
    ])
