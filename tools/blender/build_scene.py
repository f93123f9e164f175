# Runs inside Blender (blender -b --factory-startup --python build_scene.py --
# SCENE.json OUT_BASE): builds one example scene from the data Brix's test
# fixture builder describes (brix_make_examples --describe), in Blender's
# z-up frame as the .3ds holds it, and exports it with Blender's own glTF
# and OBJ exporters as OUT_BASE.gltf (with its .bin) and OUT_BASE.obj (with
# its .mtl), as an author would.
import json
import sys

import bpy

args = sys.argv[sys.argv.index("--") + 1:]
description_path, out_base = args[0], args[1]
with open(description_path) as f:
    scene = json.load(f)

bpy.ops.wm.read_factory_settings(use_empty=True)

materials = {}
for m in scene["materials"]:
    material = bpy.data.materials.new(m["name"])
    material.use_nodes = True
    colour = (m["diffuse"][0], m["diffuse"][1], m["diffuse"][2], 1.0)
    material.node_tree.nodes["Principled BSDF"].inputs["Base Color"].default_value = colour
    material.diffuse_color = colour
    materials[m["name"]] = material

objects = {}
for m in scene["meshes"]:
    mesh = bpy.data.meshes.new(m["name"])
    # Points and faces in the stored order.
    mesh.from_pydata([tuple(p) for p in m["points"]], [], [tuple(f) for f in m["faces"]])
    if m["uvs"]:
        layer = mesh.uv_layers.new(name="UVMap")
        for loop in mesh.loops:
            layer.data[loop.index].uv = m["uvs"][loop.vertex_index]
    if m["material"] in materials:
        mesh.materials.append(materials[m["material"]])
    # One normal per vertex, so that no exporter splits a vertex by normal.
    for polygon in mesh.polygons:
        polygon.use_smooth = True
    mesh.update()
    obj = bpy.data.objects.new(m["name"], mesh)
    bpy.context.scene.collection.objects.link(obj)
    objects[m["name"]] = obj
for m in scene["meshes"]:
    if m["parent"]:
        # Points are in world space and every object sits at the origin, so
        # parenting moves nothing.
        objects[m["name"]].parent = objects[m["parent"]]

bpy.ops.export_scene.gltf(filepath=out_base + ".gltf", export_format="GLTF_SEPARATE", export_normals=False,
                          export_texcoords=True, export_materials="EXPORT", export_yup=True, export_cameras=False,
                          export_lights=False)
bpy.ops.wm.obj_export(filepath=out_base + ".obj", export_normals=False, export_uv=True, export_materials=True,
                      forward_axis="NEGATIVE_Z", up_axis="Y")
