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
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import classic_scene  # noqa: E402
from gameplay_scene import common  # noqa: E402


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out-dir", default=os.path.join(common.ASSETS, "scenes"))
    ap.add_argument("--no-visuals", action="store_true",
                    help="leave out the render components (meshes, cameras, light)")
    args = ap.parse_args()
    common.VISUALS = not args.no_visuals
    for name, scene in classic_scene.scenes().items():
        text = json.dumps(scene, indent=1, separators=(",", ": "))
        path = os.path.join(args.out_dir, name + ".json")
        with open(path, "w") as f:
            f.write(text + "\n")
        print("wrote %s (%d bytes)" % (os.path.relpath(path), len(text) + 1))
    # The object templates of the site jobs, loaded by resource path.
    res_dir = os.path.join(os.path.dirname(args.out_dir), "resources")
    for name, root in classic_scene.jobs.templates().items():
        text = json.dumps({"objects": [root]}, indent=1, separators=(",", ": "))
        path = os.path.join(res_dir, name + ".json")
        with open(path, "w") as f:
            f.write(text + "\n")
        print("wrote %s (%d bytes)" % (os.path.relpath(path), len(text) + 1))
    return 0


if __name__ == "__main__":
    sys.exit(main())
