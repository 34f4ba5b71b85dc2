"""The generators' command line and the writing of the files they make."""

import json
import os

from . import core

__all__ = ["add_visuals_option", "apply_visuals_option", "write_json"]


def add_visuals_option(parser):
    parser.add_argument("--no-visuals", action="store_true",
                        help="leave out the render components (meshes, cameras, light)")


def apply_visuals_option(args):
    core.set_visuals(not args.no_visuals)


def write_json(path, data):
    """Writes a scene or template file as the game's files are kept (one space of indent, a
    line break at the end) and says so."""
    text = json.dumps(data, indent=1, separators=(",", ": "))
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "w") as f:
        f.write(text + "\n")
    print("wrote %s (%d bytes)" % (os.path.relpath(path), len(text) + 1))
