#include "app/qt/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "scene/scene_format_texts.h"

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

// The widest line of the help's description.
constexpr std::size_t kHelpWidth = 92;

void AppendWords(std::string_view text, std::vector<std::string>& words) {
  while (!text.empty()) {
    const std::size_t end = text.find(' ');
    words.emplace_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  }
}

// The words in lines of at most width characters (a longer word on a line
// of its own).
std::string Wrapped(const std::vector<std::string>& words, std::size_t width) {
  std::string wrapped;
  std::size_t lineStart = 0;
  for (const std::string& word : words) {
    if (wrapped.size() > lineStart) {
      if (wrapped.size() - lineStart + 1 + word.size() > width) {
        wrapped += '\n';
        lineStart = wrapped.size();
      } else {
        wrapped += ' ';
      }
    }
    wrapped += word;
  }
  return wrapped;
}

// The help's first paragraph, naming the formats this build reads; a line
// breaks between two formats, never inside one's description.
std::string Introduction() {
  std::vector<std::string> words;
  AppendWords("The Brix dialog: converts a scene", words);
  const std::vector<std::string> formats = SceneFormatDescriptions();
  for (std::size_t i = 0; i < formats.size(); ++i)
    words.push_back((i == 0 ? "(" : "") + formats[i] + (i + 1 < formats.size() ? "," : ")"));
  AppendWords(
      "into the engine's asset files (SRF, UNI, .Furn, .Bldg, or an SRF file with muscle variants), as "
      "brix-convert does from the command line.",
      words);
  return Wrapped(words, kHelpWidth);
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
      QString::fromStdString(Introduction()) +
      QStringLiteral("\n"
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
