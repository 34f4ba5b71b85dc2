#!/usr/bin/env python3
"""Writes the scenes of the older flow ("Classic jobs"): assets/scenes/ClassicJobs.json (the
ten timed levels) and its menu scenes ClassicSplash, levelSelection, Vehicle_Selection and
Control_Selection.

The scenes are data; this script keeps their objects consistent (machine layout, UI
placement, references). Its parts live in tools/classic_scene/ (one module per level under
sites/). Edit them, run this, and commit both:

    python3 tools/make_classic_scenes.py               # writes the five scenes
    python3 tools/make_classic_scenes.py --no-visuals  # without meshes, cameras and light
    python3 tools/make_classic_sprites.py              # the job buttons and level banners
"""

import argparse
import os
import sys

import classic_scene
from scene_kit.core import ASSETS
from scene_kit.output import add_visuals_option, apply_visuals_option, write_json


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out-dir", default=os.path.join(ASSETS, "scenes"))
    add_visuals_option(ap)
    args = ap.parse_args()
    apply_visuals_option(args)
    for name, scene in classic_scene.scenes().items():
        write_json(os.path.join(args.out_dir, name + ".json"), scene)
    # The object templates of the site jobs, loaded by resource path.
    res_dir = os.path.join(os.path.dirname(args.out_dir), "resources")
    for name, root in classic_scene.jobs.templates().items():
        write_json(os.path.join(res_dir, name + ".json"), {"objects": [root]})
    return 0


if __name__ == "__main__":
    sys.exit(main())
