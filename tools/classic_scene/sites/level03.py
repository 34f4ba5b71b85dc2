"""Level 3 of the older flow: the tow crane (crane2) clears damaged cars.

Driving into the start marker shows the cars' bays. The hook's ray points straight down
from the jib's tip (about 11 m ahead of the crane): driving the crane up to a damaged car
hangs it on the hook, and bringing the hook over its bay sets it down there, which ends the
job. The second car and the crane's return marker stay for a player who carries on."""

from ..machines import damaged_car_look
from .parts import *

X = -20.0


def damaged(name, pos, colour=None):
    look = damaged_car_look(colour) if colour else damaged_car_look()
    return obj(name, pos=pos, tag="damagecar",
               comps=[{"type": "BoxCollider", "size": [2.0, 1.4, 4.2], "center": [0, 0.7, 0]}],
               children=look)


def site():
    blue = [0.3, 0.5, 0.8, 1]
    return level_root(3, [
        park_pad("StartMarker", [X, 0, 14], size=(6, 4, 3), colour=[0.3, 0.8, 1.0, 1]),
        damaged("HookCar1", [X, 0, 40]),
        damaged("HookCar2", [X + 24, 0, 44], blue),
        marker_group("damagecar1parking", park_pad("Bay", [X, 0, 72], size=(5, 0.1, 7),
                                                   active=False, solid=True)),
        marker_group("damagecar2parking", park_pad("Bay", [X + 24, 0, 76], size=(5, 0.1, 7),
                                                   active=False, solid=True, colour=blue)),
        marker_group("craneparking", park_pad("Home", [X + 10, 0, 14], active=False)),
        obj("ParkedCar1", active=False, children=damaged_car_look()),
        obj("ParkedCar2", active=False, children=damaged_car_look(blue)),
        sign("JobBoard", [X - 6, 0, 10], ORANGE),
    ])
