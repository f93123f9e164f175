// Writes the program's icon as a PNG file for the desktop entry:
// brix_icon_png <file> <size>
#include <cstdio>
#include <cstdlib>

#include "app/qt/brix_icon.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <file.png> <size>\n", argv[0]);
    return 2;
  }
  int size = std::atoi(argv[2]);
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "size must be 16 to 1024\n");
    return 2;
  }
  if (!brix::gui::BrixIconImage(size).save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
