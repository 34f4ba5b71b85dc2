"""The site jobs of the excavators, the deliveries to the dumper and the jeep's gun: what
they add to the machines (`equip`), to the canvas (`canvas_parts`), the shared objects at the
scene root (`job_objects`) and the object templates loaded by resource path (`templates`).

The level sites that use them are sites/level05.py (drill and cut), level08.py (the stone
level), level09.py (the loader's delivery), level10.py (the shooting range) and the scoop's
part of level02.py (the ice heaps).
"""

from .common import *

V = "/Vehicles/"
GC = "/GameController"
COMPLETE = "/GameComplete"
ROCK = {"asset": "meshes/rock"}
ROCK_GREY = [0.55, 0.52, 0.48, 1]
ICE_WHITE = [0.85, 0.93, 1.0, 1]

# The scoop excavator's bucket: the "scoop" object hangs in the tool joint with its forward
# axis pointing down out of the bucket, so that its ray meets whatever lies below.
SCOOP = V + "Scoopexcavator/UpperPart/Boom/Arm/Tool/Scoop"


def find(o, path):
    """The child of a scene-file object at a path of names."""
    for name in path.split("/"):
        o = next(c for c in o.get("children", []) if c["name"] == name)
    return o


def rock(name, pos, size, colour=ROCK_GREY, rot=None, extra=None, active=True, tag=None):
    """A rock of the quarry (meshes/rock.obj, unit size, scaled to `size`)."""
    comps = look(ROCK, colour) if with_visuals() else []
    comps = comps + list(extra or [])
    return obj(name, pos=pos, rot=rot, scale=size, active=active, tag=tag, comps=comps)


def particles(rate, lifetime, speed, size, colour, spread=25):
    if not with_visuals():
        return []
    return [{"type": "ParticleSystem", "rate": rate, "lifetime": lifetime, "speed": speed,
             "startSize": size, "color": colour, "spread": spread}]


def goal_gate(name, pos, yaw=0, active=True, colour=(0.3, 0.85, 0.35, 1)):
    """A green gate to drive through (a trigger volume): the scoop's destination."""
    colour = list(colour)
    return obj(name, pos=pos, rot=[0, yaw, 0], active=active, comps=[
        {"type": "BoxCollider", "size": [8, 4, 4], "center": [0, 2, 0], "isTrigger": True}],
        children=[block("Pad", [0, 0.03, 0], [7, 0.04, 3], colour),
                  block("PostL", [-4, 1.5, 0], [0.3, 3, 0.3], colour),
                  block("PostR", [4, 1.5, 0], [0.3, 3, 0.3], colour),
                  block("Bar", [0, 3, 0], [8.3, 0.3, 0.3], colour)])


# --- machines -------------------------------------------------------------------------

def equip_scoop(m):
    tool = find(m, "UpperPart/Boom/Arm/Tool")
    tool["children"] = [
        block("Bucket", [0, -0.55, 0.35], [1.6, 0.9, 1.1], STEEL),
        block("Lip", [0, -1.0, 0.95], [1.6, 0.12, 0.3], BLACK),
        obj("Scoop", pos=[0, -0.7, 0.4], rot=[90, 0, 0], children=[
            # Child 0: the falling load, shown while the bucket empties.
            obj("Fall", rot=[90, 0, 0], active=False,
                comps=particles(40, 0.8, 3.5, 0.5, [0.9, 0.95, 1.0, 0.85], 35)),
            obj("Ice", active=False, comps=look("sphere", ICE_WHITE)),
            rock("Stone", [0, 0, -0.3], [0.9, 0.7, 0.9], active=False),
        ]),
        # The bucket's reach: a trigger a little larger than the bucket, which takes what it
        # is held in (the ice heaps, the stones, the dumper's bed walls are solid).
        obj("Reach", pos=[0, -0.6, 0.4], comps=[
            {"type": "BoxCollider", "size": [1.9, 1.4, 1.6], "isTrigger": True}]),
    ]
    m["components"].append({
        "type": "ScoopWorking", "sound_GP": ref("/Game play Sound/Music"),
        "dialog_cmplt": ref("/ExcavatorJobs/ScoopJobDone"), "scoop": ref(SCOOP.replace(V + "Scoopexcavator", ".")),
        "scoopice": ref("./UpperPart/Boom/Arm/Tool/Scoop/Ice"),
        "scoopstone": ref("./UpperPart/Boom/Arm/Tool/Scoop/Stone"),
        "levelThreeCompleteTrigger": ref("/Levels/Level2/destination"), "gamecond": ref(COMPLETE),
        "holeTwo": ref("/Levels/Level2/Cutscene/HoleTwo"),
        "holeThree": ref("/Levels/Level2/Cutscene/HoleThree"),
        "planeTwo": ref("/Levels/Level2/Cutscene/PlaneTwo"),
        "planeThree": ref("/Levels/Level2/Cutscene/PlaneThree"),
        "cutsceneCamera": ref("/Levels/Level2/Cutscene/Camera")})


def equip_driller(m):
    tool = find(m, "UpperPart/Boom/Arm/Tool")
    spin = {"type": "Animation", "playAutomatically": False, "clips": [
        {"name": "drilling", "length": 0.4, "loop": True, "curves": [
            {"path": ".", "property": "localEulerAngles.y", "keys": [[0, 0], [0.4, 360]]}]}]}
    tool["children"] = [
        obj("Spinner", comps=[spin], children=tool["children"]),
        # The drill's tip (tag "driller"): the bridge parts feel it.
        obj("Tip", pos=[0, -1.5, 0], tag="driller", comps=[
            {"type": "SphereCollider", "radius": 0.6, "isTrigger": True}]),
        obj("Dust", pos=[0, -1.6, 0], active=False,
            comps=particles(20, 1.0, 1.5, 0.6, [0.7, 0.62, 0.5, 0.7], 60)),
    ]
    m["components"].append({
        "type": "DrillerWorking", "drillbtn": ref("/Canvas/DrillButton"),
        "drillVerma": ref("./UpperPart/Boom/Arm/Tool/Spinner"), "vehicle": ref("/Vehicles"),
        "dilldialoge": ref("/Canvas/DrillPrompt"), "drivedialoge": ref("/Canvas/DriveOnPrompt")})


def equip_cutter(m):
    tool = find(m, "UpperPart/Boom/Arm/Tool")
    # The disc's axle is the pivot's own x axis, about which cutterworking turns it.
    tool["children"] = [obj("DiscSpin", pos=[0, -0.6, 0.2], children=[
        block("Disc", [0, 0, 0], [1.4, 0.1, 1.4], STEEL, rot=[0, 0, 90], mesh="cylinder"),
        block("Teeth", [0, 0, 0], [1.5, 0.04, 0.25], BLACK, rot=[0, 0, 90])])]
    m["components"].append({
        "type": "cutterworking", "cutterbtn": ref("/Canvas/CutterButton"),
        "cutter": ref("./UpperPart/Boom/Arm/Tool/DiscSpin"), "vehicle": ref("/Vehicles"),
        "cutterdialoge": ref("/Canvas/CutPrompt"), "drivedialoge": ref("/Canvas/CutDriveOnPrompt")})


def equip_dumper(m):
    body = find(m, "DumperBackBody")
    # The tub's walls and floor are solid (the bucket's reach meets them, loads rest in the
    # tub); the bed trigger counts what falls in.
    wall = lambda name, pos, size: obj(name, pos=pos, tag="dumperuppercollider", comps=[
        {"type": "BoxCollider", "size": size}])
    body["children"] = body["children"] + [
        obj("Floor", pos=[0, 0.1, 1.9], comps=[{"type": "BoxCollider", "size": [2.4, 0.2, 3.8]}]),
        wall("WallL", [-1.15, 0.8, 1.9], [0.12, 1.4, 3.8]),
        wall("WallR", [1.15, 0.8, 1.9], [0.12, 1.4, 3.8]),
        wall("WallFront", [0, 0.8, 3.75], [2.4, 1.4, 0.12]),
        wall("WallBack", [0, 0.8, 0.05], [2.4, 1.4, 0.12]),
        obj("Bed", pos=[0, 0.8, 1.9], comps=[
            {"type": "BoxCollider", "size": [2.2, 1.3, 3.6], "isTrigger": True}]),
    ]
    m["components"] += [
        {"type": "CheckDropedIce", "vehicle": ref("/Vehicles"),
         "scoopparkingcheck": ref(V + "Scoopexcavator"), "gamecond": ref(COMPLETE)},
        {"type": "levelSteps", "vehicle": ref("/Vehicles"), "levelmanage": ref("/ExcavatorJobs/Roster"),
         "loader_cntrl": ref("/Canvas/LoaderControls"), "dumper_cntrl": ref("/Canvas/DumperControls"),
         "scoop_cntrl": ref("/Canvas/ExcavatorControls"),
         "colider": ref("/Levels/Level9/dumperparking/Marker"),
         "image_bg": ref("/Canvas/DeliveryBar"), "img": ref("/Canvas/DeliveryBar/Fill"),
         "dumper_arrow": ref("./ArrowParent"), "objctv1": ref("/Canvas/JobPrompt"),
         "objctv2": ref("/Canvas/JobPrompt/Text"), "audiocontrol": ref(".")},
    ]
    find(m, "ArrowParent/Arrow")["components"][0]["target"] = ref("/Levels/Level9/dumperparking/Marker")


def equip_loader(m):
    bucket = find(m, "LoaderArm/Bucket")
    # The bucket's edge is solid, so that it can knock the frozen stones of the hopper; its
    # reach counts the stones it touches (dumperArow).
    bucket["children"] = bucket["children"] + [
        obj("Edge", pos=[0, 0.25, 0.2], comps=[{"type": "BoxCollider", "size": [2.5, 0.35, 0.5]}]),
        obj("Reach", pos=[0, 0.4, 0.4], comps=[
            {"type": "BoxCollider", "size": [2.8, 1.2, 1.6], "isTrigger": True}]),
    ]
    m["components"].append({
        "type": "dumperArow", "arrow_loader": ref("./ArrowParent/Arrow"),
        "arrow_sccoper": ref(V + "Scoopexcavator/ArrowParent/Arrow"), "dumper": ref(V + "Dumper")})
    find(m, "ArrowParent/Arrow")["components"][0]["target"] = ref("/Levels/Level9/Hopper")


def equip_jeep(m):
    gun = obj("Gun", pos=[0, 0.8, 1.0], active=False, comps=[
        {"type": "ArmyJeepFire", "spark": ref("./Muzzle/Spark"), "fireBtn": ref("/Canvas/FireButton"),
         "bulletFirePosition": ref("./Muzzle"), "fireSprite": asset("sprites/classic/fire"),
         "firePressed": asset("sprites/classic/fire_pressed"), "sound": ref("/Game play Sound")}],
        children=[
            block("Mount", [0, -0.2, -0.3], [0.4, 0.4, 0.5], BLACK),
            block("Barrel", [0, 0, 0.6], [0.18, 0.18, 1.4], STEEL),
            block("Shield", [0, 0.1, -0.1], [0.9, 0.5, 0.08], [0.3, 0.42, 0.25, 1]),
            obj("Muzzle", pos=[0, 0, 1.6], children=[
                block("Spark", [0, 0, 0.25], [0.5, 0.5, 0.5], [1, 0.85, 0.3, 1], mesh="sphere",
                      active=False)])])
    m["children"] = m["children"] + [gun]


EQUIP = {"Scoopexcavator": equip_scoop, "Drillerexcavator": equip_driller,
         "Cutterexcavator": equip_cutter, "Dumper": equip_dumper, "loader": equip_loader,
         "Jeep": equip_jeep}


def equip(machine):
    """Adds the site jobs' parts to a machine of /Vehicles (by its name)."""
    if machine["name"] in EQUIP:
        EQUIP[machine["name"]](machine)
    return machine


# --- canvas ---------------------------------------------------------------------------

def text(name, value, size, colour=WHITE, r=None, bold=True):
    """A label filling its parent (or the box `r`), bold unless told."""
    return label(name, value, size, colour, r or rect((0, 0, 1, 1), size=(0, 0)), bold=bold)


def prompt(name, line):
    """A prompt at the top that fades in, stays 3 s and fades out (clip "dialogeAnimation");
    clear until it plays."""
    fade = lambda path, prop, top: {"path": path, "property": prop,
                                    "keys": [[0, 0], [0.5, top], [3.5, top], [4.0, 0]]}
    clip = {"name": "dialogeAnimation", "length": 4.0, "curves": [
        fade(".", "Image.color.a", 0.94), fade("./Text", "Text.color.a", 1.0)]}
    label = text("Text", line, 18, [0.98, 0.72, 0.12, 0])
    return obj(name, comps=[
        rect((0.5, 0), (0, 118), (560, 52), (0.5, 0)),
        {"type": "Image", "color": [0.12, 0.16, 0.22, 0], "raycastTarget": False},
        {"type": "Animation", "playAutomatically": False, "clips": [clip]}], children=[label])


def hold_button(name, caption, x, down, up):
    """A round button held down to work a tool (PointerEvents: down and up)."""
    return obj(name, active=False, comps=[
        rect((1, 0), (x, 96), (96, 96), (1, 0)),
        {"type": "Image", "sprite": asset("sprites/classic/tool")},
        {"type": "PointerEvents", "onPointerDown": down, "onPointerUp": up}],
        children=[text("Label", caption, 16, [0.1, 0.1, 0.1, 1])])


def canvas_parts():
    d, c = V + "Drillerexcavator", V + "Cutterexcavator"
    sound = "/Game play Sound"
    fire = obj("FireButton", active=False, comps=[
        rect((1, 0), (-110, 96), (96, 96), (1, 0)),
        {"type": "Image", "sprite": asset("sprites/classic/fire")},
        {"type": "Button", "onClick": [bind(V + "Jeep/Gun", "ArmyJeepFire", "FireBtnClick")]}],
        children=[text("Label", "FIRE", 18)])
    health = obj("Health", active=False, comps=[
        rect((0, 0), (90, 28), (220, 26), (0, 0)), {"type": "Image", "color": [0, 0, 0, 0.55]}],
        children=[
            obj("Fill", comps=[rect((0, 0, 1, 1), (0, 0), (-6, -6), (0, 0.5)),
                               {"type": "Image", "color": [0.3, 0.85, 0.3, 1]},
                               {"type": "PlayerLife", "playerlife": ref("."), "gamecond": ref(COMPLETE)}]),
            text("Label", "HEALTH", 13, [0.05, 0.05, 0.05, 1])])
    bar = obj("DeliveryBar", active=False, comps=[
        rect((0.5, 0), (0, 64), (300, 30), (0.5, 0)), {"type": "Image", "color": [0, 0, 0, 0.55]}],
        children=[
            obj("Fill", comps=[rect((0, 0, 1, 1), (0, 0), (-6, -6)),
                               {"type": "Image", "color": [0.98, 0.72, 0.12, 1], "fillMethod": "horizontal",
                                "fillAmount": 0}]),
            text("Label", "LOAD", 14, [0.05, 0.05, 0.05, 1])])
    job_prompt = obj("JobPrompt", active=False, comps=[
        rect((0.5, 0.5), (0, -90), (560, 60)), {"type": "Image", "color": [0.12, 0.16, 0.22, 0.94]}],
        children=[text("Text", "", 18, [0.98, 0.72, 0.12, 1])])
    return [
        hold_button("DrillButton", "DRILL", -110,
                    [bind(d, "DrillerWorking", "DrillButtonPress"), bind(sound, "SoundManager", "drillSoundPlay")],
                    [bind(d, "DrillerWorking", "DrillButtonRelease"), bind(sound, "SoundManager", "drillSoundStop")]),
        hold_button("CutterButton", "CUT", -110,
                    [bind(c, "cutterworking", "CutterButtonPress"), bind(sound, "SoundManager", "cutterSoundPlay")],
                    [bind(c, "cutterworking", "CutterButtonRelease"), bind(sound, "SoundManager", "cutterSoundStop")]),
        fire, health, bar, job_prompt,
        prompt("DrillPrompt", "Hold DRILL and drive the drill into the rock"),
        prompt("DriveOnPrompt", "Drilling done! Drive to the green marker"),
        prompt("CutPrompt", "Hold CUT and keep the cutter at the rock"),
        prompt("CutDriveOnPrompt", "Cut! Drive the cutter to its marker"),
    ]


# --- shared objects and templates --------------------------------------------------------

def job_objects():
    """At the scene root: the scoop's completion object (its clip ends the level through
    LevelComp once the screen has cleared) and the machines that levelSteps hands over from
    (a levelManage on an object never shown: it holds them and sets nothing up)."""
    done = {"type": "Animation", "clips": [{"name": "done", "length": 5.2, "events": [
        {"time": 5.2, "binding": bind(COMPLETE, "GameCompleteScript", "LevelComp")}]}]}
    return group("ExcavatorJobs", [
        obj("ScoopJobDone", active=False, comps=[done]),
        obj("Roster", active=False, comps=[{"type": "levelManage", "loader": ref(V + "loader"),
                                            "scooper": ref(V + "Scoopexcavator")}]),
    ])


def templates():
    """The object templates loaded by resource path, by their path."""
    stone = obj("scoopstone1", tag="dropstone", comps=(look(ROCK, ROCK_GREY) if with_visuals() else []) + [
        {"type": "BoxCollider", "size": [0.9, 0.8, 0.9]},
        {"type": "Rigidbody", "mass": 300},
        {"type": "checkdropedsurface"}])
    # A projectile flies 2 m a physics step: its capsule along the flight is longer than
    # that, so that it cannot step over a drum or an enemy.
    bullet = obj("Bulletttt", tag="bullet", comps=[
        {"type": "Rigidbody", "mass": 0.5, "useGravity": False},
        {"type": "CapsuleCollider", "radius": 0.12, "height": 1.9, "direction": 2},
        {"type": "BulletDestroyer"}, {"type": "bulletMovement"}],
        children=[block("Tracer", [0, 0, 0.3], [0.08, 0.08, 1.2], [1, 0.9, 0.4, 1])])
    explosion = obj("Exploson2", comps=particles(90, 0.9, 6, 1.4, [1, 0.55, 0.15, 0.9], 80) + [
        {"type": "Lifetime", "seconds": 2.5}], children=[
        block("Flash", [0, 1, 0], [2.2, 2.2, 2.2], [1, 0.75, 0.2, 1], mesh="sphere"),
        obj("Smoke", comps=particles(25, 2.0, 2.5, 2.0, [0.25, 0.25, 0.25, 0.7], 40))])
    explosion["children"][0].setdefault("components", []).append({"type": "Lifetime", "seconds": 0.35})
    afterburner = obj("Afterburner", comps=particles(30, 0.5, 2, 0.4, [1, 0.6, 0.2, 0.8]) + [
        {"type": "Lifetime", "seconds": 1.5}])
    return {"scoopstone1": stone, "Bulletttt": bullet, "Exploson2": explosion,
            "Afterburner": afterburner}
