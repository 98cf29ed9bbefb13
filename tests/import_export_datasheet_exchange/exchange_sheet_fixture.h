#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "../datasheet/datasheet_fixture.h"
#include "datasheet/super_grid.h"
#include "platform/process.h"
#include "support/test_environment.h"

namespace ov_test {

// A datasheet in a project folder, with what the exchange tests compare.
class ExchangeSheetTest : public DatasheetTest {
 protected:
  TSuperGrid sheet{Generic_Personality};

  std::string path(const std::string& name) const { return (project / name).string(); }

  // Fills the sheet's first data rows, a row a line of "|"-joined cells from
  // column 2, after defining the columns' titles.
  void fill(const std::vector<std::string>& titles, const std::vector<std::vector<std::string>>& rows) {
    sheet.Clear(8, 12);
    for (std::size_t k = 0; k < titles.size(); ++k) sheet.Define_Column(static_cast<std::int32_t>(k) + 2, titles[k]);
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t k = 0; k < rows[r].size(); ++k)
        sheet.Set_Cells(static_cast<std::int32_t>(k) + 2, sheet.First_Data_Row() + static_cast<std::int32_t>(r),
                        rows[r][k]);
  }

  // The data rows holding anything, cells of columns 2 .. last non-empty
  // joined by "|".
  std::vector<std::string> data_rows() const {
    std::vector<std::string> out;
    for (std::int32_t row = sheet.First_Data_Row(); row < sheet.RowCount(); ++row) {
      std::int32_t last = sheet.ColCount() - 1;
      while (last >= 2 && sheet.Cell_Is_Empty(last, row)) --last;
      if (last < 2) continue;
      std::string text;
      for (std::int32_t col = 2; col <= last; ++col) text += (col > 2 ? "|" : "") + sheet.Cells(col, row);
      out.push_back(text);
    }
    return out;
  }

  std::vector<std::string> titles(std::int32_t last) const {
    std::vector<std::string> out;
    for (std::int32_t col = 2; col <= last; ++col) out.push_back(sheet.Cells(col, 0));
    return out;
  }

  // Runs a python3 script (the system's, with its openpyxl and pdfminer)
  // with arguments; its standard output.
  std::string python(const std::string& script, const std::vector<std::string>& arguments) {
    const std::filesystem::path file = project / "check.py", output = project / "check.out";
    write_file(file, script);
    std::vector<std::string> command = {"/bin/sh", "-c", "exec /usr/bin/python3 \"$0\" \"$@\" > \"" + output.string() + "\"",
                                        file.string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const auto started = platform::Start_Process(command);
    EXPECT_EQ(started.error, 0);
    EXPECT_EQ(platform::Wait_Process(started.pid), 0) << script;
    return std::filesystem::exists(output) ? read_file(output) : std::string();
  }
};

}  // namespace ov_test
