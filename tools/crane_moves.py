#!/usr/bin/env python3
"""Key moves that work the tower crane to a place, for the crane levels' playthroughs.

The playthroughs under tests/scenarios/playthrough/ (their shared play in plays/*.inc) drive
the cranes with the keys of their sliders (docs/machines.md). Each key held for N frames moves its joint N times its rate per
frame, so a move to a spot is a number of frames of one key; this script works them out
from the scene generator's own geometry (tools/gameplay_scene/cranes.py and the sites), so
the numbers follow the content when it changes:

    python3 tools/crane_moves.py 3    # level 3: pile, then each drop zone, and back
    python3 tools/crane_moves.py 8    # the mobile crane, from where the truck stops

It prints scenario lines; the state carries on from move to move as the frames round it."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from gameplay_scene import cranes  # noqa: E402
from gameplay_scene.sites import crane_site, level02, level03, level05, level06, level08  # noqa: E402

FPS = 60


class Tower:
    def __init__(self, pos, jib_heading):
        self.pos = pos
        self.heading = jib_heading
        self.slide = cranes.TROLLEY_START
        self.hoist = cranes.HOIST_START

    def reach(self):
        return cranes.tower_reach(self.slide)

    def block_y(self):
        return self.pos[1] + cranes.TOWER_MAST - cranes.SHEAVE_DROP - cranes.hook_length(self.hoist)

    def hook_xz(self):
        h = math.radians(self.heading)
        r = self.reach()
        return self.pos[0] + r * math.sin(h), self.pos[2] + r * math.cos(h)


def hold(key, frames):
    # `wait S` runs ceil(S * 60) frames: half a frame under N gives exactly N.
    return ["key down %s" % key, "wait %.4f" % ((frames - 0.5) / FPS), "key up %s" % key]


def swing_to(t, x, z, lines):
    want = crane_site.heading(t.pos, [x, 0, z])
    d = (want - t.heading + 180) % 360 - 180
    n = round(abs(d) * FPS / 10.0)
    if n:
        lines += hold("right" if d > 0 else "left", n)
        t.heading += math.copysign(n * 10.0 / FPS, d)
    dist = math.hypot(x - t.pos[0], z - t.pos[2])
    dz = (dist - t.reach()) / cranes.TROLLEY_SCALE
    n = round(abs(dz) * FPS)
    if n:
        lines += hold('pageup' if dz > 0 else 'pagedown', n)
        t.slide += math.copysign(n / FPS, dz)


def hoist_to(t, angle, lines):
    d = angle - t.hoist
    n = round(abs(d) * FPS / 10.0)
    if n:
        lines += hold("down" if d > 0 else "up", n)
        t.hoist += math.copysign(n * 10.0 / FPS, d)


def block_to(t, y, lines):
    """Lowers or raises until the hook block is at height `y` (or just below)."""
    length = t.pos[1] + cranes.TOWER_MAST - cranes.SHEAVE_DROP - y
    a = cranes.HOIST_UP + (length - cranes.HOOK_SHORTEST) * (cranes.HOIST_DOWN - cranes.HOIST_UP) / (
        cranes.HOOK_LONGEST - cranes.HOOK_SHORTEST)
    hoist_to(t, min(a, cranes.HOIST_DOWN), lines)


def show(t, lines, what):
    x, z = t.hook_xz()
    lines.append("# %s: hook at (%.2f, %.2f, %.2f), heading %.2f" % (what, x, t.block_y(), z,
                                                                      t.heading))


def placement_level(level, module, pile_top, piece_h, zone_top, order=None):
    t = Tower(module.CRANE, module.START_HEADING)
    lines = []
    pile = crane_site.around(module.CRANE, module.START_HEADING, crane_site.START_REACH, 0)
    spots = order or crane_site.SPOTS
    for i, s in enumerate(spots):
        lines.append("# piece %d" % (i + 1))
        if i:
            swing_to(t, pile[0], pile[2], lines)
        # Grab into the pile's top, then up clear of it with the piece.
        block_to(t, pile_top + cranes.GRAB_DROP + cranes.GRAB_RADIUS - 0.7, lines)
        show(t, lines, "at the pile")
        hoist_to(t, cranes.HOIST_START, lines)
        swing_to(t, s[0], s[2], lines)
        # Down until the piece's bottom is well inside the spot's volume.
        block_to(t, zone_top - 0.6 - cranes.PIECE_TOP + piece_h, lines)
        show(t, lines, "over spot %d" % (i + 1))
        hoist_to(t, cranes.HOIST_START, lines)
    return lines


class Mobile:
    """The mobile crane standing at its work place: the boom's pivot, heading on the truck,
    raise angle and telescope."""

    def __init__(self, root):
        self.pivot = [root[0] + cranes.TURRET[0] + cranes.BOOM_PIVOT[0],
                      root[1] + cranes.TURRET[1] + cranes.BOOM_PIVOT[1],
                      root[2] + cranes.TURRET[2] + cranes.BOOM_PIVOT[2]]
        self.heading = 0.0
        self.raised = -cranes.BOOM_START
        self.telescope = cranes.TELESCOPE_START

    def tip(self):
        th = math.radians(self.raised)
        z = self.telescope + cranes.SECTION_TIP
        y = -0.4 * math.cos(th) + z * math.sin(th)
        reach = 0.4 * math.sin(th) + z * math.cos(th)
        h = math.radians(self.heading)
        return [self.pivot[0] + reach * math.sin(h), self.pivot[1] + y,
                self.pivot[2] + reach * math.cos(h)], reach

    def block_y(self):
        return self.tip()[0][1] - cranes.MOBILE_CABLE


def mobile_swing_to(m, x, z, lines):
    want = math.degrees(math.atan2(x - m.pivot[0], z - m.pivot[2]))
    d = (want - m.heading + 180) % 360 - 180
    n = round(abs(d) * FPS / 10.0)
    if n:
        lines += hold("e" if d > 0 else "q", n)
        m.heading += math.copysign(n * 10.0 / FPS, d)
    dist = math.hypot(x - m.pivot[0], z - m.pivot[2])
    th = math.radians(m.raised)
    want_t = (dist - 0.4 * math.sin(th)) / math.cos(th) - cranes.SECTION_TIP
    dt = want_t - m.telescope
    n = round(abs(dt) * FPS)
    if n:
        lines += hold("y" if dt > 0 else "h", n)
        m.telescope += math.copysign(n / FPS, dt)


def boom_to(m, raised, lines):
    d = raised - m.raised
    n = round(abs(d) * FPS / 10.0)
    if n:
        lines += hold("t" if d > 0 else "g", n)
        m.raised += math.copysign(n * 10.0 / FPS, d)


def level_eight(root):
    m = Mobile(root)
    lines = []
    pick = level08.PARTS_AT
    for i, h in enumerate(level08.FENCE_HEADINGS):
        spot = level08.fence_spot(h)
        lines.append("# part %d" % (i + 1))
        mobile_swing_to(m, pick[0], pick[2], lines)
        boom_to(m, 3.0, lines)  # the grab into the part lying on its pallet
        tip, _ = m.tip()
        lines.append("# at the parts: hook block at (%.2f, %.2f, %.2f)" % (tip[0], m.block_y(), tip[2]))
        boom_to(m, 11.0, lines)  # clear of the ground, low enough for the spots
        mobile_swing_to(m, spot[0], spot[2], lines)
        tip, _ = m.tip()
        lines.append("# over spot %d: hook block at (%.2f, %.2f, %.2f)" % (i + 1, tip[0], m.block_y(), tip[2]))
    return lines


def main():
    level = int(sys.argv[1]) if len(sys.argv) > 1 else 3
    from gameplay_scene import pieces
    if level == 3:
        lines = placement_level(3, level03, pieces.CAISSON_H, pieces.CAISSON_H, -1.0)
    elif level == 5:
        lines = placement_level(5, level05, pieces.PILLAR_H, pieces.PILLAR_H, 1.2)
    elif level == 6:
        lines = placement_level(6, level06, 1.8, pieces.PATCH_H, 2.05, order=level06.ORDER)
    elif level == 8:
        # Where the truck stops after 7.5 s of gas and the brake (the playthrough checks it).
        lines = level_eight([15.0, 0.733, 85.14])
    else:
        sys.exit("levels 3, 5, 6, 8")
    print("\n".join(lines))


if __name__ == "__main__":
    main()
