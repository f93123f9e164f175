// lib3ds's own loader on a scene file, for comparison with Brix: reads the
// whole file with lib3ds_file_load and frees it; writes nothing.
// Usage: lib3ds_load FILE.3ds
#include <lib3ds/file.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE.3ds\n", argv[0]);
    return 2;
  }
  Lib3dsFile* file = lib3ds_file_load(argv[1]);
  if (!file) return 1;
  lib3ds_file_free(file);
  return 0;
}
