"""The older flow's menu scenes. Every step is a scene of its own:

    MainMenu (the bridge game's) --"Classic jobs"--> levelSelection --a job--> ClassicSplash
    (build index 2) --1.5 s--> Vehicle_Selection (build index 3) --> Control_Selection
    --PLAY--> the loading panel loads ClassicJobs --START--> the job.

The buttons call SceneCall (by scene name) and the older grid UI_LevelManager_Templete1
(a job: build index 2; back: build index 0, the boot scene, which moves on to the main menu).
"""

from .common import *

# One caption per job of the older flow, in level order.
JOBS = [
    "Training\nrace",
    "Ice field",
    "Tow crane",
    "Plow and\nloader",
    "Drill and\ncut",
    "Forklift",
    "Yard race",
    "Rock slide",
    "Stone\ndelivery",
    "Shooting\nrange",
]

SCENECALL = "/SceneCall"


def scene_call(loading=None, img_btn=None, img_ster=None):
    c = {"type": "SceneCall"}
    if loading:
        c["loading"] = ref(loading)
    if img_btn:
        c["img_btn"] = ref(img_btn)
    if img_ster:
        c["img_ster"] = ref(img_ster)
    return obj("SceneCall", comps=[c])


def back_key(button):
    """The back key (Escape, a phone's back button) clicks `button`; None: it does nothing
    while its object is shown (the loading screen)."""
    key = {"type": "BackKey"}
    if button:
        key["button"] = ref(button)
    return key


def call(op):
    return [bind(SCENECALL, "SceneCall", op), click()]


def background(title, subtitle):
    return panel("Background", rect((0, 0, 1, 1), size=(0, 0)), [0.09, 0.13, 0.2, 1], children=[
        panel("Stripe", rect((0, 1, 1, 1), (0, 0), (0, 90), (0.5, 1)), [0.55, 0.42, 0.2, 1]),
        panel("Hazard", rect((0, 1, 1, 1), (0, -90), (0, 10), (0.5, 1)), ACCENT),
        label("Title", title, 30, ACCENT, rect((0.5, 0), (0, 22), (700, 44), (0.5, 0)), bold=True),
        label("Subtitle", subtitle, 17, [0.85, 0.88, 0.94, 1],
              rect((0.5, 0), (0, 68), (700, 26), (0.5, 0))),
    ])


def splash():
    return {"objects": [
        obj("Splash", comps=[{"type": "SplashScreenScript"}]),
        obj("Canvas", comps=[{"type": "Canvas"}], children=[
            background("CLASSIC JOBS", "The yard's older jobs, against the clock"),
            label("Ready", "Getting your machine ready...", 22, LIGHT_TEXT,
                  rect((0.5, 0.5), (0, 0), (600, 40))),
        ]),
    ]}


def level_button(i):
    name = "Level%d" % (i + 1)
    return obj(name, comps=[
        {"type": "Image", "sprite": asset("sprites/classic/job%d" % (i + 1))},
        {"type": "Button", "onClick": [
            bind("/LevelGrid", "UI_LevelManager_Templete1", "GetlevelSetImage",
                 {"ref": "/Canvas/Levels/" + name})]}],
        children=[
            # Child 0 is the lock overlay, hidden for the open levels.
            panel("Lock", rect((0, 0, 1, 1), size=(0, 0)), [0.05, 0.05, 0.08, 0.72], children=[
                label("Text", "LOCKED", 15, [0.9, 0.9, 0.9, 1], bold=True)],
                extra=[]),
            label("Caption", JOBS[i], 14, LIGHT_TEXT, rect((0.5, 1), (0, 4), (124, 36), (0.5, 0))),
        ])


def level_selection():
    pictures = lambda kind: [asset("sprites/classic/job%d%s" % (i + 1, kind)) for i in range(10)]
    grid = {"type": "UI_LevelManager_Templete1", "lockedPanel": ref("/Canvas/LockedPanel"),
            "NormalImages": pictures(""), "PressedImages": pictures("_pressed"),
            "levelNumbers": [ref("/Canvas/Levels/Level%d" % (i + 1)) for i in range(10)]}
    locked = panel("LockedPanel", rect((0, 0, 1, 1), size=(0, 0)), [0, 0, 0, 0.6], active=False,
                   extra=[back_key("/Canvas/LockedPanel/Box/Ok")], children=[panel("Box", rect(size=(420, 200)), children=[
                       label("Title", "JOB LOCKED", 24, ACCENT,
                             rect((0.5, 0), (0, 18), (380, 36), (0.5, 0)), bold=True),
                       label("Message", "Finish the jobs before this one first.", 17,
                             LIGHT_TEXT, rect((0.5, 0.5), (0, -6), (380, 40))),
                       button("Ok", "OK", rect((0.5, 1), (0, -20), (130, 44), (0.5, 1)),
                              [bind("/LevelGrid", "UI_LevelManager_Templete1", "OnOK")])])])
    return {"objects": menu_sound() + [
        obj("LevelGrid", comps=[grid]),
        obj("Canvas", comps=[{"type": "Canvas"}, back_key("/Canvas/Back")], children=[
            background("CLASSIC JOBS", "Pick a job: each one is against the clock"),
            obj("Levels", comps=[rect((0.5, 0.5), (0, 26), (700, 300)),
                                 {"type": "GridLayout", "cellSize": [124, 96],
                                  "spacing": [20, 52], "padding": [6, 0], "columns": 5}],
                children=[level_button(i) for i in range(10)]),
            button("Back", "< MENU", rect((0, 0), (16, 16), (120, 44), (0, 0)),
                   [bind("/LevelGrid", "UI_LevelManager_Templete1", "OnBack")],
                   color=GREY_BUTTON, text_color=LIGHT_TEXT),
            locked,
        ]),
    ]}


MACHINES = [
    ("Driller excavator", RED),
    ("Snow plow", YELLOW),
    ("Tow crane", ORANGE),
    ("Loader", ORANGE),
    ("Forklift", [0.25, 0.5, 0.85, 1]),
    ("Dumper", YELLOW),
]


def machine_card(i, name, colour):
    x = -250 + i * 100
    return panel("Machine%d" % (i + 1), rect((0.5, 0.5), (x, -10), (92, 120)),
                 [0.18, 0.22, 0.3, 1], children=[
                     panel("Body", rect((0.5, 0), (0, 26), (60, 30), (0.5, 0)), colour),
                     panel("Cab", rect((0.5, 0), (-12, 10), (22, 18), (0.5, 0)), colour),
                     panel("WheelL", rect((0.5, 0), (-18, 56), (16, 16), (0.5, 0)), BLACK),
                     panel("WheelR", rect((0.5, 0), (18, 56), (16, 16), (0.5, 0)), BLACK),
                     label("Name", name, 12, LIGHT_TEXT, rect((0.5, 1), (0, -6), (90, 32), (0.5, 1))),
                 ])


def vehicle_selection():
    cards = [machine_card(i, n, c) for i, (n, c) in enumerate(MACHINES)]
    return {"objects": menu_sound() + [
        scene_call(),
        obj("Canvas", comps=[{"type": "Canvas"}, back_key("/Canvas/Back")], children=[
            background("YOUR MACHINES", "Each job hands you the machine it needs"),
            obj("Machines", children=cards),
            label("Hint", "Drive with the pedals, work the tools with their sliders.", 16,
                  [0.85, 0.88, 0.94, 1], rect((0.5, 0.5), (0, 84), (700, 30))),
            button("Back", "< JOBS", rect((0, 1), (16, -16), (140, 48), (0, 1)),
                   call("LevelSelectioncall"), color=GREY_BUTTON, text_color=LIGHT_TEXT),
            button("Next", "CONTROLS >", rect((1, 1), (-16, -16), (180, 48), (1, 1)),
                   call("ControlSceneCall")),
        ]),
    ]}


def pulse():
    """The controls pictures' "up" clip: a short bounce."""
    return {"type": "Animation", "playAutomatically": False, "clips": [
        {"name": "up", "length": 0.4, "curves": [
            {"path": ".", "property": "localScale",
             "keys": [[0, [1, 1, 1]], [0.2, [1.15, 1.15, 1]], [0.4, [1, 1, 1]]]},
            {"path": ".", "property": "localPosition.y", "keys": [[0, 0], [0.2, 12], [0.4, 0]]}]}]}


def controls_picture(name, x, active, parts):
    return obj(name, active=active, comps=[rect((0.5, 0.5), (x, -52), (150, 110)),
                                           {"type": "Image", "color": [0.18, 0.22, 0.3, 1]},
                                           pulse()], children=parts)


def control_selection():
    wheel = controls_picture("SteeringPicture", -110, True, [
        panel("Rim", rect(size=(80, 80)), [0.2, 0.2, 0.22, 1]),
        panel("Hub", rect(size=(26, 26)), ACCENT),
        panel("Spoke", rect(size=(80, 10)), [0.35, 0.35, 0.38, 1]),
        label("Caption", "STEERING WHEEL", 13, LIGHT_TEXT, rect((0.5, 1), (0, 4), (150, 22), (0.5, 0)))])
    arrows = controls_picture("ButtonsPicture", 110, False, [
        panel("Left", rect((0.5, 0.5), (-34, 0), (52, 52)), ACCENT, children=[
            label("Text", "<", 28, DARK_TEXT, bold=True)]),
        panel("Right", rect((0.5, 0.5), (34, 0), (52, 52)), ACCENT, children=[
            label("Text", ">", 28, DARK_TEXT, bold=True)]),
        label("Caption", "LEFT / RIGHT", 13, LIGHT_TEXT, rect((0.5, 1), (0, 4), (150, 22), (0.5, 0)))])
    loading = panel("Loading", rect((0, 0, 1, 1), size=(0, 0)), [0.05, 0.07, 0.1, 0.96],
                    active=False, extra=[{"type": "myScript", "scene": "ClassicJobs",
                                          "btn": ref("./Start"),
                                          "fullScreenButton": ref("./Anywhere")},
                                         back_key(None)],
                    children=[
                        label("Text", "Loading the yard...", 24, LIGHT_TEXT,
                              rect((0.5, 0.5), (0, -40), (600, 40))),
                        obj("Anywhere", active=False, comps=[
                            rect((0, 0, 1, 1), size=(0, 0)),
                            {"type": "Image", "color": [0, 0, 0, 0]},
                            {"type": "Button", "onClick": [
                                bind("/Canvas/Loading", "myScript", "LoadNow")]}]),
                        button("Start", "START", rect((0.5, 0.5), (0, 40), (200, 56)),
                               [bind("/Canvas/Loading", "myScript", "LoadNow")], active=False,
                               color=GREEN_BUTTON, text_color=LIGHT_TEXT, size=24),
                    ])
    return {"objects": menu_sound() + [
        scene_call(loading="/Canvas/Loading", img_btn="/Canvas/ButtonsPicture",
                   img_ster="/Canvas/SteeringPicture"),
        obj("Canvas", comps=[{"type": "Canvas"}, back_key("/Canvas/Back")], children=[
            background("CONTROLS", "How do you want to steer?"),
            wheel, arrows,
            button("Steering", "WHEEL", rect((0.5, 0.5), (-110, 66), (150, 44)),
                   call("stercntrl"), color=BLUE_BUTTON, text_color=LIGHT_TEXT),
            button("Buttons", "BUTTONS", rect((0.5, 0.5), (110, 66), (150, 44)),
                   call("butncntrl"), color=BLUE_BUTTON, text_color=LIGHT_TEXT),
            button("Tilt", "TILT?", rect((0.5, 0.5), (0, 118), (120, 34)),
                   call("tiltcntrl"), color=GREY_BUTTON, text_color=LIGHT_TEXT, size=15),
            button("Back", "< MACHINES", rect((0, 1), (16, -16), (170, 48), (0, 1)),
                   call("VehicleSelectionCall"), color=GREY_BUTTON, text_color=LIGHT_TEXT),
            button("Play", "PLAY >", rect((1, 1), (-16, -16), (160, 48), (1, 1)),
                   call("GamePlaycall"), color=GREEN_BUTTON, text_color=LIGHT_TEXT),
            loading,
        ]),
    ]}


def menu_scenes():
    return {
        "ClassicSplash": splash(),
        "levelSelection": level_selection(),
        "Vehicle_Selection": vehicle_selection(),
        "Control_Selection": control_selection(),
    }
