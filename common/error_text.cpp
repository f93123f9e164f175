#include "common/error_text.h"

#include "common/host.h"

namespace brix {

std::string ErrorText(const Error& error) {
  if (error.kind == ErrorKind::OutOfMemory) return std::string(kOutOfMemoryText);
  if (error.systemCode != 0) return SystemErrorText(error.systemCode);
  return error.reason;
}

}  // namespace brix
