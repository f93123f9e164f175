#include "writers/joint_descs.h"

#include <streambuf>

#include "common/ascii.h"
#include "common/number_format.h"
#include "common/read_file.h"

namespace brix {
namespace {

constexpr std::size_t kMaxLineLength = 4095;
constexpr std::size_t kMaxPartNameLength = 64;
constexpr std::size_t kMaxJointNameLength = 256;
constexpr std::size_t kFieldCount = 12;

// The bytes of a file read as a stream, without a copy.
class BytesBuffer final : public std::streambuf {
public:
  // A UTF-8 byte order mark at the start (Notepad's "UTF-8 with BOM") is no
  // part of the first line.
  explicit BytesBuffer(FileBytes& bytes) {
    char* begin = bytes.data.get();
    char* end = begin + bytes.size;
    if (std::string_view(begin, bytes.size).substr(0, 3) == "\xEF\xBB\xBF") begin += 3;
    setg(begin, begin, end);
  }
};

bool IsFieldSeparator(char c) { return c == ' ' || c == ',' || c == ';' || c == '\n' || c == '\r'; }

// The next line of the file as a text stream reads it (CR LF is one line
// end), without its end. A line longer than kMaxLineLength characters is cut
// there and its rest comes as the next line. False at the end of the file.
bool ReadLine(std::streambuf& in, std::string& line) {
  line.clear();
  using Traits = std::streambuf::traits_type;
  int c = in.sbumpc();
  if (c == Traits::eof()) return false;
  for (;;) {
    if (c == '\n') return true;
    if (c == '\r' && in.sgetc() == '\n') {
      in.sbumpc();
      return true;
    }
    line.push_back(Traits::to_char_type(c));
    if (line.size() == kMaxLineLength) {
      // A line of exactly the longest length still ends here. A lone CR
      // dropped from the start of the next line is a separator and changes
      // none of its fields.
      if (in.sgetc() == '\r') in.sbumpc();
      if (in.sgetc() == '\n') in.sbumpc();
      return true;
    }
    c = in.sbumpc();
    if (c == Traits::eof()) return true;
  }
}

// Up to kFieldCount fields of a line; runs of separators count as one.
std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (fields.size() < kFieldCount) {
    while (i < line.size() && IsFieldSeparator(line[i])) ++i;
    if (i == line.size()) break;
    std::size_t start = i;
    while (i < line.size() && !IsFieldSeparator(line[i])) ++i;
    fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

JointDesc MakeJointDesc(const std::vector<std::string_view>& fields) {
  JointDesc desc;
  desc.parentName = std::string(fields[0].substr(0, kMaxPartNameLength));
  desc.childName = std::string(fields[1].substr(0, kMaxPartNameLength));
  desc.jointName = std::string(fields[2].substr(0, kMaxJointNameLength));
  desc.negateX = fields[3].front() == '-';
  desc.negateY = fields[4].front() == '-';
  desc.negateZ = fields[5].front() == '-';
  for (int k = 0; k < 6; ++k) desc.ranges[k] = ParseDecimal(fields[6 + std::size_t(k)]);
  return desc;
}

}  // namespace

Outcome LoadJointDescs(JointDescList& list, const std::string& path) {
  list.clear();
  Result<FileBytes> read = ReadFileBytes(path, kMaxJointDescsBytes);
  if (!read) return read.error();
  BytesBuffer in(read.value());
  std::string line;
  while (ReadLine(in, line)) {
    std::vector<std::string_view> fields = SplitFields(line);
    if (fields.size() < kFieldCount) break;
    list.push_back(MakeJointDesc(fields));
  }
  return {};
}

const JointDesc* FindJointDesc(const JointDescList& list, std::string_view parentName, std::string_view childName) {
  for (const JointDesc& desc : list)
    if (EqualsNoCase(desc.parentName, parentName) && EqualsNoCase(desc.childName, childName)) return &desc;
  return nullptr;
}

}  // namespace brix
