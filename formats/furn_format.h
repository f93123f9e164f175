// The .Furn furniture file, as its writer makes it and its reader reads it.
// Text: each "\n" is stored as CR LF. The seat's members have two decimals,
// scales and positions three. The lines come in this order:
//
//   ASM <object name>
//   CAT FUR
//   SOUL <soul class>
//   the seat, for furniture that can be sat on:
//     MEMBER m_fSit := TRUE
//     MEMBER m_sSides := "<sides>"
//     MEMBER m_dY := <height>                 then m_dX0, m_dZ0 ... m_dX3, m_dZ3:
//     MEMBER m_dX0 := <x> ...                 the box midpoint minus each
//                                             corner of the seat's footprint
//   SCALE <x> <y> <z>                         a hundredth of the box's extent
//   (a blank line)
//   per part, in mesh order:
//     _<name>:<tab>SCALE <x> <y> <z>          its extent as a fraction of the box's
//     <tab>POS <x> <y> <z>                    its centre from the box midpoint in
//                                             hundredths, when 1 or more away
//     <tab>SRF <file name>
//     <tab>PAINT <texture map> or <tab>PAINT RGB <r>,<g>,<b>   when it has one
//     (a blank line)
#pragma once

namespace brix::furn_format {

inline constexpr char kAsm[] = "ASM";
inline constexpr char kCategory[] = "CAT";
inline constexpr char kFurnitureCategory[] = "FUR";  // what CAT says in a file Brix writes
inline constexpr char kSoul[] = "SOUL";
inline constexpr char kScale[] = "SCALE";  // the box's, and each part entry's
// The box's SCALE: its extent times this, in single precision.
inline constexpr float kBoxScale = 0.01f;

// "MEMBER <name> := <value>"
inline constexpr char kMember[] = "MEMBER";
inline constexpr char kAssign[] = ":=";
inline constexpr char kSit[] = "m_fSit";  // the seat's first member, always TRUE
inline constexpr char kTrue[] = "TRUE";
inline constexpr char kSides[] = "m_sSides";  // in double quotes
inline constexpr char kQuote = '"';
// The seat's numbers, in file order.
inline constexpr const char* kSeatNumbers[] = {"m_dY",  "m_dX0", "m_dZ0", "m_dX1", "m_dZ1",
                                               "m_dX2", "m_dZ2", "m_dX3", "m_dZ3"};

// A part entry opens with "_<name>:" and a tab before its SCALE.
inline constexpr char kPartStart = '_';
inline constexpr char kPartNameEnd = ':';
inline constexpr char kPos[] = "POS";
inline constexpr char kSrf[] = "SRF";
inline constexpr char kPaint[] = "PAINT";
// "PAINT RGB r,g,b": each component from 0 to kMaxColour.
inline constexpr char kRgb[] = "RGB";
inline constexpr char kColourSeparator = ',';
inline constexpr int kMaxColour = 255;

}  // namespace brix::furn_format
