#include "writers/bldg_writer.h"

#include <limits>

#include "common/run_context.h"
#include "common/number_format.h"
#include "common/output_file.h"
#include "formats/bldg_format.h"
#include "writers/finite_values.h"
#include "writers/file_limits_check.h"

namespace brix {
namespace {

namespace fmt = bldg_format;

static_assert(fmt::kMaxRegionNumber == std::numeric_limits<std::uint16_t>::max(),
              "regions are numbered by a 16-bit unsigned integer");

// "<tab>KEYWORD rest"
std::string Tabbed(const char* keyword, std::string_view rest) {
  return "\t" + std::string(keyword) + " " + std::string(rest);
}

// The engine's format ends these lines in "\r\n", which text mode stores as
// CR CR LF.
void WriteObject(OutputFile& file, const PolyMesh& object) {
  file.Write(Tabbed(fmt::kObject, object.srfName + " " + Format2(object.origin.x) + fmt::kSeparator +
                                      Format2(object.origin.y) + fmt::kSeparator + Format2(object.origin.z)) +
             "\r\n");
}

std::string CornerList(const BuildingSide& side) {
  const std::string between = std::string(1, fmt::kSeparator) + " ";
  return FormatInt(side.corners[0]) + between + FormatInt(side.corners[1]) + between + FormatInt(side.corners[2]) +
         between + FormatInt(side.corners[3]);
}

void WriteSides(OutputFile& file, const Region& region, std::int32_t kind, const char* keyword) {
  for (const BuildingSide& side : region.sides) {
    if (side.kind != kind) continue;
    file.Write(Tabbed(keyword, CornerList(side)) + " \t" + fmt::kComment + SideName(side.direction) + fmt::kMeshOpen +
               side.meshName + fmt::kMeshClose + "\n");
  }
}

void WriteRegion(OutputFile& file, std::uint16_t number, const Region& region) {
  file.Write("\r\n" + std::string(fmt::kRegion) + "\t" + fmt::kComment + " " + FormatInt(number) + "\r\n");
  WriteSides(file, region, kExteriorSide, fmt::kExteriorSide);
  file.Write("\n");
  WriteSides(file, region, kInteriorSide, fmt::kInteriorSide);
  file.Write("\n");
  for (const BuildingSide& side : region.sides)
    if (side.kind == kPortal) file.Write(Tabbed(fmt::kPortal, CornerList(side)) + "\n");
  for (const PolyMeshPtr& object : region.objects) WriteObject(file, *object);
}

}  // namespace

Outcome WriteBldg(const RunContext& run, const std::string& path, const std::string& objectName,
                  const std::string& soulClass, const Building& building) {
  FiniteCheck finite;
  for (const Vector3& p : building.pool.points) finite(p, "");
  for (const PolyMeshPtr& object : building.objects) finite(object->origin, object->name);
  for (const auto& entry : building.regions)
    for (const PolyMeshPtr& object : entry.second.objects) finite(object->origin, object->name);
  if (finite.failed) {
    LogNotFinite(run, finite.meshName, path);
    return NotWritten(path);
  }

  // The lines that are not empty: BUILDING, SOUL, one per corner point and
  // per object, and per region its REGION line and one per side.
  std::size_t lines = 2 + building.pool.points.size() + building.objects.size();
  for (const auto& entry : building.regions) lines += 1 + entry.second.sides.size() + entry.second.objects.size();
  if (!WithinFileLimits(run, path, 0, lines)) return NotWritten(path);

  OutputFile file;
  if (Outcome opened = file.Open(run, path, FileMode::Text); !opened) return opened;

  file.Write(std::string(fmt::kBuilding) + " " + objectName + "\n");
  file.Write("\n" + Tabbed(fmt::kSoul, soulClass) + "\n");
  file.Write("\n");
  AppendLog(run, "Writing " + FormatCount(building.pool.points.size()) + " vertices\r\n");
  for (std::size_t i = 0; i < building.pool.points.size(); ++i) {
    const Vector3& p = building.pool.points[i];
    file.Write(Tabbed(fmt::kVertex, Format3(p.x) + " " + Format3(p.y) + " " + Format3(p.z)) + " " + fmt::kComment +
               " " + FormatInt(std::int64_t(i)) + "\n");
  }
  file.Write("\n");
  for (const PolyMeshPtr& object : building.objects) WriteObject(file, *object);
  AppendLog(run, "Writing " + FormatCount(building.regions.size()) + " region(s)\r\n");
  for (const auto& [number, region] : building.regions) WriteRegion(file, number, region);
  return file.Commit();
}

}  // namespace brix
