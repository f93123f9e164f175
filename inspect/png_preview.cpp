// brix-inspect --png: the preview sheet of one SRF or .Bldg file, or of the
// figure or piece a UNI or .Furn assembles.
#include <QGuiApplication>
#include <cstdio>
#include <memory>

#include "common/host.h"
#include "inspect/inspect_options.h"
#include "previews/png_file.h"
#include "previews/preview_document.h"

namespace brix::inspect {
namespace {

// Qt's own notes (such as a missing runtime directory) are no business of
// the command line's output.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) std::fprintf(stderr, "brix-inspect: %s\n", qPrintable(message));
}

// The sheets' labels need a QGuiApplication; without a display it draws on
// Qt's offscreen platform, which is all a picture in a file needs.
class OffscreenApplication {
public:
  OffscreenApplication() : previous_(qInstallMessageHandler(QuietQtMessages)) {
    if (!QGuiApplication::instance()) application_ = std::make_unique<QGuiApplication>(argc_, argv_);
  }
  ~OffscreenApplication() {
    application_.reset();
    qInstallMessageHandler(previous_);
  }
  OffscreenApplication(const OffscreenApplication&) = delete;
  OffscreenApplication& operator=(const OffscreenApplication&) = delete;

private:
  int argc_ = 3;
  char name_[13] = "brix-inspect";
  char option_[10] = "-platform";
  char platform_[10] = "offscreen";
  char* argv_[4] = {name_, option_, platform_, nullptr};
  QtMessageHandler previous_;
  std::unique_ptr<QGuiApplication> application_;
};

// What brix-inspect says of a picture that could not be saved, on one line:
// the encoder's reason, or "cannot write PATH: REASON".
std::string SaveFailureText(const Error& error) {
  if (!error.reason.empty()) return error.reason;
  std::string text = "cannot write " + error.file;
  if (error.systemCode != 0) text += ": " + SystemErrorText(error.systemCode);
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

}  // namespace

int RunPng(const InspectOptions& options, std::ostream& err) {
  using namespace preview;
  const std::string& file = options.files.front();
  const PreviewDocument document = LoadPreviewDocument(file);
  if (document.kind == DocumentKind::Text) {
    err << "brix-inspect: --png draws SRF, UNI, .Furn and .Bldg files: " << file << "\n";
    return kExitUsage;
  }
  if (document.kind == DocumentKind::Unreadable) {
    for (const std::string& problem : document.problems) err << problem << "\n";
    return kExitMalformed;
  }
  VariantChoice variant;
  if (options.variant) {
    variant.index = FindVariant(document, *options.variant);
    if (variant.index < 0) {
      err << "brix-inspect: " << file << " has no variant \"" << *options.variant << "\"";
      if (!document.variants.empty()) {
        err << " (it has";
        for (const SrfVariant& v : document.variants) err << " \"" << v.name << "\"";
        err << ")";
      }
      err << "\n";
      return kExitUsage;
    }
  }
  OffscreenApplication application;
  SheetOptions sheet;
  sheet.size = QSize(options.width, options.height);
  if (const Outcome saved = SavePng(DrawDocument(document, sheet, variant), options.png); !saved) {
    err << "brix-inspect: " << SaveFailureText(saved.error()) << "\n";
    return kExitMalformed;
  }
  return kExitWellFormed;
}

}  // namespace brix::inspect
