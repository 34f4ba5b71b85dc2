"""The gameplay scene of the ten bridge levels, one module per part of it:

    common.py    the builders and colours of tools/scene_kit/, and the map's constants
    world.py     banks, river, roads, towns, trees, the yard, material piles, road signs
    machines.py  the machines under /Vehicles
    sites/       one module per level site (level01.py ... level10.py)
    canvas.py    the on-screen controls and dialogs
    managers.py  /Levels (the set-up), the prologue, the camera, the sound, the managers

tools/make_gameplay_scene.py writes the scene from these.
"""

from . import common
from .canvas import canvas
from .machines import vehicles
from .managers import level_manage, main_camera, managers, prologue_objects, sound
from .world import construction_site, environment, materials, road_signs, traffic
from .common import obj


def scene():
    objects = [obj("Constants", comps=[{"type": "Constants"}]), environment()]
    # levelManage starts before the components that look the machine up by its tag.
    objects.append(level_manage())
    objects += [construction_site(), materials(), road_signs(), vehicles(), traffic()]
    objects += prologue_objects()
    objects += main_camera()
    objects.append(sound())
    objects.append(canvas())
    objects += managers()
    return {"objects": objects}
