"""brix_assets: scenes converted by brix-convert into one directory.

    load("//bazel:brix_assets.bzl", "brix_assets")

    brix_assets(
        name = "chair",
        kind = "furn",            # general, furn, bldg or muscle
        scenes = ["chair/chair.3ds"],
    )

The output is a directory (a tree artifact) named after the target, holding
the files of one brix-convert run over the scenes. Every file the run reads
is a declared input: the scenes (any of SCENE_EXTENSIONS), the files they
refer to (data: a glTF scene's buffers, an OBJ scene's material libraries),
the joints file and, for Muscle Mode, the poses (give the whole pose
directory, e.g. glob(["face/**/*.3ds"])). A file left out is not there in
the sandbox, and the run fails on it. The action runs sandboxed with
brix-convert built from source as its tool; its bytes depend on nothing
else (no time, no settings, no machine), so the action is cached by content
and can run on a remote-execution farm.
"""

# The extensions of the scene formats that //:brix-convert (built with
# assimp) reads: every row of scene/scene_formats.inc. Bazel reads this file
# from the source tree, where no build writes, so the list is kept here and
# a test (tests/buildsys/bazel_allow_list_test.sh) holds it to the table.
SCENE_EXTENSIONS = [".3ds", ".gltf", ".glb", ".obj", ".fbx", ".dae"]

def _brix_assets_impl(ctx):
    out = ctx.actions.declare_directory(ctx.attr.name)
    args = ctx.actions.args()
    kind = ctx.attr.kind
    if kind == "general":
        if ctx.attr.srf:
            args.add("--srf")
        if ctx.attr.uni:
            args.add("--uni")
    else:
        args.add("--" + kind)
    inputs = list(ctx.files.scenes) + list(ctx.files.poses) + list(ctx.files.data)
    if ctx.file.joints:
        args.add("--joints", ctx.file.joints)
        inputs.append(ctx.file.joints)
    if ctx.attr.prefix:
        args.add("--prefix", ctx.attr.prefix)
    if ctx.attr.soul:
        args.add("--soul", ctx.attr.soul)
    if ctx.attr.unit_scale:
        args.add("--unit-scale", ctx.attr.unit_scale)
    args.add("-o", out.path + "/")
    args.add_all(ctx.files.scenes)

    ctx.actions.run(
        executable = ctx.executable.tool,
        arguments = [args],
        inputs = depset(inputs),
        outputs = [out],
        mnemonic = "BrixConvert",
        progress_message = "Converting %s with Brix" % ctx.label,
    )
    return [DefaultInfo(files = depset([out]))]

brix_assets = rule(
    implementation = _brix_assets_impl,
    doc = "Converts scenes with brix-convert into a directory of the engine's files.",
    attrs = {
        "kind": attr.string(
            mandatory = True,
            values = ["general", "furn", "bldg", "muscle"],
            doc = "The run: the general import, furniture, building or Muscle Mode.",
        ),
        "scenes": attr.label_list(
            mandatory = True,
            allow_empty = False,
            allow_files = SCENE_EXTENSIONS,
            doc = "The scenes, each converted on its own (for Muscle Mode: the base meshes).",
        ),
        "data": attr.label_list(
            allow_files = True,
            doc = "Files the scenes refer to: a glTF scene's buffers, an OBJ scene's material libraries.",
        ),
        "poses": attr.label_list(
            allow_files = SCENE_EXTENSIONS,
            doc = "Muscle Mode: every scene of the base's directory tree, read as its poses.",
        ),
        "srf": attr.bool(doc = "General import: one SRF file per part."),
        "uni": attr.bool(doc = "General import: the template UNI file."),
        "joints": attr.label(allow_single_file = True, doc = "General import: the joint descriptions."),
        "prefix": attr.string(doc = "Name prefix, put before every file name."),
        "soul": attr.string(doc = "Soul class of the furniture and building runs."),
        "unit_scale": attr.string(doc = "Every scene position is multiplied by this factor (--unit-scale)."),
        "tool": attr.label(
            default = Label("//:brix-convert"),
            executable = True,
            cfg = "exec",
            doc = "brix-convert, built from source.",
        ),
    },
)
