# Runs inside Blender (blender -b --factory-startup --python build_scene.py --
# SCENE.json OUT_BASE): builds one example scene from the data Brix's test
# fixture builder describes (brix_make_examples --describe), in Blender's
# z-up frame as the .3ds holds it, and exports it with Blender's own glTF
# OBJ, FBX and Collada exporters as OUT_BASE.gltf (with its .bin),
# OUT_BASE.obj (with its .mtl), OUT_BASE.fbx and OUT_BASE.dae, as an author
# would. Collada only where this Blender has it built in.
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
# Blender's default units: centimetres (FBX_SCALE_NONE, UnitScaleFactor 1),
# which Brix takes back to metres; and Blender's z up (a y-up export turns
# every root object by -90 degrees, which the file holds only to about
# 2.4e-7: a coordinate of 0 comes back as -0.000 in a .Bldg).
bpy.ops.export_scene.fbx(filepath=out_base + ".fbx", use_selection=False, apply_unit_scale=True,
                         apply_scale_options="FBX_SCALE_NONE", global_scale=1.0, axis_forward="Y", axis_up="Z",
                         bake_space_transform=False, object_types={"MESH"}, use_mesh_modifiers=False,
                         mesh_smooth_type="OFF", add_leaf_bones=False, bake_anim=False, path_mode="AUTO")
if bpy.app.build_options.collada:
    # Collada keeps Blender's z up in its up_axis.
    bpy.ops.wm.collada_export(filepath=out_base + ".dae", selected=False, apply_modifiers=False,
                              export_mesh_type_selection="view", include_children=True, triangulate=False,
                              use_texture_copies=False, export_global_forward_selection="Y",
                              export_global_up_selection="Z", apply_global_orientation=False)
