"""What the level modules share: the level's content root with its start clip."""

from ..common import *


def begin_clip(level, events=()):
    """The content's Animation: when the LevelManager shows the content, its events at 0
    show the level's objective text (and whatever the level adds: a machine hand-over by
    name, a control set)."""
    evs = [{"time": 0, "binding": bind("/Canvas/ObjectiveDialog/Texts/L%d" % level, "GameObject",
                                       "SetActive", True)}]
    evs += [{"time": 0, "binding": b} for b in events]
    return {"type": "Animation", "clips": [{"name": "begin", "length": 0, "events": evs}]}


def hand_over(machine):
    """A binding that makes `machine` the player's (VehicleManager.GetVehicle)."""
    return bind("/Vehicles", "VehicleManager", "GetVehicle", machine)


def level_root(level, children, events=()):
    """Child `level`-1 of /Levels, hidden until the LevelManager shows it."""
    return obj("Level%d" % level, active=False, comps=[begin_clip(level, events)],
               children=children)


def sign(name, pos, colour, text_colour=WHITE):
    """A job board on two posts."""
    return group(name, [
        block("PostL", [-1.4, 1.2, 0], [0.2, 2.4, 0.2], STEEL),
        block("PostR", [1.4, 1.2, 0], [0.2, 2.4, 0.2], STEEL),
        block("Board", [0, 2.6, 0], [3.4, 1.2, 0.15], colour),
        block("Stripe", [0, 2.1, -0.01], [3.4, 0.15, 0.16], text_colour),
    ], pos=pos)


def placeholder_site(level, machine_x, colour):
    """A level whose task is still to come: its board in front of its machine."""
    return level_root(level, [sign("JobBoard", [machine_x, 0, 20], colour)])
