// The template UNI file of an articulated figure, as its writer makes it and
// its reader reads it. Text: each "\n" is stored as CR LF. Numbers have two
// decimals. The lines come in this order:
//
//   TEMPLATE <name>
//   (a blank line)
//   per part, in mesh order:
//     PART <name>
//     <tab>DIM <x> <y> <z>        the extents of the part's box
//     <tab>ORIGIN <x> <y> <z>     the joint origin from the box's minimum corner
//     (a blank line)
//   per joint:
//     (a blank line)
//     JOINT <name>                a default joint is named <parent>_<child>
//     <tab>FROM <parent> <x> <y> <z>
//     <tab>AXES X, Y, Z           a default joint; a described one has
//                                 "[-]X [-]Y [-]Z", "-" negating the axis
//     <tab>RANGE <lo>,<hi> <lo>,<hi> <lo>,<hi>   a described joint only
//     <tab>TO <child> 0 0 0
//
// Keywords are upper case and stand first on their line.
#pragma once

namespace brix::uni_format {

inline constexpr char kTemplate[] = "TEMPLATE";
inline constexpr char kPart[] = "PART";
inline constexpr char kDim[] = "DIM";
inline constexpr char kOrigin[] = "ORIGIN";
inline constexpr char kJoint[] = "JOINT";
inline constexpr char kFrom[] = "FROM";
inline constexpr char kAxes[] = "AXES";
inline constexpr char kRange[] = "RANGE";
inline constexpr char kTo[] = "TO";

// The lines a block must have, in file order (RANGE is optional).
inline constexpr const char* kPartLines[] = {kDim, kOrigin};
inline constexpr const char* kJointLines[] = {kFrom, kAxes, kTo};

// Between the parent's and the child's name in a default joint's name.
inline constexpr char kDefaultJointSeparator = '_';
// A default joint's AXES.
inline constexpr char kDefaultAxes[] = "X, Y, Z";
// A described joint's AXES: the three letters in this order, each after an
// optional kNegated, separated by blanks.
inline constexpr char kAxisLetters[] = "XYZ";
inline constexpr char kNegated = '-';
// RANGE: three pairs, the low and the high end separated by this.
inline constexpr char kRangeSeparator = ',';
// TO: the joint from the child's origin, always there.
inline constexpr char kChildOffset[] = "0 0 0";

}  // namespace brix::uni_format
