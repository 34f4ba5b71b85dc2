"""/Levels (the LevelManager and the ten levels' content), the main camera, the gameplay
sound and the managers of the older flow's level scene."""

from .common import *
from .machines import DEPOT
from .sites import sites


def levels():
    return obj("Levels", comps=[{
        "type": "LevelManager",
        "StartCount": ref("/Canvas/StartCount"),
        "objectivedialoge": ref("/Canvas/ObjectiveDialog"),
        "vehicle": ref("/Vehicles")}], children=sites())


def main_camera():
    x, _, z = DEPOT["Drillerexcavator"]
    pos = [x, 8, z - 14]
    comps = camera(60, 0)
    comps += [
        {"type": "SmoothFollow", "distance": 10, "height": 3},
        {"type": "VehicleCamera", "orbitDistance": 10, "height": 3.4, "damping": 4},
        {"type": "CameraController", "MainCam": ref("/MainCamera"), "cam1": ref("/MainCamera"),
         "Cameras": ref("/Vehicles/Drillerexcavator/CamerasPos")},
    ]
    return [obj("MainCamera", pos=pos, rot=look_rotation(pos, [x, 1, z + 10]), tag="MainCamera",
                comps=comps)]


def sound():
    return gameplay_sound()


def managers():
    dash = "/Canvas/DrivingControls/Dashboard/"
    return [
        obj("GameController", comps=[
            {"type": "GameController",
             "pausedialog": ref("/Canvas/PauseDialog"),
             "rateusdialoge": ref("/Canvas/RateUsDialog"),
             "sound1": ref("/Game play Sound"),
             "gearup": ref(dash + "Gear/GearUp"),
             "geardown": ref(dash + "Gear/GearDown"),
             "gearNeutral": ref(dash + "Gear/GearNeutralLamp"),
             "horn": ref(dash + "Horn")},
            {"type": "KeyboardPedals", "controller": ref(".")},
            {"type": "VehicleReset"}]),
        obj("GameComplete", comps=[{
            "type": "GameCompleteScript",
            "levelcomp": ref("/Canvas/LevelCompleteDialog"),
            "levelfail": ref("/Canvas/LevelFailedDialog"),
            "timeup": ref("/Canvas/TimeUpDialog"),
            "warning": ref("/Canvas/WarningDialog"),
            "NextBtn": ref("/Canvas/LevelCompleteDialog/Box/Next"),
            "time": ref("/Canvas/Hud/Timer"),
            "timer": ref("/Canvas/Hud/Timer"),
            "timerTextFinal": ref("/Canvas/FinalTime"),
            "score": ref("/Canvas/Score"),
            "sound1": ref("/Game play Sound")}]),
        obj("SceneCall", comps=[{"type": "SceneCall"}]),
    ]


def tutorial_camera():
    """The tutorial's second camera: below the main one (depth -1), so it shows while the
    tutorial turns the main camera off; it follows the racer and swings to the coin."""
    x, _, z = DEPOT["Drillerexcavator"]
    comps = camera(55, -1)
    comps.append({"type": "SmoothFollow", "target": ref("/Vehicles/Drillerexcavator"),
                  "distance": 14, "height": 3})
    return obj("TutorialCamera", pos=[x, 8, z - 16], comps=comps)


def tool_input():
    """The tool sliders' handlers (their flags are process-wide; the drivers read them)."""
    s = ref("/Game play Sound")
    return obj("ToolInput", comps=[
        {"type": "ExcavatorWorkingToolsInput", "sound1": s},
        {"type": "CraneWrokingToolInput", "sound1": s},
        {"type": "DumperWorkingToolInput", "sound1": s},
        {"type": "LoaderTruckToolInput", "sound1": s},
        {"type": "PlowTruckToolInput", "sound1": s},
    ])
