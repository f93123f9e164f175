// brix-inspect: reads the engine's files back, checks them and summarises them.
#include <iostream>

#include "inspect/inspect_options.h"
#include "cli/help_layout.h"
#include "platform/system.h"

int main(int argc, char** argv) {
  using namespace brix::inspect;
  brix::platform::UseBinaryStandardStreams();
  brix::platform::UseUtf8Console();
  brix::platform::IgnoreFileSizeSignal();
  const std::vector<std::string> arguments =
      brix::cli::WithHelpAsOnTheSystem(brix::platform::ProgramArguments(argc, argv));
  std::vector<const char*> pointers;
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  const ParsedInspectLine parsed =
      ParseInspectLine(static_cast<int>(pointers.size()), pointers.data(), std::cout, std::cerr);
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
