#include "writers/joint_descs.h"

namespace brix {

// Placeholder until the joint description reader lands.
void LoadJointDescs(JointDescList& list, const std::string&) { list.clear(); }

const JointDesc* FindJointDesc(const JointDescList&, std::string_view, std::string_view) { return nullptr; }

}  // namespace brix
