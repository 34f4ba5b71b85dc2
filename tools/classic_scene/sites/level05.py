"""Level 5 of the older flow, the quarry: the driller excavator parks at the quarry's
marker (its drill button shows), drills away the fallen footbridge slab that closes the
quarry gate and holds its drill in the rock's work zone for 10 s; back at its return marker
it hands over to the cutter excavator, which parks at the same marker, cuts the rock for
10 s in the dust (the big rock goes, its cut pieces fall) and hands over to the dumper at
its own marker; the dumper drives into its bay by the cut stone and hands over to the scoop
excavator, which loads the cut stone into the dumper and drives out to the quarry's
destination. The cut pieces are "DropedStone"s; a loaded piece that falls to the ground
fails the job."""

from .. import jobs
from ..world import DEPOT_Z
from .parts import *

X = -40.0  # the driller's column at the depot
PARK_Z = 16.0
GATE_Z = 24.0
ROCK_Z = 38.0
GREEN = [0.3, 0.85, 0.35, 1]
QUARRY = [0.6, 0.55, 0.48, 1]


def rock_wall(name, x, z0, z1, height=4.0):
    return block(name, [x, height / 2, (z0 + z1) / 2], [6, height, z1 - z0], QUARRY, collider=True)


def site():
    cut_pieces = [
        jobs.rock("Piece%d" % (i + 1), [X + dx, 0.9, ROCK_Z + dz], [1.4, 1.2, 1.3], tag="DropedStone",
                  extra=[{"type": "BoxCollider", "size": [0.9, 0.85, 0.9]},
                         {"type": "Rigidbody", "mass": 400, "isKinematic": True}])
        for i, (dx, dz) in enumerate([(-0.9, -0.6), (0.9, -0.4), (0, 0.8)])]
    big = jobs.rock("bigstone", [X, 1.5, ROCK_Z], [4.2, 3.2, 3.8], [0.5, 0.46, 0.42, 1],
                    extra=[{"type": "BoxCollider", "size": [0.85, 0.85, 0.85]}])
    zone = obj("StoneZone", pos=[X, 0, ROCK_Z - 3], tag="stone", comps=[trigger((8, 4, 6), (0, 2, 0))])
    slab = obj("BridgePart", pos=[X, 0, GATE_Z], comps=[
        {"type": "BoxCollider", "size": [8, 2.6, 1.0], "center": [0, 1.3, 0]},
        {"type": "BridgeDrilling", "particles": ref("./Dust"),
         "refDrillerWorking": ref("/Vehicles/Drillerexcavator")}], children=[
        block("Slab", [0, 1.3, 0], [8, 2.6, 1.0], CONCRETE, rot=[0, 0, 4]),
        block("Rail", [0, 2.7, 0.3], [8, 0.15, 0.15], STEEL, rot=[0, 0, 4]),
        obj("Dust", pos=[0, 1, -0.6], active=False,
            comps=jobs.particles(30, 1.2, 2, 1.0, [0.75, 0.7, 0.62, 0.75], 70))])
    dust = obj("DustStorm", pos=[X, 1.0, ROCK_Z - 2.5],
               comps=jobs.particles(25, 2.0, 1.2, 1.0, [0.78, 0.7, 0.58, 0.55], 80))
    return level_root(5, [
        # Wide, so that the cutter coming along the yard from the east meets it too.
        marker_group("MainParking", park_pad("Marker", [X, 0, PARK_Z], size=(14, 4, 8),
                                             colour=[0.3, 0.8, 1.0, 1])),
        # The driller backs out of the quarry into its own bay at the depot.
        marker_group("drillerparking", park_pad("Marker", [X, 0, DEPOT_Z + 2], colour=GREEN, active=False)),
        # The cutter backs out to the front of the quarry gate (the driller stands at the depot).
        marker_group("cutterparking", park_pad("Marker", [X, 0, PARK_Z], colour=GREEN, active=False)),
        marker_group("dumperparking", park_pad("Marker", [X + 9, 0, ROCK_Z - 4], colour=GREEN, active=False)),
        rock_wall("WallWest", X - 8, GATE_Z - 1, ROCK_Z + 14),
        rock_wall("WallEast", X + 8, GATE_Z - 1, GATE_Z + 1),
        rock_wall("WallBack", X, ROCK_Z + 12, ROCK_Z + 14),
        slab, zone, big, group("PickedStone", cut_pieces), dust,
        jobs.goal_gate("destination", [X + 22, 0, ROCK_Z + 4], 90),
        sign("JobBoard", [X + 6, 0, 10], ORANGE),
    ])
