#include "cli/convert_round.h"

#include <cstdio>

#include "cli/build_files.h"
#include "cli/ordered_output.h"
#include "platform/system.h"

namespace brix::cli {

ConvertRound ConvertOnce(const ConvertOptions& options, const JointDescList* jointDescs) {
  ConvertRound round;
  OrderedOutput output(options.inputs.size(), stdout, stderr);
  // A batch shows how far it has come where a person watches stderr.
  Progress progress;
  progress.shown = options.inputs.size() > 1 && options.detail != LogDetail::Quiet && !options.listOutputs &&
                   platform::IsTerminal(stderr);
  progress.outIsTerminal = platform::IsTerminal(stdout);
  bool succeeded = ConvertAll(options, jointDescs, output, round.runs, progress);

  if (options.listOutputs) {
    // Every run wrote nothing; what it would have written is the list.
    for (const std::string& path : AllWritten(round.runs)) std::printf("%s\n", path.c_str());
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      std::fputs("brix-convert: the list could not be written in full\n", stderr);
      round.exitStatus = kExitFailed;
    } else {
      round.exitStatus = EveryInputRead(round.runs) ? kExitSuccess : kExitFailed;
    }
    return round;
  }

  // A run that could not read its scene does not know its outputs: no
  // depfile then (an earlier one stays as it was).
  if (options.depfilePath && EveryInputRead(round.runs) && !WriteDepfile(options, round.runs, stderr))
    succeeded = false;
  if (options.reportPath && !WriteReport(options, round.runs, stderr)) succeeded = false;
  if (output.failed()) {
    std::fputs("brix-convert: the log could not be written in full\n", stderr);
    round.exitStatus = kExitFailed;
    return round;
  }
  round.exitStatus = succeeded ? kExitSuccess : kExitFailed;
  return round;
}

}  // namespace brix::cli
