"""Level 4: the mixer truck fills at the concrete plant by the site road and brings the
concrete to the pour point at the bridge's south abutment.

The truck starts on the site road facing west. The filling spot (child 1, the arrow's first
target) lies on the road under the plant's hopper; from there the road goes on west to the
home road, and the pour point is up that road at the river. Both spots carry
MixerTruckParking; the pour point's spot is hidden until the drum is full."""

from ..common import *
from ..machines import mixer_body
from .parts import *

PLANT_X = 34.0  # the filling spot, on the site road (z = 60)
POUR = (0.0, RIVER_SOUTH - 7)  # the final spot, on the home road before the river


def parking_spot(name, pos, size, extra_children=(), active=True):
    """A parking spot: its marker (a flat plane, the MeshRenderer the task hides) and its
    trigger volume, 3 m high, on the same object; MixerTruckParking on it."""
    sx, sz = size[0] / 10.0, size[1] / 10.0  # the plane mesh is 10 x 10
    comps = look("plane", ORANGE, shadows=False) + [
        {"type": "BoxCollider", "size": [10, 3, 10], "center": [0, 1.5, 0], "isTrigger": True},
        {"type": "MixerTruckParking",
         "sound_GP": ref("/Game play Sound"),
         "dialog_cmplt": ref("/Canvas/LevelCompleteDialog"),
         "parkingPosition": ref("/Levels/Site4/FillPose"),
         "parkingPositionTwo": ref("/Levels/Site4/PourPose"),
         "mixerTruck": ref("/Vehicles/MixerTruck"),
         "mixerArrow": ref("/Vehicles/MixerTruck/ArrowParent/Arrow"),
         "finalParking": ref("/Levels/Site4/PourSpot"),
         "mixerTruckControls": ref("/Canvas/DrivingControls"),
         "mixtureParticles": ref("/Levels/Site4/ConcretePlant/Mixture"),
         "finalMixtureParticles": ref("/Levels/Site4/PourChute/Pour"),
         "showCutscene": ref("/Levels/Site4/PourCutscene")}]
    # Children are placed in the spot's scaled space: undo the scale.
    kids = []
    for c in extra_children:
        c = dict(c)
        p = c.get("position", [0, 0, 0])
        c["position"] = [round(p[0] / sx, 4), p[1], round(p[2] / sz, 4)]
        c["scale"] = [round(1 / sx, 4), 1, round(1 / sz, 4)]
        kids.append(c)
    return obj(name, pos=pos, scale=[sx, 1, sz], active=active, comps=comps, children=kids)


def concrete_flow(name, pos, active=False, rate=40):
    """Concrete pouring down (particles leave along the object's +Y: turned upside down)."""
    comps = []
    if with_visuals():
        comps.append({"type": "ParticleSystem", "rate": rate, "lifetime": 0.6, "speed": 2.0,
                      "spread": 12, "startSize": 0.45, "color": [0.5, 0.5, 0.48, 1]})
    return obj(name, pos=pos, rot=[180, 0, 0], active=active, comps=comps)


def concrete_plant():
    """North of the site road: a silo and a hopper on legs whose outlet hangs over the road
    at the filling spot. `Mixture` (the filling effect) pours from the outlet."""
    # The drum's open end is at the truck's rear, 2.6 m behind its origin: the outlet hangs
    # over it when the truck stands on the filling pose facing west.
    x, z = PLANT_X + 2.6, 60.0
    parts = [
        block("Silo", [0, 6, 9], [3.4, 12, 3.4], WHITE, mesh="cylinder"),
        block("SiloCone", [0, 8.2, 5.6], [1.0, 3.0, 5.0], STEEL, rot=[-35, 0, 0]),
        block("Hopper", [0, 6.4, 0.6], [3.2, 1.8, 3.2], CONCRETE),
        block("Outlet", [0, 5.1, 0.6], [0.8, 0.9, 0.8], STEEL),
        block("LegNW", [-1.9, 3.2, 2.4], [0.3, 6.4, 0.3], YELLOW),
        block("LegNE", [1.9, 3.2, 2.4], [0.3, 6.4, 0.3], YELLOW),
        block("LegSW", [-1.9, 3.2, -1.4], [0.3, 6.4, 0.3], YELLOW),
        block("LegSE", [1.9, 3.2, -1.4], [0.3, 6.4, 0.3], YELLOW),
        block("Sign", [2.6, 5.0, 4.2], [0.1, 1.4, 3.0], [0.1, 0.4, 0.8, 1]),
        concrete_flow("Mixture", [0, 4.6, 0.2]),
    ]
    return group("ConcretePlant", parts, pos=[x, 0, z], active=False)


def pour_chute():
    """At the river's edge by the bridge: the formwork of the south abutment that takes the
    concrete, and `Pour` (the pouring effect) from the truck's chute into it."""
    x, z = POUR
    return group("PourChute", [
        block("FormWest", [-1.9, 0.6, 5.8], [0.2, 1.2, 2.2], WOOD),
        block("FormEast", [1.9, 0.6, 5.8], [0.2, 1.2, 2.2], WOOD),
        block("FormNorth", [0, 0.6, 6.85], [4.0, 1.2, 0.2], WOOD),
        block("FormSouth", [0, 0.35, 4.75], [4.0, 0.7, 0.2], WOOD),
        block("Chute", [0, 1.25, 5.0], [0.6, 0.15, 1.4], STEEL, rot=[18, 0, 0]),
        concrete_flow("Pour", [0, 1.2, 5.7], rate=60),
    ], pos=[x, 0, z], active=False)


def cutscene():
    """The ending: the truck pours into the abutment's formwork while the camera closes in
    on it (a path mover faces the way it goes: the path runs towards the formwork)."""
    x, z = POUR
    start, end = [x - 15, 7.5, z - 9.5], [x - 7, 4, z - 1.5]
    comps = camera(50, 1, far=600)
    comps.append({"type": "PathMover", "speed": 1.2,
                  "waypoints": [ref("/Levels/Site4/PourCutscene/Path/P0"),
                                ref("/Levels/Site4/PourCutscene/Path/P1")]})
    return group("PourCutscene", [
        group("Truck", mixer_body(), pos=[x, TRUCK_Y - 0.15, z + 1], rot=[0, 180, 0]),
        concrete_flow("Stream", [x, 1.2, z + 5.7], active=True, rate=60),
        block("Concrete", [x, 0.35, z + 5.8], [3.6, 0.7, 1.9], CONCRETE_DARK),
        group("Path", [obj("P0", pos=start), obj("P1", pos=end)]),
        obj("Camera", pos=start, rot=look_rotation(start, end), comps=comps),
    ], active=False)


def site():
    px, pz = POUR
    unload = obj("UnloadPoint", tag="Finish", pos=[0, 0, -12],
                 comps=[{"type": "BoxCollider", "size": [8, 3, 3], "center": [0, 1.5, 0],
                         "isTrigger": True}])
    return group("Site4", [
        marker([46, TRUCK_Y, 60], -90),
        parking_spot("FillingSpot", [PLANT_X, 0.03, 60], [9, 5]),
        obj("FillPose", pos=[PLANT_X, TRUCK_Y, 60], rot=[0, -90, 0]),
        parking_spot("PourSpot", [px, 0.03, pz], [6, 9], extra_children=[unload], active=False),
        obj("PourPose", pos=[px, TRUCK_Y, pz + 1], rot=[0, 180, 0]),
        # Before the drum is full the pour point says why nothing happens there.
        obj("NotFilledYet", pos=[px, 1.5, pz - 2],
            comps=[{"type": "BoxCollider", "size": [8, 3, 14], "isTrigger": True},
                   {"type": "TaskHint", "message": ref("/Canvas/NotFilledReason"),
                    "until": ref("/Levels/Site4/PourSpot"), "seconds": 4}]),
        concrete_plant(),
        pour_chute(),
        cutscene(),
    ], active=False)
