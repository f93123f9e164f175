// What a person wants to know of a .Bldg file at a glance, beyond its
// records: the sides whose four corners do not lie in one plane.
#pragma once

#include <cstddef>
#include <vector>

#include "readers/bldg_reader.h"

namespace brix {

// How far a corner may lie from its side's plane before the side counts as
// not flat: the file's corner points carry three decimals.
inline constexpr double kSidePlaneTolerance = 0.01;

struct BldgBentSide {
  std::size_t region = 0;  // index into BldgFile::regions
  std::size_t side = 0;    // index into that region's sides
  double distance = 0;     // of the farthest corner from the side's plane
};

struct BldgSummary {
  std::size_t exteriorSides = 0, interiorSides = 0, portals = 0, regionObjects = 0;
  std::vector<BldgBentSide> bentSides;
};

// The records must come from a successful read (every corner a vertex).
BldgSummary SummarizeBldg(const BldgFile& bldg);

// The largest distance of a corner from the plane that fits the four
// (Newell's normal through their centre); 0 when they lie on one line.
double DistanceFromPlane(const TextPoint (&corners)[4]);

}  // namespace brix
