"""Level 10 of the older flow, the shooting range: the jeep with its gun drives up the range
road north of its bay. A rock closes the road (a projectile breaks it into its triangles),
then drums and three enemies with health bars stand in the line of fire; three checkpoints
count the laps of the older racing template and the finish after them completes the job
once every enemy is gone. Each press of RESET is a crash that costs a quarter of the jeep's
health; the fourth fails the job."""

from .. import jobs
from ..machines import DEPOT
from .parts import *

X = DEPOT["Jeep"][0]
OLIVE = [0.35, 0.42, 0.28, 1]
RUST = [0.7, 0.25, 0.12, 1]
SAND_BAG = [0.72, 0.65, 0.45, 1]


def enemy(name, z):
    """A target figure on its stand (tag "enemy1"), its health bar above it (local z scale
    1, the bar's long axis along z, turned to face the range)."""
    return obj(name, pos=[X, 0, z], tag="enemy1", comps=[
        {"type": "BoxCollider", "size": [1.6, 2.2, 1.0], "center": [0, 1.1, 0]},
        {"type": "EnemyLife", "enemylife": ref("./BarPivot/Bar"), "sound": ref("/Game play Sound")}],
        children=[
            block("Legs", [0, 0.5, 0], [0.7, 1.0, 0.4], OLIVE),
            block("Torso", [0, 1.35, 0], [0.9, 0.8, 0.5], OLIVE),
            block("Head", [0, 2.0, 0], [0.45, 0.45, 0.45], [0.85, 0.7, 0.55, 1], mesh="sphere"),
            block("Target", [0, 1.35, -0.27], [0.5, 0.5, 0.04], RED, mesh="cylinder", rot=[90, 0, 0]),
            obj("BarPivot", pos=[0, 2.7, 0], rot=[0, 90, 0], children=[
                block("Back", [0, 0, 0], [0.1, 0.16, 1.9], [0.1, 0.1, 0.1, 1]),
                obj("Bar", children=[block("Fill", [0, 0, 0], [0.14, 0.12, 1.8], [0.9, 0.15, 0.1, 1])])]),
        ])


def drum(name, x, z):
    return obj(name, pos=[x, 0, z], tag="Drum", comps=[
        {"type": "CapsuleCollider", "radius": 0.55, "height": 1.8, "center": [0, 0.9, 0]}],
        children=[block("Barrel", [0, 0.9, 0], [1.1, 1.8, 1.1], RUST, mesh="cylinder"),
                  block("Band", [0, 1.2, 0], [1.15, 0.08, 1.15], [0.2, 0.2, 0.2, 1], mesh="cylinder"),
                  block("Sign", [0, 1.0, -0.56], [0.5, 0.5, 0.02], YELLOW)])


def site():
    # The breakable rock: its mesh is authored at 900 times its size under a holder of 1/900,
    # so that its triangles come out at the rock's own size when it breaks.
    holder = obj("RockHolder", pos=[X, 1.2, 22], children=[
        obj("Rock", scale=[900 * 4.5, 900 * 2.6, 900 * 2.2], comps=(look(jobs.ROCK, [0.5, 0.46, 0.42, 1])
                                                                    if with_visuals() else []) + [
            {"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "stoneDestructor"}])])
    holder["scale"] = [1 / 900.0] * 3  # exact: obj() rounds to four places
    if not with_visuals():
        # Without meshes the rock still breaks: it needs its mesh to split.
        holder["children"][0]["components"].insert(0, {"type": "MeshFilter", "mesh": jobs.ROCK})
    walls = [block("BankWest", [X - 5.5, 1.5, 60], [3, 3, 90], SAND_BAG, collider=True),
             block("BankEast", [X + 5.5, 1.5, 60], [3, 3, 90], SAND_BAG, collider=True)]
    targets = [drum("Drum1", X, 34), enemy("Enemy1", 44), drum("Drum2", X, 54),
               enemy("Enemy2", 62), enemy("Enemy3", 74)]
    gates = [finish_line("Checkpoint%d" % (i + 1), [X, 0, z], 8)
             for i, z in enumerate([86, 92, 98])] + [finish_line("Finish", [X, 0, 104], 8)]
    sound = obj("SoundManager", comps=[
        {"type": "AudioSource", "playOnAwake": False},
        {"type": "SoundManager", "source": ref("."), "BlastSound": asset("sounds/blast"),
         "firesound": asset("sounds/shot")}])
    show = lambda path: bind(path, "GameObject", "SetActive", True)
    return level_root(10, [holder] + walls + targets + gates + [
        block("RangeRoad", [X, 0.02, 60], [8, 0.02, 100], ROAD), sound,
        sign("JobBoard", [X - 8, 0, 8], [0.3, 0.42, 0.25, 1])],
        events=[hand_over("Jeep"), show("/Vehicles/Jeep/Gun"), show("/Canvas/FireButton"),
                show("/Canvas/Health")])
