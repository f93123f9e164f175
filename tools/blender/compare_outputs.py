#!/usr/bin/env python3
# Converts every example scene from its .3ds and from Blender's glTF, OBJ,
# FBX and Collada exports of it with brix-convert, and compares what the
# runs write and log. Usage: compare_outputs.py BRIX_CONVERT WORK
#   WORK/3ds/    the examples as brix_make_examples writes them
#   WORK/gltf/   Blender's glTF exports (the same paths, .gltf and .bin)
#   WORK/obj/    Blender's OBJ exports (the same paths, .obj and .mtl)
#   WORK/fbx/    Blender's FBX exports (.fbx)
#   WORK/dae/    Blender's Collada exports (.dae), where Blender made them
# Prints one line per example and form and the differences found; exits 1
# when any output differs beyond what the form explains (OBJ has no
# hierarchy, so the figure's template has no joints from it; FBX and Collada
# come through assimp, which keeps no point order). Blender's glTF exporter
# lists a node's children by name, so the figure's parts below its body
# come in name order from it, and its Collada exporter writes the top-level
# objects in reverse: logs and files that hold the same in another order
# are a note for these.
import os
import struct
import subprocess
import sys
import tempfile

EXAMPLES = [
    ("figure/figure", ["--srf", "--uni", "--joints", "JointInfo.txt"]),
    ("chair/chair", ["--furn"]),
    ("house/house", ["--bldg"]),
    ("face/face", ["--muscle"]),
]
CENTIMETRES_LINE = "The scene's unit is 0.01 m: its positions are multiplied by 0.01\n"
EXTENSION = {"3ds": ".3ds", "gltf": ".gltf", "obj": ".obj", "fbx": ".fbx", "dae": ".dae"}
# Exporters that write the objects in an order of their own: what their
# scenes give in another order only is a note.
EXPORTER_ORDER = {
    "gltf": "Blender's glTF exporter lists a node's children by name",
    "dae": "Blender's Collada exporter writes the top-level objects in reverse",
}


def run(brix, work, form, scene, options):
    out = tempfile.mkdtemp(prefix="brix-blender-out-")
    folder = os.path.join(work, form)
    result = subprocess.run([brix] + options + ["-o", out, scene + EXTENSION[form]], cwd=folder,
                            capture_output=True, text=True)
    files = {}
    for name in sorted(os.listdir(out)):
        with open(os.path.join(out, name), "rb") as f:
            files[name] = f.read()
        os.remove(os.path.join(out, name))
    os.rmdir(out)
    log = result.stdout.replace(out + "/", "<out>/").replace(EXTENSION[form], ".3ds")
    return result.returncode, log, result.stderr, files


def srf(data):
    """The SRF file's base mesh: positions, triangles, normals, corner UVs; and its variants."""
    polygons, vertices = struct.unpack_from("<ii", data, 0)
    at = 8
    positions = [struct.unpack_from("<3f", data, at + 12 * i) for i in range(vertices)]
    at += 12 * vertices
    triangles = [struct.unpack_from("<4I", data, at + 16 * i)[:3] for i in range(polygons)]
    at += 16 * polygons
    normals = [struct.unpack_from("<3f", data, at + 12 * i) for i in range(vertices)]
    at += 12 * vertices + 12
    uvs = [struct.unpack_from("<2f", data, at + 8 * i) for i in range(4 * polygons)]
    at += 32 * polygons + polygons + 32
    variants = []
    while at + 4 <= len(data):
        (length,) = struct.unpack_from("<I", data, at)
        name = data[at + 4:at + 4 + length].decode(errors="replace")
        at += 4 + length
        variants.append((name, [struct.unpack_from("<3f", data, at + 12 * i) for i in range(vertices)]))
        at += 12 * vertices
    return positions, triangles, normals, uvs, variants


def close(a, b, tolerance=1e-4):
    return all(abs(x - y) <= tolerance * max(1.0, abs(x), abs(y)) for x, y in zip(a, b))


def same_geometry(got, want):
    """The same triangles over the same corner positions and normals, in any vertex order."""
    def corners(mesh):
        positions, triangles, normals, _, _ = mesh
        return sorted(tuple(round(c, 3) for k in t for c in positions[k] + normals[k]) for t in triangles)
    return corners(got) == corners(want)


def compare_srf(name, got, want, notes, any_order):
    """Problems found; with any_order, another vertex order of the same triangles is a note."""
    g, w = srf(got), srf(want)
    if len(g[0]) != len(w[0]) or len(g[1]) != len(w[1]):
        return [f"{name}: {len(g[0])} vertices and {len(g[1])} triangles, the .3ds gives {len(w[0])} and {len(w[1])}"]
    same_order = all(close(a, b) for a, b in zip(g[0], w[0])) and g[1] == w[1]
    problems = []
    if same_order:
        if not all(close(a, b) for a, b in zip(g[2], w[2])):
            problems.append(f"{name}: normals differ")
        if not all(close(a, b) for a, b in zip(g[3], w[3])):
            problems.append(f"{name}: texture coordinates differ")
    elif same_geometry(g, w):
        (notes if any_order else problems).append(f"{name}: the same triangles, but the vertices in another order")
    else:
        problems.append(f"{name}: other geometry")
    if [v[0] for v in g[4]] != [v[0] for v in w[4]]:
        problems.append(f"{name}: variants {[v[0] for v in g[4]]}, the .3ds gives {[v[0] for v in w[4]]}")
    elif same_order and not all(close(a, b) for gv, wv in zip(g[4], w[4]) for a, b in zip(gv[1], wv[1])):
        problems.append(f"{name}: variant positions differ")
    return problems


def without_joints(text):
    at = text.find(b"JOINT ")
    return (text if at < 0 else text[:at]).rstrip()


def order_free(name, text):
    """A text file's content in an order of its own: a .Bldg's lines with every
    corner index turned into its point, any other file's blank-line blocks."""
    lines = text.decode(errors="replace").replace("\r\n", "\n").split("\n")
    if name.endswith(".Bldg"):
        points = [line.split("//")[0].split()[1:] for line in lines if line.strip().startswith("VERTEX")]
        sections = [[]]  # the lines before the first region, then each region's
        for line in lines:
            if line.startswith("REGION"):
                sections.append([])
            words = line.strip().split(None, 1)
            if words and words[0] in ("ESIDE", "ISIDE", "PORTAL"):
                corners, _, rest = words[1].partition("//")
                line = words[0] + " " + " ".join(str(points[int(k)]) for k in corners.replace(",", " ").split()) + rest
            if not line.strip().startswith("VERTEX"):
                sections[-1].append(line.split("//")[0].rstrip() if line.startswith("REGION") else line)
        return sorted(sorted(section) for section in sections), sorted(map(tuple, points))
    return sorted(block.strip("\n") for block in "\n".join(lines).split("\n\n") if block.strip())


def main():
    brix, work = sys.argv[1], sys.argv[2]
    failed = False
    for scene, options in EXAMPLES:
        want = run(brix, work, "3ds", scene, options)
        if want[0] != 0:
            print(f"{scene}.3ds: the run failed\n{want[1]}{want[2]}")
            failed = True
            continue
        for form in [f for f in ("gltf", "obj", "fbx", "dae") if os.path.isdir(os.path.join(work, f))]:
            got = run(brix, work, form, scene, options)
            problems, notes = [], []
            if got[0] != want[0]:
                problems.append(f"exit status {got[0]}")
            reordered = []
            log = got[1]
            if form == "fbx" and CENTIMETRES_LINE in log:
                # Blender's default FBX export stores centimetres and says so.
                log = log.replace(CENTIMETRES_LINE, "")
                notes.append("the file's unit, 0.01 m, applied")
            if log != want[1]:
                if sorted(log.splitlines()) == sorted(want[1].splitlines()):
                    reordered.append("the log")
                else:
                    lines = [f"  {a!r} / {b!r}" for a, b in zip(log.splitlines(), want[1].splitlines()) if a != b]
                    problems.append("the log differs:\n" + "\n".join(lines[:8]))
            if got[2] != want[2]:
                problems.append(f"the messages differ: {got[2]!r} / {want[2]!r}")
            if sorted(got[3]) != sorted(want[3]):
                problems.append(f"files {sorted(got[3])}, the .3ds gives {sorted(want[3])}")
            for name, bytes_ in want[3].items():
                if name not in got[3]:
                    continue
                if name.endswith(".SRF"):
                    # assimp numbers the vertices in the order the triangles use them.
                    problems += compare_srf(name, got[3][name], bytes_, notes, form in ("fbx", "dae"))
                elif got[3][name] != bytes_:
                    if form == "obj" and name.endswith(".UNI") and without_joints(got[3][name]) == without_joints(bytes_):
                        notes.append(f"{name}: no joints (OBJ has no hierarchy), parts the same")
                    elif order_free(name, got[3][name]) == order_free(name, bytes_):
                        reordered.append(name)
                    else:
                        problems.append(f"{name} differs")
            if reordered:
                line = f"{', '.join(reordered)}: the same content in another order"
                if form in EXPORTER_ORDER:
                    notes.append(f"{line} ({EXPORTER_ORDER[form]})")
                else:
                    problems.append(line)
            status = "same" if not problems else "DIFFERENT"
            print(f"{scene}.{form}: {status}" + "".join(f"\n  note: {n}" for n in notes) +
                  "".join(f"\n  {p}" for p in problems))
            failed = failed or bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
