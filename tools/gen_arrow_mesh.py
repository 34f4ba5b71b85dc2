#!/usr/bin/env python3
"""Writes assets/meshes/arrow.obj, the solid guidance arrow (Python 3, standard library).

A round shaft and a cone head along +Z (the way LookAt turns the object to face), 2 m long
from z = -1 to z = +1, with flat caps and smooth sides, so it reads as an arrow from behind
and from the side and takes the light.

    python3 tools/gen_arrow_mesh.py
"""

import math
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "meshes",
                   "arrow.obj")
SIDES = 24
SHAFT_R = 0.17
HEAD_R = 0.48
TAIL_Z = -1.0
NECK_Z = 0.15  # where the shaft meets the head
TIP_Z = 1.0


def main():
    v, vn, faces = [], [], []

    def vert(p):
        v.append(p)
        return len(v)

    def normal(n):
        length = math.sqrt(sum(c * c for c in n)) or 1.0
        vn.append(tuple(c / length for c in n))
        return len(vn)

    ring = [(math.cos(2 * math.pi * i / SIDES), math.sin(2 * math.pi * i / SIDES))
            for i in range(SIDES)]
    # Shaft sides.
    for i in range(SIDES):
        (x0, y0), (x1, y1) = ring[i], ring[(i + 1) % SIDES]
        a = vert((SHAFT_R * x0, SHAFT_R * y0, TAIL_Z))
        b = vert((SHAFT_R * x1, SHAFT_R * y1, TAIL_Z))
        c = vert((SHAFT_R * x1, SHAFT_R * y1, NECK_Z))
        d = vert((SHAFT_R * x0, SHAFT_R * y0, NECK_Z))
        n0, n1 = normal((x0, y0, 0)), normal((x1, y1, 0))
        faces.append(((a, n0), (d, n0), (c, n1)))
        faces.append(((a, n0), (c, n1), (b, n1)))
    # Tail cap, facing -Z.
    back = normal((0, 0, -1))
    centre = vert((0, 0, TAIL_Z))
    for i in range(SIDES):
        (x0, y0), (x1, y1) = ring[i], ring[(i + 1) % SIDES]
        faces.append(((centre, back), (vert((SHAFT_R * x1, SHAFT_R * y1, TAIL_Z)), back),
                      (vert((SHAFT_R * x0, SHAFT_R * y0, TAIL_Z)), back)))
    # The head's back: a ring from the shaft out to the head's rim, facing -Z.
    for i in range(SIDES):
        (x0, y0), (x1, y1) = ring[i], ring[(i + 1) % SIDES]
        a = vert((SHAFT_R * x0, SHAFT_R * y0, NECK_Z))
        b = vert((SHAFT_R * x1, SHAFT_R * y1, NECK_Z))
        c = vert((HEAD_R * x1, HEAD_R * y1, NECK_Z))
        d = vert((HEAD_R * x0, HEAD_R * y0, NECK_Z))
        faces.append(((a, back), (b, back), (c, back)))
        faces.append(((a, back), (c, back), (d, back)))
    # Cone: its sides lean by the slope of the head.
    slope = HEAD_R / (TIP_Z - NECK_Z)
    for i in range(SIDES):
        (x0, y0), (x1, y1) = ring[i], ring[(i + 1) % SIDES]
        mx, my = math.cos(2 * math.pi * (i + 0.5) / SIDES), math.sin(2 * math.pi * (i + 0.5) / SIDES)
        n0, n1 = normal((x0, y0, slope)), normal((x1, y1, slope))
        tip_n = normal((mx, my, slope))
        faces.append(((vert((HEAD_R * x0, HEAD_R * y0, NECK_Z)), n0),
                      (vert((HEAD_R * x1, HEAD_R * y1, NECK_Z)), n1),
                      (vert((0, 0, TIP_Z)), tip_n)))

    # Front faces: cross(b - a, c - a) points out, the way the renderer culls. Wind each
    # triangle to agree with its normals.
    def sub(p, q):
        return tuple(p[k] - q[k] for k in range(3))

    def cross(p, q):
        return (p[1] * q[2] - p[2] * q[1], p[2] * q[0] - p[0] * q[2], p[0] * q[1] - p[1] * q[0])

    oriented = []
    for (a, na), (b, nb), (c, nc) in faces:
        pa, pb, pc = v[a - 1], v[b - 1], v[c - 1]
        g = cross(sub(pb, pa), sub(pc, pa))
        n = [sum(vn[i - 1][k] for i in (na, nb, nc)) for k in range(3)]
        if sum(g[k] * n[k] for k in range(3)) < 0:
            oriented.append(((a, na), (c, nc), (b, nb)))
        else:
            oriented.append(((a, na), (b, nb), (c, nc)))
    faces = oriented

    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w") as f:
        f.write("# The guidance arrow, pointing along +Z; made by tools/gen_arrow_mesh.py\n")
        for p in v:
            f.write("v %.5f %.5f %.5f\n" % p)
        for n in vn:
            f.write("vn %.5f %.5f %.5f\n" % n)
        for face in faces:
            f.write("f " + " ".join("%d//%d" % c for c in face) + "\n")
    print("wrote %s (%d vertices, %d triangles)" % (os.path.relpath(OUT), len(v), len(faces)))


if __name__ == "__main__":
    main()
