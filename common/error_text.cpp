#include "common/error_text.h"

#include "common/host.h"
#include "platform/system.h"

namespace brix {

std::string ErrorText(const Error& error) {
  if (error.kind == ErrorKind::OutOfMemory) return std::string(kOutOfMemoryText);
  if (error.systemCode != 0) return SystemErrorText(error.systemCode);
  return error.reason;
}

bool OutOfFileHandles(const Error& error) {
  return error.systemCode != 0 && platform::OutOfFileHandles(error.systemCode);
}

}  // namespace brix
