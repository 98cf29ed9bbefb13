// Build step: turns the AGS dictionary texts of the repository into the
// SQLite dictionaries shipped among the program's tables.
#include <exception>
#include <iostream>

#include "import_export/ags/ags_dictionary_source.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: ov_ags_dictionary_build <dictionary text> <database file>\n";
    return 2;
  }
  try {
    Build_Ags_Dictionary(argv[1], argv[2]);
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
  return 0;
}
