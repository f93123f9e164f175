#include "app/win32/preview_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>

#include "app/dialogs/preview_choices.h"
#include "app/win32/about_dlg.h"
#include "app/win32/dialog.h"
#include "app/win32/win32_text.h"

namespace brix::win32 {
namespace {

constexpr const wchar_t* kClassName = L"BrixPreviewWindow";
constexpr int kBlendSteps = 100;
constexpr int kIdFiles = 1, kIdVariants = 2, kIdBlend = 3, kIdText = 4, kIdTabs = 5;
constexpr int kTabsHeight = 24;  // the strip of an assembly's two tabs, pixels
constexpr int kSide = 200;  // the width of the side column, pixels
constexpr int kGap = 8;

// A text's line breaks as the edit control's CR LF.
std::wstring ForEdit(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return Wide(out);
}

std::string FileName(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool RegisterClassOnce() {
  static const bool registered = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &DefWindowProcW;
    windowClass.hInstance = ProgramInstance();
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    windowClass.hIcon = BrixIcon(::GetSystemMetrics(SM_CXICON));
    windowClass.hIconSm = BrixIcon(::GetSystemMetrics(SM_CXSMICON));
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES | ICC_TAB_CLASSES};
    ::InitCommonControlsEx(&controls);
    return ::RegisterClassExW(&windowClass) != 0;
  }();
  return registered;
}

}  // namespace

PreviewWindow::~PreviewWindow() {
  if (window_) ::DestroyWindow(window_);
  if (font_) ::DeleteObject(font_);
}

bool PreviewWindow::Show(HWND owner) {
  if (!window_) {
    if (!RegisterClassOnce()) return false;
    window_ = ::CreateWindowExW(0, kClassName, L"Brix Preview", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                                CW_USEDEFAULT, 960, 640, owner, nullptr, ProgramInstance(), nullptr);
    if (!window_) return false;
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ::SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PreviewWindow::Procedure));
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    font_ = ::CreateFontIndirectW(&metrics.lfMessageFont);
    const auto child = [&](const wchar_t* type, const wchar_t* text, DWORD style, int id, DWORD exStyle = 0) {
      HWND made = ::CreateWindowExW(exStyle, type, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, window_,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ProgramInstance(), nullptr);
      ::SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
      return made;
    };
    fileLabel_ = child(L"STATIC", L"Files of the last run:", SS_LEFT, 0);
    fileList_ = child(L"LISTBOX", L"", LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP | LBS_NOINTEGRALHEIGHT, kIdFiles,
                      WS_EX_CLIENTEDGE);
    variantLabel_ = child(L"STATIC", L"Variants:", SS_LEFT, 0);
    variantList_ = child(L"LISTBOX", L"", LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP | LBS_NOINTEGRALHEIGHT, kIdVariants,
                         WS_EX_CLIENTEDGE);
    blendLabel_ = child(L"STATIC", L"Base to variant:", SS_LEFT, 0);
    blend_ = child(TRACKBAR_CLASSW, L"", WS_TABSTOP | TBS_HORZ | TBS_NOTICKS, kIdBlend);
    ::SendMessageW(blend_, TBM_SETRANGE, FALSE, MAKELPARAM(0, kBlendSteps));
    ::SendMessageW(blend_, TBM_SETPOS, TRUE, kBlendSteps);
    textView_ = child(L"EDIT", L"", ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | ES_AUTOVSCROLL | WS_VSCROLL |
                                        WS_HSCROLL, kIdText, WS_EX_CLIENTEDGE);
    ::SendMessageW(textView_, EM_SETLIMITTEXT, 0, 0);
    // An assembled UNI or .Furn: its picture and its text.
    tabs_ = child(WC_TABCONTROLW, L"", WS_TABSTOP | WS_CLIPSIBLINGS, kIdTabs);
    for (const wchar_t* name : {L"Assembled", L"Text"}) {
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      item.pszText = const_cast<wchar_t*>(name);
      ::SendMessageW(tabs_, TCM_INSERTITEMW, ::SendMessageW(tabs_, TCM_GETITEMCOUNT, 0, 0),
                     reinterpret_cast<LPARAM>(&item));
    }
    Layout();
    OnFileSelected(-1);
  }
  ::ShowWindow(window_, SW_SHOWNORMAL);
  ::SetForegroundWindow(window_);
  return true;
}

RECT PreviewWindow::CanvasRect() const {
  RECT client{};
  ::GetClientRect(window_, &client);
  const LONG top = assembled_ ? kGap + kTabsHeight : kGap;
  return {kSide + 2 * kGap, top, std::max<LONG>(client.right - kGap, kSide + 2 * kGap + 1),
          std::max<LONG>(client.bottom - kGap, top + 1)};
}

void PreviewWindow::Layout() {
  RECT client{};
  ::GetClientRect(window_, &client);
  const int height = static_cast<int>(client.bottom);
  const int line = 18;
  const bool variants = ::IsWindowVisible(variantList_) != FALSE;
  const int filesBottom = variants ? height * 3 / 5 : height - kGap;
  ::MoveWindow(fileLabel_, kGap, kGap, kSide, line, TRUE);
  ::MoveWindow(fileList_, kGap, kGap + line, kSide, std::max(filesBottom - kGap - line, line), TRUE);
  ::MoveWindow(variantLabel_, kGap, filesBottom + kGap, kSide, line, TRUE);
  ::MoveWindow(variantList_, kGap, filesBottom + kGap + line, kSide,
               std::max(height - filesBottom - 4 * line - 2 * kGap, line), TRUE);
  ::MoveWindow(blendLabel_, kGap, height - 2 * line - kGap - 8, kSide, line, TRUE);
  ::MoveWindow(blend_, kGap, height - line - kGap - 8, kSide, line + 8, TRUE);
  const RECT canvas = CanvasRect();
  ::MoveWindow(tabs_, canvas.left, kGap, canvas.right - canvas.left, kTabsHeight, TRUE);
  ::MoveWindow(textView_, canvas.left, canvas.top, canvas.right - canvas.left, canvas.bottom - canvas.top, TRUE);
}

void PreviewWindow::SetFiles(const std::vector<std::string>& paths) {
  const int row = window_ ? static_cast<int>(::SendMessageW(fileList_, LB_GETCURSEL, 0, 0)) : -1;
  const std::string selected = row >= 0 && static_cast<std::size_t>(row) < files_.size() ? files_[row] : std::string();
  files_ = paths;
  int keep = files_.empty() ? -1 : 0;
  for (std::size_t i = 0; i < files_.size(); ++i)
    if (!selected.empty() && files_[i] == selected) keep = static_cast<int>(i);
  if (!window_) return;
  ::SendMessageW(fileList_, LB_RESETCONTENT, 0, 0);
  for (const std::string& path : files_)
    ::SendMessageW(fileList_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(FileName(path)).c_str()));
  // Read again even when the same file stays selected: the run rewrote it.
  SelectFile(keep);
}

void PreviewWindow::SelectFile(int row) {
  ::SendMessageW(fileList_, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
  OnFileSelected(row);
}

void PreviewWindow::OnFileSelected(int row) {
  if (row >= 0 && static_cast<std::size_t>(row) < files_.size()) {
    document_ = preview::LoadPreviewDocument(files_[static_cast<std::size_t>(row)]);
  } else {
    document_ = preview::PreviewDocument{};
  }
  const gui::PreviewChoices choices = gui::ChoosePreview(document_, row >= 0);
  assembled_ = choices.assembled;
  drawn_ = choices.drawn;
  if (!drawn_ || assembled_) ::SetWindowTextW(textView_, ForEdit(choices.text).c_str());
  ::SendMessageW(tabs_, TCM_SETCURSEL, 0, 0);
  ::ShowWindow(tabs_, assembled_ ? SW_SHOW : SW_HIDE);
  ::ShowWindow(textView_, !drawn_ && row >= 0 ? SW_SHOW : SW_HIDE);

  const bool hasVariants = choices.variants;
  ::SendMessageW(variantList_, LB_RESETCONTENT, 0, 0);
  if (hasVariants) {
    ::SendMessageW(variantList_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"(base)"));
    for (const SrfVariant& variant : document_.variants)
      ::SendMessageW(variantList_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(variant.name).c_str()));
    ::SendMessageW(variantList_, LB_SETCURSEL, 0, 0);
  }
  ::SendMessageW(blend_, TBM_SETPOS, TRUE, kBlendSteps);
  for (HWND control : {variantLabel_, variantList_, blendLabel_, blend_})
    ::ShowWindow(control, hasVariants ? SW_SHOW : SW_HIDE);
  Layout();
  OnVariantChanged();
}

void PreviewWindow::OnVariantChanged() {
  // Row 0 is the base; row k the variant k - 1.
  const int row = static_cast<int>(::SendMessageW(variantList_, LB_GETCURSEL, 0, 0));
  variant_.index = row - 1;
  variant_.blend = static_cast<float>(::SendMessageW(blend_, TBM_GETPOS, 0, 0)) / static_cast<float>(kBlendSteps);
  ::EnableWindow(blend_, variant_.index >= 0);
  Redraw();
}

void PreviewWindow::OnTabChanged() {
  if (!assembled_) return;
  const bool text = ::SendMessageW(tabs_, TCM_GETCURSEL, 0, 0) == 1;
  drawn_ = !text;
  ::ShowWindow(textView_, text ? SW_SHOW : SW_HIDE);
  Redraw();
}

void PreviewWindow::Redraw() {
  const RECT canvas = CanvasRect();
  picture_ = {};
  if (drawn_) {
    preview::SheetOptions options = options_;
    options.size = {static_cast<int>(canvas.right - canvas.left), static_cast<int>(canvas.bottom - canvas.top)};
    picture_ = preview::DrawDocument(document_, options, variant_);
  }
  ::InvalidateRect(window_, &canvas, TRUE);
}

LRESULT CALLBACK PreviewWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<PreviewWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return ::DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    self->window_ = nullptr;
    ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    return ::DefWindowProcW(window, message, wParam, lParam);
  }
  return self->Handle(message, wParam, lParam);
}

LRESULT PreviewWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wParam) == LBN_SELCHANGE && LOWORD(wParam) == kIdFiles) {
        OnFileSelected(static_cast<int>(::SendMessageW(fileList_, LB_GETCURSEL, 0, 0)));
      } else if (HIWORD(wParam) == LBN_SELCHANGE && LOWORD(wParam) == kIdVariants) {
        OnVariantChanged();
      }
      return 0;
    case WM_NOTIFY:
      if (reinterpret_cast<const NMHDR*>(lParam)->hwndFrom == tabs_ &&
          reinterpret_cast<const NMHDR*>(lParam)->code == static_cast<UINT>(TCN_SELCHANGE))
        OnTabChanged();
      return 0;
    case WM_HSCROLL:
      if (reinterpret_cast<HWND>(lParam) == blend_) OnVariantChanged();
      return 0;
    case WM_SIZE:
      Layout();
      Redraw();
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC context = ::BeginPaint(window_, &paint);
      if (!picture_.empty()) {
        const RECT canvas = CanvasRect();
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = picture_.width;
        info.bmiHeader.biHeight = -picture_.height;  // rows from the top
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        ::SetDIBitsToDevice(context, canvas.left, canvas.top, static_cast<DWORD>(picture_.width),
                            static_cast<DWORD>(picture_.height), 0, 0, 0, static_cast<UINT>(picture_.height),
                            picture_.pixels.data(), &info, DIB_RGB_COLORS);
      }
      ::EndPaint(window_, &paint);
      return 0;
    }
    case WM_LBUTTONDOWN:
      dragging_ = true;
      lastDrag_ = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ::SetCapture(window_);
      return 0;
    case WM_MOUSEMOVE:
      if (dragging_) {
        const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        preview::TurnByDrag(options_, at.x - lastDrag_.x, at.y - lastDrag_.y);
        lastDrag_ = at;
        Redraw();
      }
      return 0;
    case WM_LBUTTONUP:
      dragging_ = false;
      ::ReleaseCapture();
      return 0;
    case WM_MOUSEWHEEL:
      if (drawn_) {
        preview::ZoomByWheel(options_, static_cast<float>(GET_WHEEL_DELTA_WPARAM(wParam)) / WHEEL_DELTA);
        Redraw();
      }
      return 0;
    case WM_CLOSE:
      // Closing hides the window; "Preview..." shows it again.
      ::ShowWindow(window_, SW_HIDE);
      return 0;
    default: return ::DefWindowProcW(window_, message, wParam, lParam);
  }
}

}  // namespace brix::win32
