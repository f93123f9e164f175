// The frame of a scene read through assimp: its node transforms in double
// precision, and the turn from the file's axes to the z-up frame of a .3ds.
// assimp brings a Collada scene to y up itself (its up_axis); an FBX scene
// keeps the axes its file declares (UpAxis, FrontAxis, CoordAxis and their
// signs), which are turned here to y up, right handed, front towards +z.
// The unit a file declares is read here too, as the size of one of its
// units in Brix's units, which are metres: the unit of a .3ds Blender
// writes and of glTF.
#pragma once

#include <array>
#include <string>

#include "common/result.h"

struct aiMetadata;

namespace brix {

// A row-major 4x4 matrix for column vectors, as assimp stores one.
using Matrix4 = std::array<std::array<double, 4>, 4>;
inline constexpr Matrix4 kIdentity4 = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

struct Vector3d {
  double x = 0, y = 0, z = 0;
};

Matrix4 Multiply(const Matrix4& a, const Matrix4& b);

// The matrix times the point (x, y, z, 1). Terms with a coefficient of 0
// are left out rather than added, so that a coordinate passes an identity
// or an axis turn unchanged, the sign of a zero included.
Vector3d Transform(const Matrix4& m, Vector3d p);

// The determinant of the upper left 3x3: negative for a mirroring matrix.
double Determinant3(const Matrix4& m);

// The matrix followed by the turn from y up to z up, (x, y, z) ->
// (x, -z, y), as the glTF and OBJ readers turn their points.
Matrix4 ToZUp(const Matrix4& m);

// The turn from the axes an FBX file's metadata declares to y up (the
// identity without them, and for every other format); fails saying why the
// axes cannot be used (not three different axes, a sign other than 1 or -1).
Outcome SceneFrame(const aiMetadata* metadata, Matrix4& frame);

// The unit an FBX file's metadata declares: UnitScaleFactor, in
// centimetres (1 where it has none), which assimp reads as a float: given
// back as the decimal that float is written with. Fails saying why when it
// is not a positive finite number.
Outcome FbxUnit(const aiMetadata* metadata, double& unit);

// The unit of a Collada file (<unit meter>, in metres), which assimp has
// multiplied into the root node's transform as a float: taken out of root
// again, and given back as the decimal that float is written with, as the
// author wrote it. Fails saying why when it is not a positive finite
// number.
Outcome TakeColladaUnit(Matrix4& root, double& unit);

// Why a unit cannot be used, as FbxUnit and TakeColladaUnit say it.
std::string UnusableUnitReason(const char* setting, float value);

// The shortest text that reads back as the number.
std::string UnitText(double unit);

}  // namespace brix
