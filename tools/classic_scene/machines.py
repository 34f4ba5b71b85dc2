"""The machines of the older flow under /Vehicles, all parked in one row at the depot,
facing north. The machine hand-over (VehicleManager.GetVehicle) finds them by name, so the
names are fixed: the LevelManager's table hands out "Drillerexcavator", "blowerTruck" and
"crane2"; the tasks hand over to "loader", "Dumper", "Scoopexcavator", "Cutterexcavator".

Every machine has the layout the gameplay scene's machines have (scene_kit.machines: Wheels,
Tyres, Body, FixedTargetPos, CamerasPos, ArrowParent). A machine's tool joints hang
directly under its root, as the tool drivers expect: the excavators' "UpperPart" (swing)
> "Boom" > "Arm" > "Tool", the plow truck's "PlowHead", the loader's "LoaderArm", the
dumper's "DumperBackBody" > "DumperBackBar", the tow crane's "CraneUperPart" (turret) >
"CraneUperBar" (jib) > "craneextendedbaar" (telescope) > "Hook".
"""

from scene_kit.machines import machine_layout

from . import jobs
from .common import *

HEAVY = dict(spring=200000, damper=15000, max_speed=8)

ROW = [  # name, x at the depot
    ("Drillerexcavator", -40),
    ("blowerTruck", -30),
    ("crane2", -20),
    ("loader", -10),
    ("Dumper", 0),
    ("forkLifter", 10),
    ("Jeep", 20),
    ("Scoopexcavator", 30),
    ("Cutterexcavator", 40),
]
DEPOT = {name: [x, MACHINE_Y, DEPOT_Z] for name, x in ROW}
DRIVEN = ["/Vehicles/" + name for name, _ in ROW]

FOUR_WHEELS = [(-1.1, 1.8), (1.1, 1.8), (-1.1, -1.8), (1.1, -1.8)]


def damaged_car_look(colour=(0.8, 0.25, 0.2, 1)):
    """A crumpled car: the look of the damaged cars, on the hook and parked."""
    colour = list(colour)
    return [
        block("Chassis", [0, 0.35, 0], [1.8, 0.5, 4.0], colour, rot=[0, 0, 4]),
        block("Cabin", [0.1, 0.8, -0.4], [1.5, 0.45, 1.9], colour, rot=[6, 0, -8]),
        block("Wheel1", [-0.9, 0.1, 1.3], [0.6, 0.3, 0.6], BLACK, rot=[0, 0, 90], mesh="cylinder"),
        block("Wheel2", [0.9, 0.1, -1.3], [0.6, 0.3, 0.6], BLACK, rot=[0, 0, 90], mesh="cylinder"),
    ]


def with_joints(machine, joints):
    machine["children"] = machine["children"] + joints
    return machine


def excavator(name, colour, tool):
    body = [
        block("Tracks", [0, 0.1, 0], [2.8, 0.7, 4.6], BLACK),
        block("Deck", [0, 0.65, 0], [2.6, 0.4, 4.0], colour),
    ]
    # Rest poses within the excavator driver's bounds: boom 0 (±11.5), arm -20 (-56.8 to
    # -1.1), tool 0; the boom's rise and the arm's drop are in their beams.
    upper = obj("UpperPart", pos=[0, 1.0, 0], children=[
        block("House", [0, 0.6, -0.6], [2.4, 1.2, 2.6], colour),
        block("Cab", [-0.7, 1.5, 0.6], [1.0, 1.2, 1.2], colour),
        block("CabWindow", [-0.7, 1.6, 1.22], [0.9, 0.7, 0.04], GLASS),
        block("CounterWeight", [0, 0.5, -2.0], [2.4, 0.9, 0.6], CONCRETE_DARK),
        obj("Boom", pos=[0.5, 1.2, 0.8], children=[
            block("BoomBeam", [0, 1.0, 1.6], [0.45, 0.45, 3.6], colour, rot=[-32, 0, 0]),
            obj("Arm", pos=[0, 1.9, 3.1], rot=[-20, 0, 0], children=[
                block("ArmBeam", [0, -1.1, 0.4], [0.35, 0.35, 2.4], colour, rot=[70, 0, 0]),
                obj("Tool", pos=[0, -2.2, 0.8], children=tool)])])])
    # The chase view (anchor 1) looks over the boom.
    m = machine_layout(name, DEPOT[name], 12000, ([2.8, 1.2, 4.6], [0, 0.4, 0]), FOUR_WHEELS,
                       0.6, 6000, body, 4.8, lights=False, cams={1: [0, 6.5, -9]}, **HEAVY)
    return with_joints(m, [upper])


def driller_excavator():
    tool = [block("DrillRod", [0, -0.6, 0], [0.3, 1.4, 0.3], STEEL, mesh="cylinder"),
            block("Bit", [0, -1.4, 0], [0.5, 0.5, 0.5], BLACK, mesh="sphere")]
    return excavator("Drillerexcavator", RED, tool)


def scoop_excavator():
    tool = [block("Bucket", [0, -0.3, 0.3], [1.2, 0.8, 0.9], STEEL)]
    return excavator("Scoopexcavator", YELLOW, tool)


def cutter_excavator():
    tool = [block("Disc", [0, -0.6, 0.2], [1.4, 0.1, 1.4], STEEL, rot=[0, 0, 90], mesh="cylinder")]
    return excavator("Cutterexcavator", [0.3, 0.55, 0.3, 1], tool)


def blower_truck():
    body = [
        block("Frame", [0, 0.35, 0], [2.4, 0.5, 6.0], STEEL),
        block("Cab", [0, 1.3, 1.6], [2.4, 1.8, 2.0], [0.95, 0.95, 0.95, 1]),
        block("CabWindow", [0, 1.6, 2.62], [2.2, 0.8, 0.04], GLASS),
        block("Bed", [0, 1.0, -1.4], [2.4, 1.0, 3.0], [0.2, 0.45, 0.8, 1]),
        block("Beacon", [0, 2.3, 1.6], [0.3, 0.2, 0.3], ORANGE),
    ]
    plow = obj("PlowHead", pos=[0, -0.1, 3.5], children=[
        block("Blade", [0, 0.3, 0.2], [3.4, 1.0, 0.25], ORANGE, rot=[-10, 0, 0]),
        block("Arm", [0, 0.3, -0.4], [0.3, 0.3, 0.9], STEEL)])
    spray = obj("PlowParticles", pos=[1.8, 0.6, 3.6], active=False, comps=(
        [{"type": "ParticleSystem", "rate": 30, "lifetime": 0.9, "speed": 2.5, "startSize": 0.5,
          "color": [0.95, 0.97, 1.0, 0.8]}] if with_visuals() else []))
    m = machine_layout("blowerTruck", DEPOT["blowerTruck"], 12000, ([2.4, 1.2, 6.0], [0, 0.6, 0]),
                       [(-1.1, 2.0), (1.1, 2.0), (-1.1, -2.0), (1.1, -2.0)], 0.6, 8000, body,
                       4.0, cams={1: [3, 6, -11]}, **HEAVY)
    return with_joints(m, [plow, spray])


def tow_crane():
    body = [
        block("Frame", [0, 0.4, 0], [2.6, 0.6, 8.0], ORANGE),
        block("Cab", [-0.6, 1.4, 3.2], [1.3, 1.4, 1.4], ORANGE),
        block("CabWindow", [-0.6, 1.6, 3.92], [1.2, 0.7, 0.04], GLASS),
    ]
    # The hook's forward axis points down at rest (the jib rises 20 degrees): its ray finds
    # what lies under the jib's tip.
    hook = obj("Hook", pos=[0, 0, 3.0], rot=[110, 0, 0], children=[
        block("Cable", [0, 0, 1.6], [0.06, 0.06, 3.2], BLACK),
        block("Block", [0, 0, 3.4], [0.6, 0.4, 0.6], YELLOW),
        obj("HookCar1", pos=[0, 0, 4.0], rot=[-90, 0, 0], active=False, children=damaged_car_look()),
        obj("HookCar2", pos=[0, 0, 4.0], rot=[-90, 0, 0], active=False,
            children=damaged_car_look([0.3, 0.5, 0.8, 1]))])
    turret = obj("CraneUperPart", pos=[0, 1.0, -1.5], children=[
        block("Base", [0, 0.4, 0], [2.2, 0.8, 2.6], ORANGE),
        obj("CraneUperBar", pos=[0, 0.8, -0.6], rot=[-20, 0, 0], children=[
            block("Jib", [0, 0, 5.0], [0.8, 0.8, 10.0], YELLOW),
            obj("craneextendedbaar", pos=[0, 0, 9.646837], children=[
                block("Telescope", [0, 0, 1.5], [0.55, 0.55, 3.0], [0.9, 0.85, 0.3, 1]),
                hook])])])
    m = machine_layout("crane2", DEPOT["crane2"], 14000, ([2.6, 1.2, 8.0], [0, 0.6, 0]),
                       [(-1.2, 3.0), (1.2, 3.0), (-1.2, -3.0), (1.2, -3.0)], 0.6, 9000, body,
                       5.0, cams={0: [0, 3, 2], 1: [5, 8, -12]}, **HEAVY)
    return with_joints(m, [turret])


def loader():
    body = [
        block("Frame", [0, 0.45, -0.4], [2.2, 0.7, 4.2], ORANGE),
        block("Cab", [0, 1.6, -0.6], [1.6, 1.6, 1.6], ORANGE),
        block("CabWindow", [0, 1.7, 0.22], [1.4, 0.8, 0.04], GLASS),
        block("Engine", [0, 1.1, -2.0], [1.8, 0.8, 1.2], ORANGE),
    ]
    # At rest -10 degrees (the driver turns it between -60.7 and -1.1): raised a little.
    arm = obj("LoaderArm", pos=[0, 1.2, 1.0], rot=[-10, 0, 0], children=[
        block("Beams", [0, -0.2, 1.2], [1.9, 0.3, 2.4], STEEL, rot=[12, 0, 0]),
        obj("Bucket", pos=[0, -0.7, 2.6], rot=[10, 0, 0], children=[
            block("Scoop", [0, 0, 0], [2.6, 0.9, 0.9], STEEL),
            obj("LoaderIce", pos=[0, 0.6, 0], active=False, children=[
                block("Block", [0, 0, 0], [1.6, 1.2, 1.4], [0.75, 0.9, 1.0, 1])])])])
    m = machine_layout("loader", DEPOT["loader"], 12000, ([2.2, 1.0, 4.6], [0, 0.5, 0]),
                       FOUR_WHEELS, 0.6, 6000, body, 3.8, lights=False, cams={1: [1.5, 5.5, -10]},
                       **HEAVY)
    return with_joints(m, [arm])


def dumper():
    body = [
        block("Frame", [0, 0.4, 0], [2.4, 0.6, 6.0], STEEL),
        block("Cab", [0, 1.4, 2.2], [2.4, 1.6, 1.6], YELLOW),
        block("CabWindow", [0, 1.6, 3.02], [2.2, 0.7, 0.04], GLASS),
    ]
    tipper = obj("DumperBackBody", pos=[0, 0.8, -2.8], rot=[-1.2, 0, 0], children=[
        block("Tub", [0, 0.7, 1.9], [2.4, 1.4, 3.8], YELLOW),
        obj("DumperBackBar", pos=[0, 1.4, 0], rot=[-1.2, 0, 0], children=[
            block("Gate", [0, -0.7, 0], [2.4, 1.4, 0.15], [0.85, 0.65, 0.05, 1])])])
    m = machine_layout("Dumper", DEPOT["Dumper"], 12000, ([2.4, 1.0, 6.0], [0, 0.5, 0]),
                       [(-1.1, 2.0), (1.1, 2.0), (-1.1, -2.0), (1.1, -2.0)], 0.6, 6000, body,
                       4.0, lights=False, cams={1: [3, 6, -11]}, **HEAVY)
    return with_joints(m, [tipper])


def fork_lifter():
    blue = [0.25, 0.5, 0.85, 1]
    body = [
        block("Frame", [0, 0.45, -0.3], [1.6, 0.7, 2.8], blue),
        block("Seat", [0, 1.1, -0.4], [0.8, 0.5, 0.8], BLACK),
        block("Roof", [0, 2.3, -0.3], [1.5, 0.08, 1.6], STEEL),
        block("Post", [0.7, 1.6, 0.4], [0.08, 1.4, 0.08], STEEL),
        block("Post2", [-0.7, 1.6, 0.4], [0.08, 1.4, 0.08], STEEL),
        block("Counterweight", [0, 0.7, -1.6], [1.6, 0.9, 0.4], CONCRETE_DARK),
    ]
    forks = obj("Forks", pos=[0, 0.2, 1.3], children=[
        block("Mast", [0, 1.2, 0], [1.3, 2.6, 0.15], STEEL),
        block("ForkL", [-0.4, 0, 0.6], [0.15, 0.08, 1.2], STEEL),
        block("ForkR", [0.4, 0, 0.6], [0.15, 0.08, 1.2], STEEL),
        obj("forkLifterBoxes", active=False, children=[
            block("Box1", [0, 0.45, 0.6], [1.1, 0.7, 1.0], WOOD),
            block("Box2", [0, 1.15, 0.6], [1.0, 0.6, 0.9], [0.65, 0.45, 0.25, 1])])])
    m = machine_layout("forkLifter", DEPOT["forkLifter"], 3000, ([1.6, 1.0, 3.2], [0, 0.5, 0]),
                       [(-0.7, 1.0), (0.7, 1.0), (-0.7, -1.0), (0.7, -1.0)], 0.45, 4000, body,
                       3.2, lights=False, spring=60000, damper=5000, max_speed=7,
                       cams={1: [2, 4.5, -8]})
    return with_joints(m, [forks])


def jeep():
    green = [0.3, 0.42, 0.25, 1]
    body = [
        block("Chassis", [0, 0.35, 0], [1.9, 0.6, 4.0], green),
        block("Cabin", [0, 0.95, -0.4], [1.8, 0.6, 1.8], green),
        block("Windscreen", [0, 1.0, 0.52], [1.7, 0.5, 0.04], GLASS),
        block("Spare", [0, 0.8, -2.1], [0.8, 0.8, 0.25], BLACK, rot=[90, 0, 0], mesh="cylinder"),
    ]
    return machine_layout("Jeep", [DEPOT["Jeep"][0], CAR_Y, DEPOT_Z], 1400,
                          ([1.9, 0.6, 4.0], [0, 0.3, 0]),
                          [(-0.85, 1.3), (0.85, 1.3), (-0.85, -1.3), (0.85, -1.3)], 0.42, 3000,
                          body, 2.4, max_speed=16)


def add(machine, *components):
    machine["components"] = machine["components"] + list(components)
    return machine


V = "/Vehicles/"


def excavator_driver(name):
    return {"type": "craneworking", "CraneUperPart": ref("./UpperPart"),
            "CraneUperBar": ref("./UpperPart/Boom"), "craneextendedbaar": ref("./UpperPart/Boom/Arm"),
            "craneTool": ref("./UpperPart/Boom/Arm/Tool"),
            "ExcavaotController": ref("/Canvas/ExcavatorControls"),
            "scoopexcavate": ref(V + "Scoopexcavator"), "drillerexcavate": ref(V + "Drillerexcavator"),
            "cutterexcavate": ref(V + "Cutterexcavator")}


def vehicles():
    gc = "/GameComplete"
    sound = ref("/Game play Sound")
    machines = [
        add(driller_excavator(), excavator_driver("Drillerexcavator"),
            {"type": "CheckInAir", "gamecond": ref(gc), "sound": sound},
            {"type": "TutorialScript", "coinpickDialoge": ref("/Canvas/CoinHint"),
             "shootDrumDialoge": ref("/Canvas/DrumHint"), "target": ref("/TutorialCamera"),
             "maincam": ref("/MainCamera"), "controls": ref("/Canvas/DrivingControls"),
             "technometer": ref("/Canvas/Hud/TimerPlate"), "nitrobar": ref("/Canvas/Hud/PauseButton"),
             "coin": ref("/Levels/Level1/Coins/Coin3/Disc"),
             "drumPos": ref("/Levels/Level1/Coins/Coin3/Disc")}),
        add(blower_truck(),
            {"type": "PlowTruckToolWorking", "Plow": ref("./PlowHead"),
             "plowController": ref("/Canvas/PlowControls")},
            {"type": "plowTruckWorking", "plowice": ref("/IceField/Pieces"), "vehicle": ref("/Vehicles"),
             "plowpartciles": ref("./PlowParticles"), "carscript": ref("."),
             "icedheri1": ref("/IceField/Heap1"), "icedheri2": ref("/IceField/Heap2")}),
        add(tow_crane(),
            {"type": "Longcraneworking", "CraneUperPart": ref("./CraneUperPart"),
             "CraneUperBar": ref("./CraneUperPart/CraneUperBar"),
             "craneextendedbaar": ref("./CraneUperPart/CraneUperBar/craneextendedbaar"),
             "sound1": sound, "CraneController": ref("/Canvas/CraneControls")},
            {"type": "hookworking", "hook": ref("./CraneUperPart/CraneUperBar/craneextendedbaar/Hook"),
             "hookcar1": ref("./CraneUperPart/CraneUperBar/craneextendedbaar/Hook/HookCar1"),
             "hookcar2": ref("./CraneUperPart/CraneUperBar/craneextendedbaar/Hook/HookCar2"),
             "damagecar1park": ref("/Levels/Level3/ParkedCar1"),
             "damagecar2park": ref("/Levels/Level3/ParkedCar2"), "gamecond": ref(gc)}),
        add(loader(),
            {"type": "LoaderTruckToolWorking", "LoaderArm": ref("./LoaderArm"),
             "loaderArmController": ref("/Canvas/LoaderControls")},
            {"type": "loaderTruckworking", "loaderice": ref("./LoaderArm/Bucket/LoaderIce"),
             "parkedice1": ref("/Levels/Level4/IceDelivered"), "gamecond": ref(gc)}),
        add(dumper(),
            {"type": "DumperTruckWorking", "DumperBackBody": ref("./DumperBackBody"),
             "DumperBackBar": ref("./DumperBackBody/DumperBackBar"),
             "DumperController": ref("/Canvas/DumperControls")}),
        add(fork_lifter(),
            {"type": "ForkLifter", "dialog_cmplt": ref("/Levels/Level6/JobDone"),
             "sound_GP": ref("/Game play Sound/Music"), "forkLifterBoxes": ref("./Forks/forkLifterBoxes"),
             "forkLifterArrow": ref("./ArrowParent/Arrow"),
             "destinationOne": ref("/Levels/Level6/Drop1"), "destinationTwo": ref("/Levels/Level6/Pick2"),
             "destinationThree": ref("/Levels/Level6/Drop2"), "destinationFour": ref("/Levels/Level6/Pick3"),
             "destinationFive": ref("/Levels/Level6/Drop3"),
             "pickBoxesOne": ref("/Levels/Level6/Pick1/Stack"), "pickBoxesTwo": ref("/Levels/Level6/Pick2/Stack"),
             "pickBoxesThree": ref("/Levels/Level6/Pick3/Stack"),
             "placedBoxesOne": ref("/Levels/Level6/Drop1/Stack"), "placedBoxesTwo": ref("/Levels/Level6/Drop2/Stack"),
             "placedBoxesThree": ref("/Levels/Level6/Drop3/Stack")}),
        add(jeep(), {"type": "CheckInAir", "gamecond": ref(gc), "sound": sound}),
        add(scoop_excavator(), excavator_driver("Scoopexcavator")),
        add(cutter_excavator(), excavator_driver("Cutterexcavator")),
    ]
    machines = [jobs.equip(m) for m in machines]  # the site jobs' tools and tasks
    for m in machines:
        m.pop("active", None)  # parked and shown; the hand-over tags the one driven
        # Only the forklift's task turns a guidance arrow; the others would point nowhere.
        if m["name"] != "forkLifter":
            for c in m["children"]:
                if c["name"] == "ArrowParent":
                    c["active"] = False
    return group("Vehicles", machines, comps=[
        {"type": "VehicleManager", "cam": ref("/MainCamera"), "controllers": ref("/GameController")}])
