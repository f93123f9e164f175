#!/usr/bin/env python3
# The way back to the modeller, checked with Blender's own glTF importer:
# converts every example scene's .3ds with brix-convert, turns each SRF,
# UNI, .Furn and .Bldg file written into a .glb with brix-inspect --gltf,
# imports every .glb into Blender (tools/blender/import_gltf.py) and
# compares what Blender made with what the .glb holds: the node names,
# each mesh's triangles and bounds (glTF's y up turned into Blender's z up)
# and the morph target names as shape keys.
# Usage: compare_round_trip.py BRIX_CONVERT BRIX_INSPECT WORK
#   WORK/3ds/    the examples as brix_make_examples writes them
#   WORK/back/   written here: the runs' files and their .glb
# Prints one line per .glb and the differences found; exits 1 when any.
import json
import os
import struct
import subprocess
import sys

from compare_outputs import EXAMPLES

KINDS = (".srf", ".uni", ".furn", ".bldg")


def read_glb(path):
    with open(path, "rb") as f:
        data = f.read()
    magic, _, _ = struct.unpack_from("<III", data, 0)
    if magic != 0x46546C67:
        raise ValueError(f"{path}: not a GLB file")
    at, document, binary = 12, None, b""
    while at + 8 <= len(data):
        length, kind = struct.unpack_from("<II", data, at)
        chunk = data[at + 8:at + 8 + length]
        if kind == 0x4E4F534A:
            document = json.loads(chunk)
        elif kind == 0x004E4942:
            binary = chunk
        at += 8 + length
    return document, binary


def multiply(a, b):
    """4x4 matrices, column-major lists of 16 as glTF stores them."""
    return [sum(a[r + 4 * k] * b[k + 4 * c] for k in range(4)) for c in range(4) for r in range(4)]


def local_matrix(node):
    if "matrix" in node:
        return list(node["matrix"])
    tx, ty, tz = node.get("translation", [0, 0, 0])
    x, y, z, w = node.get("rotation", [0, 0, 0, 1])
    sx, sy, sz = node.get("scale", [1, 1, 1])
    rotation = [1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w),
                2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w),
                2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y)]
    # translation * rotation * scale: each rotation column scaled by its axis.
    return [rotation[0] * sx, rotation[1] * sx, rotation[2] * sx, 0,
            rotation[3] * sy, rotation[4] * sy, rotation[5] * sy, 0,
            rotation[6] * sz, rotation[7] * sz, rotation[8] * sz, 0, tx, ty, tz, 1]


def accessor_floats(document, binary, index):
    accessor = document["accessors"][index]
    view = document["bufferViews"][accessor["bufferView"]]
    width = {"SCALAR": 1, "VEC2": 2, "VEC3": 3}[accessor["type"]]
    stride = view.get("byteStride", 4 * width)
    start = view.get("byteOffset", 0) + accessor.get("byteOffset", 0)
    return [struct.unpack_from(f"<{width}f", binary, start + stride * i) for i in range(accessor["count"])]


def triangles(document, primitive):
    if "indices" in primitive:
        count = document["accessors"][primitive["indices"]]["count"]
    else:
        count = document["accessors"][primitive["attributes"]["POSITION"]]["count"]
    mode = primitive.get("mode", 4)
    return count // 3 if mode == 4 else max(0, count - 2) if mode in (5, 6) else 0


def brix_nodes(path):
    """Every node of the .glb's scene: name, parent, triangles, z-up bounds, target names."""
    document, binary = read_glb(path)
    nodes = []

    def visit(index, parent, parent_matrix):
        node = document["nodes"][index]
        matrix = multiply(parent_matrix, local_matrix(node))
        entry = {"name": node.get("name", ""), "parent": parent}
        if "mesh" in node:
            mesh = document["meshes"][node["mesh"]]
            entry["triangles"] = sum(triangles(document, p) for p in mesh["primitives"])
            points = []
            for primitive in mesh["primitives"]:
                for x, y, z in accessor_floats(document, binary, primitive["attributes"]["POSITION"]):
                    wx, wy, wz = (matrix[r] * x + matrix[r + 4] * y + matrix[r + 8] * z + matrix[r + 12]
                                  for r in range(3))
                    points.append((wx, -wz, wy))  # glTF's y up as Blender's z up
            if points:
                entry["bounds"] = [[min(p[k] for p in points) for k in range(3)],
                                   [max(p[k] for p in points) for k in range(3)]]
            entry["shape_keys"] = list(mesh.get("extras", {}).get("targetNames", []))
        nodes.append(entry)
        for child in node.get("children", []):
            visit(child, entry["name"], matrix)

    identity = [1.0 if r == c else 0.0 for c in range(4) for r in range(4)]
    for root in document["scenes"][document.get("scene", 0)]["nodes"]:
        visit(root, None, identity)
    return nodes


def close_bounds(a, b, tolerance=1e-4):
    return all(abs(x - y) <= tolerance * max(1.0, abs(x), abs(y)) for u, v in zip(a, b) for x, y in zip(u, v))


def compare(want, got):
    problems = []
    if "error" in got:
        return [f"Blender cannot import it: {got['error']}"]
    got_objects = got["objects"]
    want_names = sorted(n["name"] for n in want)
    got_names = sorted(o["name"] for o in got_objects)
    if want_names != got_names:
        only_brix = sorted(set(want_names) - set(got_names))
        only_blender = sorted(set(got_names) - set(want_names))
        problems.append(f"names: {len(want_names)} nodes, {len(got_names)} objects; only in the .glb "
                        f"{only_brix[:6]}, only in Blender {only_blender[:6]}")
    by_name = {o["name"]: o for o in got_objects}
    for node in want:
        obj = by_name.get(node["name"])
        if obj is None:
            continue
        if obj["parent"] != node["parent"]:
            problems.append(f"{node['name']}: parent {obj['parent']!r}, the .glb gives {node['parent']!r}")
        if "triangles" not in node:
            if obj["type"] == "MESH":
                problems.append(f"{node['name']}: a mesh in Blender, no mesh in the .glb")
            continue
        if obj["type"] != "MESH":
            problems.append(f"{node['name']}: a {obj['type']} in Blender, a mesh in the .glb")
            continue
        if obj["triangles"] != node["triangles"]:
            problems.append(f"{node['name']}: {obj['triangles']} triangles, the .glb has {node['triangles']}")
        if "bounds" in node and not close_bounds(obj.get("bounds", [[], []]), node["bounds"]):
            problems.append(f"{node['name']}: bounds {obj.get('bounds')}, the .glb gives {node['bounds']}")
        if obj["shape_keys"] != node["shape_keys"]:
            problems.append(f"{node['name']}: shape keys {obj['shape_keys']}, the .glb names {node['shape_keys']}")
    return problems


def main():
    brix, inspect, work = sys.argv[1], sys.argv[2], sys.argv[3]
    here = os.path.dirname(os.path.abspath(__file__))
    failed = False
    glbs = []
    for scene, options in EXAMPLES:
        out = os.path.join(work, "back", os.path.dirname(scene))
        os.makedirs(out, exist_ok=True)
        run = subprocess.run([brix] + options + ["-o", out, scene + ".3ds"], cwd=os.path.join(work, "3ds"),
                             capture_output=True, text=True)
        if run.returncode != 0:
            print(f"{scene}.3ds: the run failed\n{run.stdout}{run.stderr}")
            failed = True
            continue
        for name in sorted(os.listdir(out)):
            if not name.lower().endswith(KINDS):
                continue
            glb = os.path.join(out, name + ".glb")
            made = subprocess.run([inspect, "--gltf", glb, os.path.join(out, name)], capture_output=True, text=True)
            if made.returncode != 0:
                print(f"{scene} {name}: brix-inspect --gltf failed\n{made.stdout}{made.stderr}")
                failed = True
                continue
            glbs.append((scene, name, glb))
    imported = os.path.join(work, "back", "imported.json")
    if os.path.exists(imported):
        os.remove(imported)
    blender = subprocess.run(["blender", "-b", "--factory-startup", "--python-exit-code", "1",
                              "--python", os.path.join(here, "import_gltf.py"), "--", imported] +
                             [g for _, _, g in glbs], capture_output=True, text=True)
    if blender.returncode != 0 or not os.path.exists(imported):
        print(f"Blender failed:\n{blender.stdout[-2000:]}{blender.stderr[-2000:]}")
        return 1
    with open(imported) as f:
        got = json.load(f)
    for scene, name, glb in glbs:
        want = brix_nodes(glb)
        problems = compare(want, got.get(glb, {"error": "not imported"}))
        meshes = [n for n in want if "triangles" in n]
        summary = (f"{len(want)} nodes, {len(meshes)} meshes, {sum(n['triangles'] for n in meshes)} triangles"
                   + "".join(f", {n['name']}'s shape keys {', '.join(n['shape_keys'])}" for n in meshes if n["shape_keys"]))
        status = "same" if not problems else "DIFFERENT"
        print(f"{scene} {name} -> glTF -> Blender: {status} ({summary})" + "".join(f"\n  {p}" for p in problems))
        failed = failed or bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
