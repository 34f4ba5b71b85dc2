"""The older flow's scenes ("Classic jobs"), one module per part:

    common.py    the builders and colours of tools/scene_kit/, the screens' colours, places
    menus.py     the scene menus: ClassicSplash, levelSelection, Vehicle_Selection,
                 Control_Selection
    world.py     the yard: ground, depot, roads, buildings
    machines.py  the machines under /Vehicles, found by name by the machine hand-over
    sites/       one module per level (level01.py ... level10.py): the content child n-1 of
                 /Levels, shown by the LevelManager when "LevelNo" is n
    canvas.py    the on-screen controls, the banner, the timer and every dialog
    managers.py  /Levels, the camera, the sound, the managers

tools/make_classic_scenes.py writes the scenes from these.
"""

from .canvas import canvas
from . import jobs
from .common import obj
from .machines import vehicles
from .managers import levels, main_camera, managers, sound, tool_input, tutorial_camera
from .menus import menu_scenes
from .world import ice_field, world


def level_scene():
    objects = [obj("Constants", comps=[{"type": "Constants"}]), world(), ice_field()]
    # The LevelManager starts before the components that look the machine up by its tag.
    objects.append(levels())
    objects.append(vehicles())
    objects += main_camera()
    objects.append(tutorial_camera())
    objects.append(sound())
    objects.append(canvas())
    objects += managers()
    objects.append(tool_input())
    objects.append(jobs.job_objects())
    return {"objects": objects}


def scenes():
    """Every scene of the older flow by name."""
    out = {"ClassicJobs": level_scene()}
    out.update(menu_scenes())
    return out
