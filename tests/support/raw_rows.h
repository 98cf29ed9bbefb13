#pragma once

#include <string>
#include <vector>

#include "import_export/import_layer/import_rows.h"

namespace ov_test {

// The cells of a group a reader made, row by row: "line:cell|cell".
inline std::vector<std::string> Raw_Cells(const TRawGroup& group) {
  std::vector<std::string> rows;
  for (const TRawRow& row : group.Rows) {
    std::string text = std::to_string(row.Line) + ":";
    for (std::size_t i = 0; i < row.Size(); ++i) text += (i ? "|" : "") + std::string(row.Text(i));
    rows.push_back(text);
  }
  return rows;
}

}  // namespace ov_test
