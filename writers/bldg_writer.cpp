#include "writers/bldg_writer.h"

#include "common/run_context.h"
#include "common/number_format.h"
#include "common/output_file.h"
#include "writers/finite_values.h"

namespace brix {
namespace {

// The engine's format ends these lines in "\r\n", which text mode stores as
// CR CR LF.
void WriteObject(OutputFile& file, const PolyMesh& object) {
  file.Write("\tOBJECT " + object.srfName + " " + Format2(object.origin.x) + "," + Format2(object.origin.y) +
             "," + Format2(object.origin.z) + "\r\n");
}

std::string CornerList(const BuildingSide& side) {
  return FormatInt(side.corners[0]) + ", " + FormatInt(side.corners[1]) + ", " + FormatInt(side.corners[2]) +
         ", " + FormatInt(side.corners[3]);
}

void WriteSides(OutputFile& file, const Region& region, std::int32_t kind, const char* keyword) {
  for (const BuildingSide& side : region.sides) {
    if (side.kind != kind) continue;
    file.Write(std::string("\t") + keyword + " " + CornerList(side) + " \t//" + SideName(side.direction) + " (" +
               side.meshName + ")\n");
  }
}

void WriteRegion(OutputFile& file, std::uint16_t number, const Region& region) {
  file.Write("\r\nREGION\t// " + FormatInt(number) + "\r\n");
  WriteSides(file, region, kExteriorSide, "ESIDE");
  file.Write("\n");
  WriteSides(file, region, kInteriorSide, "ISIDE");
  file.Write("\n");
  for (const BuildingSide& side : region.sides)
    if (side.kind == kPortal) file.Write("\tPORTAL " + CornerList(side) + "\n");
  for (const PolyMeshPtr& object : region.objects) WriteObject(file, *object);
}

}  // namespace

Status WriteBldg(const RunContext& run, const std::string& path, const std::string& objectName, const std::string& soulClass,
                 const Building& building) {
  FiniteCheck finite;
  for (const Vector3& p : building.pool.points) finite(p, "");
  for (const PolyMeshPtr& object : building.objects) finite(object->origin, object->name);
  for (const auto& entry : building.regions)
    for (const PolyMeshPtr& object : entry.second.objects) finite(object->origin, object->name);
  if (finite.failed) {
    LogNotFinite(run, finite.meshName, path);
    return E_FAIL;
  }

  OutputFile file;
  if (Outcome opened = file.Open(run, path, FileMode::Text); !opened) return ShowFileFailure(run, opened);

  file.Write("BUILDING " + objectName + "\n");
  file.Write("\n\tSOUL " + soulClass + "\n");
  file.Write("\n");
  AppendLog(run, "Writing " + FormatInt(std::int64_t(building.pool.points.size())) + " vertices\r\n");
  for (std::size_t i = 0; i < building.pool.points.size(); ++i) {
    const Vector3& p = building.pool.points[i];
    file.Write("\tVERTEX " + Format3(p.x) + " " + Format3(p.y) + " " + Format3(p.z) + " // " +
               FormatInt(std::int64_t(i)) + "\n");
  }
  file.Write("\n");
  for (const PolyMeshPtr& object : building.objects) WriteObject(file, *object);
  AppendLog(run, "Writing " + FormatInt(std::int64_t(building.regions.size())) + " region(s)\r\n");
  for (const auto& [number, region] : building.regions) WriteRegion(file, number, region);
  return ShowFileFailure(run, file.Commit());
}

}  // namespace brix
