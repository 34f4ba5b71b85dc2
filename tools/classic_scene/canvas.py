"""The canvas of the older flow's level scene (800 x 480 reference screen): the driving
controls, the timer, the level banner, the objective dialog and its countdown, and the
pause, completion, failure, time-up, warning and rate-us dialogs."""

from scene_kit import ui
from scene_kit.controls import dashboard, pedals

from . import jobs
from .common import *
from .machines import DRIVEN

GC = "/GameController"
COMPLETE = "/GameComplete"

# One line per level for the objective dialog (the level's content shows its own).
OBJECTIVES = [
    "Training race: pick up every coin and drive three laps\nof the yard track the right way round.",
    "Plow the ice field, park the dumper by the ice heaps,\nthen scoop the heaps into it with the excavator.",
    "Hook the damaged car with the tow crane\nand drop it at its parking bay.",
    "Plow the ice, then carry the ice block\nwith the loader to the drop marker.",
    "Drill away the fallen slab and the rock, cut the rock,\nbring the dumper, then the scoop to the gate.",
    "Carry the three stacks of boxes with the forklift\nto their drop spots.",
    "Yard race: every coin, three laps, the right way round.",
    "Park the dumper by the rock slide, lift the boulders\ninto it with the scoop and drive through. Mind the pond!",
    "Knock the hopper's stones into the dumper with the loader,\ndrive the dumper to its bay, then the scoop to the gate.",
    "Shoot the rock, the drums and every enemy,\nthen drive through the checkpoints to the finish.",
]


def driving_controls():
    wheel = obj("SteeringWheel", comps=[
        rect((0, 1), (24, -24), (150, 150), (0, 1)),
        {"type": "Image", "sprite": asset("sprites/gameplay/steering_wheel"), "color": [1, 1, 1, 0.9]},
        {"type": "SteeringWheel", "maxAngle": 40, "returnSpeed": 200}])
    steer = obj("Steer", children=[
        wheel,
        ui.steer_button("Left", "<", rect((0, 1), (186, -24), (64, 64), (0, 1)), -1, DRIVEN,
                        bold=True),
        ui.steer_button("Right", ">", rect((0, 1), (258, -24), (64, 64), (0, 1)), 1, DRIVEN,
                        bold=True),
    ])
    reset = button("Reset", "RESET", rect((1, 0), (-272, 16), (76, 44), (1, 0)),
                   [bind(GC, "VehicleReset", "ResetVehicle"), bind(GC, "GameController", "ResetBike"),
                    click()], size=15)
    return obj("DrivingControls",
               children=pedals(bold=True) + [steer, dashboard(reset, bold=True)])


def tool_slider(name, caption, y, down, up, keys, drag=False):
    """A tool slider resting at 0.5 (the drivers read it by name), with two keys on desktop."""
    slider = {"type": "Slider", "value": 0.5, "handle": ref("./Handle"), "onPointerDown": down,
              "onPointerUp": up, "lowKeys": [keys[0]], "highKeys": [keys[1]]}
    if drag:
        slider["onValueChanged"] = down
    # On the left, between the pause button and the steering wheel: y is the slider's top
    # below the screen's top, in steps of 52.
    return obj(name, comps=[rect((0, 0), (24, y), (210, 24), (0, 0)),
                            {"type": "Image", "color": [0.15, 0.15, 0.18, 0.85]}, slider],
               children=[
                   obj("Handle", comps=[rect(size=(26, 32)), {"type": "Image", "color": ACCENT}]),
                   label("Caption", "%s   %s / %s" % (caption, keys[0].upper(), keys[1].upper()), 12,
                         LIGHT_TEXT, rect((0, 0), (0, -3), (210, 16), (0, 1)), halign="left")])


def control_sets():
    """The machines' tool control sets, shown by their drivers while the machine is driven."""
    ti = "/ToolInput"
    def h(kind, op):
        return [bind(ti, kind, op)]
    ex, cr = "ExcavatorWorkingToolsInput", "CraneWrokingToolInput"
    return [
        obj("ExcavatorControls", active=False, children=[
            tool_slider("ExcavatorUpperRoate", "SWING", 96, h(ex, "RoateCrane"),
                        h(ex, "ReleaseRotateButton"), ("z", "x"), drag=True),
            tool_slider("ExcavatorBoom", "ARM", 148, h(ex, "CraneExtend"),
                        h(ex, "ReleaseRotateButton"), ("c", "v")),
            tool_slider("ExcavatorDipper", "BOOM", 200, h(ex, "RotateUp"),
                        h(ex, "ReleaseRotateButton"), ("g", "t")),
            tool_slider("ExcavatorTool", "TOOL", 252, h(ex, "CraneTool"),
                        h(ex, "ReleaseRotateButton"), ("h", "y"))]),
        obj("CraneControls", active=False, children=[
            tool_slider("CraneUpperRoate", "SWING", 96, h(cr, "RoateCrane"),
                        h(cr, "ReleaseRotateButton"), ("z", "x")),
            tool_slider("CraneDipper", "JIB", 148, h(cr, "RotateUp"),
                        h(cr, "ReleaseRotateButton"), ("g", "t")),
            tool_slider("CraneBoom", "TELESCOPE", 200, h(cr, "CraneExtend"),
                        h(cr, "ReleaseRotateButton"), ("h", "y"))]),
        obj("DumperControls", active=False, children=[
            tool_slider("DumperBack", "TIPPER", 96, h("DumperWorkingToolInput", "DumperBody"),
                        h("DumperWorkingToolInput", "ReleaseButton"), ("g", "t")),
            tool_slider("DumperBar", "TAILGATE", 148, h("DumperWorkingToolInput", "DumperBack"),
                        h("DumperWorkingToolInput", "ReleaseButton"), ("h", "y"))]),
        obj("LoaderControls", active=False, children=[
            tool_slider("LoaderArm", "ARM", 96, h("LoaderTruckToolInput", "RotateArm"),
                        h("LoaderTruckToolInput", "ReleaseButton"), ("g", "t"))]),
        obj("PlowControls", active=False, children=[
            tool_slider("PlowHead", "PLOW", 96, h("PlowTruckToolInput", "RotateArm"),
                        h("PlowTruckToolInput", "ReleaseButton"), ("z", "x"))]),
    ]


def hints():
    """The tutorial's hint dialogs and the wrong-way warning."""
    hint = lambda name, text: obj(name, active=False, comps=[
        rect((0.5, 0), (0, 150), (520, 70), (0.5, 0)), {"type": "Image", "color": PANEL}],
        children=[label("Text", text, 20, ACCENT, bold=True)])
    return [
        hint("CoinHint", "Drive through the coins to pick them up!"),
        hint("DrumHint", "Shoot the drums before they reach you!"),
        obj("WrongWay", active=False, comps=[
            rect((0.5, 0), (0, 70), (360, 60), (0.5, 0)), {"type": "Image", "color": [0.85, 0.15, 0.1, 0.9]}],
            children=[label("Text", "WRONG WAY!", 30, LIGHT_TEXT, bold=True)]),
    ]


def dialog(name, title, buttons, body=None, height=280, title_color=ACCENT, back=""):
    """A result or question dialog; the back key clicks its button named `back` ("": the back
    key does nothing while it is up)."""
    kids = [label("Title", title, 26, title_color, rect((0.5, 0), (0, 16), (420, 40), (0.5, 0)),
                  bold=True)]
    if body:
        kids += body
    for r, (bname, text, on_click, colour) in zip(button_row(len(buttons), 112, 12, -20),
                                                   buttons):
        kids.append(button(bname, text, r, on_click, color=colour,
                           text_color=DARK_TEXT if colour == ACCENT else LIGHT_TEXT, size=16))
    key = {"type": "BackKey"}
    if back:
        key["button"] = ref("/Canvas/%s/Box/%s" % (name, back))
    return dialog_frame(name, (500, height), PANEL, kids, [key])


def go(op):
    return [bind("/SceneCall", "SceneCall", op), click()]


def controller(op):
    return [bind(GC, "GameController", op)]


def dialogs():
    pause = dialog("PauseDialog", "PAUSED", [
        ("Resume", "RESUME", controller("ResumebtnClicked"), GREEN_BUTTON),
        ("Restart", "RESTART", controller("PauseRestartbtnClicked"), ACCENT),
        ("Jobs", "JOBS", go("LevelSelectioncall"), BLUE_BUTTON),
        ("MainMenu", "MENU", controller("MainMenubtnClicked"), GREY_BUTTON)], back="Resume")
    result_body = lambda text: [label("Message", text, 18, LIGHT_TEXT,
                                      rect((0.5, 0), (0, 70), (440, 30), (0.5, 0))),
                                label("TimeCaption", "TIME", 14, [0.7, 0.74, 0.8, 1],
                                      rect((0.5, 0), (-90, 112), (160, 20), (0.5, 0))),
                                label("ScoreCaption", "SCORE", 14, [0.7, 0.74, 0.8, 1],
                                      rect((0.5, 0), (90, 112), (160, 20), (0.5, 0)))]
    done = dialog("LevelCompleteDialog", "JOB DONE!", [
        ("Next", "NEXT", controller("NextLevelBtnClicked"), GREEN_BUTTON),
        ("Restart", "REPLAY", controller("RestartbtnClicked"), ACCENT),
        ("Jobs", "JOBS", go("LevelSelectioncallComplete"), BLUE_BUTTON),
        ("MainMenu", "MENU", go("MainMenucallComplete"), GREY_BUTTON)],
        body=result_body("Well done, the job is finished."))
    fail = dialog("LevelFailedDialog", "JOB FAILED", [
        ("Restart", "RETRY", controller("RestartbtnClicked"), ACCENT),
        ("Jobs", "JOBS", go("LevelSelectioncallComplete"), BLUE_BUTTON),
        ("MainMenu", "MENU", go("MainMenucallFail"), GREY_BUTTON)],
        body=result_body("That did not go to plan."), title_color=[0.95, 0.35, 0.3, 1])
    timeup = dialog("TimeUpDialog", "TIME UP", [
        ("Restart", "RETRY", controller("RestartbtnClicked"), ACCENT),
        ("Jobs", "JOBS", go("LevelSelectioncallComplete"), BLUE_BUTTON),
        ("MainMenu", "MENU", go("MainMenucallFail"), GREY_BUTTON)],
        body=result_body("The clock ran out before the job was done."),
        title_color=[0.95, 0.35, 0.3, 1])
    warning = dialog("WarningDialog", "CAREFUL", [
        ("Ok", "OK", [bind(COMPLETE, "GameCompleteScript", "warningdialoge")], ACCENT)],
        body=[label("Message", "", 18, LIGHT_TEXT, rect((0.5, 0.5), (0, -10), (440, 60)))],
        height=220, back="Ok")
    rate = dialog("RateUsDialog", "ENJOYING THE JOBS?", [
        ("Later", "LATER", [bind("/Canvas/RateUsDialog", "GameObject", "SetActive", False),
                            click()], GREY_BUTTON),
        ("MainMenu", "MENU", controller("MainMenubtnClicked"), BLUE_BUTTON)],
        body=[label("Question", "Tell your friends about Bridgeworks!", 18, LIGHT_TEXT,
                    rect((0.5, 0.5), (0, -10), (440, 60)))], height=220, back="Later")
    # The final time and the score sit over whichever result dialog is up.
    final = [
        label("FinalTime", "", 30, LIGHT_TEXT, rect((0.5, 0.5), (-90, 26), (160, 40)), bold=True,
              active=False),
        label("Score", "0", 30, ACCENT, rect((0.5, 0.5), (90, 26), (160, 40)), bold=True,
              active=False),
    ]
    return [pause, done, fail, timeup, warning, rate] + final


def objective_dialog():
    texts = [label("L%d" % (i + 1), OBJECTIVES[i], 18, LIGHT_TEXT,
                   rect((0.5, 0.5), (0, -6), (460, 90)), active=False) for i in range(10)]
    ok = button("Ok", "GO!", rect((0.5, 1), (0, -20), (140, 46), (0.5, 1)), [
        bind("/Canvas/ObjectiveDialog", "GameObject", "SetActive", False),
        bind("/Canvas/StartCount", "GameObject", "SetActive", True), click()],
        color=GREEN_BUTTON, text_color=LIGHT_TEXT)
    slide = {"type": "Animation", "playAutomatically": False, "clips": [
        {"name": "dialogeAnimation", "length": 1.5,
         "curves": [{"path": ".", "property": "localPosition.x", "keys": [[0, -800], [1.5, 0]]}],
         "events": [{"time": 1.5, "binding": bind("/Canvas/ObjectiveDialog",
                                                   "DialogeCompletionScript",
                                                   "CompleteAnimation")}]}]}
    d = obj("ObjectiveDialog", pos=[-800, 0, 0], comps=[
        rect(size=(520, 230)), {"type": "Image", "color": PANEL}, slide,
        {"type": "DialogeCompletionScript", "manager": ref("/Levels")}], children=[
        label("Title", "YOUR JOB", 24, ACCENT, rect((0.5, 0), (0, 14), (420, 36), (0.5, 0)),
              bold=True),
        obj("Texts", children=texts),
        ok])
    return d


def start_count():
    numbers = [label(n, t, 90, ACCENT if n != "Go" else [0.3, 0.9, 0.35, 1],
                     rect(size=(300, 140)), bold=True, active=False)
               for n, t in (("Three", "3"), ("Two", "2"), ("One", "1"), ("Go", "GO!"))]
    sc = "/Canvas/StartCount/"
    show = lambda n, on: bind(sc + n, "GameObject", "SetActive", on)
    count = {"type": "Animation", "clips": [{"name": "count", "length": 3, "events": [
        {"time": 0, "binding": show("Three", True)},
        {"time": 1, "binding": show("Three", False)}, {"time": 1, "binding": show("Two", True)},
        {"time": 2, "binding": show("Two", False)}, {"time": 2, "binding": show("One", True)},
        {"time": 3, "binding": show("One", False)}, {"time": 3, "binding": show("Go", True)},
        {"time": 3, "binding": bind("/Canvas/Hud/Timer", "GameObject", "SetActive", True)},
        {"time": 3, "binding": bind("/Levels", "LevelManager", "StartCountMethod")}]}]}
    return obj("StartCount", active=False, comps=[count], children=numbers)


def hud():
    timer = obj("Timer", active=False, comps=[
        rect((0.5, 0), (0, 10), (150, 44), (0.5, 0)),
        {"type": "Text", "text": "09:59", "fontSize": 30, "color": LIGHT_TEXT, "hAlign": "center",
         "vAlign": "middle", "font": BOLD},
        {"type": "Timer", "text": ref("."), "gamecompscript": ref(COMPLETE)}])
    return obj("Hud", children=[
        panel("TimerPlate", rect((0.5, 0), (0, 8), (160, 48), (0.5, 0)), [0, 0, 0, 0.45]),
        timer,
        button("PauseButton", "II", rect((0, 0), (16, 16), (56, 48), (0, 0)),
               controller("pausebtnClicked"), size=20),
    ])


def canvas():
    kids = [hud(), driving_controls()] + control_sets() + hints()
    # The level banner: its sprite is "Names/l<LevelNo>"; it waits off the right edge.
    kids.append(obj("Names", pos=[800, 0, 0], comps=[
        rect((0.5, 0), (0, 96), (360, 90), (0.5, 0)), {"type": "Image", "raycastTarget": False}]))
    kids += jobs.canvas_parts()  # the site jobs' buttons, bars and prompts
    kids += [objective_dialog(), start_count()]
    kids += dialogs()
    # The back key pauses (the pause dialog's own resumes; the result dialogs keep it).
    return obj("Canvas", comps=[{"type": "Canvas"},
                                {"type": "BackKey", "button": ref("/Canvas/Hud/PauseButton")}],
               children=kids)
