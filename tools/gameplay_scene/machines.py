"""The machines under /Vehicles, each on the layout every drivable machine shares
(scene_kit.machines), and the older flow's placeholders. The tower crane and the mobile
crane are in cranes.py."""

import math

from scene_kit.machines import arrow_model, machine_layout  # noqa: F401 (cranes.py too)

from .common import *


# The vehicles of the menu's carousel, in the order of their records: the car of levels 1
# and 10 takes the shape (VehicleBodyChoice) and the paint (CarSkinController, the shared
# material "CarPaint") of the one chosen.
SKINS = ["textures/skins/car", "textures/skins/pickup", "textures/skins/truck"]


def paint(name, pos, size):
    """A part of the car's body in the chosen paint."""
    b = block(name, pos, size, WHITE, material="CarPaint")
    if with_visuals():
        b["components"][1]["texture"] = asset(SKINS[0])
    return b


def car(pos):
    saloon = [
        paint("Chassis", [0, 0.35, 0], [1.8, 0.6, 4.0]),
        paint("Cabin", [0, 0.9, -0.3], [1.6, 0.55, 2.1]),
        block("Windscreen", [0, 0.92, 0.76], [1.5, 0.45, 0.04], GLASS),
        block("RearWindow", [0, 0.92, -1.36], [1.5, 0.45, 0.04], GLASS),
        block("SideWindows", [0, 0.92, -0.3], [1.62, 0.4, 1.7], GLASS),
        block("Bumper", [0, 0.12, 2.02], [1.8, 0.2, 0.1], STEEL),
    ]
    pickup = [
        paint("Chassis", [0, 0.35, 0], [1.8, 0.6, 4.2]),
        paint("Cabin", [0, 1.0, 0.7], [1.7, 0.75, 1.5]),
        block("Windscreen", [0, 1.05, 1.46], [1.5, 0.5, 0.04], GLASS),
        block("SideWindows", [0, 1.05, 0.7], [1.72, 0.45, 1.1], GLASS),
        paint("BedLeft", [-0.85, 0.8, -1.1], [0.1, 0.35, 1.9]),
        paint("BedRight", [0.85, 0.8, -1.1], [0.1, 0.35, 1.9]),
        paint("Tailgate", [0, 0.8, -2.05], [1.8, 0.35, 0.1]),
        block("Bumper", [0, 0.12, 2.12], [1.8, 0.2, 0.1], STEEL),
    ]
    truck = [
        block("Frame", [0, 0.3, 0], [1.8, 0.4, 4.2], BLACK),
        paint("Cab", [0, 1.15, 1.4], [1.9, 1.3, 1.3]),
        block("Windscreen", [0, 1.35, 2.07], [1.7, 0.55, 0.04], GLASS),
        paint("Tipper", [0, 1.05, -0.7], [1.9, 1.0, 2.6]),
        block("Bumper", [0, 0.2, 2.12], [1.9, 0.25, 0.1], STEEL),
    ]
    body = [group("Saloon", saloon), group("Pickup", pickup, active=False),
            group("Truck", truck, active=False)]
    extra = [{"type": "CarSkinController", "carMaterial": "CarPaint",
              "carTextures": [asset(t) for t in SKINS]},
             {"type": "VehicleBodyChoice",
              "bodies": [ref("./Body/Saloon"), ref("./Body/Pickup"), ref("./Body/Truck")]}]
    return machine_layout("Car", pos, 1200, ([1.8, 0.6, 4.0], [0, 0.3, 0]),
                          [(-0.8, 1.3), (0.8, 1.3), (-0.8, -1.3), (0.8, -1.3)], 0.4, 2500,
                          body, 2.3, extra=extra)


HEAVY = dict(spring=200000, damper=15000, max_speed=8)


FILLING = "/Levels/Site4/ConcretePlant/Mixture"  # the filling effect at the plant


def mixer_drum(comps=None):
    """The mixer's drum: a cylinder turning about its own axis (local Y), white blades on it
    so that the turning shows; it rises towards its open end at the truck's rear."""
    blades = []
    for i in range(7):
        a = i * 55.0
        r = 1.0
        blades.append(block("Blade%d" % i, [r * math.cos(math.radians(a)), -1.5 + i * 0.5,
                                            r * math.sin(math.radians(a))],
                            [0.08, 0.45, 0.55], WHITE, rot=[0, -a, 0]))
    return obj("Drum", pos=[0, 2.0, -1.0], rot=[-72, 0, 0], comps=comps, children=[
        block("Shell", [0, 0, 0], [2.0, 3.8, 2.0], ORANGE, mesh="cylinder")] + blades)


def mixer_body(drum_comps=None):
    return [
        block("Frame", [0, 0.35, 0], [2.4, 0.5, 7.0], STEEL),
        block("Cab", [0, 1.3, 2.6], [2.4, 1.8, 1.8], WHITE),
        block("CabWindow", [0, 1.6, 3.52], [2.2, 0.8, 0.04], GLASS),
        mixer_drum(drum_comps),
        block("Chute", [0, 1.4, -3.6], [0.5, 0.2, 1.2], STEEL, rot=[25, 0, 0]),
    ]


def mixer_truck(pos):
    body = mixer_body([{"type": "MixerDrum", "speed": 25, "fillSpeed": 200,
                        "filling": ref(FILLING)}])
    extra = [
        {"type": "MixerProgress", "panel": ref("/Canvas/TaskPanel"),
         "label": ref("/Canvas/TaskPanel/Label"), "filling": ref(FILLING),
         "toPlant": "Drive to the concrete plant and park under the hopper",
         "whileFilling": "Filling the drum...",
         "toPourPoint": "Take the concrete to the pour point at the bridge",
         "pouring": "Pouring the concrete"},
        {"type": "ShowPopup", "message": ref("/Canvas/UnloadPrompt")},
    ]
    return machine_layout("MixerTruck", pos, 12000, ([2.4, 1.2, 7.0], [0, 0.6, 0]),
                          [(-1.1, 2.4), (1.1, 2.4), (-1.1, -2.4), (1.1, -2.4)], 0.6, 8000,
                          body, 4.6, extra=extra, **HEAVY)


def road_work(size, caption, hint):
    """The trigger volume of a road tool: RepairRoad removes and counts the pieces it meets,
    RoadWorkProgress shows the count on the task panel."""
    return {"type": "BoxCollider", "size": size, "isTrigger": True}, [
        {"type": "RepairRoad", "sound_GP": ref("/Game play Sound"),
         "levelCompleteDialog": ref("/Canvas/LevelCompleteDialog")},
        {"type": "RoadWorkProgress", "road": ref("."), "panel": ref("/Canvas/TaskPanel"),
         "label": ref("/Canvas/TaskPanel/Label"), "hint": ref("/Canvas/TaskPanel/Hint"),
         "caption": caption, "hintText": hint}]


def plow_head():
    """The plow head, right under the truck's root so that its driver (PlowTruckToolWorking)
    knows whose it is. The joint turns about its own Y, which the roll of -90 degrees lays
    along the truck's +X: turning it one way lowers the blade in front of the truck onto the
    road, the other way lifts it. At rest (as authored) the blade rides clear of the bumps;
    from about 25 degrees down it meets them, and its limit (about 51 degrees) sets it on the
    road. In the joint's frame X points down and Y across the truck."""
    trigger, work = road_work([1, 1, 1], "Bumps levelled",
                              "Lower the plow head (slider or F key) and drive over the bumps")
    blade_look = look("cube", ORANGE)
    return obj("Plow", pos=[0, 0.55, 3.1], rot=[0, 0, -90], children=[
        block("Arm", [0.05, 0, 0.5], [0.25, 0.3, 1.0], STEEL),
        block("ArmLeft", [0.05, -1.0, 0.5], [0.2, 0.2, 1.0], STEEL),
        block("ArmRight", [0.05, 1.0, 0.5], [0.2, 0.2, 1.0], STEEL),
        obj("Blade", pos=[0.3, 0, 1.0], scale=[0.9, 3.4, 0.25],
            comps=blade_look + [trigger] + work),
        block("Edge", [0.76, 0, 1.05], [0.06, 3.4, 0.3], STEEL),
    ])


def plow_truck(pos):
    body = [
        block("Frame", [0, 0.35, 0], [2.4, 0.5, 6.0], STEEL),
        block("Cab", [0, 1.3, 1.6], [2.4, 1.8, 2.0], YELLOW),
        block("CabWindow", [0, 1.6, 2.62], [2.2, 0.8, 0.04], GLASS),
        block("Bed", [0, 1.0, -1.4], [2.4, 1.0, 3.0], YELLOW),
        block("Mount", [0, 0.55, 2.95], [1.0, 0.5, 0.3], STEEL),
    ]
    driver = {"type": "PlowTruckToolWorking", "Plow": ref("./Plow"),
              "plowController": ref("/Canvas/PlowControls")}
    return machine_layout("PlowTruck", pos, 12000, ([2.4, 1.2, 6.0], [0, 0.6, 0]),
                          [(-1.1, 2.0), (1.1, 2.0), (-1.1, -2.0), (1.1, -2.0)], 0.6, 8000,
                          body, 4.0, tools=[plow_head()], extra=[driver], **HEAVY)


def road_roller(pos):
    body = [
        block("Frame", [0, 0.6, -0.6], [2.0, 0.8, 3.2], YELLOW),
        block("Canopy", [0, 2.2, -0.8], [1.8, 0.1, 1.8], YELLOW),
        block("Post", [0, 1.5, -0.8], [0.15, 1.4, 0.15], STEEL),
        block("Drum", [0, -0.1, 1.8], [1.4, 2.4, 1.4], STEEL, rot=[0, 0, 90], mesh="cylinder"),
        block("DrumFrame", [0, 0.6, 1.8], [2.6, 0.2, 1.0], YELLOW),
    ]
    # The drum's volume, a little wider than the drum, at its foot: it lays the new surface.
    trigger, work = road_work([2.6, 0.5, 1.3], "Road carpeted",
                              "Roll the drum over every grey patch of the road")
    drum = obj("DrumTrigger", pos=[0, -0.55, 1.8], comps=[trigger] + work)
    controls = {"type": "streamWorking", "StreamBody": ref("."),
                "StreamController": ref("/Canvas/DrivingControls")}
    return machine_layout("RoadRoller", pos, 10000, ([2.0, 1.0, 5.0], [0, 0.6, 0]),
                          [(-0.9, 1.8), (0.9, 1.8), (-0.9, -1.6), (0.9, -1.6)], 0.6, 7000,
                          body, 3.6, spring=200000, damper=15000, max_speed=4, tools=[drum],
                          extra=[controls])


def placeholder(name, pos, colour, top):
    """A machine of the older flow that the bridge levels keep parked and hidden."""
    body = [block("Frame", [0, 0.4, 0], [2.4, 0.6, 5.0], colour),
            block(top[0], top[1], top[2], colour)]
    return machine_layout(name, pos, 12000, ([2.4, 1.0, 5.0], [0, 0.5, 0]),
                          [(-1.1, 1.8), (1.1, 1.8), (-1.1, -1.8), (1.1, -1.8)], 0.6, 6000,
                          body, 3.8, lights=False, **HEAVY)


PARK = [60, TRUCK_Y, 10]  # where the machines wait while another level is played


def vehicles():
    from .cranes import TOWER_CRANE_HOME, mobile_crane, tower_crane  # they build on this module
    px, py, pz = PARK
    machines = [
        car([0, CAR_Y, -30]),
        tower_crane(*TOWER_CRANE_HOME),
        mixer_truck([px, py, pz]),
        plow_truck([px + 6, py, pz]),
        mobile_crane([px + 12, py, pz]),
        road_roller([px + 18, py, pz]),
        placeholder("loader", [px, py, pz - 14], ORANGE, ("Bucket", [0, 0.9, 3.0], [2.8, 1.0, 1.0])),
        placeholder("Dumper", [px + 6, py, pz - 14], YELLOW, ("Tipper", [0, 1.4, -0.6], [2.4, 1.4, 3.4])),
        placeholder("Scoopexcavator", [px + 12, py, pz - 14], YELLOW, ("Arm", [0, 2.0, 2.0], [0.5, 0.5, 4.0])),
        placeholder("forkLifter", [px + 18, py, pz - 14], ORANGE, ("Mast", [0, 2.0, 2.4], [1.6, 3.2, 0.2])),
        placeholder("Drillerexcavator", [px + 24, py, pz - 14], RED, ("Drill", [0, 2.0, 2.2], [0.4, 3.0, 0.4])),
    ]
    return group("Vehicles", machines, comps=[
        {"type": "VehicleManager", "cam": ref("/MainCamera"), "controllers": ref("/GameController")}])


