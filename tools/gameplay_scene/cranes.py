"""The tower crane (levels 2, 3, 5, 6) and the mobile crane (level 8): their joints, driven
by Longcraneworking from the crane sliders, and their hooks (CraneHookLine, hookAttach).

Tower crane: the slewing top "Top" (CraneUperPart, tagged "Maincar": the crane works while it
is) turns about the mast; its parts are under "Top/Head"; the jib points along the top's -x.
The hoist "Top/Head/Hoist"
(CraneUperBar, a winch drum turned about x between -32 and -1.1 degrees) sets the cable's
length: 3 m at -32, 23 m at -1.1. The trolley "Top/Head/Rail/Trolley" (craneextendedbaar) slides
along the jib: the rail is scaled by TROLLEY_SCALE so the driver's 9.65..12.48 units of slide
are 8 to 30 m of reach from the mast. The hook and the drilling tool hang from the trolley.

Mobile crane: the turret "Turret" (CraneUperPart) under the truck's root, the luffing boom
"Turret/Boom" (CraneUperBar, raised 1.1 to 32 degrees) and the telescopic section
"Turret/Boom/Telescope" (craneextendedbaar, 9.65..12.48 m out along the boom), whose tip
carries the hook on a short cable.

The hook's trigger ("Grab", a trigger sphere with hookAttach) picks up a piece when it touches
the pile; the hanging pieces carry a solid collider tagged "racks" that the drop zones'
LevelComplete recognise; "Catch" (tagged "hook") is what ArrowSet volumes see."""

import math

from .common import *
from .machines import HEAVY, arrow_model, machine_layout
from . import pieces

TOWER_MAST = 26.0
TOP_PIVOT = 14.0          # height of the top's origin on the mast (see tower_crane)
TROLLEY_SCALE = 7.8
REACH_MIN = 8.0          # from the mast, with the trolley in (driver's 9.646837)
SLIDE_IN, SLIDE_OUT = 9.646837, 12.48
TROLLEY_START = 10.6     # the trolley's authored place on the rail
HOIST_UP, HOIST_DOWN = -32.0, -1.1
HOIST_START = -20.0
HOOK_SHORTEST, HOOK_LONGEST = 3.0, 23.0
SHEAVE_DROP = 0.6        # the hook line's top below the top's origin
GRAB_DROP = 1.1          # the grab sphere's centre below the hook block
GRAB_RADIUS = 0.6
PIECE_TOP = -1.75        # where a hanging piece's top sits below the hook block


def tower_reach(slide):
    """Reach of the trolley from the mast for a slide position of the driver."""
    return REACH_MIN + TROLLEY_SCALE * (slide - SLIDE_IN)


def hook_length(hoist):
    return HOOK_SHORTEST + (HOOK_LONGEST - HOOK_SHORTEST) * (hoist - HOIST_UP) / (HOIST_DOWN - HOIST_UP)


def tower_start_grab_height():
    """World height of the grab sphere's centre at the authored hoist, over the crane's base."""
    return TOWER_MAST - SHEAVE_DROP - hook_length(HOIST_START) - GRAB_DROP


def tower_lowest_grab_height():
    return TOWER_MAST - SHEAVE_DROP - HOOK_LONGEST - GRAB_DROP


def hook_block(grab, pieces_hanging, name="Block"):
    """The hook block: a kinematic body with the grab trigger, the "hook" catch, the hook and
    the pieces shown hanging on it."""
    kids = [
        block("Sheave", [0, -0.35, 0], [0.9, 0.7, 0.5], YELLOW),
        block("HookTip", [0, -1.0, 0], [0.22, 0.6, 0.22], STEEL),
        block("HookBend", [0.12, -1.3, 0], [0.45, 0.16, 0.22], STEEL),
        obj("Grab", pos=[0, -GRAB_DROP, 0],
            comps=[{"type": "SphereCollider", "radius": GRAB_RADIUS, "isTrigger": True}, grab]),
        obj("Catch", pos=[0, -0.35, 0], tag="hook",
            comps=[{"type": "BoxCollider", "size": [0.9, 0.7, 0.5]}]),
    ] + pieces_hanging
    return obj(name, comps=[{"type": "Rigidbody", "mass": 500, "isKinematic": True,
                             "useGravity": False}], children=kids)


def hook_line(name, hoist, shortest, longest, load, active=True, pos=None):
    """A cable hanging `load` plumb below; with a hoist, its length follows the hoist."""
    line = {"type": "CraneHookLine", "load": ref("./" + load["name"]), "cable": ref("./Cable"),
            "upAngle": HOIST_UP, "downAngle": HOIST_DOWN, "shortest": shortest, "longest": longest}
    if hoist:
        line["hoist"] = ref(hoist)
    start = hook_length(HOIST_START) if hoist else longest
    load["position"] = [0, -round(start, 4), 0]
    return obj(name, pos=pos, active=active, comps=[line], children=[
        block("Cable", [0, -start / 2, 0], [0.08, start, 0.08], BLACK), load])


def tower_hook_fields():
    s = "/Levels/Site%d/DropZones/Zone%d"
    b = TOWER_HOOK_BLOCK + "/"
    return {
        "type": "hookAttach",
        "towerCounterOne": ref(b + "Counter"), "towerRoofOne": ref(b + "Pillar"),
        "towerCraneRoad": ref(b + "Patch"),
        "parkingOneLevelSeven": ref(s % (3, 1)), "parkingTwoLevelSeven": ref(s % (3, 2)),
        "parkingThreeLevelSeven": ref(s % (3, 3)),
        "parkingOneLevelNine": ref(s % (5, 1)), "parkingTwoLevelNine": ref(s % (5, 2)),
        "parkingThreeLevelNine": ref(s % (5, 3)),
        "levelSixParkingOne": ref(s % (6, 1)), "levelSixParkingTwo": ref(s % (6, 2)),
        "levelSixParkingThree": ref(s % (6, 3)),
    }


TOWER = "/Vehicles/TowerCrane"
HOIST = TOWER + "/Top/Head/Hoist"
TOWER_TROLLEY = TOWER + "/Top/Head/Rail/Trolley/Carriage"
TOWER_HOOK_BLOCK = TOWER_TROLLEY + "/Hook/Block"


def tower_crane(pos, rot):
    """The tower crane: it stands, it is not driven (a kinematic body, no wheels)."""
    h = TOWER_MAST
    jib = 32.0
    hanging = [
        pieces.caisson("Counter", [0, PIECE_TOP, 0], active=False, tag="racks", collider=True),
        pieces.pillar("Pillar", [0, PIECE_TOP, 0], active=False, tag="racks", collider=True),
        pieces.patch("Patch", [0, PIECE_TOP, 0], active=False, tag="racks", collider=True),
    ]
    hook = hook_line("Hook", HOIST, HOOK_SHORTEST, HOOK_LONGEST,
                     hook_block(tower_hook_fields(), hanging), pos=[0, -SHEAVE_DROP - 0.2, 0])
    rod = 7.0
    drill_body = obj("Drill", comps=[{"type": "Rigidbody", "mass": 500, "isKinematic": True,
                                      "useGravity": False}], children=[
        block("Motor", [0, -0.7, 0], [1.2, 1.4, 1.2], ORANGE),
        obj("Casing", pos=[0, -0.7, 0], tag="hook",
            comps=[{"type": "BoxCollider", "size": [1.2, 1.4, 1.2]}]),
        block("Rod", [0, -1.4 - rod / 2, 0], [0.3, rod, 0.3], STEEL, mesh="cylinder"),
        # The bit spins about its forward axis, which points down.
        obj("DrillBit", pos=[0, -1.4 - rod, 0], rot=[90, 0, 0], children=[
            block("Bit", [0, 0, 0.5], [0.9, 1.0, 0.9], BLACK, rot=[90, 0, 0], mesh="cylinder"),
            block("FluteA", [0, 0, 0.5], [1.4, 0.18, 0.25], STEEL),
            block("FluteB", [0, 0, 0.2], [0.25, 0.18, 1.2], STEEL, rot=[0, 0, 0])]),
        obj("Tip", pos=[0, -1.9 - rod, 0], tag="racks",
            comps=[{"type": "BoxCollider", "size": [0.9, 1.0, 0.9]}]),
    ])
    driller = hook_line("Driller", HOIST, HOOK_SHORTEST, HOOK_LONGEST, drill_body, active=False,
                        pos=[0, -SHEAVE_DROP - 0.2, 0])
    s = TROLLEY_SCALE
    carriage = obj("Carriage", scale=[1 / s, 1 / s, 1 / s], children=[
        block("Frame", [0, -0.2, 0], [1.6, 0.5, 1.6], STEEL),
        block("WheelsL", [-0.7, 0.15, 0], [0.2, 0.3, 1.4], BLACK),
        block("WheelsR", [0.7, 0.15, 0], [0.2, 0.3, 1.4], BLACK),
        obj("ArrowParent", pos=[0, 1.6, 0], children=[
            obj("Arrow", comps=[{"type": "LookAt"}], children=arrow_model())]),
        hook, driller])
    rail_x = s * SLIDE_IN - REACH_MIN  # the rail's origin: the trolley at SLIDE_IN is REACH_MIN out
    rail = obj("Rail", pos=[rail_x, 0.2, 0], rot=[0, -90, 0], scale=[s, s, s], children=[
        obj("Trolley", pos=[0, 0, TROLLEY_START], children=[carriage])])
    # Jib lattice: chords and diagonals along the top's -x.
    lattice = [block("ChordTop", [-jib / 2 - 0.6, 1.5, 0], [jib, 0.18, 0.18], YELLOW),
               block("ChordL", [-jib / 2 - 0.6, 0.4, -0.6], [jib, 0.2, 0.2], YELLOW),
               block("ChordR", [-jib / 2 - 0.6, 0.4, 0.6], [jib, 0.2, 0.2], YELLOW)]
    for i in range(16):
        x = -1.6 - i * 2.0
        lattice.append(block("Web%d" % i, [x, 0.95, 0], [0.12, 1.3, 1.3], YELLOW,
                             rot=[45, 0, 0]))
    head = obj("Head", pos=[0, h - TOP_PIVOT, 0], children=[
        block("Slewing", [0, 0.15, 0], [2.6, 0.5, 2.6], YELLOW),
        block("Cab", [0.6, 0.3, 1.7], [1.6, 1.8, 1.4], WHITE),
        block("CabWindow", [0.6, 0.45, 2.42], [1.4, 0.9, 0.04], GLASS),
        obj("Jib", children=lattice),
        block("CounterJib", [5.0, 0.5, 0], [10, 0.6, 1.4], YELLOW),
        block("CounterWeight", [9.0, 0.0, 0], [1.8, 1.8, 2.2], CONCRETE_DARK),
        block("Peak", [0, 3.2, 0], [0.7, 5.6, 0.7], YELLOW),
        block("TieJib", [-9, 3.2, 0], [18.8, 0.08, 0.08], STEEL, rot=[0, 0, -17]),
        block("TieCounter", [4.5, 3.2, 0], [10.4, 0.08, 0.08], STEEL, rot=[0, 0, 33]),
        obj("Hoist", pos=[3.2, 1.2, 0], rot=[HOIST_START, 0, 0], children=[
            block("Drum", [0, 0, 0], [1.0, 1.2, 1.0], RED, rot=[0, 0, 90], mesh="cylinder"),
            block("Flange", [0, 0, 0.5], [0.3, 0.1, 0.3], WHITE)]),
        rail,
    ])
    # The top's origin (its swing axis) sits low on the mast: the main camera's vehicle view
    # stands 9 m behind it and a little above, so the work under the jib is seen from the
    # side at mid height.
    top = obj("Top", pos=[0, TOP_PIVOT, 0], tag="Maincar", children=[
        head,
        obj("FixedTargetPos", pos=[-17, -TOP_PIVOT + 5, 2]),
    ])
    mast = [block("Foundation", [0, 0.4, 0], [5, 0.8, 5], CONCRETE_DARK)]
    for i in range(int(h // 3)):  # the mast's lattice sections
        mast.append(block("Mast%d" % i, [0, 1.5 + i * 3.0, 0], [1.8, 2.9, 1.8], YELLOW))
        mast.append(block("MastBand%d" % i, [0, 3.0 + i * 3.0, 0], [1.9, 0.15, 1.9], STEEL))
    children = mast + [
        top,
        obj("CamerasPos", children=[
            obj("Anchor0", pos=[0, h, 0]), obj("Anchor1", pos=[-8, h + 6, -14]),
            obj("Anchor2", pos=[0, 4, 15]), obj("Anchor3", pos=[12, 10, 15])]),
    ]
    comps = [{"type": "Rigidbody", "mass": 20000, "isKinematic": True, "useGravity": False},
             {"type": "BoxCollider", "size": [2, h, 2], "center": [0, h / 2, 0]},
             {"type": "Longcraneworking", "CraneUperPart": ref("./Top"),
              "CraneUperBar": ref("./Top/Head/Hoist"),
              "craneextendedbaar": ref("./Top/Head/Rail/Trolley"),
              "sound1": ref("/Game play Sound"), "CraneController": ref("/Canvas/CraneControls")}]
    return obj("TowerCrane", pos=pos, rot=rot, active=False, comps=comps, children=children)


# Level 3 works the crane where it stands: by the river, west of the site, jib towards the
# level's pile.
TOWER_CRANE_HOME = ([7, 0, 97], [0, -21, 0])

MOBILE = "/Vehicles/MobileCrane"
BOOM_START = -8.0     # authored boom angle (raised 8 degrees)
TELESCOPE_START = 10.0
TURRET = [0, 1.0, -1.2]
BOOM_PIVOT = [0, 1.0, -0.6]   # in the turret
SECTION_TIP = 3.0             # the hook hangs this far out along the telescopic section
MOBILE_CABLE = 0.6


def mobile_crane(pos):
    grab = {"type": "hookAttach",
            "roof1": ref(MOBILE + "/Turret/Boom/Telescope/Tip/Hook/Block/Fence"),
            "roof2": ref("/Levels/Site8/FenceParts/PickPart"),
            "parkingOne": ref("/Levels/Site8/DropZones/Zone1"),
            "parkingTwo": ref("/Levels/Site8/DropZones/Zone2"),
            "parkingThree": ref("/Levels/Site8/DropZones/Zone3")}
    hanging = [pieces.fence_part("Fence", [0, PIECE_TOP, 0], active=False, tag="racks",
                                 collider=True)]
    hook = hook_line("Hook", None, MOBILE_CABLE, MOBILE_CABLE, hook_block(grab, hanging))
    telescope = obj("Telescope", pos=[0, 0, TELESCOPE_START], children=[
        block("Section", [0, 0, -1.0], [0.55, 0.55, 8.0], ORANGE),
        block("Head", [0, -0.1, SECTION_TIP - 0.2], [0.7, 0.8, 0.6], YELLOW),
        obj("Tip", pos=[0, -0.4, SECTION_TIP], children=[hook])])
    boom = obj("Boom", pos=BOOM_PIVOT, rot=[BOOM_START, 0, 0], children=[
        block("BoomBase", [0, 0, 4.6], [0.8, 0.8, 9.6], YELLOW),
        block("Pivot", [0, 0, 0], [1.0, 0.9, 0.9], STEEL),
        telescope])
    turret = obj("Turret", pos=TURRET, children=[
        block("Base", [0, 0.4, 0], [2.2, 0.8, 2.6], YELLOW),
        block("OperatorCab", [1.0, 1.2, 0.4], [0.9, 1.2, 1.4], WHITE),
        block("Counterweight", [0, 0.6, -1.6], [2.2, 1.0, 0.9], CONCRETE_DARK),
        boom])
    body = [
        block("Frame", [0, 0.4, 0], [2.6, 0.6, 8.0], YELLOW),
        block("Cab", [-0.6, 1.4, 3.2], [1.3, 1.4, 1.4], YELLOW),
        block("CabWindow", [-0.6, 1.6, 3.92], [1.2, 0.7, 0.04], GLASS),
        block("BoomRest", [0, 1.6, 2.2], [0.9, 0.9, 0.3], STEEL),
    ]
    # The views of the camera button: the main camera's vehicle view stands 28 m behind the
    # anchor of the view (level 8's orbit) and 3.2 m above it, looking at FixedTargetPos, the
    # work ahead of the truck. Anchor 0 (views 1 and 5) looks down on the work from above
    # the truck, 1 is the low view from behind, 2 and 3 look from either side.
    cams = {0: [0, 12.0, 14], 1: [0, 3.0, -2], 2: [12, 8.0, 16], 3: [-12, 8.0, 16]}
    crane = machine_layout("MobileCrane", pos, 14000, ([2.6, 1.2, 8.0], [0, 0.6, 0]),
                           [(-1.2, 3.0), (1.2, 3.0), (-1.2, -3.0), (1.2, -3.0)], 0.6, 9000,
                           body, 5.0, cams=cams, tools=[turret], fixed_target=[0, 2.0, 12],
                           arrow_target="/Levels/Site8/FenceParts", extra=[{
                               "type": "Longcraneworking", "CraneUperPart": ref("./Turret"),
                               "CraneUperBar": ref("./Turret/Boom"),
                               "craneextendedbaar": ref("./Turret/Boom/Telescope"),
                               "sound1": ref("/Game play Sound"),
                               "CraneController": ref("/Canvas/MobileCraneControls")}], **HEAVY)
    return crane
