#include "app/qt/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <string_view>
#include <vector>

#ifndef BRIX_VERSION
#define BRIX_VERSION "1.0"
#endif

namespace brix::gui {
namespace {

// The options QCommandLineParser's help and version options answer to.
bool AsksForInfo(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") return false;
    if (arg == "-h" || arg == "--help" || arg == "-?" || arg == "--help-all" || arg == "-v" || arg == "--version")
      return true;
  }
  return false;
}

bool Print(const QString& text) {
  const QByteArray bytes = text.toLocal8Bit();
  return std::fwrite(bytes.constData(), 1, bytes.size(), stdout) == static_cast<std::size_t>(bytes.size()) &&
         std::fflush(stdout) == 0;
}

}  // namespace

std::optional<int> AnswerInfoOption(int argc, char** argv) {
  if (!AsksForInfo(argc, argv)) return std::nullopt;
  // A core application only: it needs no display. The help's usage line
  // names the program as it is installed, not by the path it was run from.
  std::vector<char*> args(argv, argv + argc);
  char name[] = "brix";
  args[0] = name;
  int count = argc;
  QCoreApplication application(count, args.data());
  QCoreApplication::setApplicationName(QStringLiteral("brix"));
  QCoreApplication::setApplicationVersion(QStringLiteral(BRIX_VERSION));

  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("The Brix dialog: converts a scene (3D Studio .3ds, glTF 2.0 .gltf/.glb, Wavefront .obj) into\n"
                     "the engine's asset files (SRF, UNI, .Furn, .Bldg, or an SRF file with muscle variants), as\n"
                     "brix-convert does from the command line.\n"
                     "\n"
                     "Pick the scene with the \"...\" button of \"3DS File:\", the folder that receives the files\n"
                     "with the one of \"Output Dir.:\", tick what to make and press \"Create!\". The log pane shows\n"
                     "each step of the run and its outcome; \"Preview...\" draws the files the run wrote. The\n"
                     "choices are kept for the next start in ~/.config/Tarvel/Brix/."));
  const QCommandLineOption help = parser.addHelpOption();
  parser.addVersionOption();
  // Qt's own options (-platform, -style ...) are unknown here; they do not
  // matter to the answer.
  parser.parse(QCoreApplication::arguments());
  const bool printed = parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))
                           ? Print(parser.helpText())
                           : Print(QStringLiteral("brix " BRIX_VERSION "\n"));
  return printed ? 0 : 1;
}

}  // namespace brix::gui
