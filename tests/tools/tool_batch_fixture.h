#pragma once

// A project folder in a private home for scripts run by the built program,
// and what this process needs to read the program's datasheet files back:
// a settings file of its own, the program's tables and a progress window.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "commands/menu_variables.h"
#include "core/program_environment.h"
#include "core/program_variables.h"
#include "core/zardoz.h"
#include "datasheet/super_grid.h"
#include "diagrams/diagram_checks.h"
#include "platform/mem_ini_file.h"

namespace tool_test {

class ToolBatchTest : public ::testing::Test {
 protected:
  ov_test::ScopedEnvironment environment;
  std::filesystem::path site = environment.root() / "Site";

  void SetUp() override {
    std::filesystem::create_directories(site);
    environment.set("OV_REGISTRY_FILE", (environment.root() / "none.conf").string());
    Project_INI = std::make_unique<platform::TMemIniFile>(environment.root() / "reader.ini");
    DNA = std::make_unique<TDNA>(std::vector<std::string>{}, std::filesystem::path(ORVANE16_PROGRAM));
    Register_Menu_Variable_Table();
    if (!Zardoz_Exists()) Zardoz_Create("", (environment.root() / "reader.log").string());
  }
  void TearDown() override {
    Project_INI.reset();
    DNA.reset();
  }

  // The script after a line setting the project dimensions (in metres).
  ov_test::batch_run run(const std::string& dimensions, const std::string& lines) {
    std::ofstream(site / "Run.ocl") << "DIMENSIONS: " << dimensions
                                    << "\r\nDEFINE: PROJECT HARDWIRE_DIMENSIONS Yes\r\n"
                                    << lines;
    return ov_test::Run_Batch_Script(site / "Run.ocl");
  }

  // The rows' texts in columns 2, 3, ... of a new datasheet file.
  void write_list(const std::filesystem::path& file, const std::vector<std::vector<std::string>>& rows) {
    TSuperGrid sheet(Generic_Personality);
    sheet.Clear(8, static_cast<std::int32_t>(rows.size()) + 4);
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        sheet.Set_Cells(static_cast<std::int32_t>(c) + 2, sheet.Grid_Row_Of(static_cast<std::int32_t>(r) + 1),
                        rows[r][c]);
    sheet.XML_Save(file.string(), false);
  }

  // X, Y (local metres) and Z (metres) in columns 2 to 4 of a new datasheet file.
  void write_points(const std::filesystem::path& file, const std::vector<xyz_type>& points) {
    TSuperGrid sheet(Generic_Personality);
    sheet.Clear(6, static_cast<std::int32_t>(points.size()) + 4);
    sheet.Define_Column(2, "X", ctXY, XY_LCS_Meters);
    sheet.Define_Column(3, "Y", ctXY, XY_LCS_Meters);
    sheet.Define_Column(4, "Z", ctZValue, Linear_Meters);
    for (std::size_t k = 0; k < points.size(); ++k) {
      const std::int32_t row = sheet.Grid_Row_Of(static_cast<std::int32_t>(k) + 1);
      sheet.Add(2, row, points[k].X, 3);
      sheet.Add(3, row, points[k].Y, 3);
      sheet.Add(4, row, points[k].Z, 3);
    }
    sheet.XML_Save(file.string(), false);
  }

  static std::unique_ptr<TSuperGrid> load_sheet(const std::filesystem::path& file) {
    auto sheet = std::make_unique<TSuperGrid>(Generic_Personality);
    EXPECT_TRUE(sheet->XML_Load(file.string())) << file;
    return sheet;
  }
};

// A cell as a number, the sheet's thousands separators left out; NaN for
// an empty cell.
inline double Cell_Number(const TSuperGrid& sheet, std::int32_t col, std::int32_t data_row) {
  std::string digits;
  for (const char c : sheet.Cells(col, sheet.Grid_Row_Of(data_row)))
    if (c != ',') digits += c;
  return digits.empty() ? std::nan("") : std::stod(digits);
}

}  // namespace tool_test
