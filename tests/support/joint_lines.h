// Two lines of JointInfo.txt, for the tests of the Joint Info Editor and
// of the dialogs that load the file.
#pragma once

#include <string>

namespace brix::test {

inline const std::string kShoulder = "chest, lft_uprarm, LeftShoulder, +, +, +, 140, 360, 320, 30, 340, 90";
inline const std::string kElbow = "lft_uprarm, lft_lowarm, LeftElbow, -, +, +, 0, 90, 0, 0, 0, 0";

}  // namespace brix::test
