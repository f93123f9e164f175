// The .Bldg building file, as its writer makes it and its reader reads it.
// Text: each "\n" is stored as CR LF, so the "\r\n" that some lines end in
// is stored as CR CR LF. Corner points have three decimals, object
// positions two. The lines come in this order:
//
//   BUILDING <name>
//   (a blank line)
//   <tab>SOUL <soul class>
//   (a blank line)
//   <tab>VERTEX <x> <y> <z> // <n>       one per corner point, n counting from 0
//   (a blank line)
//   <tab>OBJECT <srf name> <x>,<y>,<z>\r\n   the building-wide objects
//   per region, in ascending region number (0 to 65535):
//     \r\nREGION<tab>// <number>\r\n
//     <tab>ESIDE <a>, <b>, <c>, <d> <tab>//<direction> (<mesh>)   exterior sides
//     (a blank line)
//     <tab>ISIDE <a>, <b>, <c>, <d> <tab>//<direction> (<mesh>)   interior sides
//     (a blank line)
//     <tab>PORTAL <a>, <b>, <c>, <d>
//     <tab>OBJECT ...                    the region's objects
//
// A side's a to d are VERTEX numbers; its direction is the axis its normal
// points along most.
#pragma once

#include <cstdint>

namespace brix::bldg_format {

inline constexpr char kBuilding[] = "BUILDING";
inline constexpr char kSoul[] = "SOUL";
inline constexpr char kVertex[] = "VERTEX";
inline constexpr char kObject[] = "OBJECT";
inline constexpr char kRegion[] = "REGION";
inline constexpr char kExteriorSide[] = "ESIDE";
inline constexpr char kInteriorSide[] = "ISIDE";
inline constexpr char kPortal[] = "PORTAL";

// What follows a VERTEX's coordinates, a REGION and a side's corners.
inline constexpr char kComment[] = "//";
// Between a side's four corners (with a blank after it), and between an
// object's coordinates.
inline constexpr char kSeparator = ',';
// A side's comment: the direction, then the mesh's name in these.
inline constexpr char kMeshOpen[] = " (";
inline constexpr char kMeshClose = ')';

inline constexpr std::int32_t kMaxRegionNumber = 65535;

// The six directions of a side, numbered 1 to 6 in this order.
inline constexpr const char* kDirections[] = {"xplus", "xminus", "yplus", "yminus", "zplus", "zminus"};

}  // namespace brix::bldg_format
