// The preview window: the files of the last run, the picture of the one
// selected, and for a surface with variants the list of its variants and a
// slider that blends from the base to the selected variant. Modeless: the
// main dialog goes on taking commands while it is open.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "previews/preview_document.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QSlider;
class QStackedWidget;
class QTabBar;

namespace brix::gui {

class PreviewCanvas;

class PreviewWindow : public QWidget {
  Q_OBJECT

public:
  explicit PreviewWindow(QWidget* parent = nullptr);
  ~PreviewWindow() override;

  // Lists paths (in this order). The file selected before stays selected
  // (read again) when it is listed still, else the first file is.
  void SetFiles(const std::vector<std::string>& paths);

  const std::vector<std::string>& files() const { return files_; }
  const preview::PreviewDocument& document() const { return document_; }
  QListWidget& fileList() { return *fileList_; }
  QListWidget& variantList() { return *variantList_; }
  QSlider& blendSlider() { return *blendSlider_; }
  PreviewCanvas& canvas() { return *canvas_; }
  QPlainTextEdit& textView() { return *textView_; }
  // Shown for an assembled UNI or .Furn: its picture (0) and its text (1).
  QTabBar& assemblyTabs() { return *assemblyTabs_; }

private:
  void OnFileSelected(int row);
  void OnVariantChanged();

  std::vector<std::string> files_;
  preview::PreviewDocument document_;
  QListWidget* fileList_ = nullptr;
  QLabel* variantLabel_ = nullptr;
  QListWidget* variantList_ = nullptr;
  QLabel* blendLabel_ = nullptr;
  QSlider* blendSlider_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  QTabBar* assemblyTabs_ = nullptr;
  PreviewCanvas* canvas_ = nullptr;
  QPlainTextEdit* textView_ = nullptr;
};

}  // namespace brix::gui
