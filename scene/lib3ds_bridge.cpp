#include "scene/lib3ds_bridge.h"

#include <lib3ds/chunk.h>
#include <lib3ds/io.h>
#include <lib3ds/material.h>
#include <lib3ds/node.h>

#include <cstring>
#include <memory>
#include <mutex>

namespace brix {
namespace {

std::mutex lib3dsLock;

// A Lib3dsIo over a byte string that cannot read past it: short reads are
// zero-filled and leave a sticky error flag.
struct MemoryIo {
  const char* data;
  long size;
  long pos = 0;
  bool error = false;

  explicit MemoryIo(const std::string& bytes) : data(bytes.data()), size(static_cast<long>(bytes.size())) {}

  static Lib3dsBool Error(void* self) { return static_cast<MemoryIo*>(self)->error ? LIB3DS_TRUE : LIB3DS_FALSE; }
  static long Seek(void* self, long offset, Lib3dsIoSeek origin) {
    auto* io = static_cast<MemoryIo*>(self);
    long base = origin == LIB3DS_SEEK_SET ? 0 : origin == LIB3DS_SEEK_CUR ? io->pos : io->size;
    long target = base + offset;
    if (target < 0 || target > io->size) {
      io->error = true;
      return -1;
    }
    io->pos = target;
    return 0;
  }
  static long Tell(void* self) { return static_cast<MemoryIo*>(self)->pos; }
  static size_t Read(void* self, void* buffer, size_t size) {
    auto* io = static_cast<MemoryIo*>(self);
    const char* from = io->data + io->pos;
    size_t left = static_cast<size_t>(io->size - io->pos);
    if (size <= left) {
      // lib3ds reads one value at a time: copies of a known size are inlined.
      switch (size) {
        case 1: std::memcpy(buffer, from, 1); break;
        case 2: std::memcpy(buffer, from, 2); break;
        case 4: std::memcpy(buffer, from, 4); break;
        default: std::memcpy(buffer, from, size); break;
      }
      io->pos += static_cast<long>(size);
      return size;
    }
    std::memcpy(buffer, from, left);
    std::memset(static_cast<char*>(buffer) + left, 0, size - left);
    io->error = true;
    io->pos = io->size;
    return left;
  }
  static size_t Write(void*, const void*, size_t) { return 0; }
};

struct IoDeleter { void operator()(Lib3dsIo* io) const { lib3ds_io_free(io); } };
struct MaterialDeleter { void operator()(Lib3dsMaterial* m) const { lib3ds_material_free(m); } };
struct NodeDeleter { void operator()(Lib3dsNode* n) const { lib3ds_node_free(n); } };

std::unique_ptr<Lib3dsIo, IoDeleter> MakeIo(MemoryIo& memory) {
  return std::unique_ptr<Lib3dsIo, IoDeleter>(lib3ds_io_new(&memory, MemoryIo::Error, MemoryIo::Seek,
                                                            MemoryIo::Tell, MemoryIo::Read, MemoryIo::Write));
}

}  // namespace

bool Lib3dsReadMaterial(const std::string& chunkBytes, SourceMaterial& material) {
  std::lock_guard<std::mutex> guard(lib3dsLock);
  MemoryIo memory(chunkBytes);
  auto io = MakeIo(memory);
  std::unique_ptr<Lib3dsMaterial, MaterialDeleter> m(lib3ds_material_new());
  if (!io || !m) return false;
  // lib3ds starts a material with a grey diffuse colour; a material without
  // a diffuse chunk is black here.
  std::memset(m->diffuse, 0, sizeof m->diffuse);
  if (!lib3ds_material_read(m.get(), io.get()) || memory.error) return false;
  material.name = m->name;
  for (int k = 0; k < 3; ++k) material.diffuse[k] = m->diffuse[k];
  material.textureMap = m->texture1_map.name;
  return true;
}

bool Lib3dsReadNode(const std::string& chunkBytes, NodeRecord& node) {
  std::lock_guard<std::mutex> guard(lib3dsLock);
  MemoryIo memory(chunkBytes);
  auto io = MakeIo(memory);
  Lib3dsNode* raw = nullptr;
  switch (node.kind) {
    case LIB3DS_AMBIENT_NODE_TAG: raw = lib3ds_node_new_ambient(); break;
    case LIB3DS_OBJECT_NODE_TAG: raw = lib3ds_node_new_object(); break;
    case LIB3DS_CAMERA_NODE_TAG: raw = lib3ds_node_new_camera(); break;
    case LIB3DS_TARGET_NODE_TAG: raw = lib3ds_node_new_target(); break;
    case LIB3DS_LIGHT_NODE_TAG:
    case LIB3DS_SPOTLIGHT_NODE_TAG: raw = lib3ds_node_new_light(); break;
    case LIB3DS_L_TARGET_NODE_TAG: raw = lib3ds_node_new_spot(); break;
    default: return false;
  }
  std::unique_ptr<Lib3dsNode, NodeDeleter> n(raw);
  if (!io || !n) return false;
  n->node_id = 0;
  if (!lib3ds_node_read(n.get(), nullptr, io.get()) || memory.error) return false;
  node.name = n->name;
  node.parentId = n->parent_id;
  node.nodeId = n->node_id;
  if (node.kind == LIB3DS_OBJECT_NODE_TAG) node.instance = n->data.object.instance;
  return true;
}

}  // namespace brix
