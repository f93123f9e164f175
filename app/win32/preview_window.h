// The preview window of Windows: the files of the last run, the picture of
// the one selected (the previews' own pixels, painted as a 32-bit DIB), and
// for a surface with variants the list of its variants and a trackbar that
// blends from the base to the selected variant; any other file as its text.
// Modeless: the main dialog goes on taking commands while it is open.
#pragma once

#include "app/win32/windows_api.h"

#include <string>
#include <vector>

#include "previews/image.h"
#include "previews/preview_document.h"

namespace brix::win32 {

class PreviewWindow {
public:
  PreviewWindow() = default;
  ~PreviewWindow();
  PreviewWindow(const PreviewWindow&) = delete;
  PreviewWindow& operator=(const PreviewWindow&) = delete;

  // Creates the window owned by owner (once) and shows it in front.
  bool Show(HWND owner);
  HWND window() const { return window_; }

  // Lists paths (in this order). The file selected before stays selected
  // (read again) when it is listed still, else the first file is.
  void SetFiles(const std::vector<std::string>& paths);
  // Selects the file at row as a click in the list does.
  void SelectFile(int row);

  const std::vector<std::string>& files() const { return files_; }
  const preview::PreviewDocument& document() const { return document_; }
  // The picture shown (empty for a text).
  const preview::Image& picture() const { return picture_; }
  HWND fileList() const { return fileList_; }
  HWND variantList() const { return variantList_; }
  HWND blend() const { return blend_; }
  HWND textView() const { return textView_; }
  // Shown for an assembled UNI or .Furn: its picture (0) and its text (1).
  HWND assemblyTabs() const { return tabs_; }

private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void Layout();
  void OnFileSelected(int row);
  void OnVariantChanged();
  void OnTabChanged();
  void Redraw();
  RECT CanvasRect() const;

  HWND window_ = nullptr;
  HWND fileLabel_ = nullptr;
  HWND fileList_ = nullptr;
  HWND variantLabel_ = nullptr;
  HWND variantList_ = nullptr;
  HWND blendLabel_ = nullptr;
  HWND blend_ = nullptr;
  HWND textView_ = nullptr;
  HWND tabs_ = nullptr;
  HFONT font_ = nullptr;
  std::vector<std::string> files_;
  preview::PreviewDocument document_;
  preview::SheetOptions options_;
  preview::VariantChoice variant_;
  preview::Image picture_;
  bool drawn_ = false;      // a picture is shown (not a text)
  bool assembled_ = false;  // an assembly: the tabs choose its picture or its text
  bool dragging_ = false;
  POINT lastDrag_{};
};

}  // namespace brix::win32
