#pragma once

#include <string>

// The delimited-text options of the borehole exports (section EXPORT_TXT):
// the file, the delimiter's character code, a title line, and whether the
// file is opened in the text viewer afterwards.
struct TText_Export_Options {
  std::string REPORT_NAME = "Export.txt";
  char DELIMITER = 9;
  bool INCLUDE_COLUMN_TITLES = true;
  bool EDIT_FILE = false;
};
