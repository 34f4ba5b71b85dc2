"""Pieces shared by the level sites: the start marker, destination triggers, marked spots."""

from ..common import *


# The references every LevelComplete of the sites shares (the completion sequence's objects).
COMPLETION = {
    "dialog_cmplt": ref("/Canvas/LevelCompleteDialog"),
    "dialog_fail": ref("/Canvas/LevelFailedDialog"),
    "sound_GP": ref("/Game play Sound"),
    "image_bg": ref("/Canvas/DeliveryProgress"),
    "img": ref("/Canvas/DeliveryProgress/Fill"),
    "sbmt_btn": ref("/Canvas/SubmitButton"),
    "towerCraneControls": ref("/Canvas/CraneControls"),
}


def marker(pos, yaw=0.0):
    return obj("StartMarker", pos=pos, rot=[0, yaw, 0])


def destination_trigger(name, pos, size):
    comps = [
        {"type": "BoxCollider", "size": size, "isTrigger": True},
        dict({"type": "LevelComplete",
              "levelOneEndingCamera": ref("/Levels/Site1/EndingCamera")}, **COMPLETION),
    ]
    children = []
    if with_visuals():  # a flag line on the ground where the trip ends
        children.append(block("FinishLine", [0, -pos[1] + 0.04, 0], [size[0] - 2, 0.02, 0.6],
                              WHITE))
    return obj(name, pos=pos, comps=comps, children=children)


def spot(name, pos, size, colour, active=True):
    """A marked spot on the ground (a parking or work spot of a later task)."""
    return block(name, pos, size, colour, active=active)


