#pragma once

#include <string>
#include <vector>

#include "core/text_utilities.h"
#include "import_export/import_layer/import_rows.h"
#include "import_export/import_layer/row_validation.h"

// The small text helpers the table importers share: names of tables,
// columns and boreholes compare ignoring case, as the project's do.

inline bool Same_Name(const std::string& a, const std::string& b) { return Texts_Equal(a, b, false); }

inline std::string Joined_Texts(const std::vector<std::string>& parts, const char* separator) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : separator) + part;
  return text;
}

// The column a heading has among the group's titles, or -1.
inline int Title_Cell(const TRawGroup& group, const std::string& heading) {
  for (std::size_t c = 0; c < group.Titles.size(); ++c)
    if (Same_Name(group.Titles[c], heading)) return static_cast<int>(c);
  return -1;
}

inline std::string Field_Text(const TFieldValue& value) { return std::string(value.Text); }
