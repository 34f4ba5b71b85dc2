"""The gameplay canvas (800 x 480 reference screen): driving and crane controls, progress,
conversation and every dialog."""

import os

from scene_kit.controls import dashboard, pedals

from .common import *


PANEL = [0.1, 0.14, 0.2, 0.92]


DRIVEN = ["/Vehicles/Car", "/Vehicles/MixerTruck", "/Vehicles/PlowTruck",
          "/Vehicles/MobileCrane", "/Vehicles/RoadRoller"]


def driving_controls():
    wheel_comps = [rect((0, 1), (24, -24), (170, 170), (0, 1)),
                   {"type": "Image", "color": [0.15, 0.15, 0.18, 0.85]},
                   {"type": "SteeringWheel", "maxAngle": 40, "returnSpeed": 200}]
    if os.path.exists(os.path.join(ASSETS, "sprites", "gameplay", "steering_wheel.png")):
        wheel_comps[1] = {"type": "Image", "sprite": asset("sprites/gameplay/steering_wheel"),
                          "color": [1, 1, 1, 0.9]}
    steer = obj("Steer", children=[
        obj("SteeringWheel", comps=wheel_comps),
        steer_button("Left", "<", rect((0, 1), (24, -24), (80, 80), (0, 1)), -1, DRIVEN),
        steer_button("Right", ">", rect((0, 1), (116, -24), (80, 80), (0, 1)), 1, DRIVEN),
    ])
    # Back on the wheels, on the route (also the R key).
    reset = button("Reset", "RESET", rect((1, 0), (-272, 16), (76, 44), (1, 0)),
                   [bind("/GameController", "VehicleReset", "ResetVehicle"), click()], size=15,
                   color=[0.85, 0.35, 0.2, 1], text_color=LIGHT_TEXT)
    return obj("DrivingControls", children=pedals() + [steer, dashboard(reset)])


def crane_slider(name, text, y):
    return obj(name, comps=[
        rect((1, 1), (-30, y), (240, 34), (1, 1)),
        {"type": "Image", "color": [0.15, 0.15, 0.18, 0.85]},
        {"type": "Slider", "value": 0.5, "handle": ref("./Handle")}],
        children=[
            obj("Handle", comps=[rect(size=(34, 50)), {"type": "Image", "color": ACCENT}]),
            label("Caption", text, 13, LIGHT_TEXT,
                  rect((0.5, 0), (0, -12), (240, 20), (0.5, 1)))])


def crane_tool_slider(handler, name, text, keys, r, press, low_keys, high_keys, handle=(34, 50)):
    """A crane tool slider resting at 0.5: press and release go to the CraneWrokingToolInput
    on `handler` (the control set); keys hold it at either end. With `keys` None the keys
    are named in the caption itself."""
    children = [
        obj("Handle", comps=[rect(size=handle), {"type": "Image", "color": ACCENT}]),
        label("Caption", text, 13, LIGHT_TEXT, rect((0.5, 0), (0, -4), (260, 18), (0.5, 1)))]
    if keys:
        children.append(label("Keys", keys, 11, [0.85, 0.85, 0.85, 1],
                              rect((0.5, 1), (0, 2), (260, 14), (0.5, 0))))
    return obj(name, comps=[
        r,
        {"type": "Image", "color": [0.15, 0.15, 0.18, 0.85]},
        {"type": "Slider", "value": 0.5, "handle": ref("./Handle"),
         "onPointerDown": [bind(handler, "CraneWrokingToolInput", press)],
         "onPointerUp": [bind(handler, "CraneWrokingToolInput", "ReleaseRotateButton")],
         "lowKeys": low_keys, "highKeys": high_keys}],
        children=children)


def crane_controls():
    """The tower crane's set (levels 2, 3, 5, 6), bottom right: swing, hook, trolley. Its
    first child is the swing slider (the drilling task recentres it)."""
    r = lambda y: rect((1, 1), (-30, y), (240, 34), (1, 1))
    h = "/Canvas/CraneControls"
    return obj("CraneControls", active=False,
               comps=[{"type": "CraneWrokingToolInput", "sound1": ref("/Game play Sound")}],
               children=[
        crane_tool_slider(h, "CraneUpperRoate", "SWING  < left  |  right >", "keys: Left / Right or Q / E",
                     r(-198), "RoateCrane", ["left", "q"], ["right", "e"]),
        crane_tool_slider(h, "CraneDipper", "HOOK  < down  |  up >", "keys: Down / Up or G / T",
                     r(-114), "RotateUp", ["down", "g"], ["up", "t"]),
        crane_tool_slider(h, "CraneBoom", "TROLLEY  < in  |  out >", "keys: Page Down / Page Up or H / Y",
                     r(-30), "CraneExtend", ["pagedown", "h"], ["pageup", "y"]),
    ])


def mobile_crane_controls():
    """The mobile crane's own set (level 8), on the right between the dashboard and the gear
    buttons, clear of the view ahead: swing, boom, telescope. Arrows and WASD drive the truck
    and R puts it back on its wheels, so its keys are other letters (in the captions)."""
    r = lambda y: rect((1, 0), (-20, y), (210, 26), (1, 0))
    h = "/Canvas/MobileCraneControls"
    small = (28, 36)
    return obj("MobileCraneControls", active=False,
               comps=[{"type": "CraneWrokingToolInput", "sound1": ref("/Game play Sound")}],
               children=[
        crane_tool_slider(h, "CraneUpperRoate", "SWING  < Q  |  E >", None, r(94), "RoateCrane",
                          ["q"], ["e"], small),
        crane_tool_slider(h, "CraneDipper", "BOOM  < down G  |  up T >", None, r(142), "RotateUp",
                          ["g"], ["t"], small),
        crane_tool_slider(h, "CraneBoom", "TELESCOPE  < in H  |  out Y >", None, r(190),
                          "CraneExtend", ["h"], ["y"], small),
    ])


def plow_controls():
    """The plow truck's control set (shown by PlowTruckToolWorking while the truck is the
    machine operated): the "PlowHead" slider, held left to lower the head and right to lift
    it; F and T (or Page Down and Page Up) hold it on a desktop."""
    handler = "/Canvas/PlowControls"
    slider = crane_slider("PlowHead", "PLOW HEAD  < DOWN (F)   UP (T) >", -300)
    slider["components"][2].update({
        "onPointerDown": [bind(handler, "PlowTruckToolInput", "RotateArm")],
        "onPointerUp": [bind(handler, "PlowTruckToolInput", "ReleaseButton")],
        "lowKeys": ["f", "pagedown"], "highKeys": ["t", "pageup"]})
    return obj("PlowControls", active=False,
               comps=[{"type": "PlowTruckToolInput", "sound1": ref("/Game play Sound")}],
               children=[slider])


def task_panel():
    """What the machine levels show of their task at the top of the screen: the progress
    line ("Bumps levelled 31 / 48") and, below it, what is left to do."""
    # Left of the dashboard's buttons along the top edge, right of the pause button.
    return obj("TaskPanel", active=False, comps=[
        rect((0.5, 0), (-135, 14), (350, 62), (0.5, 0)), {"type": "Image", "color": PANEL}],
        children=[
            label("Label", "", 19, ACCENT, rect((0.5, 0), (0, 6), (334, 28), (0.5, 0)),
                  fit_down_to=12),
            label("Hint", "", 13, LIGHT_TEXT, rect((0.5, 1), (0, -6), (334, 22), (0.5, 1)),
                  fit_down_to=9)])


def prompt(name, text, color=ACCENT):
    """A prompt in the middle of the screen, shown for a few seconds by a task."""
    return obj(name, active=False, comps=[
        rect((0.5, 0.5), (0, -70), (520, 54)), {"type": "Image", "color": [0, 0, 0, 0.7]}],
        children=[label("Text", text, 20, color, rect((0, 0, 1, 1), size=(-20, -10)),
                        fit_down_to=12)])


def dialog(name, title, buttons, body=None, height=250, width=440, back=""):
    """A dialog over a dim backdrop. `buttons` are (name, text, onClick[, extra components]);
    the back key clicks the button named `back` ("": it does nothing while the dialog is up;
    None: it does what it does behind the dialog)."""
    box_children = [label("Title", title, 26, ACCENT, rect((0.5, 0), (0, 18), (400, 40), (0.5, 0)))]
    if body:
        box_children.append(body)
    for r, (bname, text, on_click, *extra) in zip(button_row(len(buttons), 130, 18, -22),
                                                   buttons):
        b = button(bname, text, r, on_click)
        for comps in extra:
            b["components"] += comps
        box_children.append(b)
    comps = []
    if back is not None:
        comps.append({"type": "BackKey"})
        if back:
            comps[-1]["button"] = ref("/Canvas/%s/Box/%s" % (name, back))
    return dialog_frame(name, (width, height), PANEL, box_children, comps)


def dialogs():
    gm = "/GameplayManager"
    op = lambda m: [bind(gm, "GameplayManager", m),
                    click()]
    objective = dialog("ObjectiveDialog", "OBJECTIVE", [("Ok", "OK", op("ok"))],
                       body=label("ObjectiveText", "", 17, LIGHT_TEXT,
                                  rect((0.5, 0.5), (0, -10), (400, 110)), fit_down_to=11),
                       height=260, back=None)
    settings = [bind("/Canvas/SettingsPanel", "GameObject", "SetActive", True),
                click()]
    pause = dialog("PauseDialog", "PAUSED", [("Resume", "RESUME", op("ReumeGame")),
                                             ("Restart", "RESTART", op("RestartGame")),
                                             ("Settings", "SETTINGS", settings),
                                             ("MainMenu", "MENU", op("MainMenu"))],
                   width=640, back="Resume")
    rate = dialog("RateUsDialog", "ENJOYING BRIDGEWORKS?",
                  [("Yes", "RATE US", op("RateUsYes")), ("No", "LATER", op("RateUsNo"))],
                  body=label("Question", "Would you rate the game in the store?", 17,
                             LIGHT_TEXT, rect((0.5, 0.5), (0, -10), (400, 60))))
    next_level = [{"type": "NextLevelButton", "button": ref("/Canvas/LevelCompleteDialog/Box/Next")}]
    done = dialog("LevelCompleteDialog", "LEVEL COMPLETE",
                  [("Restart", "REPLAY", op("RestartGame")),
                   ("Next", "NEXT", op("NextLevel"), next_level),
                   ("MainMenu", "MENU", op("MainMenu"))],
                  body=label("Message", "Well done, engineer!", 18, LIGHT_TEXT,
                             rect((0.5, 0.5), (0, -10), (400, 60))))
    fail = dialog("LevelFailedDialog", "LEVEL FAILED",
                  [("Restart", "RETRY", op("RestartGame")), ("MainMenu", "MENU", op("MainMenu"))],
                  body=label("Message", "Your machine went into the river. Try again!", 18,
                             LIGHT_TEXT, rect((0.5, 0.5), (0, -10), (400, 60)), fit_down_to=12))
    short = dialog("DeliveryFailedDialog", "LEVEL FAILED",
                   [("Restart", "RETRY", op("RestartGame")), ("MainMenu", "MENU", op("MainMenu"))],
                   body=label("Message", "Not enough material was delivered. Try again!", 18,
                              LIGHT_TEXT, rect((0.5, 0.5), (0, -10), (400, 60)),
                              fit_down_to=12))
    return [objective, pause, rate, done, fail, short]


def canvas():
    kids = [
        button("PauseButton", "II", rect((0, 0), (16, 16), (56, 48), (0, 0)),
               [bind("/GameplayManager", "GameplayManager", "PauseGame"),
                click()], size=20),
        driving_controls(),
        crane_controls(),
        mobile_crane_controls(),
        obj("DeliveryProgress", active=False, comps=[
            rect((0.5, 0), (0, 20), (260, 26), (0.5, 0)), {"type": "Image", "color": [0, 0, 0, 0.6]}],
            children=[obj("Fill", comps=[rect((0, 0, 1, 1), size=(-6, -6)),
                                         {"type": "Image", "color": [0.2, 0.8, 0.3, 1],
                                          "fillMethod": "horizontal", "fillAmount": 0}])]),
        button("SubmitButton", "SUBMIT", rect((0.5, 0), (0, 54), (140, 40), (0.5, 0)),
               [bind("/DeliveryCheck", "Submitted", "submit"),
                click()], active=False),
        plow_controls(),
        task_panel(),
        prompt("UnloadPrompt", "STOP HERE AND UNLOAD THE CEMENT"),
        prompt("NotFilledReason", "The drum is empty: fill it at the concrete plant first",
               color=LIGHT_TEXT),
        # The distance to the guidance arrow's target, beside the arrow (GuidanceDistance).
        obj("GuidanceDistance", comps=[{"type": "GuidanceDistance",
                                        "box": ref("/Canvas/GuidanceDistance/Box"),
                                        "label": ref("/Canvas/GuidanceDistance/Box/Text")}],
            children=[obj("Box", active=False, comps=[
                rect((0, 0), (0, 0), (76, 28), (0, 0.5)),
                {"type": "Image", "color": [0.05, 0.06, 0.09, 0.7], "raycastTarget": False}],
                children=[label("Text", "", 17, LIGHT_TEXT, fit_down_to=10)])]),
        obj("ConversationPanel", active=False, comps=[
            rect((0.5, 1), (0, -20), (640, 110), (0.5, 1)), {"type": "Image", "color": PANEL}],
            children=[label("Line", "", 18, LIGHT_TEXT, rect((0, 0, 1, 1), size=(-30, -20)),
                            fit_down_to=11)]),
    ]
    kids += dialogs()
    # Over everything, the pause dialog included: the settings screen of the main menu.
    kids.append({"template": "UI/Settings/SettingsPanel", "name": "SettingsPanel",
                 "active": False})
    # The back key pauses (the pause dialog's own resumes; the result dialogs keep it).
    return obj("Canvas", comps=[{"type": "Canvas"},
                                {"type": "BackKey", "button": ref("/Canvas/PauseButton")}],
               children=kids)


