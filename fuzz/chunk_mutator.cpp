// A mutator for the 3DS targets that knows the chunk tree: besides
// libFuzzer's own byte mutations it edits names in place (a hostile
// character, a hostile whole name, a character more), duplicates and removes
// whole chunks, and keeps the length of every enclosing chunk right, so that
// the mutated scene still opens and reaches the runs' use of names, counts
// and repeated meshes instead of failing in the chunk walk.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "common/bytes.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

using brix::LoadU16LE;
using brix::LoadU32LE;
using brix::StoreU32LE;

struct Chunk {
  std::size_t begin = 0;  // its header
  std::size_t end = 0;
  std::vector<std::size_t> ancestors;  // header offsets, outermost first
};

struct Text {
  std::size_t begin = 0;             // first character
  std::size_t length = 0;            // without the terminator
  std::vector<std::size_t> holders;  // headers of the chunks that enclose it
};

struct Tree {
  std::vector<Chunk> chunks;
  std::vector<Text> texts;
};

bool IsContainer(std::uint16_t id) {
  switch (id) {
    case 0x4D4D:
    case 0xC23D:
    case 0x3DAA:
    case 0x3D3D:
    case 0x4100:
    case 0xAFFF:
    case 0xA020:
    case 0xA200:
    case 0xB000: return true;
    default: return id >= 0xB001 && id <= 0xB007;
  }
}

// The zero-terminated text at pos below end; its length, or npos.
std::size_t TextLength(const std::uint8_t* data, std::size_t pos, std::size_t end) {
  const void* zero = std::memchr(data + pos, 0, end - pos);
  return zero ? std::size_t(static_cast<const std::uint8_t*>(zero) - (data + pos)) : std::string_view::npos;
}

void Walk(const std::uint8_t* data, std::size_t begin, std::size_t end, std::vector<std::size_t>& path, Tree& tree) {
  if (path.size() > 8) return;
  std::size_t pos = begin;
  while (end - pos >= 6) {
    const std::uint16_t id = LoadU16LE(data + pos);
    const std::uint32_t length = LoadU32LE(data + pos + 2);
    if (length < 6 || length > end - pos) return;
    const std::size_t chunkEnd = pos + length;
    tree.chunks.push_back({pos, chunkEnd, path});
    path.push_back(pos);
    std::size_t inner = pos + 6;
    const bool namedFirst =
        id == 0x4000 || id == 0x4130 || id == 0xA000 || id == 0xA300 || id == 0xB010 || id == 0xB011;
    if (namedFirst) {
      const std::size_t n = TextLength(data, inner, chunkEnd);
      if (n != std::string_view::npos) {
        tree.texts.push_back({inner, n, path});
        inner += n + 1;
      }
    }
    if (IsContainer(id) || id == 0x4000) {
      Walk(data, inner, chunkEnd, path, tree);
    } else if (id == 0x4120 && chunkEnd - inner >= 2) {
      const std::size_t faces = std::size_t(LoadU16LE(data + inner)) * 8 + 2;
      if (faces <= chunkEnd - inner) Walk(data, inner + faces, chunkEnd, path, tree);
    }
    path.pop_back();
    pos = chunkEnd;
  }
}

Tree Parse(const std::uint8_t* data, std::size_t size) {
  Tree tree;
  std::vector<std::size_t> path;
  Walk(data, 0, size, path, tree);
  return tree;
}

// Replaces [at, at + removed) by the bytes given, growing or shrinking every
// enclosing chunk by the difference. False when it does not fit.
bool Splice(std::uint8_t* data, std::size_t& size, std::size_t maxSize, std::size_t at, std::size_t removed,
            std::string_view bytes, const std::vector<std::size_t>& holders) {
  if (bytes.size() > removed && bytes.size() - removed > maxSize - size) return false;
  const std::size_t tail = size - at - removed;
  std::memmove(data + at + bytes.size(), data + at + removed, tail);
  if (!bytes.empty()) std::memcpy(data + at, bytes.data(), bytes.size());
  size = size - removed + bytes.size();
  for (std::size_t header : holders) {
    const std::uint32_t length = LoadU32LE(data + header + 2);
    StoreU32LE(data + header + 2, std::uint32_t(length - removed + bytes.size()));
  }
  return true;
}

const std::string_view kHostileNames[] = {
    ".",     "..",
    "../x",  "../../../../escape",
    "a/b",   "/abs",
    "a\\b",  "a\nb",
    "a\rb",  "a\r\nb",
    "\x01",  "1..",
    "1/x",   "1a\nb",
    "SIT\n", "SIT_a/b",
    "O_..",  "O_a/b",
    "O3_.",  "E1\nx",
    "I1/x",  "P1..",
    "_a\nb", "",
    "BBOX",  "1",
    "SIT",   "O_",
    "E",     "I",
    "P",     "_",
    "__x",   "0123456789012345678901234567890123456789012345678901234567890123",
};
const char kHostileChars[] = {'/', '\\', '.', '\n', '\r', '\x01', '\x7f', ' ', '_', '1', 'O', 'E', 'S', '\t'};

template <typename T, std::size_t N>
const T& Pick(const T (&items)[N], std::minstd_rand& random) {
  return items[random() % N];
}

std::size_t MutateText(std::uint8_t* data, std::size_t size, std::size_t maxSize, const Tree& tree,
                       std::minstd_rand& random) {
  if (tree.texts.empty()) return 0;
  const Text& text = tree.texts[random() % tree.texts.size()];
  std::size_t result = size;
  switch (random() % 3) {
    case 0:  // a hostile character in place
      if (text.length == 0) return 0;
      data[text.begin + random() % text.length] = std::uint8_t(Pick(kHostileChars, random));
      return size;
    case 1: {  // a hostile whole name
      const std::string_view name = Pick(kHostileNames, random);
      return Splice(data, result, maxSize, text.begin, text.length, name, text.holders) ? result : 0;
    }
    default: {  // one character more
      const char c = Pick(kHostileChars, random);
      return Splice(data, result, maxSize, text.begin + random() % (text.length + 1), 0, std::string_view(&c, 1),
                    text.holders)
                 ? result
                 : 0;
    }
  }
}

std::size_t MutateChunk(std::uint8_t* data, std::size_t size, std::size_t maxSize, const Tree& tree,
                        std::minstd_rand& random) {
  if (tree.chunks.size() < 2) return 0;
  // Not the top chunk: it has no parent whose length could follow.
  const Chunk& chunk = tree.chunks[1 + random() % (tree.chunks.size() - 1)];
  std::size_t result = size;
  if (random() % 2 == 0) {
    const std::string copy(reinterpret_cast<const char*>(data + chunk.begin), chunk.end - chunk.begin);
    return Splice(data, result, maxSize, chunk.end, 0, copy, chunk.ancestors) ? result : 0;
  }
  return Splice(data, result, maxSize, chunk.begin, chunk.end - chunk.begin, {}, chunk.ancestors) ? result : 0;
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
  std::minstd_rand random(seed);
  const unsigned choice = random() % 4;
  if (choice < 2) {
    const Tree tree = Parse(data, size);
    const std::size_t mutated =
        choice == 0 ? MutateText(data, size, maxSize, tree, random) : MutateChunk(data, size, maxSize, tree, random);
    if (mutated != 0) return mutated;
  }
  return LLVMFuzzerMutate(data, size, maxSize);
}
