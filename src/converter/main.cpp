#include "converter/ui/converter_main.h"

// ov15to16converter: converts a previous-version project's grids, block
// models, datasheets and 2D and 3D plots by having Orvane16 run a script.
int main(int argc, char** argv) { return Converter_Main(argc, argv); }
