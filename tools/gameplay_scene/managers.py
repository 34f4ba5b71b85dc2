"""The level set-up (/Levels with its sites), the prologue, the main camera, the gameplay
sound and the managers."""

from .common import *
from .sites import sites


def prologue_objects():
    cut = [
        group("Engineer", [
            block("Legs", [0, 0.5, 0], [0.3, 1, 0.3], BLACK),
            block("Torso", [0, 1.35, 0], [0.5, 0.8, 0.3], ORANGE),
            block("Head", [0, 2.0, 0], [0.4, 0.4, 0.4], [0.9, 0.75, 0.6, 1], mesh="sphere"),
            block("Helmet", [0, 2.2, 0], [0.46, 0.16, 0.46], YELLOW)], pos=[-6, 0, -20]),
        group("Mayor", [
            block("Legs", [0, 0.5, 0], [0.3, 1, 0.3], BLACK),
            block("Torso", [0, 1.35, 0], [0.5, 0.8, 0.3], [0.2, 0.2, 0.5, 1]),
            block("Head", [0, 2.0, 0], [0.4, 0.4, 0.4], [0.9, 0.75, 0.6, 1], mesh="sphere")],
              pos=[-6, 0, -18.5], rot=[0, 180, 0]),
        obj("Table", pos=[-7.5, 0, -19.2], children=[block("Top", [0, 0.9, 0], [1.2, 0.1, 1.2], WOOD)]),
        obj("Plans", pos=[-7.5, 0.96, -19.2], children=[block("Sheet", [0, 0, 0], [0.8, 0.01, 0.6], WHITE)]),
        obj("Spare"),
    ]
    pos = [-2, 2.2, -24]
    cam_comps = camera(45, 2, near=None)
    return [
        obj("PrologueCamera", pos=pos, rot=look_rotation(pos, [-6.5, 1.5, -19]), active=False,
            comps=cam_comps),
        group("PrologueCutscene", cut),
        obj("Prologue", comps=[{"type": "Prologue", "refLevelManager": ref("/Levels"),
                                "textBG": ref("/Canvas/ConversationPanel"),
                                "conversationText": ref("/Canvas/ConversationPanel/Line")}]),
    ]


def main_camera():
    # Where the camera stands when no machine is driven (the tower-crane levels).
    pos = [-14, 22, 62]
    comps = camera(60, 0)
    comps += [
        {"type": "SmoothFollow", "distance": 10, "height": 3},
        {"type": "VehicleCamera", "orbitDistance": 9, "height": 3.2, "damping": 4},
        {"type": "PathMover", "enabled": False, "speed": 8,
         "waypoints": [ref("/CameraPath/P0"), ref("/CameraPath/P1"), ref("/CameraPath/P2")]},
        # Cameras: the anchors of the level's machine, taken at start.
        {"type": "CameraController", "MainCam": ref("/MainCamera"), "cam1": ref("/MainCamera")},
    ]
    cam = obj("MainCamera", pos=pos, rot=look_rotation(pos, [12, 6, 104]), tag="MainCamera",
              comps=comps)
    path = group("CameraPath", [obj("P0", pos=[-20, 15, 60]), obj("P1", pos=[-25, 10, 100]),
                                obj("P2", pos=[-10, 8, 140])])
    return [cam, path]


def sound():
    return gameplay_sound(music_group="music")


def level_manage():
    v = "/Vehicles/"
    dc = "/Canvas/DrivingControls/"
    fields = {
        "type": "levelManage",
        "drillerVehicle": ref(v + "Drillerexcavator"),
        "driller": ref(v + "TowerCrane/Top/Head/Rail/Trolley/Carriage/Driller"),
        "hook": ref(v + "TowerCrane/Top/Head/Rail/Trolley/Carriage/Hook"),
        "plowTruck": ref(v + "PlowTruck"),
        "car": ref(v + "Car"),
        "loader": ref(v + "loader"),
        "dumper": ref(v + "Dumper"),
        "scooper": ref(v + "Scoopexcavator"),
        "crane": ref(v + "MobileCrane"),
        "steamRoller": ref(v + "RoadRoller"),
        "mixerTruck": ref(v + "MixerTruck"),
        "towerCrane": ref(v + "TowerCrane"),
        "towerCraneControls": ref("/Canvas/CraneControls"),
        "towerCraneDrivingControls": [ref(dc + n) for n in
                                      ("Accelerator", "Brake", "Reverse", "Steer", "Dashboard")],
        "forkLifter": ref(v + "forkLifter"),
        "drivingControls": ref("/Canvas/DrivingControls"),
        "stones": ref("/Materials/Stones"),
        "woods": ref("/Materials/Woods"),
        "rocks": ref("/Materials/Rocks"),
        "cement": ref("/Materials/Cement"),
        "bricks": ref("/Materials/Bricks"),
        "sand": ref("/Materials/Sand"),
        "bumpyArea": ref("/Levels/Site7/BumpyArea"),
        "paintArea": ref("/Levels/Site9/FreshAsphalt"),
        "cranePicker": ref("/Levels/Site8/FenceParts"),
        "loader_arrow": ref(v + "loader/ArrowParent/Arrow"),
        "dumper_arrow": ref(v + "Dumper/ArrowParent/Arrow"),
        "scoper_arrow": ref(v + "Scoopexcavator/ArrowParent/Arrow"),
        # The crane's guidance arrow: the tower crane's, on its trolley (ArrowSet turns it in
        # levels 2 and 6); the mobile crane's own arrow starts on the fence parts by itself.
        "crane_Arrow": ref(v + "TowerCrane/Top/Head/Rail/Trolley/Carriage/ArrowParent/Arrow"),
        "steamRollerArrow": ref(v + "RoadRoller/ArrowParent/Arrow"),
        "mixerTruckArrow": ref(v + "MixerTruck/ArrowParent/Arrow"),
        "forkLifterArrow": ref(v + "forkLifter/ArrowParent/Arrow"),
        "carArrow": ref(v + "Car/ArrowParent/Arrow"),
        "drillerArrow": ref(v + "Drillerexcavator/ArrowParent/Arrow"),
        "plowTruckArrow": ref(v + "PlowTruck/ArrowParent/Arrow"),
        "mesh1": ref("/Levels/Site4/ConcretePlant"),
        "mesh2": ref("/Levels/Site4/PourChute"),
        "smooth": ref("/MainCamera"),
        "spline": ref("/MainCamera"),
        "arow_of1": ref("/RoadSigns/RiverSign1"),
        "arow_of2": ref("/RoadSigns/RiverSign2"),
        "refPrologue": ref("/Prologue"),
        "prologueCutscene": ref("/PrologueCutscene"),
        "prologueCamera": ref("/PrologueCamera"),
        "refGameController": ref("/GameController"),
        "refGameManager": ref("/GameplayManager"),
        "constructionSite": ref("/ConstructionSite"),
    }
    return obj("Levels", comps=[fields], children=sites())


ENGINEERS = [("Builder", "Shop/Characters/1_Builder"), ("Welder", "Shop/Characters/2_Welder"),
             ("Surveyor", "Shop/Characters/3_Surveyor")]


def chosen_engineer():
    """The engineer chosen in the menu, standing beside the level's machine (ChosenEngineer);
    the figures are the carousel's models, in the order of the character records."""
    figures = [{"template": t, "name": n, "active": False} for n, t in ENGINEERS]
    if not with_visuals():
        figures = [obj(n, active=False) for n, _ in ENGINEERS]
    return obj("Engineer", comps=[{
        "type": "ChosenEngineer", "figures": [ref("./" + n) for n, _ in ENGINEERS],
        "fallback": ref("/Vehicles/TowerCrane")}], children=figures)


def managers():
    return [
        chosen_engineer(),
        obj("GameplayManager", comps=[{
            "type": "GameplayManager",
            "levelCompletDLG": ref("/Canvas/LevelCompleteDialog"),
            "levelFailDLG": ref("/Canvas/LevelFailedDialog"),
            "dialog_pause": ref("/Canvas/PauseDialog"),
            "RateusDLG": ref("/Canvas/RateUsDialog"),
            "steering": ref("/Canvas/DrivingControls/Steer/SteeringWheel"),
            "left_btn": ref("/Canvas/DrivingControls/Steer/Left"),
            "right_btn": ref("/Canvas/DrivingControls/Steer/Right"),
            "objctv1": ref("/Canvas/ObjectiveDialog"),
            "objctv2": ref("/Canvas/ObjectiveDialog/Box/ObjectiveText")}]),
        obj("GameController", comps=[
            {"type": "GameController",
             "sound1": ref("/Game play Sound"),
             "gearup": ref("/Canvas/DrivingControls/Dashboard/Gear/GearUp"),
             "geardown": ref("/Canvas/DrivingControls/Dashboard/Gear/GearDown"),
             "gearNeutral": ref("/Canvas/DrivingControls/Dashboard/Gear/GearNeutralLamp"),
             "horn": ref("/Canvas/DrivingControls/Dashboard/Horn")},
            {"type": "KeyboardPedals", "controller": ref("."),
             "pedals": ref("/Canvas/DrivingControls/Accelerator")},
            {"type": "VehicleReset"}]),
        # The submit check of the deliveries (the submit button calls it).
        obj("DeliveryCheck", comps=[{
            "type": "Submitted",
            "dialog_cmplt": ref("/Canvas/LevelCompleteDialog"),
            "dialog_fail": ref("/Canvas/DeliveryFailedDialog"),
            "sound_GP": ref("/Game play Sound"),
            "image_bg": ref("/Canvas/DeliveryProgress")}]),
    ]


