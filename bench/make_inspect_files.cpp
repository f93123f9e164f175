// Writes the large engine files that brix-inspect's memory and time are
// measured on (bench/inspect_memory.sh), made by the tests' own encoders:
//   big.SRF         2 M vertices and 2 M polygons (146 MB)
//   variants.SRF    one vertex and 65,536 variants
//   long-name.Bldg  a building whose name is 10 MB long
//   huge.Bldg       a building whose corners lie from 1e39 to 1e299 away
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/readers/encode_records.h"

namespace {

bool Write(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  return bool(out);
}

brix::BldgRegion OneRoom(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
  brix::BldgRegion region;
  brix::BldgSide side;
  side.corners = {a, b, c, d};
  side.direction = "zplus";
  side.meshName = "E1wall";
  region.sides.push_back(side);
  return region;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace brix;
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_inspect_files DIR\n");
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";

  SrfFile big;
  const std::size_t n = 2'000'000;
  big.positions.resize(n);
  big.normals.assign(n, Vector3{0, 0, 1});
  for (std::size_t i = 0; i < n; ++i) big.positions[i] = Vector3{float(i % 1000), float(i / 1000), 0.5f};
  big.polygons.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const auto a = std::uint32_t(i), b = std::uint32_t((i + 1) % n), c = std::uint32_t((i + 2) % n);
    big.polygons[i] = {a, b, c, c};
  }
  for (auto& corner : big.cornerUVs) corner.assign(n, TexCoord{0.25f, 0.75f});

  SrfFile variants;
  variants.positions = {Vector3{1, 2, 3}};
  variants.normals = {Vector3{0, 0, 1}};
  for (std::size_t i = 0; i < srf_format::kMaxVariants; ++i)
    variants.variants.push_back({"pose-" + std::to_string(100000 + i) + "-smile", {Vector3{1, 2, 3.5f}}, 0});

  BldgFile longName;
  longName.name = std::string(10u << 20, 'n');
  longName.vertices = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
  longName.regions.push_back(OneRoom(0, 1, 2, 3));

  BldgFile huge;
  huge.name = "huge";
  // Each side has three corners of a room and one far beyond single
  // precision.
  for (int e = 39; e <= 299; e += 20) {
    const double v = std::stod("1e" + std::to_string(e));
    huge.vertices.push_back({0, 0, 0});
    huge.vertices.push_back({100, 0, 0});
    huge.vertices.push_back({100, 100, 0});
    huge.vertices.push_back({v, 100, v});
  }
  for (std::int32_t k = 0; k + 3 < std::int32_t(huge.vertices.size()); k += 4) {
    BldgRegion room = OneRoom(k, k + 1, k + 2, k + 3);
    room.number = k / 4;
    huge.regions.push_back(room);
  }

  const bool ok =
      Write(dir + "big.SRF", test::EncodeSrf(big)) && Write(dir + "variants.SRF", test::EncodeSrf(variants)) &&
      Write(dir + "long-name.Bldg", test::EncodeBldg(longName)) && Write(dir + "huge.Bldg", test::EncodeBldg(huge));
  if (!ok) std::fprintf(stderr, "make_inspect_files: cannot write into %s\n", argv[1]);
  return ok ? 0 : 1;
}
