"""The world around the levels, always there: banks, river, roads, towns, trees, the
construction yard, the material piles and the road signs."""

from .common import *


def environment():
    kids = []
    if with_visuals():
        kids.append(obj("Sun", rot=[50, -30, 0], comps=[
            {"type": "Light", "color": [1, 0.97, 0.9], "intensity": 0.8,
             "ambientColor": [0.42, 0.45, 0.5], "groundColor": [0.3, 0.28, 0.25],
             "shadows": True}]))
    south_len = RIVER_SOUTH + 200
    kids.append(block("SouthBank", [0, -5, RIVER_SOUTH - south_len / 2], [400, 10, south_len],
                      GRASS, collider=True, shadows=False))
    north_len = 200
    kids.append(block("NorthBank", [0, -5, RIVER_NORTH + north_len / 2], [400, 10, north_len],
                      GRASS_N, collider=True, shadows=False))
    kids.append(block("RiverBed", [0, -7, (RIVER_SOUTH + RIVER_NORTH) / 2],
                      [400, 2, RIVER_NORTH - RIVER_SOUTH + 2], RIVERBED, collider=True,
                      shadows=False))
    kids.append(block("Water", [0, -2.2, (RIVER_SOUTH + RIVER_NORTH) / 2],
                      [400, 0.2, RIVER_NORTH - RIVER_SOUTH], WATER, shadows=False))
    kids.append(river_fail())
    # Roads: home town to the river, Twin City beyond it.
    road_s = RIVER_SOUTH + 120
    kids.append(block("HomeRoad", [0, 0.01, RIVER_SOUTH - road_s / 2], [2 * ROAD_HALF, 0.02, road_s],
                      ROAD))
    kids.append(block("CityRoad", [0, 0.01, RIVER_NORTH + 80], [2 * ROAD_HALF, 0.02, 160], ROAD))
    kids.append(block("SiteRoad", [30, 0.012, 60], [52, 0.02, 6], ROAD))
    for i, z in enumerate(range(-16, int(RIVER_SOUTH) - 4, 10)):
        kids.append(block("HomeLine%d" % i, [0, 0.03, z], [0.25, 0.02, 4], LINE))
    for i, z in enumerate(range(int(RIVER_NORTH) + 6, 236, 10)):
        kids.append(block("CityLine%d" % i, [0, 0.03, z], [0.25, 0.02, 4], LINE))
    # Road-end barrier posts on the south bank, either side of the road.
    kids.append(block("BankPostWest", [-ROAD_HALF - 0.6, 0.6, RIVER_SOUTH - 1], [0.4, 1.2, 0.4],
                      WHITE))
    kids.append(block("BankPostEast", [ROAD_HALF + 0.6, 0.6, RIVER_SOUTH - 1], [0.4, 1.2, 0.4],
                      WHITE))
    # Home town houses along the south road.
    houses = []
    for i, z in enumerate(range(-70, -5, 18)):
        for side in (-1, 1):
            h = 4 + (i * 3 + (side + 1)) % 5
            x = side * (ROAD_HALF + 9)
            colour = [[0.9, 0.85, 0.7, 1], [0.8, 0.6, 0.5, 1], [0.7, 0.75, 0.85, 1]][(i + side) % 3]
            houses.append(block("House%d%s" % (i, "W" if side < 0 else "E"), [x, h / 2, z],
                                [9, h, 10], colour, collider=True))
            houses.append(block("Roof%d%s" % (i, "W" if side < 0 else "E"), [x, h + 0.4, z],
                                [9.6, 0.8, 10.6], RED))
    kids.append(group("HomeTown", houses))
    # Twin City: taller blocks on the north bank.
    city = []
    for i, z in enumerate(range(150, 240, 22)):
        for side in (-1, 1):
            h = 12 + ((i * 7 + side * 5) % 14)
            x = side * (ROAD_HALF + 12)
            colour = [[0.75, 0.78, 0.82, 1], [0.85, 0.8, 0.7, 1], [0.6, 0.68, 0.78, 1]][(i - side) % 3]
            city.append(block("Tower%d%s" % (i, "W" if side < 0 else "E"), [x, h / 2, z],
                              [14, h, 14], colour, collider=True))
    city.append(block("CitySign", [ROAD_HALF + 3, 2.5, RIVER_NORTH + 10], [4, 2, 0.3], [0.1, 0.4, 0.2, 1]))
    kids.append(group("TwinCity", city))
    # Trees along the river banks.
    trees = []
    for i, x in enumerate(range(-90, 91, 15)):
        if abs(x) < 12 or 10 < x < 75:
            continue
        for z, tag in ((RIVER_SOUTH - 8, "S"), (RIVER_NORTH + 8, "N")):
            trees.append(group("Tree%d%s" % (i, tag), [
                block("Trunk", [0, 1.5, 0], [0.5, 3, 0.5], WOOD, mesh="cylinder"),
                block("Crown", [0, 4, 0], [3.5, 3.5, 3.5], [0.2, 0.5, 0.2, 1], mesh="sphere"),
            ], pos=[x, 0, z]))
    kids.append(group("Trees", trees))
    return group("Environment", kids)


def river_fail():
    """Under the water, from just below its surface to the river bed, the length of the
    river: a machine that drives or falls in fails the level (lvl_fail). It lies below the
    finished deck of level 10, so driving over the bridge never touches it."""
    top, bottom = -2.35, -6.0
    return obj("RiverFail", pos=[0, (top + bottom) / 2, (RIVER_SOUTH + RIVER_NORTH) / 2],
               comps=[{"type": "BoxCollider", "size": [400, top - bottom, RIVER_NORTH - RIVER_SOUTH],
                       "isTrigger": True},
                      {"type": "lvl_fail", "dialog_fail": ref("/Canvas/LevelFailedDialog"),
                       "sound_GP": ref("/Game play Sound")}])


def traffic_car(name, colour, pos, comps, trigger=True):
    """A town car driven by code (no rigid body: its colliders follow it): a solid body, a
    trigger volume ahead of it where the player's machine stops it, wheels that spin."""
    wheels = []
    for i, (x, z) in enumerate(((-0.8, 1.2), (0.8, 1.2), (-0.8, -1.2), (0.8, -1.2))):
        wheels.append(obj("Wheel%d" % i, pos=[x, 0.35, z],
                          comps=[{"type": "WheelRotation", "speed": 400}], children=[
                              block("Tyre", [0, 0, 0], [0.7, 0.25, 0.7], BLACK, rot=[0, 0, 90],
                                    mesh="cylinder")]))
    body = [block("Chassis", [0, 0.6, 0], [1.7, 0.6, 3.8], colour),
            block("Cabin", [0, 1.1, -0.2], [1.5, 0.5, 2.0], colour),
            block("Glass", [0, 1.12, -0.2], [1.52, 0.38, 1.6], GLASS)]
    own = [{"type": "BoxCollider", "size": [1.7, 1.2, 3.8], "center": [0, 0.6, 0]}]
    if trigger:
        own.append({"type": "BoxCollider", "size": [2.6, 2, 6], "center": [0, 1, 5],
                    "isTrigger": True})
    wheel_refs = [ref("/Traffic/%s/Wheel%d" % (name, i)) for i in range(4)]
    return obj(name, pos=pos, comps=own + comps + [
        {"type": "TrafficWorking", "wheels": wheel_refs}], children=[group("Body", body)] + wheels)


def traffic():
    """Two cars going round the home town's road, right-hand traffic: north in the east lane
    up to the edge of town, round, south in the west lane. The first follows its route; the
    second is sent after the first and keeps its distance. Each stops while the player's
    machine is in front of it, and goes on when it has gone."""
    route = [(2.2, -110), (2.2, -10), (0, -4), (-2.2, -10), (-2.2, -110), (0, -116)]
    waypoints = [obj("W%d" % i, pos=[x, 0, z]) for i, (x, z) in enumerate(route)]
    lead = traffic_car("Lead", [0.15, 0.45, 0.8, 1], [2.2, 0, -80], [
        {"type": "NavAgent", "speed": 5},
        {"type": "PathMover", "loop": True, "currentWaypoint": 1, "agent": ref("."),
         "waypoints": [ref("/Traffic/Route/W%d" % i) for i in range(len(route))]}])
    follower = traffic_car("Follower", [0.9, 0.85, 0.75, 1], [2.2, 0, -95], [
        {"type": "NavAgent", "speed": 5, "stoppingDistance": 9},
        {"type": "nevmeshtarget", "target": ref("/Traffic/Lead")}])
    return group("Traffic", [group("Route", waypoints), lead, follower])


def bridge_pillar(name, z, height, broken=False):
    top = -2.2 + height
    parts = [block("Column", [0, (top - 6) / 2, 0], [2.2, top + 6, 2.2], CONCRETE_DARK,
                   mesh="cylinder")]
    if not broken:
        parts.append(block("Cap", [0, top - 0.4, 0], [10, 0.8, 2.4], CONCRETE))
    return group(name, parts, pos=[0, 0, z])


def construction_site():
    """The work yard of levels 2 to 9, east of the road on the south bank."""
    parts = [
        block("Yard", [34, 0.005, 70], [44, 0.01, 48], DIRT),
        block("OfficeA", [48, 1.4, 82], [6, 2.8, 2.6], WHITE),
        block("OfficeB", [48, 4.2, 82], [6, 2.8, 2.6], [0.2, 0.4, 0.8, 1]),
        block("Toilet", [54, 1.2, 84], [1.2, 2.4, 1.2], [0.2, 0.6, 0.3, 1]),
    ]
    # Fence around the yard (leaves the road side open).
    for i, z in enumerate(range(48, 95, 4)):
        parts.append(block("FenceE%d" % i, [56, 0.8, z], [0.1, 1.6, 3.6], ORANGE))
    for i, x in enumerate(range(14, 57, 4)):
        parts.append(block("FenceS%d" % i, [x, 0.8, 46], [3.6, 1.6, 0.1], ORANGE))
    # Scaffolding on the river around the new pillars' places: a walkway frame on four poles,
    # open in the middle where the cranes drill and set the pieces down.
    for i, z in enumerate((RIVER_SOUTH + 7.5, (RIVER_SOUTH + RIVER_NORTH) / 2, RIVER_NORTH - 7.5)):
        parts.append(group("Scaffold%d" % (i + 1), [
            block("PoleA", [-2.8, -1.5, -2.8], [0.15, 5, 0.15], STEEL),
            block("PoleB", [2.8, -1.5, -2.8], [0.15, 5, 0.15], STEEL),
            block("PoleC", [-2.8, -1.5, 2.8], [0.15, 5, 0.15], STEEL),
            block("PoleD", [2.8, -1.5, 2.8], [0.15, 5, 0.15], STEEL),
            block("BoardS", [0, 0.9, -2.5], [5.8, 0.1, 0.8], WOOD),
            block("BoardN", [0, 0.9, 2.5], [5.8, 0.1, 0.8], WOOD),
            block("BoardW", [-2.5, 0.9, 0], [0.8, 0.1, 4.2], WOOD),
            block("BoardE", [2.5, 0.9, 0], [0.8, 0.1, 4.2], WOOD)], pos=[0, 0, z]))
    # Traffic cones along the site road.
    for i, x in enumerate(range(10, 56, 6)):
        parts.append(block("Cone%d" % i, [x, 0.4, 56.5], [0.5, 0.8, 0.5], ORANGE, mesh="cylinder"))
    return group("ConstructionSite", parts)


def materials():
    """Material piles at the construction site; the wood pile stands by the river where the
    road ends (the arrow of level 1 points at it)."""
    logs = [block("Log%d" % i, [0, 0.25 + 0.45 * (i // 3), -1 + (i % 3) * 0.9 + 0.45 * (i // 3)],
                  [0.45, 3.0, 0.45], WOOD, rot=[0, 0, 90], mesh="cylinder") for i in range(6)]
    return group("Materials", [
        group("Woods", logs, pos=[ROAD_HALF + 4, 0, RIVER_SOUTH - 6]),
        block("Stones", [24, 0.5, 74], [3, 1, 3], STONE, mesh="sphere"),
        block("Rocks", [29, 0.7, 74], [3, 1.4, 3], [0.45, 0.42, 0.4, 1], mesh="sphere"),
        block("Cement", [34, 0.5, 74], [2.4, 1, 1.6], [0.85, 0.85, 0.8, 1]),
        block("Bricks", [39, 0.6, 74], [2.4, 1.2, 1.2], BRICK),
        block("Sand", [44, 0.8, 74], [4, 1.6, 4], SAND, mesh="sphere"),
    ])


def road_signs():
    """Two arrow signs by the road towards the river (hidden in levels 4 and 10)."""
    def sign(name, z):
        return group(name, [
            block("Post", [0, 1, 0], [0.15, 2, 0.15], STEEL),
            block("Board", [0, 2.2, 0], [1.6, 0.8, 0.1], [0.1, 0.45, 0.85, 1]),
            block("ArrowShaft", [0, 2.2, 0.08], [0.15, 0.5, 0.02], WHITE),
            block("ArrowHead", [0, 2.5, 0.08], [0.35, 0.35, 0.02], WHITE, rot=[0, 0, 45]),
        ], pos=[ROAD_HALF + 1.5, 0, z], rot=[0, 180, 0])
    return group("RoadSigns", [sign("RiverSign1", 30), sign("RiverSign2", 70)])


