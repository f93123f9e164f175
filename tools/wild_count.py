#!/usr/bin/env python3
"""Counts triangles in scene files and in SRF files, by its own reading.

Used by tools/wild-check.sh to compare what a scene holds with what
brix-convert wrote, so none of Brix's code is involved in the count.

    tools/wild_count.py FILE...

prints the total triangle count of all FILEs, or "?" when any of them cannot
be read. The kind goes by the extension (case-insensitive): .obj, .gltf and
.glb (GLB versions 1 and 2; a .gltf starting with the GLB magic is read as
GLB and the other way round), .3ds, and .srf (its polygon count: the first
little-endian int32).

- OBJ: every "f" statement with n >= 3 corners counts n - 2, in every group;
  a line ending in "\\" goes on in the next line. A UTF-16 or UTF-8 byte
  order mark is honoured; other bytes are read as Latin-1.
- glTF 2.0 (and 1.0, whose lists are objects keyed by id): the default
  scene's node trees (scene 0 when "scene" is absent, the parentless nodes
  when there are no scenes), each mesh once per node that places it; per
  primitive the indices accessor's count, else the POSITION accessor's:
  mode 4 (the default) count / 3, modes 5 and 6 count - 2, modes 0 to 3
  none. Compressed primitives keep their accessor counts in the JSON, so the
  same rule holds for them.
- 3DS: the face list counts (0x4120) of every triangle mesh (0x4100) of
  every named object (0x4000) in the mesh data (0x3D3D) of the main chunk
  (0x4D4D).
"""

import json
import os
import struct
import sys


class Unreadable(Exception):
    pass


def count_obj(data):
    if data.startswith(b"\xfe\xff") or data.startswith(b"\xff\xfe"):
        text = data.decode("utf-16")
    elif data.startswith(b"\xef\xbb\xbf"):
        text = data[3:].decode("utf-8", errors="replace")
    else:
        text = data.decode("latin-1")
    triangles = 0
    pending = ""
    for line in text.splitlines():
        line = pending + line
        if line.endswith("\\"):
            pending = line[:-1] + " "
            continue
        pending = ""
        words = line.split()
        if words and words[0] == "f" and len(words) - 1 >= 3:
            triangles += len(words) - 1 - 2
    words = pending.split()
    if words and words[0] == "f" and len(words) - 1 >= 3:
        triangles += len(words) - 1 - 2
    return triangles


def glb_json(data):
    if len(data) < 20:
        raise Unreadable("short GLB")
    magic, version, _length = struct.unpack_from("<4sII", data, 0)
    # Version 1 holds the content length and a format (0: JSON) where
    # version 2 holds the first chunk's length and type.
    chunk_length, chunk_type = struct.unpack_from("<I4s", data, 12)
    if version == 1:
        json_chunk = chunk_type == b"\0\0\0\0"
    else:
        json_chunk = chunk_type == b"JSON"
    if magic != b"glTF" or not json_chunk or 20 + chunk_length > len(data):
        raise Unreadable("no GLB JSON chunk")
    return data[20:20 + chunk_length]


def item(collection, key):
    """An entry of a glTF list (2.0, by index) or object (1.0, by id)."""
    if isinstance(collection, list):
        if not isinstance(key, int) or isinstance(key, bool) or not 0 <= key < len(collection):
            raise Unreadable("index out of range")
        return collection[key]
    if isinstance(collection, dict):
        if not isinstance(key, str) or key not in collection:
            raise Unreadable("unknown id")
        return collection[key]
    raise Unreadable("not a list")


def keys(collection):
    if isinstance(collection, list):
        return range(len(collection))
    if isinstance(collection, dict):
        return collection.keys()
    raise Unreadable("not a list")


def primitive_triangles(gltf, primitive):
    mode = primitive.get("mode", 4)
    if mode in (0, 1, 2, 3):
        return 0
    if mode not in (4, 5, 6):
        raise Unreadable("unknown mode")
    accessors = gltf.get("accessors", [])
    if "indices" in primitive:
        count = item(accessors, primitive["indices"])["count"]
    else:
        count = item(accessors, primitive["attributes"]["POSITION"])["count"]
    if not isinstance(count, int) or count < 0:
        raise Unreadable("bad count")
    return count // 3 if mode == 4 else max(count - 2, 0)


def mesh_triangles(gltf, mesh_key):
    mesh = item(gltf.get("meshes", []), mesh_key)
    return sum(primitive_triangles(gltf, p) for p in mesh["primitives"])


def count_gltf(gltf):
    nodes = gltf.get("nodes", [])
    scenes = gltf.get("scenes")
    if scenes:
        scene_key = gltf.get("scene", 0 if isinstance(scenes, list) else next(iter(scenes)))
        roots = item(scenes, scene_key).get("nodes", [])
    else:
        children = set()
        for key in keys(nodes):
            children.update(item(nodes, key).get("children", []))
        roots = [key for key in keys(nodes) if key not in children]
    triangles = 0
    # Depth first; a node already on the path is a cycle and is not entered again.
    stack = [(root, frozenset()) for root in reversed(list(roots))]
    visits = 0
    while stack:
        key, path = stack.pop()
        if key in path:
            continue
        visits += 1
        if visits > 1000000:
            raise Unreadable("node tree too large")
        node = item(nodes, key)
        if "mesh" in node:
            triangles += mesh_triangles(gltf, node["mesh"])
        for mesh_key in node.get("meshes", []):
            triangles += mesh_triangles(gltf, mesh_key)
        inner = path | {key}
        for child in reversed(node.get("children", [])):
            stack.append((child, inner))
    return triangles


def count_3ds(data):
    def chunks(start, end):
        while start < end:
            if start + 6 > end:
                raise Unreadable("truncated chunk")
            chunk_id, length = struct.unpack_from("<HI", data, start)
            if length < 6 or start + length > end:
                raise Unreadable("bad chunk length")
            yield chunk_id, start + 6, start + length
            start += length

    def named_object(start, end):
        name_end = data.find(b"\0", start, end)
        if name_end < 0:
            raise Unreadable("unterminated name")
        triangles = 0
        for chunk_id, body, chunk_end in chunks(name_end + 1, end):
            if chunk_id == 0x4100:
                for face_id, faces, faces_end in chunks(body, chunk_end):
                    if face_id == 0x4120:
                        if faces + 2 > faces_end:
                            raise Unreadable("short face list")
                        triangles += struct.unpack_from("<H", data, faces)[0]
        return triangles

    if len(data) < 6 or struct.unpack_from("<H", data, 0)[0] != 0x4D4D:
        raise Unreadable("no main chunk")
    triangles = 0
    for main_id, main, main_end in chunks(0, len(data)):
        if main_id != 0x4D4D:
            continue
        for mesh_id, mesh, mesh_end in chunks(main, main_end):
            if mesh_id != 0x3D3D:
                continue
            for object_id, body, object_end in chunks(mesh, mesh_end):
                if object_id == 0x4000:
                    triangles += named_object(body, object_end)
    return triangles


def count_srf(data):
    if len(data) < 8:
        raise Unreadable("short SRF")
    polygons = struct.unpack_from("<i", data, 0)[0]
    if polygons < 0:
        raise Unreadable("negative polygon count")
    return polygons


def count_file(path):
    with open(path, "rb") as f:
        data = f.read()
    ext = os.path.splitext(path)[1].lower()
    if ext == ".obj":
        return count_obj(data)
    if ext in (".gltf", ".glb"):
        text = glb_json(data) if data.startswith(b"glTF") else data
        if text.startswith(b"\xef\xbb\xbf"):
            text = text[3:]
        gltf = json.loads(text.decode("utf-8"))
        if not isinstance(gltf, dict):
            raise Unreadable("no JSON object")
        return count_gltf(gltf)
    if ext == ".3ds":
        return count_3ds(data)
    if ext == ".srf":
        return count_srf(data)
    raise Unreadable("unknown kind")


def main(paths):
    total = 0
    for path in paths:
        try:
            total += count_file(path)
        except (Unreadable, OSError, ValueError, KeyError, TypeError, AttributeError,
                IndexError, struct.error, RecursionError):
            print("?")
            return 0
    print(total)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
