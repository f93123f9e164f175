/*
 * Decodes a byte string into SRF records, front to back, with one cursor shared by all sections.
 * ParseSrf first checks from the two header counts that the whole base fits, then reads its
 * sections without further length checks and gathers their faults. Only a faultless base leads on
 * to the variant blocks, which are measured one by one because each name has its own length.
 * ReadSrf puts the file reading in front of this.
 */
#include "readers/srf_reader.h"

#include <cmath>

#include "common/bytes.h"
#include "readers/input_file.h"

namespace brix {
namespace {

namespace fmt = srf_format;

// Reads little-endian values from a byte string; the caller checks that
// they fit before it reads.
class SrfCursor {
public:
  explicit SrfCursor(std::string_view bytes) : bytes_(bytes) {}

  std::uint64_t pos() const { return pos_; }
  // Reads must not take pos_ past the end: this unsigned subtraction would wrap to a huge count
  // and the length checks that use it would pass.
  std::uint64_t left() const { return bytes_.size() - pos_; }

  std::uint32_t U32() {
    const std::uint32_t value = LoadU32LE(bytes_.data() + pos_);
    pos_ += 4;
    return value;
  }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  float F32() {
    const float value = LoadF32LE(bytes_.data() + pos_);
    pos_ += 4;
    return value;
  }
  std::uint8_t U8() { return LoadU8(bytes_.data() + pos_++); }
  std::string Text(std::size_t length) {
    // substr shortens a length that is too long, but pos_ still advances by all of it, so the
    // caller has to compare length with left() first.
    std::string text(bytes_.substr(pos_, length));
    pos_ += length;
    return text;
  }

private:
  std::string_view bytes_;
  std::uint64_t pos_ = 0;
};

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Reads count points; the first one that is no finite number is a problem.
void ReadPoints(SrfCursor& in, std::size_t count, std::vector<Vector3>& out, ProblemSink& problems,
                const std::string& what) {
  out.resize(count);
  bool reported = false;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t at = in.pos();
    Vector3& p = out[i];
    p.x = in.F32();
    p.y = in.F32();
    p.z = in.F32();
    // Reading goes on after a bad point so that the cursor ends at the next section; only the
    // report is limited to one per call, with the offset of the point's x.
    if (!reported && !Finite(p)) {
      problems.AtOffset(at, what + " " + std::to_string(i) + " is not a finite number");
      reported = true;
    }
  }
}

}  // namespace

std::uint64_t SrfBaseSize(std::uint64_t vertexCount, std::uint64_t polygonCount) {
  return fmt::BaseSize(vertexCount, polygonCount);
}

Outcome ParseSrf(std::string_view bytes, ProblemSink& problems, SrfFile& srf) {
  srf = SrfFile{};
  SrfCursor in(bytes);
  if (bytes.size() < fmt::kHeaderSize) {
    problems.AtOffset(bytes.size(), "file cut short: the header needs " + std::to_string(fmt::kHeaderSize) +
                                        " bytes, the file has " + std::to_string(bytes.size()));
    return problems.outcome();
  }
  const std::int32_t polygonCount = in.I32();
  const std::int32_t vertexCount = in.I32();
  if (polygonCount < 0) problems.AtOffset(0, "polygon count " + std::to_string(polygonCount) + " is negative");
  if (vertexCount < 0)
    problems.AtOffset(fmt::kCountSize, "vertex count " + std::to_string(vertexCount) + " is negative");
  // Both counts are tested before leaving, so a header with two negative counts gives two
  // problems. Past this line the casts to unsigned are exact; -1 would have become 2^64 - 1.
  if (polygonCount < 0 || vertexCount < 0) return problems.outcome();
  const std::uint64_t P = std::uint64_t(polygonCount), V = std::uint64_t(vertexCount);
  // Both counts are below 2^31, so the size cannot wrap.
  const std::uint64_t baseSize = SrfBaseSize(V, P);
  // The base reads below rely on this single comparison. Extra bytes are no fault here: they are
  // taken as variant blocks later.
  if (baseSize > bytes.size()) {
    problems.AtOffset(bytes.size(), "file cut short: " + std::to_string(P) + " polygons and " + std::to_string(V) +
                                        " vertices need " + std::to_string(baseSize) +
                                        " bytes before the variants, the file has " + std::to_string(bytes.size()));
    return problems.outcome();
  }

  ReadPoints(in, V, srf.positions, problems, "position of vertex");
  srf.polygons.resize(P);
  for (std::uint64_t p = 0; p < P; ++p) {
    for (std::size_t k = 0; k < fmt::kCornersPerPolygon; ++k) {
      const std::uint64_t at = in.pos();
      const std::uint32_t index = in.U32();
      srf.polygons[p][k] = index;
      // The unsigned comparison also catches a stored -1: it reads as 4294967295, and V is at most
      // 2147483647. The full() test saves building messages that the sink would drop.
      if (index >= V && !problems.full())
        problems.AtOffset(at, "polygon " + std::to_string(p) + " corner " + std::to_string(k) + " names vertex " +
                                  std::to_string(index) + ", past the vertex count " + std::to_string(V));
    }
  }
  ReadPoints(in, V, srf.normals, problems, "normal of vertex");
  for (std::size_t k = 0; k < fmt::kFixedIntegerCount; ++k) {
    const std::uint64_t at = in.pos();
    const std::int32_t value = in.I32();
    if (value != fmt::kFixedIntegerValue)
      problems.AtOffset(at, "fixed integer " + std::to_string(k) + " is " + std::to_string(value) + ", not " +
                                std::to_string(fmt::kFixedIntegerValue));
  }
  // Coordinates are stored corner by corner: corner 0 of every polygon, then corner 1 of every
  // polygon, and so on. Each corner reports its first bad pair at most.
  for (std::size_t corner = 0; corner < fmt::kCornersPerPolygon; ++corner) {
    srf.cornerUVs[corner].resize(P);
    bool reported = false;
    for (std::uint64_t p = 0; p < P; ++p) {
      const std::uint64_t at = in.pos();
      TexCoord& t = srf.cornerUVs[corner][p];
      t.u = in.F32();
      t.v = in.F32();
      if (!reported && !(std::isfinite(t.u) && std::isfinite(t.v))) {
        problems.AtOffset(at, "corner " + std::to_string(corner) + " texture coordinate of polygon " +
                                  std::to_string(p) + " is not a finite number");
        reported = true;
      }
    }
  }
  const std::uint64_t polygonBytes = fmt::kPolygonZeroBytes * P;
  for (std::uint64_t i = 0; i < polygonBytes + fmt::kClosingZeroBytes; ++i) {
    const std::uint64_t at = in.pos();
    const std::uint8_t value = in.U8();
    if (value != 0) {
      problems.AtOffset(at, i < polygonBytes
                                ? "polygon " + std::to_string(i) + "'s byte is " + std::to_string(value) + ", not 0"
                                : "byte " + std::to_string(i - polygonBytes) + " of the " +
                                      std::to_string(fmt::kClosingZeroBytes) + " closing zero bytes is " +
                                      std::to_string(value));
      // Stops with the cursor short of the variants; that is enough because the problem just added
      // makes the next check return.
      break;
    }
  }
  // any() sees whatever the sink holds, so the sink has to be without problems on entry, or a
  // faultless base would stop here as well.
  if (problems.any()) return problems.outcome();

  // Variant blocks run to the end of the file; each holds as many positions
  // as the base has vertices.
  const std::uint64_t positionBytes = fmt::kPointSize * V;
  // Each pass consumes at least the four bytes of the name length, so the loop ends even with V 0
  // and empty names.
  while (in.left() > 0) {
    const std::uint64_t begin = in.pos();
    const std::string which = "variant " + std::to_string(srf.variants.size());
    if (srf.variants.size() == kMaxSrfVariants) {
      problems.AtOffset(
          begin, "more than " + std::to_string(kMaxSrfVariants) + " variant blocks: more than any file Brix writes");
      return problems.outcome();
    }
    if (in.left() < fmt::kCountSize) {
      problems.AtOffset(begin, which + " block cut short: its name length needs " + std::to_string(fmt::kCountSize) +
                                   " bytes, " + std::to_string(in.left()) + " are left");
      return problems.outcome();
    }
    const std::uint32_t nameLength = in.U32();
    // Comparing with left() avoids a sum that could wrap. With 6 bytes left after the length
    // field, a length of 6 passes and 7 is refused.
    if (nameLength > in.left()) {
      problems.AtOffset(begin, which + " block cut short: its name of " + std::to_string(nameLength) +
                                   " bytes needs more than the " + std::to_string(in.left()) + " bytes left");
      return problems.outcome();
    }
    SrfVariant variant;
    variant.offset = begin;
    variant.name = in.Text(nameLength);
    if (positionBytes > in.left()) {
      problems.AtOffset(in.pos(), which + " " + QuoteText(variant.name) + " cut short: its " + std::to_string(V) +
                                      " positions need " + std::to_string(positionBytes) + " bytes, " +
                                      std::to_string(in.left()) + " are left");
      return problems.outcome();
    }
    ReadPoints(in, V, variant.positions, problems, which + " " + QuoteText(variant.name) + " position of vertex");
    srf.variants.push_back(std::move(variant));
    if (problems.any()) return problems.outcome();
  }
  return {};
}

Outcome ReadSrf(const std::string& path, ReadProblems& problems, SrfFile& srf) {
  return ReadInputWith(path, problems, srf, ParseSrf);
}

}  // namespace brix
