"""Writes the scenes of tests/assets/sitework (the machine-level tasks, the submit check, the
river and the route markers). Run it from anywhere: python3 tests/assets/sitework/make_scenes.py"""
import json, os
os.chdir(os.path.dirname(os.path.abspath(__file__)))
def ref(p): return {"ref": p}
def gm():
    return {"name": "GameManager", "components": [{"type": "GameManager"}, {"type": "GameDataHandler", "gameData": {"data": {"levelModel": [
        {"levelTitle": "L%d" % (i+1), "locked": i > 0} for i in range(10)]}}}]}
def ground():
    return {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]}
def canvas(extra=()):
    kids = [{"name": n, "active": False} for n in ("Complete", "RateUs", "Failed", "Progress")]
    kids += list(extra)
    return {"name": "Canvas", "children": kids}
def gameplay():
    return {"name": "Gameplay", "components": [{"type": "GameplayManager", "levelCompletDLG": ref("/Canvas/Complete"),
            "RateusDLG": ref("/Canvas/RateUs"), "levelFailDLG": ref("/Canvas/Failed")}]}
def truck(name, pos, yaw=0, children=(), comps=(), tag="Maincar"):
    wheels = [{"name": n, "position": [x, 0, z], "components": [{"type": "WheelCollider", "radius": 0.6, "suspensionDistance": 0.3, "spring": 200000, "damper": 15000}]}
              for n, x, z in (("FL", -1.1, 2.4), ("FR", 1.1, 2.4), ("RL", -1.1, -2.4), ("RR", 1.1, -2.4))]
    return {"name": name, "tag": tag, "position": pos, "rotation": [0, yaw, 0], "components": [
        {"type": "Rigidbody", "mass": 12000, "maxDriveSpeed": 8},
        {"type": "BoxCollider", "size": [2.4, 1.2, 7], "center": [0, 0.6, 0]},
        {"type": "CarController", "enginePower": 8000, "wheels": ref("./Wheels")}] + list(comps),
        "children": [{"name": "Wheels", "children": wheels}] + list(children)}
def look(colour):
    return [{"type": "MeshFilter", "mesh": "cube"}, {"type": "MeshRenderer", "color": colour}]

def mixer():
    spot_fields = {"sound_GP": ref("/Sound"), "dialog_cmplt": ref("/Canvas/Complete"),
        "parkingPosition": ref("/FillPose"), "parkingPositionTwo": ref("/PourPose"),
        "mixerTruck": ref("/Truck"), "mixerArrow": ref("/Truck/Arrow"),
        "finalParking": ref("/FinalSpot"), "mixerTruckControls": ref("/Canvas/Controls"),
        "mixtureParticles": ref("/Filling"), "finalMixtureParticles": ref("/Pouring"),
        "showCutscene": ref("/Cutscene")}
    objs = [gm(), ground(),
        truck("Truck", [0, 0.9, 0], 0, children=[{"name": "Arrow", "components": [{"type": "LookAt"}]}],
              comps=[{"type": "MixerProgress", "panel": ref("/Canvas/Steps"), "label": ref("/Canvas/Steps"), "filling": ref("/Filling")},
                     {"type": "ShowPopup", "message": ref("/Canvas/Prompt")}]),
        {"name": "FillPose", "position": [1, 0.9, 40], "rotation": [0, 90, 0]},
        {"name": "PourPose", "position": [-30, 0.9, 80], "rotation": [0, -90, 0]},
        {"name": "FillSpot", "position": [0, 1.5, 40], "components": look([1, 0.5, 0, 1]) + [
            {"type": "BoxCollider", "size": [6, 3, 8], "isTrigger": True}, dict(type="MixerTruckParking", **spot_fields)]},
        {"name": "FinalSpot", "active": False, "position": [-30, 1.5, 80], "components": look([1, 0.5, 0, 1]) + [
            {"type": "BoxCollider", "size": [6, 3, 8], "isTrigger": True}, dict(type="MixerTruckParking", **spot_fields)],
         "children": [{"name": "UnloadPoint", "tag": "Finish", "position": [20, 0, 0], "components": [
             {"type": "BoxCollider", "size": [6, 3, 4], "isTrigger": True}]}]},
        {"name": "NotFilled", "position": [-30, 1.5, 110], "components": [
            {"type": "BoxCollider", "size": [6, 3, 4], "isTrigger": True},
            {"type": "TaskHint", "message": ref("/Canvas/Reason"), "until": ref("/FinalSpot")}]},
        {"name": "Filling", "active": False},
        {"name": "Pouring", "active": False},
        {"name": "Cutscene", "active": False},
        {"name": "Sound"},
        {"name": "Crate", "position": [0, 0.5, 30], "components": [{"type": "Rigidbody", "mass": 10}, {"type": "BoxCollider"}]},
        canvas([{"name": "Controls"}, {"name": "Prompt", "active": False}, {"name": "Reason", "active": False},
                {"name": "Steps", "active": False, "components": [{"type": "Text"}]}]),
        gameplay()]
    return {"objects": objs}

def road():
    pieces = []
    for i in range(3):
        pieces.append({"name": "Bump%d" % i, "tag": "repair", "position": [0, 0.05, 10 + 3 * i],
                       "components": [{"type": "BoxCollider", "size": [1, 0.1, 1]}]})
    pieces.append({"name": "Patch", "tag": "paint", "position": [0, 0.05, 25], "components": [{"type": "BoxCollider", "size": [1, 0.1, 1]}]})
    pieces.append({"name": "Kerb", "tag": "Untagged", "position": [0, 0.05, 28], "components": [{"type": "BoxCollider", "size": [1, 0.1, 1]}]})
    tool = {"name": "Tool", "position": [0, -0.7, 4.2], "components": [
        # Two halves overlapping in the middle: a piece there enters both at once.
        {"type": "BoxCollider", "size": [1.8, 0.4, 0.6], "center": [-0.6, 0, 0], "isTrigger": True},
        {"type": "BoxCollider", "size": [1.8, 0.4, 0.6], "center": [0.6, 0, 0], "isTrigger": True},
        {"type": "RepairRoad", "sound_GP": ref("/Sound"), "levelCompleteDialog": ref("/Canvas/Complete"),
         "LevelCompleteSound": ref("/Jingle")},
        {"type": "RoadWorkProgress", "road": ref("."), "panel": ref("/Canvas/Progress"), "label": ref("/Canvas/Progress/Label"),
         "hint": ref("/Canvas/Progress/Hint"), "caption": "pieces levelled", "hintText": "Drive over the rest"}]}
    objs = [gm(), ground(), truck("Machine", [0, 0.9, 0], 0, children=[tool]),
            {"name": "Pieces", "children": pieces},
            {"name": "Sound", "components": [{"type": "AudioSource", "clip": {"asset": "sounds/loop"}, "loop": True, "playOnAwake": True}]},
            {"name": "Jingle", "components": [{"type": "AudioSource", "clip": {"asset": "sounds/loop"}, "playOnAwake": False}]},
            {"name": "Canvas", "children": [{"name": n, "active": False} for n in ("Complete", "RateUs", "Failed")] + [
                {"name": "Progress", "active": False, "children": [{"name": "Label", "components": [{"type": "Text"}]},
                                                                   {"name": "Hint", "components": [{"type": "Text"}]}]}]},
            gameplay()]
    return {"objects": objs}

def submit():
    def piece(name, tag, x):
        return {"name": name, "tag": tag, "position": [x, 0.5, 0], "components": [
            {"type": "Rigidbody", "mass": 10}, {"type": "BoxCollider", "size": [1, 1, 1]}]}
    objs = [gm(), ground(), {"name": "Sound"},
            {"name": "Machine", "tag": "Maincar"},
            canvas([{"name": "Submit", "active": False},
                    {"name": "Fill", "components": [{"type": "Image", "fillAmount": 0}]}]),
            {"name": "DropZone", "position": [0, 1, 30], "components": [
                {"type": "BoxCollider", "size": [10, 2, 4], "isTrigger": True},
                {"type": "LevelComplete", "dialog_cmplt": ref("/Canvas/Complete"),
                 "sound_GP": ref("/Sound"), "image_bg": ref("/Canvas/Progress"),
                 "img": ref("/Canvas/Fill"), "sbmt_btn": ref("/Canvas/Submit")}]},
            piece("Rock1", "Rock", 10), piece("Rock2", "Rock", 12), piece("Brick1", "Brick", 14),
            {"name": "Check", "components": [{"type": "Submitted", "dialog_cmplt": ref("/Canvas/Complete"),
              "dialog_fail": ref("/Canvas/Failed"), "sound_GP": ref("/Sound"), "image_bg": ref("/Canvas/Progress")}]},
            gameplay()]
    return {"objects": objs}

def river():
    objs = [gm(), ground(),
            {"name": "Car", "tag": "Maincar", "position": [0, 0.6, 0], "components": [
                {"type": "Rigidbody", "mass": 1200}, {"type": "BoxCollider", "size": [2, 1, 4]}]},
            {"name": "Crate", "position": [6, 0.6, 0], "components": [
                {"type": "Rigidbody", "mass": 10}, {"type": "BoxCollider", "size": [1, 1, 1]}]},
            {"name": "River", "position": [0, 0.5, 30], "components": [
                {"type": "BoxCollider", "size": [40, 3, 10], "isTrigger": True},
                {"type": "lvl_fail", "dialog_fail": ref("/Canvas/Failed"), "sound_GP": ref("/Sound")}]},
            {"name": "Sound"}, canvas(), gameplay()]
    return {"objects": objs}

def markers():
    wps = [{"name": "W%d" % i, "position": p} for i, p in enumerate([[0, 0, 20], [20, 0, 20], [20, 0, 0], [0, 0, 0]])]
    wheel = lambda n: {"name": n, "components": [{"type": "WheelRotation", "speed": 360}]}
    traffic = {"name": "Traffic", "position": [0, 0.5, 0], "components": [
        {"type": "NavAgent", "speed": 5},
        {"type": "PathMover", "waypoints": [ref("/Route/W%d" % i) for i in range(4)], "loop": True, "agent": ref(".")},
        {"type": "BoxCollider", "size": [2, 2, 4], "center": [0, 0, 4], "isTrigger": True},
        {"type": "TrafficWorking", "wheels": [ref("./WheelA"), ref("./WheelB")]}],
        "children": [wheel("WheelA"), wheel("WheelB")]}
    follower = {"name": "Follower", "position": [0, 0.5, -10], "components": [
        {"type": "NavAgent", "speed": 5, "stoppingDistance": 6},
        {"type": "nevmeshtarget", "target": ref("/Traffic")}]}
    objs = [gm(), ground(),
            {"name": "Pointer", "position": [0, 5, -50], "components": [{"type": "pointerCheck"}]},
            {"name": "Car", "tag": "Maincar", "active": False, "position": [0, 0.6, -50], "components": [
                {"type": "Rigidbody", "mass": 1200, "isKinematic": True}, {"type": "BoxCollider", "size": [2, 1, 4]}]},
            {"name": "LatePointer", "active": False, "position": [3, 5, -50], "components": [{"type": "pointerCheck"}]},
            {"name": "Route", "children": wps}, traffic, follower,
            {"name": "Warrow", "position": [0, 0.5, -60], "components": [
                {"type": "BoxCollider", "size": [4, 2, 2], "isTrigger": True}, {"type": "Arrow_warrow"}]},
            {"name": "Roller", "tag": "Untagged", "children": [{"name": "Controls", "active": False}],
             "components": [{"type": "streamWorking", "StreamBody": ref("/Roller"), "StreamController": ref("/Roller/Controls")}]}]
    return {"objects": objs}

def rollers():
    def roller(name, tag):
        return {"name": name, "tag": tag, "components": [
            {"type": "streamWorking", "StreamBody": ref("/%s" % name), "StreamController": ref("/Canvas/%sControls" % name)}]}
    return {"objects": [roller("Roller", "Maincar"), roller("Parked", "Untagged"),
                        {"name": "Canvas", "children": [{"name": "RollerControls", "active": False},
                                                        {"name": "ParkedControls", "active": True}]}]}

for name, fn in (("Mixer", mixer), ("Road", road), ("Submit", submit), ("River", river), ("Markers", markers), ("Rollers", rollers)):
    with open("scenes/%s.json" % name, "w") as f:
        json.dump(fn(), f, indent=1)
        f.write("\n")
with open("build.json", "w") as f:
    f.write('{ "scenes": ["Mixer", "Road", "Submit", "River", "Markers", "Rollers"] }\n')
