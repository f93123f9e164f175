# Runs inside Blender (blender -b --factory-startup --python import_gltf.py --
# OUT.json IN.glb...): imports each .glb with Blender's own glTF importer,
# one at a time into an empty scene, and writes what Blender made of it as
# JSON: for each file its objects, each with its type, its triangles, its
# bounds in Blender's z-up world and its shape key names (without the basis).
import json
import sys

import bpy
import numpy

# Blender 3.4's glTF importer still uses numpy.bool, which numpy 1.24 (Debian
# 12's) no longer has; it is the builtin bool.
if "bool" not in numpy.__dict__:
    numpy.bool = bool

args = sys.argv[sys.argv.index("--") + 1:]
out_path, inputs = args[0], args[1:]

result = {}
for path in inputs:
    bpy.ops.wm.read_factory_settings(use_empty=True)
    objects = []
    try:
        bpy.ops.import_scene.gltf(filepath=path, merge_vertices=False)
    except RuntimeError as error:
        result[path] = {"error": str(error)}
        continue
    for obj in bpy.context.scene.objects:
        entry = {"name": obj.name, "type": obj.type, "parent": obj.parent.name if obj.parent else None}
        if obj.type == "MESH":
            mesh = obj.data
            mesh.calc_loop_triangles()
            entry["triangles"] = len(mesh.loop_triangles)
            points = [obj.matrix_world @ v.co for v in mesh.vertices]
            if points:
                entry["bounds"] = [[min(p[k] for p in points) for k in range(3)],
                                   [max(p[k] for p in points) for k in range(3)]]
            keys = mesh.shape_keys.key_blocks if mesh.shape_keys else []
            entry["shape_keys"] = [k.name for k in keys if k != mesh.shape_keys.reference_key]
        objects.append(entry)
    result[path] = {"objects": objects}

with open(out_path, "w") as f:
    json.dump(result, f, indent=1)
