// Pictures of the native dialogs as brix.exe draws them:
// brix_win32_screenshots <folder>  writes brix-windows.png (the main dialog
// after a run), brix-windows-about.png, brix-windows-joint-info.png,
// brix-windows-preview.png (the preview window after converting the figure
// example) and brix-windows-preview-assembled.png (its UNI assembled) there: the client area of each window, copied from the screen once it is
// painted, as the Linux pictures show the Qt dialogs. Stores settings in the
// registry key of the prefix it runs in and removes them at the end.
#include "app/win32/windows_api.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/dialogs/control_ids.h"
#include "app/win32/about_dlg.h"
#include "app/win32/brix_dlg.h"
#include "app/win32/joint_info.h"
#include "tests/app/scoped_settings.h"
#include "tests/support/scene_builder.h"
#include "tests/win32/win32_test_support.h"

namespace {

using namespace brix;

std::uint32_t Crc(const std::string& bytes) {
  static std::uint32_t table[256] = {};
  if (!table[1]) {
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
  }
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void Big(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void Chunk(std::string& png, const char* type, const std::string& data) {
  Big(png, static_cast<std::uint32_t>(data.size()));
  const std::string typed = type + data;
  png += typed;
  Big(png, Crc(typed));
}

// An RGB PNG of rows of 0x00RRGGBB pixels, its image data in stored
// (uncompressed) deflate blocks.
std::string Png(int width, int height, const std::vector<std::uint32_t>& pixels) {
  std::string raw;
  for (int y = 0; y < height; ++y) {
    raw += '\0';  // no filter
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
      raw += static_cast<char>((p >> 16) & 0xFF);
      raw += static_cast<char>((p >> 8) & 0xFF);
      raw += static_cast<char>(p & 0xFF);
    }
  }
  std::string zlib = "\x78\x01";
  for (std::size_t at = 0; at < raw.size() || at == 0;) {
    const std::size_t size = std::min<std::size_t>(65535, raw.size() - at);
    const bool last = at + size == raw.size();
    zlib += static_cast<char>(last ? 1 : 0);
    zlib += static_cast<char>(size & 0xFF);
    zlib += static_cast<char>(size >> 8);
    zlib += static_cast<char>(~size & 0xFF);
    zlib += static_cast<char>((~size >> 8) & 0xFF);
    zlib.append(raw, at, size);
    at += size;
    if (last) break;
  }
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  Big(zlib, (b << 16) | a);
  std::string header;
  Big(header, static_cast<std::uint32_t>(width));
  Big(header, static_cast<std::uint32_t>(height));
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB
  std::string png = "\x89PNG\r\n\x1a\n";
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", zlib);
  Chunk(png, "IEND", "");
  return png;
}

// Handles messages for a while, so that every control has painted.
void Settle() {
  const DWORD until = ::GetTickCount() + 700;
  while (::GetTickCount() < until) {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
    ::Sleep(50);
  }
}

bool Save(HWND window, const std::string& path) {
  ::SetWindowPos(window, HWND_TOP, 16, 16, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  ::SetForegroundWindow(window);
  ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  Settle();
  RECT client{};
  ::GetClientRect(window, &client);
  POINT origin{0, 0};
  ::ClientToScreen(window, &origin);
  const int width = client.right;
  const int height = client.bottom;
  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  const bool copied = ::BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY) != FALSE;
  ::GdiFlush();
  std::vector<std::uint32_t> pixels(static_cast<const std::uint32_t*>(bits),
                                    static_cast<const std::uint32_t*>(bits) + static_cast<std::size_t>(width) * height);
  ::SelectObject(memory, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  std::ofstream(path, std::ios::binary) << Png(width, height, pixels);
  const bool saved = copied && width > 0 && height > 0 && test::FileExists(path);
  std::printf("%s %s (%dx%d)\n", saved ? "wrote" : "cannot write", path.c_str(), width, height);
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "\\";
  using namespace brix::gui;
  test::ScopedSettings settings;
  test::TempDir exeDir;
  bool ok = true;
  {
    // The main dialog after converting a small scene, so the log shows a run.
    test::TempDir work;
    const std::string scene = work.File("chair.3ds");
    test::WriteBytes(scene, test::SceneBuilder()
                                .Mesh(test::BoxMesh("Seat", {0, 0, 0}, {4, 4, 1}))
                                .Mesh(test::BoxMesh("Back", {0, 3, 1}, {4, 4, 5}))
                                .Build());
    win32::CBrixDlg main(exeDir.path());
    ok &= main.CreateModeless(nullptr);
    test::SetText(main.Control(kIdInputPath), scene);
    test::SetText(main.Control(kIdOutputDir), work.path());
    test::Tick(main.Control(kIdGenTemplate), true);
    main.controller().OnCreate();
    ok &= Save(main.window(), folder + "brix-windows.png");
  }
  {
    win32::CAboutDlg about;
    ok &= about.CreateModeless(nullptr) && Save(about.window(), folder + "brix-windows-about.png");
  }
  {
    win32::CJointInfoDlg editor;
    editor.text =
        "chest, lft_uprarm, LeftShoulder, +, +, +, 140, 360, 320, 30, 340, 90\n"
        "lft_uprarm, lft_lowarm, LeftElbow, -, +, +, 0, 150, 0, 0, 0, 0\n";
    ok &= editor.CreateModeless(nullptr);
    ok &= Save(editor.window(), folder + "brix-windows-joint-info.png");
  }
  {
    // The preview window with the parts of the figure example.
    test::TempDir out;
    win32::CBrixDlg main(exeDir.path());
    ok &= main.CreateModeless(nullptr);
    test::SetText(main.Control(kIdInputPath), BRIX_SOURCE_DIR "\\examples\\figure\\figure.3ds");
    test::SetText(main.Control(kIdOutputDir), out.path());
    test::Tick(main.Control(kIdGenTemplate), true);
    main.controller().OnCreate();
    main.controller().OnPreview();
    if (win32::PreviewWindow* preview = main.previewWindow(); preview && preview->window()) {
      RECT frame{0, 0, 1000, 700};
      ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongW(preview->window(), GWL_STYLE)), FALSE, 0);
      ::SetWindowPos(preview->window(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_NOZORDER);
      ok &= Save(preview->window(), folder + "brix-windows-preview.png");
      // The figure's UNI, assembled, under its two tabs.
      preview->SelectFile(static_cast<int>(preview->files().size()) - 1);
      ok &= Save(preview->window(), folder + "brix-windows-preview-assembled.png");
    } else {
      std::fprintf(stderr, "no preview window\n");
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
