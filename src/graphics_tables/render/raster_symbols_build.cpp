// Writes the shipped raster symbols into the folder named on the command
// line (the build puts them beside the program's tables).
#include <cstdio>

#include "graphics_tables/render/raster_symbol_set.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  if (!Write_Raster_Symbol_Set(argv[1])) {
    std::fprintf(stderr, "The raster symbols could not be written into %s.\n", argv[1]);
    return 1;
  }
  return 0;
}
