#!/usr/bin/env python3
"""Writes assets/meshes/rock.obj, the low rock of the older flow's quarry jobs (Python 3,
standard library): an icosahedron of unit size (about -0.5 .. 0.5 on each axis) whose corners
are pushed in and out a little, with flat faces, 20 triangles. The breakable stone splits
into these triangles, one physical piece each, so the count stays small.

    python3 tools/gen_rock_mesh.py
"""

import math
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "meshes",
                   "rock.obj")
# Fixed offsets per corner (radial, then a squash in y) so the file is the same every run.
JITTER = [0.06, -0.08, 0.1, -0.04, 0.02, -0.1, 0.08, -0.06, 0.04, -0.02, 0.09, -0.07]


def main():
    t = (1 + math.sqrt(5)) / 2
    corners = [(-1, t, 0), (1, t, 0), (-1, -t, 0), (1, -t, 0), (0, -1, t), (0, 1, t),
               (0, -1, -t), (0, 1, -t), (t, 0, -1), (t, 0, 1), (-t, 0, -1), (-t, 0, 1)]
    faces = [(0, 11, 5), (0, 5, 1), (0, 1, 7), (0, 7, 10), (0, 10, 11), (1, 5, 9), (5, 11, 4),
             (11, 10, 2), (10, 7, 6), (7, 1, 8), (3, 9, 4), (3, 4, 2), (3, 2, 6), (3, 6, 8),
             (3, 8, 9), (4, 9, 5), (2, 4, 11), (6, 2, 10), (8, 6, 7), (9, 8, 1)]
    pts = []
    for i, (x, y, z) in enumerate(corners):
        n = math.sqrt(x * x + y * y + z * z)
        r = 0.5 * (1 + JITTER[i])
        pts.append((x / n * r, y / n * r * 0.8, z / n * r))
    lines = ["# A low rock: a jittered icosahedron, flat faces (tools/gen_rock_mesh.py)."]
    for p in pts:
        lines.append("v %.5f %.5f %.5f" % p)
    normals = []
    for a, b, c in faces:
        pa, pb, pc = pts[a], pts[b], pts[c]
        u = [pb[k] - pa[k] for k in range(3)]
        w = [pc[k] - pa[k] for k in range(3)]
        n = [u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]]
        length = math.sqrt(sum(x * x for x in n)) or 1
        n = [x / length for x in n]
        centre = [(pa[k] + pb[k] + pc[k]) / 3 for k in range(3)]
        if sum(n[k] * centre[k] for k in range(3)) < 0:  # wind outwards
            n = [-x for x in n]
            b, c = c, b
        normals.append((n, (a, b, c)))
    for n, _ in normals:
        lines.append("vn %.5f %.5f %.5f" % tuple(n))
    for i, (_, (a, b, c)) in enumerate(normals):
        lines.append("f %d//%d %d//%d %d//%d" % (a + 1, i + 1, b + 1, i + 1, c + 1, i + 1))
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")
    print("wrote %s (%d triangles)" % (os.path.relpath(OUT), len(faces)))


if __name__ == "__main__":
    main()
