// brix-inspect: reads the engine's files back, checks them and summarises them.
#include <iostream>

#include "inspect/inspect_options.h"

int main(int argc, char** argv) {
  using namespace brix::inspect;
  const ParsedInspectLine parsed = ParseInspectLine(argc, argv, std::cout, std::cerr);
  if (parsed.exitStatus) return *parsed.exitStatus;
  if (!parsed.options.png.empty()) return RunPng(parsed.options, std::cerr);
  if (!parsed.options.gltf.empty()) {
    const int status = RunGltf(parsed.options, std::cout, std::cerr);
    std::cout.flush();
    return status;
  }
  const int status = RunInspect(parsed.options, std::cout);
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "brix-inspect: the output could not be written in full\n";
    return kExitMalformed;
  }
  return status;
}
