"""The yard of the older flow: ground, the depot where the machines park, the yard road
and a few buildings around it."""

from .common import *

GROUND = [0.42, 0.5, 0.32, 1]
PAD = [0.62, 0.62, 0.6, 1]


def world():
    light = []
    if with_visuals():
        light = [obj("Sun", rot=[50, -30, 0], comps=[
            {"type": "Light", "color": [1, 0.97, 0.9], "intensity": 0.8,
             "ambientColor": [0.42, 0.45, 0.5], "groundColor": [0.3, 0.28, 0.25],
             "shadows": True}])]
    ground = block("Ground", [0, -0.5, 60], [600, 1, 600], GROUND, collider=True)
    depot = block("Depot", [0, 0.01, DEPOT_Z], [104, 0.02, 18], PAD)
    lines = [block("Bay%d" % i, [x, 0.03, DEPOT_Z], [0.2, 0.02, 14], WHITE)
             for i, x in enumerate(range(-45, 50, 10))]
    sheds = [
        block("Workshop", [-30, 4, -26], [30, 8, 14], [0.55, 0.3, 0.22, 1], collider=True),
        block("Office", [8, 3, -24], [16, 6, 10], [0.85, 0.82, 0.72, 1], collider=True),
        block("Store", [40, 3.5, -26], [20, 7, 12], [0.35, 0.42, 0.55, 1], collider=True),
    ]
    road = block("YardRoad", [0, 0.015, 12], [104, 0.02, 6], ROAD)
    return group("Environment", light + [ground, depot, road] + lines + sheds)
