"""Level 9 of the older flow, the stone delivery: the loader, the dumper and the scoop
excavator in turn. The dumper waits at the depot under the stone hopper, whose stones are
frozen in it (kinematic, `cudedropscript`); the loader drives round to the hopper with its
arm raised and knocks the stones nearest to it with its bucket. Each stone drops 3.7 s
after it is touched, and a dropping stone touches its neighbours, so the load comes down
into the dumper's tub, where `levelSteps` counts it: twenty stones fill the bar, the loader
leaves and the dumper is the player's. The dumper drives to its bay (shown 8 s later) and
hands over to the scoop excavator, which drives past its marker to the destination."""

from .. import jobs
from .parts import *

DUMPER = [0.0, 0, 0.0]
HOPPER_Y = 3.55  # the lowest stones' centres: just above the tub's rim
STONE = 0.42
GREEN = [0.3, 0.85, 0.35, 1]


def hopper():
    """The hopper over the dumper's tub: a frame on four legs and the frozen stones, six rows
    along the tub and four across, from its west side (where the loader comes)."""
    x0, _, z0 = DUMPER
    tub_z = z0 - 0.9  # the tub's middle, behind the dumper's cab
    # The stones overlap a little (frozen ones do not collide): one that drops is in contact
    # with its neighbours at once, so it sets them off.
    step = STONE - 0.02
    west = x0 - 0.95
    south = z0 - 2.54
    stones = []
    n = 0
    for row in range(6):
        for col in range(4):
            n += 1
            stones.append(jobs.rock("Stone%d" % n, [west + col * step, HOPPER_Y, south + row * step],
                                    [STONE, STONE, STONE], tag="Stone", extra=[
                                        {"type": "BoxCollider", "size": [1, 1, 1]},
                                        {"type": "Rigidbody", "mass": 40, "isKinematic": True},
                                        {"type": "cudedropscript"}]))
    frame = [block("Leg%d" % i, [x0 + dx, 2.4, tub_z + dz], [0.25, 4.8, 0.25], STEEL, collider=True)
             for i, (dx, dz) in enumerate([(-2.2, -2.6), (2.2, -2.6), (-2.2, 2.6), (2.2, 2.6)])]
    frame += [block("BeamN", [x0, 4.9, tub_z + 2.6], [4.6, 0.2, 0.2], STEEL),
              block("BeamS", [x0, 4.9, tub_z - 2.6], [4.6, 0.2, 0.2], STEEL),
              block("SideE", [x0 + 1.15, 4.3, tub_z - 0.8], [0.08, 0.7, 2.4], [0.95, 0.5, 0.1, 1]),
              block("SideS", [x0, 4.3, tub_z - 2.0], [2.2, 0.7, 0.08], [0.95, 0.5, 0.1, 1])]
    return group("Hopper", frame + [group("Stones", stones)])


def site():
    return level_root(9, [
        hopper(),
        marker_group("dumperparking", park_pad("Marker", [0, 0, 30], colour=GREEN, active=False)),
        # The scoop excavator's marker ("parking": it goes when the scoop meets it) on the way
        # to the destination.
        group("MainParking", [obj("Marker", pos=[30, 0, 14], tag="parking", active=False,
                                  comps=[trigger((6, 4, 6), (0, 2, 0))], children=[
                                      block("Pad", [0, 0.03, 0], [6, 0.04, 6], [0.3, 0.8, 1.0, 1])])]),
        jobs.goal_gate("destination", [30, 0, 32]),
        sign("JobBoard", [-6, 0, 12], [0.95, 0.5, 0.1, 1]),
    ], events=[hand_over("loader"),
               bind("/Vehicles/loader/ArrowParent", "GameObject", "SetActive", True)])
