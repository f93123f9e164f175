// The system's error texts for Brix's own errors, on every system: one line
// each, none empty, and none for a code the system does not know.
#include "platform/system.h"

#include <gtest/gtest.h>

#include <string>

namespace brix::platform {
namespace {

TEST(SystemTest, EveryErrorOfBrixHasOneLineOfTheSystemsText) {
  for (SystemError error : {SystemError::IsDirectory, SystemError::Exists, SystemError::NotSupported,
                            SystemError::InputOutput, SystemError::LeadsOutside}) {
    const std::string text = SystemErrorText(ErrorCode(error));
    SCOPED_TRACE(std::to_string(ErrorCode(error)) + ": " + text);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
    EXPECT_NE(text.back(), ' ');
  }
  EXPECT_EQ(SystemErrorText(123456), "");
}

}  // namespace
}  // namespace brix::platform
