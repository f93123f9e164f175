// The 4x4 matrices of glTF node transforms and skins: a node's local
// matrix, products, a point through a matrix, and whether one mirrors.
#pragma once

#include <array>

#include "scene/gltf/tinygltf.h"

namespace brix::gltf {

// A column-major 4x4 matrix, as glTF stores one.
using Matrix = std::array<double, 16>;
inline constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

Matrix Multiply(const Matrix& a, const Matrix& b);

// The node's matrix, or its translation times rotation times scale.
Matrix LocalMatrix(const tinygltf::Node& node);

// One coordinate of the matrix times the point (x, y, z, 1). Terms with a
// coefficient of 0 are left out rather than added, so that a coordinate
// passes an identity unchanged, the sign of a zero included.
double Transformed(const Matrix& m, int row, double x, double y, double z);

// The determinant of the upper left 3x3: negative for a mirroring matrix.
double Determinant3(const Matrix& m);

}  // namespace brix::gltf
