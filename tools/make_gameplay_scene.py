#!/usr/bin/env python3
"""Writes assets/scenes/GamePlay.json, the gameplay scene of the ten bridge levels.

The scene is data; this script is only the easiest way to keep its hundreds of objects
consistent (machine layout, UI placement, references between objects). Its parts live in
tools/gameplay_scene/ (one module per level site under sites/). Edit them, run this, and
commit both:

    python3 tools/make_gameplay_scene.py            # writes assets/scenes/GamePlay.json
    python3 tools/make_gameplay_scene.py --no-visuals  # without MeshFilter/MeshRenderer/Camera/Light
    python3 tools/make_gameplay_scene.py --out FILE

World (metres, +X east, +Y up, +Z north): the home town's road runs north along x = 0 to
the river (z 100..130); the fallen bridge lies in the river; Twin City is on the north bank.
The construction site is east of the road on the south bank. docs/content.md has the map.
"""

import argparse
import os
import sys

import gameplay_scene
from scene_kit.core import ASSETS
from scene_kit.output import add_visuals_option, apply_visuals_option, write_json


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(ASSETS, "scenes", "GamePlay.json"))
    add_visuals_option(ap)
    args = ap.parse_args()
    apply_visuals_option(args)
    write_json(args.out, gameplay_scene.scene())
    return 0


if __name__ == "__main__":
    sys.exit(main())
