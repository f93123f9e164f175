#include "scene/assimp/assimp_frame.h"

#include <assimp/scene.h>

#include <charconv>
#include <cmath>
#include <cstdint>

#include "common/number_format.h"

namespace brix {

Matrix4 Multiply(const Matrix4& a, const Matrix4& b) {
  Matrix4 out{};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      double sum = 0;
      bool any = false;
      for (int k = 0; k < 4; ++k) {
        if (a[r][k] == 0 || b[k][c] == 0) continue;
        sum = any ? sum + a[r][k] * b[k][c] : a[r][k] * b[k][c];
        any = true;
      }
      out[r][c] = sum;
    }
  return out;
}

Vector3d Transform(const Matrix4& m, Vector3d p) {
  const double in[4] = {p.x, p.y, p.z, 1};
  double out[3];
  for (int r = 0; r < 3; ++r) {
    double sum = 0;
    bool any = false;
    for (int k = 0; k < 4; ++k) {
      if (m[r][k] == 0) continue;
      sum = any ? sum + m[r][k] * in[k] : m[r][k] * in[k];
      any = true;
    }
    out[r] = sum;
  }
  return {out[0], out[1], out[2]};
}

double Determinant3(const Matrix4& m) {
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

Matrix4 ToZUp(const Matrix4& m) {
  constexpr Matrix4 kTurn = {{{1, 0, 0, 0}, {0, 0, -1, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}}};
  return Multiply(kTurn, m);
}

namespace {

// An integer entry of the metadata, whichever integer type the importer
// stored it as.
bool MetaInt(const aiMetadata& metadata, const char* key, std::int64_t& value) {
  std::int32_t i32 = 0;
  if (metadata.Get(key, i32)) {
    value = i32;
    return true;
  }
  std::uint64_t u64 = 0;
  if (metadata.Get(key, u64)) {
    value = std::int64_t(u64);
    return true;
  }
  return false;
}

bool UsableUnit(double unit) { return std::isfinite(unit) && unit > 0; }

std::string ShortestText(const auto value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// The decimal a float is written with (the shortest that reads back as
// it), times 10 to the power shift, as the double nearest to it.
double WrittenDecimal(float value, int shift) {
  char buffer[48];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  std::string text(buffer, written.ptr);
  const std::size_t e = text.find('e');
  int exponent = 0;
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);
  text = text.substr(0, e) + "e" + std::to_string(exponent + shift);
  double out = 0;
  std::from_chars(text.data(), text.data() + text.size(), out);
  return out;
}

}  // namespace

std::string UnitText(double unit) { return ShortestText(unit); }

std::string UnusableUnitReason(const char* setting, float value) {
  return std::string("its unit (") + setting + " " + ShortestText(value) + ") is not a positive number";
}

Outcome FbxUnit(const aiMetadata* metadata, double& unit) {
  unit = 1;
  if (!metadata) return {};
  double stored = 1;
  float centimetres = 1;
  if (metadata->Get("UnitScaleFactor", stored)) centimetres = float(stored);
  else metadata->Get("UnitScaleFactor", centimetres);
  if (!UsableUnit(centimetres)) return Error::Malformed(UnusableUnitReason("UnitScaleFactor", centimetres));
  unit = WrittenDecimal(centimetres, -2);
  return {};
}

Outcome TakeColladaUnit(Matrix4& root, double& unit) {
  // root is the unit times the turn of the file's up axis: every entry of
  // the first column but one is 0, that one is the unit or its negative,
  // and the sign of the determinant is the unit's.
  float scale = 0;
  bool finite = true;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      finite = finite && std::isfinite(root[r][c]);
      if (c == 0 && std::fabs(root[r][0]) > scale) scale = float(std::fabs(root[r][0]));
    }
  if (Determinant3(root) < 0) scale = -scale;
  if (!finite) scale = NAN;  // an infinite unit too: assimp leaves no entry of it finite
  if (!UsableUnit(scale)) return Error::Malformed(UnusableUnitReason("meter", scale));
  unit = WrittenDecimal(scale, 0);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) root[r][c] /= double(scale);
  return {};
}

Outcome SceneFrame(const aiMetadata* metadata, Matrix4& frame) {
  frame = kIdentity4;
  if (!metadata) return {};
  // The file's axis and sign of each canonical direction: right (x), up
  // (y), front (z).
  static constexpr const char* kKeys[3][2] = {
      {"CoordAxis", "CoordAxisSign"}, {"UpAxis", "UpAxisSign"}, {"FrontAxis", "FrontAxisSign"}};
  std::int64_t axis[3], sign[3];
  bool any = false;
  for (int k = 0; k < 3; ++k) {
    const bool hasAxis = MetaInt(*metadata, kKeys[k][0], axis[k]);
    const bool hasSign = MetaInt(*metadata, kKeys[k][1], sign[k]);
    if (!hasAxis) axis[k] = k;
    if (!hasSign) sign[k] = 1;
    any = any || hasAxis || hasSign;
  }
  if (!any) return {};
  for (int k = 0; k < 3; ++k) {
    if (axis[k] < 0 || axis[k] > 2)
      return Error::Malformed("its axis settings name axis " + FormatInt(axis[k]) + ", not 0, 1 or 2");
    if (sign[k] != 1 && sign[k] != -1)
      return Error::Malformed("its axis settings give a sign of " + FormatInt(sign[k]));
  }
  if (axis[0] == axis[1] || axis[1] == axis[2] || axis[0] == axis[2])
    return Error::Malformed("its axis settings do not name three different axes");
  Matrix4 turn{};
  turn[3][3] = 1;
  for (int k = 0; k < 3; ++k) turn[k][std::size_t(axis[k])] = double(sign[k]);
  frame = turn;
  return {};
}

}  // namespace brix
