// make_master_dictionary <schema text> <folder>: writes the master data
// dictionary files from the schema text (see master_schema.txt).

#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/errors/ov_error.h"
#include "database/master_dictionary/master_dictionary.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_master_dictionary <schema text> <folder>\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "cannot read " << argv[1] << "\n";
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  try {
    Write_Master_Dictionary(text.str(), argv[2]);
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}
