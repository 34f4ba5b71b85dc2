"""Level 6 of the older flow: the forklift carries three stacks of boxes. Each pick-up and
drop spot is a trigger volume named "0" ... "5" inside its destination marker, so each
appears only when its turn comes; they lie one after the other up the warehouse aisle
north of the forklift (x = 10)."""

from .parts import *

X = 10.0
WOOD2 = [0.65, 0.45, 0.25, 1]


def stack(active=True):
    return obj("Stack", active=active, children=[
        block("Pallet", [0, 0.1, 0], [1.4, 0.2, 1.4], WOOD),
        block("Box1", [0, 0.55, 0], [1.2, 0.7, 1.2], WOOD2),
        block("Box2", [0, 1.2, 0], [1.0, 0.6, 1.0], WOOD)])


def spot(name, z, trigger_name, active, stacked, colour):
    return obj(name, pos=[X, 0, z], active=active, children=[
        obj(trigger_name, comps=[trigger((6, 4, 4), (0, 2, 0))]),
        block("Ring", [0, 0.03, 0], [5, 0.04, 5], colour),
        obj("Shelf", pos=[3.4, 0, 0], children=[
            block("Post", [0, 1.2, 0], [0.2, 2.4, 2.0], STEEL)]),
        stack(stacked),
    ])


def site():
    pick = [0.3, 0.8, 1.0, 1]
    drop = [0.3, 0.85, 0.35, 1]
    spots = [
        spot("Pick1", 22, "0", True, True, pick),
        spot("Drop1", 40, "3", False, False, drop),
        spot("Pick2", 58, "1", False, True, pick),
        spot("Drop2", 76, "4", False, False, drop),
        spot("Pick3", 94, "2", False, True, pick),
        spot("Drop3", 112, "5", False, False, drop),
    ]
    # The forklift's completion dialog: when ForkLifter shows it (after its fade), the job's
    # result goes to the older flow's completion handler once the screen has cleared.
    done = obj("JobDone", active=False, comps=[{"type": "Animation", "clips": [
        {"name": "report", "length": 5.2, "events": [
            {"time": 5.2, "binding": bind("/GameComplete", "GameCompleteScript", "LevelComp")}]}]}])
    aisle = block("Aisle", [X, 0.02, 66], [8, 0.02, 110], ROAD)
    return level_root(6, [aisle] + spots + [done, sign("JobBoard", [X - 6, 0, 10], [0.25, 0.5, 0.85, 1])],
                      events=[hand_over("forkLifter")])
