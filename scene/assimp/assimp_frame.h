// The frame of a scene read through assimp: its node transforms in double
// precision, and the turn from the file's axes to the z-up frame of a .3ds.
// assimp brings a Collada scene to y up itself (its up_axis); an FBX scene
// keeps the axes its file declares (UpAxis, FrontAxis, CoordAxis and their
// signs), which are turned here to y up, right handed, front towards +z.
#pragma once

#include <array>
#include <string>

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
// identity without them, and for every other format); empty, or why the
// axes cannot be used (not three different axes, a sign other than 1 or -1).
std::string SceneFrame(const aiMetadata* metadata, Matrix4& frame);

}  // namespace brix
