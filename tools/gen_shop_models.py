#!/usr/bin/env python3
"""Writes the carousel model templates under assets/resources/Shop/: three stick-figure
engineers (Characters), three vehicles (Bikes: car, pickup, truck) and two fox companions
(Fox), each made of simple shapes.

Every part is a child object placed by position, rotation (Euler degrees) and scale, with
a MeshFilter (cube, cylinder, sphere, capsule) and a MeshRenderer colour when --meshes is
given; without it the parts are plain objects (for engines without the render components).
The file names start with the entry's number: the resource loader returns a folder's
templates in file-name order, which is the order of the progress records.

    python3 tools/gen_shop_models.py [--meshes] [ASSETS_DIR]
"""
import json
import os
import sys

# Colours.
SKIN = [0.93, 0.76, 0.6, 1]
DARK = [0.15, 0.15, 0.18, 1]
TYRE = [0.08, 0.08, 0.08, 1]
GLASS = [0.55, 0.75, 0.9, 1]
WHITE = [0.95, 0.95, 0.95, 1]


def tidy(values):
    return [round(v, 3) for v in values]


def part(name, mesh, position, scale, color, rotation=(0, 0, 0)):
    return {"name": name, "mesh": mesh, "position": tidy(position),
            "rotation": tidy(rotation), "scale": tidy(scale), "color": color}


def engineer(hat, vest, trousers):
    """A stick figure about 1.8 units tall standing on its origin."""
    return [
        part("LegLeft", "cylinder", (-0.12, 0.45, 0), (0.1, 0.45, 0.1), trousers),
        part("LegRight", "cylinder", (0.12, 0.45, 0), (0.1, 0.45, 0.1), trousers),
        part("Body", "capsule", (0, 1.15, 0), (0.32, 0.4, 0.2), vest),
        part("ArmLeft", "cylinder", (-0.3, 1.1, 0), (0.07, 0.35, 0.07), vest, (0, 0, -15)),
        part("ArmRight", "cylinder", (0.3, 1.1, 0), (0.07, 0.35, 0.07), vest, (0, 0, 15)),
        part("Head", "sphere", (0, 1.68, 0), (0.3, 0.3, 0.3), SKIN),
        part("HardHat", "sphere", (0, 1.78, 0), (0.34, 0.18, 0.34), hat),
        part("HatBrim", "cylinder", (0, 1.76, 0.03), (0.4, 0.02, 0.4), hat),
    ]


def vehicle(paint, kind):
    """A vehicle facing +Z with its wheels on the ground."""
    parts = []
    if kind == "car":
        length, width, body_h = 3.6, 1.6, 0.5
        parts += [part("Body", "cube", (0, 0.55, 0), (width, body_h, length), paint),
                  part("Cabin", "cube", (0, 1.05, -0.2), (1.4, 0.5, 1.8), paint),
                  part("Windscreen", "cube", (0, 1.05, 0.72), (1.3, 0.4, 0.05), GLASS)]
    elif kind == "pickup":
        length, width, body_h = 4.6, 1.8, 0.6
        parts += [part("Body", "cube", (0, 0.65, 0), (width, body_h, length), paint),
                  part("Cabin", "cube", (0, 1.3, 0.8), (1.7, 0.7, 1.6), paint),
                  part("Windscreen", "cube", (0, 1.3, 1.62), (1.5, 0.5, 0.05), GLASS),
                  part("BedWall", "cube", (0, 1.1, -2.25), (1.8, 0.3, 0.1), paint)]
    else:
        length, width, body_h = 6.0, 2.2, 0.5
        parts += [part("Chassis", "cube", (0, 0.7, 0), (width, body_h, length), DARK),
                  part("Cabin", "cube", (0, 1.7, 2.1), (2.2, 1.5, 1.6), paint),
                  part("Windscreen", "cube", (0, 2.0, 2.92), (2.0, 0.6, 0.05), GLASS),
                  part("Tipper", "cube", (0, 1.6, -0.8), (2.2, 1.2, 3.6), paint)]
    wheel = 0.45 if kind != "truck" else 0.55
    x = width / 2
    z = length / 2 - wheel - 0.2
    for name, wx, wz in (("WheelFrontLeft", -x, z), ("WheelFrontRight", x, z),
                         ("WheelRearLeft", -x, -z), ("WheelRearRight", x, -z)):
        parts.append(part(name, "cylinder", (wx, wheel, wz), (wheel * 2, 0.15, wheel * 2),
                          TYRE, (0, 0, 90)))
    return parts


def fox(fur, belly):
    """A fox companion on all fours, facing +Z."""
    return [
        part("Body", "capsule", (0, 0.45, 0), (0.36, 0.42, 0.36), fur, (90, 0, 0)),
        part("Belly", "sphere", (0, 0.36, 0.1), (0.28, 0.2, 0.5), belly),
        part("Head", "sphere", (0, 0.7, 0.5), (0.32, 0.3, 0.32), fur),
        part("Snout", "capsule", (0, 0.64, 0.68), (0.12, 0.12, 0.12), belly, (90, 0, 0)),
        part("EarLeft", "capsule", (-0.1, 0.9, 0.48), (0.07, 0.12, 0.05), fur, (0, 0, 15)),
        part("EarRight", "capsule", (0.1, 0.9, 0.48), (0.07, 0.12, 0.05), fur, (0, 0, -15)),
        part("Tail", "capsule", (0, 0.55, -0.55), (0.16, 0.35, 0.16), fur, (-50, 0, 0)),
        part("TailTip", "sphere", (0, 0.78, -0.78), (0.14, 0.14, 0.14), WHITE),
    ] + [part(name, "cylinder", (x, 0.15, z), (0.08, 0.15, 0.08), DARK)
         for name, x, z in (("LegFrontLeft", -0.12, 0.28), ("LegFrontRight", 0.12, 0.28),
                            ("LegBackLeft", -0.12, -0.28), ("LegBackRight", 0.12, -0.28))]


MODELS = {
    "Characters": [
        ("1_Builder", engineer([0.98, 0.82, 0.1, 1], [0.95, 0.45, 0.1, 1], [0.2, 0.3, 0.55, 1])),
        ("2_Welder", engineer([0.95, 0.95, 0.95, 1], [0.3, 0.6, 0.3, 1], [0.3, 0.25, 0.2, 1])),
        ("3_Surveyor", engineer([0.2, 0.45, 0.9, 1], [0.9, 0.9, 0.2, 1], [0.25, 0.25, 0.28, 1])),
    ],
    "Bikes": [
        ("1_Car", vehicle([0.85, 0.15, 0.15, 1], "car")),
        ("2_Pickup", vehicle([0.2, 0.4, 0.8, 1], "pickup")),
        ("3_Truck", vehicle([0.95, 0.7, 0.1, 1], "truck")),
    ],
    "Fox": [
        ("1_RedFox", fox([0.9, 0.45, 0.12, 1], WHITE)),
        ("2_SnowFox", fox([0.92, 0.94, 0.97, 1], [0.8, 0.85, 0.9, 1])),
    ],
}


def to_object(p, meshes):
    o = {"name": p["name"], "position": p["position"], "rotation": p["rotation"],
         "scale": p["scale"]}
    if meshes:
        o["components"] = [{"type": "MeshFilter", "mesh": p["mesh"]},
                           {"type": "MeshRenderer", "color": p["color"]}]
    return o


def main():
    args = [a for a in sys.argv[1:] if a != "--meshes"]
    meshes = "--meshes" in sys.argv[1:]
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    assets = args[0] if args else os.path.join(root, "assets")
    for folder, models in MODELS.items():
        out = os.path.join(assets, "resources", "Shop", folder)
        os.makedirs(out, exist_ok=True)
        for file_name, parts in models:
            name = file_name.split("_", 1)[1]
            children = ",\n".join("    " + json.dumps(to_object(p, meshes)) for p in parts)
            text = ('{ "objects": [\n  { "name": %s, "children": [\n%s\n  ] }\n] }\n'
                    % (json.dumps(name), children))
            path = os.path.join(out, file_name + ".json")
            with open(path, "w") as f:
                f.write(text)
            print(path)


if __name__ == "__main__":
    main()
